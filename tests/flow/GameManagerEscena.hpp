/*
 * Builds a small play scene in code, so that tests can run the run manager on a real engine and
 * look at what it did. The options choose the device store and starting conditions; the
 * constructor builds the engine, registers the scene builder, loads the scene and runs one frame,
 * so a test starts after the on-starts. Recorders then gather what leaves the run manager: writes
 * to the store, advert calls, sounds and leaderboard scores. The write counts and scores are kept
 * outside the scene, so they go on adding up when it is loaded again, while objects and components
 * are made anew.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameManager.hpp"
#include "flow/MusicManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/ui/UI.hpp"
#include "player/Jugador.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

// The device's store, counting every write by key (a value stored again counts again).
class StoreContado : public engine::MemorySettings {
public:
    // Not owned. The engine takes over the store itself, so the counts sit in a map the test can
    // still read.
    std::map<std::string, int, std::less<>>* escrituras;
    explicit StoreContado(std::map<std::string, int, std::less<>>* e) : escrituras(e) {}
    // A key's count starts at zero on its first write, then the value goes on to the memory store,
    // so reads work as usual.
    void SetInt(std::string_view key, int value) override {
        ++(*escrituras)[std::string(key)];
        MemorySettings::SetInt(key, value);
    }
};

// An interstitial that only records what it was asked, and whether the game-over
// panel was up at that moment.
class AnuncioGrabado : public engine::Behaviour {
public:
    // Filled in step with conPanel: entry i of both belongs to the same call.
    std::vector<std::string> llamadas;
    std::vector<bool> conPanel;
    engine::Ref<engine::GameObject> panel;
    AnuncioGrabado() {
        Expose("ShowAd", [this] { Anotar("ShowAd"); });
        Expose("LoadAd", [this] { Anotar("LoadAd"); });
    }

private:
    // An unset panel is recorded as false, not dereferenced.
    void Anotar(const char* que) {
        llamadas.emplace_back(que);
        conPanel.push_back(panel && panel->activeSelf());
    }
};

// Kept at namespace scope because compilers reject a nested struct with member initialisers in its
// enclosing class's default argument, here Opciones(). The unique_ptr makes it move-only.
struct OpcionesPartida {
    bool jugador = true;
    float tiempoInicial = 120.f;
    float escalaInicial = 1.f;                                 // as a frozen game over leaves it
    std::vector<std::pair<std::string, int>> guardado = {};  // already on the device
    // When set, it replaces the counting store: guardado is then ignored and escrituras stays
    // empty.
    std::unique_ptr<engine::SettingsStore> store = {};        // a real device instead
};

// The play scene cut down to what the run manager touches: the music, the HUD
// pieces, the game-over panel, the adverts and, when asked, a bare player.
struct EscenaPartida {
    using Opciones = OpcionesPartida;

    std::unique_ptr<engine::Engine> e;
    engine::RecordingAudioSystem* sonido = nullptr;
    std::map<std::string, int, std::less<>> escrituras;
    std::vector<int> enviados;  // what reached the leaderboard hand-off
    // This and tiempoInicial are copied from the options because the builder runs again at each
    // load, long after the constructor's argument is gone.
    bool conJugador;
    float tiempoInicial;

    // Each call makes new silent clips, but the names clip0 to clip5 repeat. The music and the run
    // manager both have a "clip0", so only the source's name tells their sounds apart.
    static std::vector<engine::AudioClipRef> Clips() {
        std::vector<engine::AudioClipRef> out;
        for (int i = 0; i < 6; ++i) {
            auto c = std::make_shared<engine::AudioClip>();
            c->name = "clip" + std::to_string(i);
            c->samples.assign(4410, 0.f);
            out.push_back(c);
        }
        return out;
    }

    explicit EscenaPartida(Opciones o = Opciones()) : conJugador(o.jugador), tiempoInicial(o.tiempoInicial) {
        engine::EngineOptions eo;
        eo.echoLog = false;
        if (o.store) {
            eo.settings = std::move(o.store);
        } else {
            auto store = std::make_unique<StoreContado>(&escrituras);
            // The qualified call skips the counting override, so values already on the device
            // don't show up as writes of the run.
            for (auto& [k, v] : o.guardado) store->MemorySettings::SetInt(k, v);
            eo.settings = std::move(store);
        }
        e = std::make_unique<engine::Engine>(std::move(eo));
        e->log().Capture(true);
        sonido = &e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        // The builder holds this, so the scene object must stay where it was made for as long as
        // the engine may load.
        e->scenes().Add(1, "Juego", [this](engine::Engine& en) { Construir(en); });
        e->LoadSceneNow(1);
        // Set after the load and before the first frame, so the on-starts see a frozen scale when
        // a test asks for 0.
        e->time().timeScale = o.escalaInicial;
        e->Frame(1.f / 60.f);  // on starts
    }

    // Looked up on every call, as a new load makes a new run manager; a reference kept across a
    // load would dangle.
    GameManager& gm() const { return *GameManager::Instance(); }
    MusicManager& musica() const { return *MusicManager::Instance(); }
    // AdManager and Cargador have separate recorders, so a test can tell which of the two was
    // asked.
    AnuncioGrabado& anuncio() const { return *e->Find("AdManager")->GetComponent<AnuncioGrabado>(); }
    AnuncioGrabado& cargador() const { return *e->Find("Cargador")->GetComponent<AnuncioGrabado>(); }
    engine::GameObject* Objeto(const std::string& nombre) const { return e->Find(nombre); }

    // Frames of `dt` game seconds at time scale 1.
    void Correr(double segundos, float dt = 1.f / 60.f) const { RunFor(*e, segundos, dt); }

    std::vector<bool> Avisos() const {
        std::vector<bool> out;
        for (auto& a : gm().aviso_gb) out.push_back(a->activeSelf());
        return out;
    }
    std::vector<bool> Vidas() const {
        std::vector<bool> out;
        for (auto& v : gm().vida_gb) out.push_back(v->activeSelf());
        return out;
    }
    std::vector<float> Rellenos() const {
        std::vector<float> out;
        for (auto& s : gm().salud_gb) out.push_back(s->GetComponent<engine::Image>()->fillAmount);
        return out;
    }
    // The object must exist and have an Animator: PanelScore, PanelSaved and TextoSaved do,
    // TextoScore doesn't.
    std::vector<std::string> Triggers(const std::string& objeto) const {
        return e->Find(objeto)->GetComponent<engine::Animator>()->triggerHistory();
    }

    // How often a source did something, optionally with a given clip.
    int Sonidos(engine::SoundEvent::Kind kind, const std::string& fuente, const std::string& clip = "") const {
        // An empty clip name counts the source's events of that kind whatever the clip.
        int n = 0;
        for (auto& ev : sonido->events())
            if (ev.kind == kind && ev.object == fuente && (clip.empty() || ev.clip == clip)) ++n;
        return n;
    }

    // The calls come one after another with no frame between them.
    void PerderVidas(int n) const {
        for (int i = 0; i < n; ++i) gm().RestarVida();
    }

private:
    void Construir(engine::Engine& en) {
        auto fuente = [&en](const std::string& nombre, engine::Transform* padre) {
            engine::GameObject& o = en.CreateObject(nombre, padre);
            auto& s = o.AddComponent<engine::AudioSource>();
            // shared_from_this gives a pointer to a base type; the cast restores the type just
            // added, so the Ref shares ownership information with the component.
            return engine::Ref<engine::AudioSource>(
                std::static_pointer_cast<engine::AudioSource>(s.shared_from_this()));
        };
        auto texto = [&en](const std::string& nombre, engine::Transform* padre) {
            engine::GameObject& o = en.CreateObject(nombre, padre);
            auto& t = o.AddComponent<engine::Text>();
            return engine::Ref<engine::Text>(std::static_pointer_cast<engine::Text>(t.shared_from_this()));
        };

        engine::GameObject& mm = en.CreateObject("MusicManager");
        auto& m = mm.AddComponent<MusicManager>();
        m.miAudio = fuente("Musica", &mm.transform());
        m.miAudio->clip = Clips()[0];
        m.miAudio2 = fuente("MusicaGameOver", &mm.transform());
        m.miAudio2->clip = Clips()[1];

        if (conJugador) en.CreateObject("Jugador").AddComponent<Jugador>();

        engine::GameObject& canvas = en.CreateObject("Canvas");
        engine::Transform* c = &canvas.transform();

        engine::GameObject& g = en.CreateObject("GameManager");
        auto& gm = g.AddComponent<GameManager>();
        gm.audio_ = Clips();
        gm.miAudio = fuente("GM_Audio", &g.transform());
        gm.miAudio2 = fuente("GM_Audio2", &g.transform());
        // Set before the first frame, which already runs the clock.
        gm.tiempoQueQueda = tiempoInicial;
        for (int i = 0; i < 3; ++i) gm.vida_gb.push_back(en.CreateObject("Vida" + std::to_string(i), c).ref());
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& s = en.CreateObject("Salud" + std::to_string(i), c);
            s.AddComponent<engine::Image>().fillAmount = 0.25f;  // on start must fill it
            s.SetActive(false);                                  // and show it
            gm.salud_gb.push_back(s.ref());
        }
        for (int i = 0; i < 9; ++i) gm.aviso_gb.push_back(en.CreateObject("Aviso" + std::to_string(i), c).ref());
        engine::GameObject& panelContador = en.CreateObject("PanelContador", c);
        panelContador.AddComponent<engine::Image>();
        gm.panelTextoContador = panelContador.ref();
        gm.textoContador = texto("TextoContador", c);
        gm.textoScore = texto("TextoScore", c);
        engine::GameObject& panelScore = en.CreateObject("PanelScore", c);
        panelScore.AddComponent<engine::Animator>();
        gm.panelScore = panelScore.ref();
        gm.textoSaved = texto("TextoSaved", c);
        // The Animator sits on the text itself, besides the one on PanelSaved.
        gm.textoSaved->gameObject().AddComponent<engine::Animator>();
        engine::GameObject& panelSaved = en.CreateObject("PanelSaved", c);
        panelSaved.AddComponent<engine::Animator>();
        gm.panelSaved = panelSaved.ref();
        // Four buttons, where the content's HUD has six.
        for (int i = 0; i < 4; ++i) gm.boton_gb.push_back(en.CreateObject("Boton" + std::to_string(i), c).ref());

        engine::GameObject& panel = en.CreateObject("PanelGameOver", c);
        gm.panelGameOver = panel.ref();
        gm.textoScore_gOver = texto("TextoScoreGO", &panel.transform());
        gm.textoMaxScore_gOver = texto("TextoMaxScoreGO", &panel.transform());
        gm.textoSaved_gOver = texto("TextoSavedGO", &panel.transform());
        gm.textoMaxSaved_gOver = texto("TextoMaxSavedGO", &panel.transform());

        engine::GameObject& ad = en.CreateObject("AdManager");
        ad.AddComponent<AnuncioGrabado>().panel = panel.ref();
        gm.AdManager = ad.ref();
        engine::GameObject& cargador = en.CreateObject("Cargador");
        auto& carga = cargador.AddComponent<AnuncioGrabado>();
        carga.panel = panel.ref();
        // Held as a plain Behaviour, which is why the recorder exposes ShowAd and LoadAd by name.
        gm.anuncioIntersticial =
            engine::Ref<engine::Behaviour>(std::static_pointer_cast<engine::Behaviour>(carga.shared_from_this()));
        gm.enviarLeaderboard = [this](int s) { enviados.push_back(s); };
    }
};

}  // namespace testing_support
