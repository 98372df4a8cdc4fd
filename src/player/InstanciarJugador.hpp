#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// Puts the player into the play scene and hands it the input mode.
class InstanciarJugador : public engine::Behaviour {
public:
    std::string jugador;  // the player's template

private:
    engine::Ref<engine::GameObject> posicion;

public:
    std::vector<engine::Ref<engine::GameObject>> instanciadores;  // switched on at start
    bool Smartphone = false;
    bool PC = false;

    void OnCreate() override;
    void OnStart() override;
};
