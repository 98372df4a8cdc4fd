/*
 * Builds the animation controllers for the monster, its arms, its energy bar, the offspring and
 * the shield. Most start as a table of states plus a list of transitions, which Construir turns
 * into two controllers, one for the base sprites and one for the masks, with the same states and
 * timing. Both must be given the same triggers to stay in step. Each public function builds its
 * result on the first call and returns that same shared object afterwards, so changing it would
 * affect every user. States, triggers and events are matched by their text.
 */
#include "content/boss/BossClips.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/boss/BossArt.hpp"

namespace content::boss_clips {

namespace {

namespace art = boss_art;
using T = engine::AnimatorTransition;

template <class Pose>
struct Estado {
    const char* nombre;
    // Repeating a pose holds it longer, since the frames of a state share one duration: three
    // Boca1 in a row at 0.15 last 0.45.
    std::vector<Pose> poses;
    float cuadro;
    bool bucle;
    std::vector<engine::AnimationEvent> eventos;  // the base's only
};

template <class Pose, class Dibujo>
Par Construir(const std::string& nombre, const std::vector<Estado<Pose>>& estados, const char* entrada,
              const std::vector<T>& transiciones, Dibujo dibujo) {
    auto base = std::make_shared<engine::AnimatorController>();
    auto mascara = std::make_shared<engine::AnimatorController>();
    base->name = nombre;
    mascara->name = nombre + " mascara";
    // The same entry and transitions go to both controllers; if they differed, the coloured mask
    // would show another pose than the outline over it.
    for (auto* c : {base.get(), mascara.get()}) {
        c->entry = entrada;
        c->transitions = transiciones;
    }
    for (const Estado<Pose>& e : estados) {
        engine::AnimationClip b, m;
        b.name = m.name = e.nombre;
        b.frameDuration = m.frameDuration = e.cuadro;
        b.loop = m.loop = e.bucle;
        for (Pose p : e.poses) {
            // The drawing functions cache by pose, so a pose repeated in a table adds another
            // reference and not another picture.
            const art::Par par = dibujo(p);
            b.frames.push_back(par.base);
            m.frames.push_back(par.mascara);
        }
        // The mask's clip is left without events; with them in both, one moment of the animation
        // would be announced twice.
        b.events = e.eventos;
        base->states.emplace(e.nombre, std::move(b));
        mascara->states.emplace(e.nombre, std::move(m));
    }
    return {base, mascara};
}

// A trigger that leads from each of `desde` to `a`.
void PorTrigger(std::vector<T>& t, const std::vector<const char*>& desde, const char* a, const char* trigger) {
    for (const char* d : desde) t.push_back({T::Trigger, d, a, trigger});
}

void AlAcabar(std::vector<T>& t, const std::vector<const char*>& desde, const char* a) {
    // The last field names a trigger or parameter, and the end of a clip needs none.
    for (const char* d : desde) t.push_back({T::AtEnd, d, a, ""});
}

}  // namespace

Par Cuerpo() {
    static const Par p = [] {
        using C = art::Cuerpo;
        using M = MomentosCuerpo;
        const std::vector<Estado<C>> estados{
            {"reposo", {C::Reposo0, C::Reposo1}, 0.4f, true, {}},
            {"lanza", {C::Boca0, C::Boca1, C::Boca1, C::Boca1, C::Boca0, C::Reposo0}, 0.15f, false,
             {{M::kInstanciarHijo, "InstanciarHijo"}, {M::kActivarLanzadorHijos, "ActivarLanzadorHijos"}}},
            {"damage", {C::Golpe, C::Reposo0, C::Golpe, C::Reposo0, C::Golpe, C::Reposo0}, 0.1f, false,
             {{M::kDamage, "ActivarLanzadorHijos"}}},
        };
        // A launch under way is not cut by a hit (the hit's flash follows it), so
        // every launch spits its offspring.
        std::vector<T> t;
        PorTrigger(t, {"reposo", "damage"}, "damage", "damage");
        // A launch may cut the hit's flash short, though a hit may not cut a launch.
        PorTrigger(t, {"reposo", "damage"}, "lanza", "lanza");
        // Both states play once, so without these two lines the body would stay on their last
        // frame.
        AlAcabar(t, {"lanza", "damage"}, "reposo");
        return Construir("CatuluCuerpo", estados, "reposo", t, art::CuerpoCatulu);
    }();
    return p;
}

Par Brazo() {
    static const Par p = [] {
        using B = art::Brazo;
        using M = MomentosBrazo;
        // "lanza" lasts 11 * 0.1 = 1.1, with the slam held from 0.4 to 0.8; the collider moments
        // have to be kept in line with those frames. "damage" raises the closing two events of
        // "lanza" again, because a hit can cut a throw before it reaches them.
        const std::vector<Estado<B>> estados{
            {"reposo", {B::Reposo0, B::Reposo1}, 0.45f, true, {}},
            {"lanza",
             {B::Alza0, B::Alza1, B::Alza2, B::Alza2, B::Golpe, B::Golpe, B::Golpe, B::Golpe, B::Vuelta, B::Alza0,
              B::Reposo0},
             0.1f, false,
             {{M::kActivarColisionador, "ActivarColisionador"},
              {M::kDesactivarColisionador, "DesactivarColisionador"},
              {M::kReactivarLanzadores, "ReactivarLanzadoresBrazos"}}},
            {"damage", {B::Blanco, B::Reposo0, B::Blanco, B::Reposo0}, 0.1f, false,
             {{M::kDamage, "DesactivarColisionador"}, {M::kDamage, "ReactivarLanzadoresBrazos"}}},
            {"muerte", {B::Suelto}, 0.2f, false, {}},
        };
        // Nothing leaves "muerte": the lethal hit's "damage" left set must not bring a dead arm back.
        std::vector<T> t;
        // "muerte" is missing from every list of starting states here, and from AlAcabar below, so
        // the limp pose stays. A new living state has to be added to all three lists.
        PorTrigger(t, {"reposo", "lanza", "damage"}, "muerte", "muerte");
        PorTrigger(t, {"reposo", "lanza", "damage"}, "damage", "damage");
        PorTrigger(t, {"reposo", "lanza", "damage"}, "lanza", "lanza");
        AlAcabar(t, {"lanza", "damage"}, "reposo");
        return Construir("CatuluBrazo", estados, "reposo", t, art::BrazoCatulu);
    }();
    return p;
}

engine::AnimatorControllerRef Barra() {
    static const engine::AnimatorControllerRef c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->name = "CatuluBarra";
        ctl->entry = "vida10";
        // One state for each level from "vida10" down to "vida0", each a single still picture of
        // the bar.
        for (int n = 10; n >= 0; --n) {
            const std::string nombre = "vida" + std::to_string(n);
            engine::AnimationClip clip;
            clip.name = nombre;
            clip.frames = {art::BarraVerde(n)};
            clip.frameDuration = 1.f;
            ctl->states.emplace(nombre, std::move(clip));
            // The trigger carries the state's own name, so "vida7" leads to seven lit segments.
            // The full bar gets no transition: it is the entry, and nothing leads back to it.
            if (n < 10) ctl->transitions.push_back({T::Trigger, "*", nombre, nombre});
        }
        return ctl;
    }();
    return c;
}

Par Cria() {
    static const Par p = [] {
        using C = art::Cria;
        using M = MomentosCria;
        // A hit or a shield can interrupt "punch" or "lanza" before their own closing events. That
        // is why "damage" and "seProtege" also raise "DesactivarLanzaPunch" and "EnMarcha" near
        // their end: the attack is still switched off and the creature set going again.
        const std::vector<Estado<C>> estados{
            {"vuelo", {C::Vuelo0, C::Vuelo1}, 0.12f, true, {}},
            {"caida", {C::Vuelo1, C::Vuelo0}, 0.08f, true, {}},
            {"tocaSuelo", {C::Aplastado, C::Aplastado, C::Reposo0}, 0.12f, false,
             {{M::kTocaSueloEnMarcha, "EnMarcha"}}},
            {"quieto", {C::Reposo0, C::Reposo1}, 0.4f, true, {{M::kQuietoEnMarcha, "EnMarcha"}}},
            {"anda", {C::Paso0, C::Reposo0, C::Paso1, C::Reposo0}, 0.15f, true, {}},
            {"punch", {C::Puno, C::Puno, C::Puno, C::Reposo0}, 0.125f, false,
             {{0.f, "PararMiniCatulu"},
              {M::kPunchActivar, "ActivarLanzaPunch"},
              {M::kPunchDesactivar, "DesactivarLanzaPunch"},
              {M::kPunchEnMarcha, "EnMarcha"}}},
            {"lanza", {C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Reposo0, C::Reposo0},
             0.1f, false,
             {{M::kLanzaCola, "LanzarCola"},
              {M::kLanzaDesactivar, "DesactivarColas"},
              {M::kLanzaDesactivar, "DesactivarLanzaPunch"},
              {M::kLanzaEnMarcha, "EnMarcha"}}},
            {"seProtege", {C::Blanco, C::Reposo0, C::Blanco, C::Reposo0, C::Blanco, C::Reposo0, C::Reposo0}, 0.1f,
             false, {{M::kSeProtegeFin, "DesactivarLanzaPunch"}, {M::kSeProtegeFin, "EnMarcha"}}},
            {"damage", {C::Blanco, C::Reposo0, C::Blanco, C::Reposo0, C::Blanco, C::Reposo0, C::Reposo1}, 0.1f, false,
             {{M::kDamageFin, "PuedeRecibirDamage"}, {M::kDamageFin, "DesactivarLanzaPunch"},
              {M::kDamageFin, "EnMarcha"}}},
            {"muerte", {C::Muerte0, C::Muerte0, C::Muerte1, C::Muerte1}, 0.15f, false, {}},
        };
        // The living states, all but "muerte". A state left out of this list could be neither hurt
        // nor killed while it plays. As each trigger's own state is in the list too, a second hit
        // can start "damage" over.
        const std::vector<const char*> vivos{"vuelo", "caida", "tocaSuelo", "quieto", "anda",
                                             "punch", "lanza", "seProtege", "damage"};
        std::vector<T> t;
        PorTrigger(t, vivos, "muerte", "muerte");
        PorTrigger(t, vivos, "caida", "caida");
        PorTrigger(t, vivos, "tocaSuelo", "tocaSuelo");
        PorTrigger(t, vivos, "damage", "damage");
        PorTrigger(t, vivos, "seProtege", "seProtege");
        PorTrigger(t, vivos, "lanza", "lanza");
        PorTrigger(t, vivos, "punch", "punch");
        // These five play once and fall back to "quieto". "vuelo" and "caida" loop, so they last
        // until a trigger ends them, and no transition leads back into "vuelo".
        AlAcabar(t, {"tocaSuelo", "punch", "lanza", "seProtege", "damage"}, "quieto");
        // Only "quieto" and "anda" watch the speed, so moving does not interrupt an attack or a
        // hit. Both directions use 0.5 and should be changed together.
        t.push_back({T::FloatGreater, "quieto", "anda", "velocidad", 0.5f});
        t.push_back({T::FloatLess, "anda", "quieto", "velocidad", 0.5f});
        return Construir("Cria", estados, "vuelo", t, art::CuerpoCria);
    }();
    return p;
}

engine::AnimatorControllerRef CriaRaiz() {
    static const engine::AnimatorControllerRef c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->name = "CriaRaiz";
        ctl->entry = "reposo";
        // The clips of this controller hold no pictures; it exists to raise the collider events
        // alongside the visible punch.
        engine::AnimationClip reposo;
        reposo.name = "reposo";
        reposo.frameDuration = 1.f;
        engine::AnimationClip punch;
        punch.name = "punch";
        // The same constant sets the frame's duration and the time of the second event, so the
        // collider comes back just as the frame ends.
        punch.frameDuration = MomentosPunchRaiz::kHabilitar;
        punch.loop = false;
        punch.events = {{0.f, "DeshabilitarCollider"}, {MomentosPunchRaiz::kHabilitar, "HabilitarCollider"}};
        ctl->states.emplace("reposo", std::move(reposo));
        ctl->states.emplace("punch", std::move(punch));
        // "punch" also leads to itself, so a new punch during the first is accepted.
        ctl->transitions = {{T::Trigger, "reposo", "punch", "punch"},
                            {T::Trigger, "punch", "punch", "punch"},
                            {T::AtEnd, "punch", "reposo", ""}};
        return ctl;
    }();
    return c;
}

engine::AnimatorControllerRef Electrico() {
    static const engine::AnimatorControllerRef c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->name = "Electrico";
        ctl->entry = "chispa";
        engine::AnimationClip clip;
        clip.name = "chispa";
        clip.frameDuration = 0.07f;
        // Four drawings at 0.07 make one round of 0.28. With a single state and no transitions,
        // the shield needs no triggers.
        for (int i = 0; i < 4; ++i) clip.frames.push_back(art::Electrico(i));
        ctl->states.emplace("chispa", std::move(clip));
        return ctl;
    }();
    return c;
}

Par Escaparate() {
    static const Par p = [] {
        using C = art::Cria;
        using M = MomentosEscaparate;
        // Every state is marked as not looping, because each one has to end for the next to begin.
        // One round takes 1.6 + 1.2 + 0.8 + 0.5 + 0.6 = 4.7.
        const std::vector<Estado<C>> estados{
            {"quieto", {C::Reposo0, C::Reposo1, C::Reposo0, C::Reposo1}, 0.4f, false, {}},
            {"anda", {C::Paso0, C::Reposo0, C::Paso1, C::Reposo0, C::Paso0, C::Reposo0, C::Paso1, C::Reposo0}, 0.15f,
             false, {}},
            {"lanza", {C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Latigo, C::Reposo0, C::Reposo0},
             0.1f, false, {{M::kActivarColas, "ActivarColas"}, {M::kDesactivarColas, "DesactivarColas"}}},
            {"punch", {C::Puno, C::Puno, C::Puno, C::Reposo0}, 0.125f, false, {}},
            {"seProtege", {C::Blanco, C::Reposo0, C::Blanco, C::Reposo0, C::Blanco, C::Reposo0}, 0.1f, false, {}},
        };
        // The transitions form a ring that closes with "seProtege" back to "quieto", so the show
        // runs by itself without triggers. A new state must be linked on both sides, or the ring
        // breaks.
        std::vector<T> t;
        AlAcabar(t, {"quieto"}, "anda");
        AlAcabar(t, {"anda"}, "lanza");
        AlAcabar(t, {"lanza"}, "punch");
        AlAcabar(t, {"punch"}, "seProtege");
        AlAcabar(t, {"seProtege"}, "quieto");
        return Construir("CriaEscaparate", estados, "quieto", t, art::CuerpoCria);
    }();
    return p;
}

}  // namespace content::boss_clips
