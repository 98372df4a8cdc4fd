/*
 * Builds an engine with one of the game's scenes and the house advert service, and drives it as a
 * player would. The constructor adds the subsystems, saves the settings, loads the scene and runs
 * one frame. After that, taps and keys feed events and step frames, Correr moves time on, and the
 * readers at the end report from the log and the tally.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ads/HouseAdService.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "platform/ui/UISystem.hpp"
#include "support/TestEngine.hpp"

namespace testing_support {

// The game's own scenes (0 the title, 1 the play scene) with our advertising
// service, the user interface under the pointer and what the device already holds.
struct EscenaAnuncios {
    static constexpr float kDt = 1.f / 60.f;
    // Must stay above input and ads: members are initialised in the order they are declared, and
    // both are made from this engine.
    std::unique_ptr<engine::Engine> e = MakeEngine();
    engine::Input& input;
    engine::HouseAdService& ads;

    struct Opciones {
        int escena = 0;
        engine::HouseAdMode modo = engine::HouseAdMode::Complete;
        std::vector<std::pair<std::string, int>> guardado = {};
        engine::RuntimePlatform plataforma = engine::RuntimePlatform::Desktop;
    };

    explicit EscenaAnuncios(Opciones o)
        : input(e->AddSubsystem<engine::Input>()), ads(e->AddSubsystem<engine::HouseAdService>(*e, o.modo)) {
        e->AddSubsystem<engine::UISystem>(*e, input);
        e->AddSubsystem<engine::AnimationSystem>();
        e->SetPlatform(o.plataforma);
        // Written before the scene loads, so its objects find these values from their first frame.
        for (auto& [k, v] : o.guardado) e->settings().SetInt(k, v);
        content::RegisterContent(*e);
        e->LoadSceneNow(o.escena);
        e->Frame(kDt);  // on starts
    }

    void Correr(double segundos) const { RunFor(*e, segundos); }

    engine::GameObject* Objeto(const std::string& nombre) const { return e->Find(nombre); }
    template <class T>
    T* De(const std::string& nombre) const {
        engine::GameObject* o = e->Find(nombre);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Activo(const std::string& nombre) const { return e->Find(nombre) != nullptr; }

    // A tap at the middle of a control of the scene, as the mouse gives it.
    void Tocar(const std::string& nombre) const {
        // Laid out afresh for each tap, so the position matches the scene as it is now. A name
        // that is not found marks the test as failed but does not stop it.
        engine::UILayout layout;
        layout.Build(e->scene());
        for (auto& el : layout.elements())
            if (el.object->name == nombre) return TocarEn(engine::UILayout::ScreenRect(el).center());
        ADD_FAILURE() << nombre << " is not on the screen";
    }
    void TocarEn(glm::vec2 p) const {
        // Press and release fall in separate frames, so one tap moves time on by 2/60 of a second,
        // about 0.033. Tests that measure tenths of a second have to allow for this.
        input.Feed({engine::InputEvent::PointerDown, engine::Key::None, p});
        e->Frame(kDt);
        input.Feed({engine::InputEvent::PointerUp, engine::Key::None, p});
        e->Frame(kDt);
    }
    void Tecla(engine::Key k) const {
        input.Feed({engine::InputEvent::KeyDown, k});
        e->Frame(kDt);
        input.Feed({engine::InputEvent::KeyUp, k});
        e->Frame(kDt);
    }
    // The advert's close button, top right of the screen.
    void CerrarAnuncio() const { TocarEn({1194.f, 44.f}); }

    const std::vector<std::string>& Log() const { return e->log().captured(); }
    bool Escrito(const std::string& linea) const {
        // Matches whole lines only; a part of a line is not found.
        return std::find(Log().begin(), Log().end(), linea) != Log().end();
    }
    int Veces(const std::string& linea) const {
        return static_cast<int>(std::count(Log().begin(), Log().end(), linea));
    }
    int Cuenta(const char* tipo) const { return RunTally::De(*e)->Get("ads", tipo); }
};

}  // namespace testing_support
