#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Color.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content::play {

// The looks and sounds of one floating points template. The number is part of
// the template; it jumps up, drifts back under a weak gravity, its text goes
// out after `visible` seconds and the object 4 s after its start.
struct PuntosFlotantes {
    std::string texto;                     // "+100", "-25"
    engine::Color32 color{255, 255, 255, 255};
    engine::Color32 borde{40, 30, 20, 255};
    float velocidadPuntos = 2.5f;          // upward impulse on a mass of 1
    float gravedad = 0.2f;                 // gravity scale of its body
    float visible = 2.5f;                  // seconds the number shows
    float escala = 1.f;
    bool usaAudio1 = false;
    engine::AudioClipRef ninoAhogado;
    bool usaAudio2 = false;
    std::vector<engine::AudioClipRef> gritoMono;
};

inline constexpr int kOrdenPuntos = 60;  // in front of every character

// Builds a floating points object into `root` (tag "Puntos").
void ConstruirPuntosFlotantes(engine::GameObject& root, const PuntosFlotantes& p);
// Registers a template that builds one, then adds what `ademas` adds.
void RegistrarPuntosFlotantes(engine::Engine& engine, std::string nombre, PuntosFlotantes p,
                              std::function<void(engine::GameObject&)> ademas = {});

}  // namespace content::play
