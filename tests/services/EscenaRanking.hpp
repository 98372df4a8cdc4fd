/*
 * Plays the end of a run against the local ranking, with the settings held in memory. The
 * constructor seeds the store before the engine is built, registers a scene whose builder wires
 * run manager, table, panels and display together, and runs one frame so that the components
 * start. A test then submits scores through Entrar and reads the outcome as saved text through
 * Guardado or as drawn text through Mostrado.
 */
#pragma once
#include <memory>
#include <string>

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ui/UI.hpp"
#include "services/gestorRankingLocal.hpp"
#include "services/rankingLocal.hpp"
#include "services/rankingUI.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

// The local ranking as the play scene holds it: a bare run manager for the
// score, the table, the panels and the display on the ranking panel.
struct EscenaRanking {
    std::unique_ptr<engine::Engine> e;
    // Not owned: the engine receives the store through its options, so this pointer is good only
    // while `e` lives.
    engine::MemorySettings* store = nullptr;

    // `guardado`: the "LocalRanking" text already on the device, if any.
    explicit EscenaRanking(const std::string* guardado = nullptr) {
        engine::EngineOptions o;
        o.echoLog = false;
        auto s = std::make_unique<engine::MemorySettings>();
        // The text has to be in the store before the scene loads, because the table reads it when
        // it comes up.
        if (guardado) s->SetString("LocalRanking", *guardado);
        // Taken before the move on the next line, which leaves `s` null.
        store = s.get();
        o.settings = std::move(s);
        e = std::make_unique<engine::Engine>(std::move(o));
        e->log().Capture(true);
        e->scenes().Add(1, "Juego", [](engine::Engine& en) { Construir(en); });
        e->LoadSceneNow(1);
        e->Frame(1.f / 60.f);
    }

    GameManager& gm() const { return *GameManager::Instance(); }
    rankingLocal& tabla() const { return *rankingLocal::Instance(); }
    gestorRankingLocal& gestor() const { return *e->Find("Gestor")->GetComponent<gestorRankingLocal>(); }
    std::string Guardado() const { return store->GetString("LocalRanking", "<none>"); }
    std::string Mostrado() const { return gestor().panelRankingLocal->GetComponentInChildren<engine::Text>(true)->text; }

    // A run's end: the score, the name typed, the save button, one frame.
    void Entrar(int score, const std::string& nombre) const {
        // Score and name go in first: MostrarRankingLocal checks the name and stores the entry
        // within the call.
        gm().score = score;
        gestor().inputField->text = nombre;
        gestor().MostrarRankingLocal();
        e->Frame(1.f / 60.f);
    }

private:
    static void Construir(engine::Engine& en) {
        auto& canvas = en.CreateObject("Canvas");
        auto& gmObj = en.CreateObject("GameManager");
        auto& gm = gmObj.AddComponent<GameManager>();
        auto& panelGameOver = en.CreateObject("PanelGameOver", &canvas.transform());
        gm.panelGameOver = panelGameOver.ref();
        auto& tabla = en.CreateObject("RankingLocal").AddComponent<rankingLocal>();

        auto& g = en.CreateObject("Gestor").AddComponent<gestorRankingLocal>();
        auto& nombre = en.CreateObject("PanelPonerNombre", &canvas.transform());
        auto& campo = en.CreateObject("Campo", &nombre.transform()).AddComponent<engine::InputField>();
        auto& error = en.CreateObject("Error", &nombre.transform()).AddComponent<engine::Text>();
        auto& panel = en.CreateObject("PanelRankingLocal", &canvas.transform());
        auto& texto = en.CreateObject("Tabla", &panel.transform()).AddComponent<engine::Text>();
        auto& ui = texto.gameObject().AddComponent<rankingUI>();
        ui.rankingText = Ref(texto);
        ui.localRanking = Ref(tabla);
        ui.rankingUI_ = Ref(ui);
        g.panelGameOver = panelGameOver.ref();
        g.panelPonerNombre = nombre.ref();
        g.panelRankingLocal = panel.ref();
        g.inputField = Ref(campo);
        g.invalidNameText = Ref(error);
        // Both panels start hidden, so the display on the ranking panel does not start until that
        // panel is first shown, after an entry has been stored.
        nombre.SetActive(false);
        panel.SetActive(false);
    }
    template <class T>
    static engine::Ref<T> Ref(T& c) {
        // shared_from_this yields a pointer to a base type, and the static cast is sound because
        // `c` is already a T. The component must already be owned by a shared_ptr, as one returned
        // by AddComponent is.
        return engine::Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
    }
};

}  // namespace testing_support
