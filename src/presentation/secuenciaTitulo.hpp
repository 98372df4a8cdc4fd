#pragma once
#include <vector>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

// The title screen's chaser lights: the even bananas and the odd ones light up
// in turn, `tiempo` seconds each, until a menu button stops them.
class secuenciaTitulo : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> platanito;  // the lights 0..23; more are left alone
    float tiempo = 0;                                        // seconds each half stays lit (the scene sets it)

    secuenciaTitulo();

    void OnStart() override;

    // Stops the blinking; the lights keep the half last shown.
    void PararCoroutina();

    static constexpr int kLuces = 24;

private:
    engine::Routine Platanitos();
    void Primeros();
    void Segundos();
    void Poner(int indice, bool encendido);
};
