#pragma once
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Subsystem.hpp"
#include "presentation/secuenciaTitulo.hpp"

namespace testing_support {

// The title object with its lights, all switched off to begin with, plus one
// light more than the sequence drives.
struct LucesTitulo {
    engine::GameObject* titulo = nullptr;
    secuenciaTitulo* secuencia = nullptr;
    std::vector<engine::Ref<engine::GameObject>> luces;  // gone with a scene change

    static LucesTitulo Crear(engine::Engine& e, float tiempo, int cuantas = secuenciaTitulo::kLuces + 1) {
        LucesTitulo l;
        l.titulo = &e.CreateObject("Titulo");
        for (int i = 0; i < cuantas; ++i) {
            auto& luz = e.CreateObject("platanito" + std::to_string(i));
            luz.SetActive(false);
            l.luces.push_back(luz.ref());
        }
        l.secuencia = &l.titulo->AddComponent<secuenciaTitulo>();
        l.secuencia->platanito = l.luces;
        l.secuencia->tiempo = tiempo;
        return l;
    }

    // '1' for a light on, '0' for off, in index order; '-' once the scene is gone.
    std::string Patron() const {
        std::string p;
        for (auto& luz : luces) p += !luz ? '-' : luz->activeSelf() ? '1' : '0';
        return p;
    }
};

// The two halves over the 24 driven lights, followed by the extra ones as given.
inline std::string Pares(const std::string& resto = "") {
    std::string p;
    for (int i = 0; i < secuenciaTitulo::kLuces; ++i) p += i % 2 == 0 ? '1' : '0';
    return p + resto;
}
inline std::string Impares(const std::string& resto = "") {
    std::string p;
    for (int i = 0; i < secuenciaTitulo::kLuces; ++i) p += i % 2 == 1 ? '1' : '0';
    return p + resto;
}

// Notes the lights' pattern late in every frame, after the timed sequences and
// before a scene change takes them away.
class GrabadoraLuces : public engine::Subsystem {
public:
    explicit GrabadoraLuces(const LucesTitulo& l) : luces_(l) {}
    void Animation(float, float) override { patrones.push_back(luces_.Patron()); }
    std::vector<std::string> patrones;

private:
    const LucesTitulo& luces_;
};

}  // namespace testing_support
