/*
 * Builds a beach scene with a real lifeguard and the sea creature templates, and gives tests the
 * helpers to spawn creatures, stop them, run time and count results. The constructor swaps the
 * base scene's player for one made from the player template, and a test then spawns with Nueva and
 * moves the clock with Frames or Hasta. All of them work on the inherited engine e and step it by
 * kDt.
 */
#pragma once
#include <string>
#include <vector>

#include "allies/PlayaDePrueba.hpp"
#include "content/enemies/SeaCreatureContent.hpp"
#include "content/play/PlayerContent.hpp"
#include "flow/RunTally.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/Jugador.hpp"

namespace testing_support {

// The beach with the sea creatures' templates, the lifeguard's own template (he
// stands still: no input mode) in place of the stand-in, and a run tally.
struct EscenaCriaturas : PlayaDePrueba {
    static constexpr float kDt = 1.f / 60.f;
    static constexpr glm::vec3 kJugador{0.f, 0.3f, 0.f};

    explicit EscenaCriaturas(std::uint64_t seed = 1) : PlayaDePrueba(seed) {
        RunTally::Registrar(*e);
        e->GetSubsystem<engine::PhysicsWorld>()->SetGravity(content::play::kGravedadMundo);
        content::play::RegisterPlayerTemplates(*e);
        content::enemies::RegisterSeaCreatureTemplates(*e);
        // Cuantos shows that an object can stay listed while its destruction is pending, so the
        // old player gives up its tag first and cannot be found by tag beside the new one.
        jugador->tag = "Untagged";
        e->Destroy(*jugador);
        jugador = e->Instantiate(content::play::kPlantillaJugador, kJugador);
        e->Frame(kDt);
    }

    Jugador& j() const { return *Jugador::Instance(); }

    // A creature made and started; `quieta` stops its agent where it is.
    engine::GameObject& Nueva(const char* plantilla, glm::vec3 donde, bool quieta = true) {
        engine::GameObject& o = *e->Instantiate(plantilla, donde);
        e->Frame(kDt);
        // Stopping comes after the first frame, so it overrides what the creature set on its agent
        // at start. Timed calls are not cancelled: a shark still draws a destination 1 s after
        // start unless the test calls CancelInvoke.
        if (quieta) Parar(o);
        return o;
    }
    static void Parar(engine::GameObject& o) {
        if (auto* a = o.GetComponent<engine::NavMeshAgent>()) {
            a->SetSpeed(0);
            a->ResetPath();
        }
    }

    void Frames(int n) const {
        for (int i = 0; i < n; ++i) e->Frame(kDt);
    }
    // Frames until game time `t`.
    void Hasta(double t) const {
        while (e->time().time < t - 1e-9) e->Frame(kDt);
    }
    double Ahora() const { return e->time().time; }

    int Cuantos(const std::string& nombre) const {
        int n = 0;
        // Objects already asked to go are left out, so the count is right even before the engine
        // removes them.
        for (auto& o : e->scene().objects()) n += o->name == nombre && !o->destroyRequested();
        return n;
    }
    int Cuenta(const char* grupo, const char* tipo) const { return RunTally::De(*e)->Get(grupo, tipo); }
    int Cuenta(const char* nombre) const { return RunTally::De(*e)->Get(nombre); }
    int Score() const { return gm->score; }
    bool LogDice(const std::string& trozo) const { return e->log().Contains(trozo); }

    // An object of that tag with a trigger circle, for the creatures to touch.
    engine::GameObject& Toque(const std::string& tag, glm::vec3 donde, float radio = 0.3f) {
        engine::GameObject& o = e->CreateObject("toque " + tag);
        o.tag = tag;
        o.transform().SetPosition(donde);
        auto& rb = o.AddComponent<engine::Rigidbody>();
        // Kinematic, so the world's gravity does not pull it away from where it was put.
        rb.SetBodyType(engine::BodyType::Kinematic);
        auto& c = o.AddComponent<engine::CircleCollider>();
        c.radius = radio;
        c.SetTrigger(true);
        return o;
    }
    static engine::Collider& ColliderDe(engine::GameObject& o) { return *o.GetComponent<engine::Collider>(); }

    static int Veces(const engine::Animator& a, const std::string& trigger) {
        int n = 0;
        for (const auto& s : a.triggerHistory()) n += s == trigger;
        return n;
    }
};

}  // namespace testing_support
