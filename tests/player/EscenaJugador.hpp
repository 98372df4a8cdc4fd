/*
 * Builds a small running play scene for the player tests and gives them short calls to drive it
 * and inspect the result. The constructor adds the subsystems, loads a scene assembled by
 * Construir, the player spawner and the caller's extra, and runs one frame, so a test begins with
 * a live player. Tests then feed input, advance frames by hand, and read back positions, recorded
 * sounds and animation triggers. The player and the run manager are reached through their static
 * instances, so only one scene should be alive at a time.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/play/PlayerContent.hpp"
#include "flow/GameManager.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/navigation/NavigationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/UI.hpp"
#include "player/Jugador.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

// Tests aim 1.5 frames before a deadline to look at the last frame before it: for 2.0 s the target
// is 1.975, and CorrerHasta stops at frame 119, at about 1.983.
inline constexpr float kDt = 1.f / 60.f;

// An interstitial that only counts what it was asked.
class AnuncioContado : public engine::Behaviour {
public:
    int mostrados = 0;
    AnuncioContado() { Expose("ShowAd", [this] { ++mostrados; }); }
};

// Tests fill this with designated initializers, which must follow the order of declaration, so
// reordering the fields breaks them.
struct OpcionesJugador {
    bool smartphone = false;
    std::function<void(engine::Engine&)> extra = {};  // more of the scene
    bool navegacion = false;  // a navigation system, for walkers on a mesh the extra lays
};

// The play scene cut down to the lifeguard and what it talks to: the run manager
// with its banners and sounds, the music, the on-screen joystick and an advert.
struct EscenaJugador {
    // The raw pointers below refer to subsystems of this engine and must not be used after it is
    // gone.
    std::unique_ptr<engine::Engine> e = MakeEngine();
    engine::Input* input = nullptr;
    engine::PhysicsWorld* fisica = nullptr;
    engine::RecordingAudioSystem* sonido = nullptr;

    explicit EscenaJugador(OpcionesJugador o = {}) {
        input = &e->AddSubsystem<engine::Input>();
        fisica = &e->AddSubsystem<engine::PhysicsWorld>(*e);
        fisica->SetGravity(content::play::kGravedadMundo);
        sonido = &e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        if (o.navegacion) e->AddSubsystem<engine::NavigationSystem>(*e);
        e->AddSubsystem<engine::AnimationSystem>();
        content::play::RegisterPlayerTemplates(*e);
        // The options are captured by copy because the builder is stored in the engine, which
        // outlives the constructor's parameter. The extra runs last so that it can find the
        // objects made before it, as the spawner test does.
        e->scenes().Add(1, "Juego", [o](engine::Engine& en) {
            Construir(en);
            content::play::AddPlayerSpawner(en, o.smartphone);
            if (o.extra) o.extra(en);
        });
        // The player must exist once this returns, since j() is dereferenced before the first
        // frame.
        e->LoadSceneNow(1);
        // The player comes from a template, so the scene's advert is handed to it here.
        j().anuncioIntersticial = RefDe<engine::Behaviour>(anuncio());
        e->Frame(kDt);  // on starts
    }

    Jugador& j() const { return *Jugador::Instance(); }
    GameManager& gm() const { return *GameManager::Instance(); }
    engine::Transform& t() const { return j().transform(); }
    engine::Rigidbody& rb() const { return *j().Cuerpo(); }
    engine::Joystick& joystick() const { return *e->Find("Canvas")->GetComponent<engine::Joystick>(); }
    AnuncioContado& anuncio() const { return *e->Find("Anuncio")->GetComponent<AnuncioContado>(); }
    engine::GameObject& sombra() const { return *j().shadow.get(); }
    engine::Animator& anim() const { return *j().anim.get(); }

    // Advances by a duration from now, whereas CorrerHasta counts from a recorded instant, so
    // frames run in between do not shift its deadline. CorrerHasta loops without end if game time
    // stands still.
    void Correr(double segundos) const { RunFor(*e, segundos, kDt); }
    // Frames until `segundos` of game time have passed since `desde`, the last one included.
    void CorrerHasta(double desde, double segundos) const {
        while (e->time().time < desde + segundos - 1e-9) e->Frame(kDt);
    }

    void Pulsar(engine::Key k) const { input->Feed({engine::InputEvent::KeyDown, k}); }
    void Soltar(engine::Key k) const { input->Feed({engine::InputEvent::KeyUp, k}); }
    // A key pressed for one frame.
    void Tecla(engine::Key k) const {
        // The release is fed after the frame, so that the frame runs with the key down.
        Pulsar(k);
        e->Frame(kDt);
        Soltar(k);
    }

    // Puts the player somewhere, as if it had walked there.
    void Colocar(glm::vec3 p) const { t().SetPosition(p); }

    // Counts over the whole recording, so a test interested in one stretch subtracts an earlier
    // count.
    int Sonidos(engine::SoundEvent::Kind kind, const std::string& clip) const {
        int n = 0;
        for (auto& ev : sonido->events())
            if (ev.kind == kind && ev.clip == clip) ++n;
        return n;
    }
    int SonidosEn(engine::SoundEvent::Kind kind, const std::string& objeto) const {
        int n = 0;
        for (auto& ev : sonido->events())
            if (ev.kind == kind && ev.object == objeto) ++n;
        return n;
    }
    int Triggers(const std::string& nombre) const {
        int n = 0;
        for (auto& s : anim().triggerHistory()) n += s == nombre;
        return n;
    }
    std::vector<engine::GameObject*> Todos(const std::string& nombre) const {
        std::vector<engine::GameObject*> out;
        // Objects already asked to be destroyed can still be in the scene's list, so they are left
        // out.
        for (auto& o : e->scene().objects())
            if (o->name == nombre && !o->destroyRequested()) out.push_back(o.get());
        return out;
    }
    // The index must be from 0 to 8, the nine notices Construir makes.
    bool Aviso(int i) const { return gm().aviso_gb[static_cast<std::size_t>(i)]->activeSelf(); }

    static std::vector<engine::AudioClipRef> Clips(const std::string& prefijo, int n) {
        std::vector<engine::AudioClipRef> out;
        for (int i = 0; i < n; ++i) {
            auto c = std::make_shared<engine::AudioClip>();
            // Numbered from 0, so the prefix "gm" with 6 gives gm0 to gm5; the pause tests look
            // for gm1 and gm2.
            c->name = prefijo + std::to_string(i);
            c->samples.assign(44100, 0.f);
            out.push_back(c);
        }
        return out;
    }

private:
    template <class T>
    static engine::Ref<T> RefDe(T& c) {
        // The component must already be owned by a shared pointer, or shared_from_this throws.
        return engine::Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
    }

    static void Construir(engine::Engine& en) {
        engine::GameObject& mm = en.CreateObject("MusicManager");
        auto& m = mm.AddComponent<MusicManager>();
        auto& musica = en.CreateObject("Musica", &mm.transform()).AddComponent<engine::AudioSource>();
        musica.clip = Clips("musica", 1)[0];
        musica.loop = true;
        m.miAudio = RefDe(musica);

        engine::GameObject& canvas = en.CreateObject("Canvas");
        canvas.AddComponent<engine::Joystick>();

        engine::GameObject& g = en.CreateObject("GameManager");
        auto& gm = g.AddComponent<GameManager>();
        gm.audio_ = Clips("gm", 6);
        gm.miAudio = RefDe(en.CreateObject("GM_Audio", &g.transform()).AddComponent<engine::AudioSource>());
        gm.miAudio2 = RefDe(en.CreateObject("GM_Audio2", &g.transform()).AddComponent<engine::AudioSource>());
        // Differs from the 180 expected after a lost life, so the refill shows when a hit takes
        // the last health point.
        gm.tiempoQueQueda = 120;
        for (int i = 0; i < 3; ++i) gm.vida_gb.push_back(en.CreateObject("Vida" + std::to_string(i)).ref());
        // Five images serve a health that starts at 10, so this is not the number of points.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& s = en.CreateObject("Salud" + std::to_string(i));
            s.AddComponent<engine::Image>();
            gm.salud_gb.push_back(s.ref());
        }
        for (int i = 0; i < 9; ++i) gm.aviso_gb.push_back(en.CreateObject("Aviso" + std::to_string(i)).ref());
        engine::GameObject& causa = en.CreateObject("CausaVidaPerdida");
        gm.textoCausaVidaPerdida = RefDe(causa.AddComponent<engine::Text>());
        gm.causaVidaPerdida = causa.ref();

        // The name must match the one anuncio() looks up, whose result is dereferenced unchecked.
        en.CreateObject("Anuncio").AddComponent<AnuncioContado>();
    }
};

}  // namespace testing_support
