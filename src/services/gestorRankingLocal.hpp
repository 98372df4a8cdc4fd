#pragma once
#include <string_view>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/UI.hpp"

// The local ranking's panels: from the game-over panel to the name panel, and
// from a valid name to the ranking panel. A name is refused when it is empty or
// holds any of the characters in kRefusados; everything else (accents, digits,
// - . , ; / = [ ] ') is accepted and kept whole, however long.
class gestorRankingLocal : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panelGameOver;
    engine::Ref<engine::GameObject> panelPonerNombre;
    engine::Ref<engine::GameObject> panelRankingLocal;  // holds the rankingUI display
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> invalidNameText;

    static constexpr const char* PlayerNameKey = "PlayerName";
    static constexpr const char* kNombreInvalido = "Invalid name, please use only letters or numbers";
    // The space and twenty more, each looked for as a plain substring.
    static constexpr std::string_view kRefusados = " !@#$%^&*()_+<>?:{}|\"";

    gestorRankingLocal();

    void MostrarPanelPonerNombre();
    void MostrarRankingLocal();

    static bool NombreValido(std::string_view nombre);

private:
    void GuardarNombre();
};
