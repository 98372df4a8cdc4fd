#include "content/enemies/SeaCreatureSounds.hpp"

#include "content/audio/Synth.hpp"

namespace content::enemies::sonidos {

namespace {

using synth::Envelope;
using synth::Track;
using synth::Wave;

// Peaks stay well under full scale: in a busy run a bite, a burst, a hit and the
// music can all fall in one moment.
constexpr float kPico = 0.45f;

}  // namespace

// Two knocks on a hollow shell: a low sine thump with a woody click on top.
engine::AudioClipRef GolpeGalapago() {
    static const engine::AudioClipRef c = [] {
        Track t(0.35f);
        const Envelope golpe{.attack = 0.001f, .decay = 0.05f, .sustain = 0.3f, .release = 0.08f};
        for (int i = 0; i < 2; ++i) {
            const float at = 0.11f * static_cast<float>(i);
            t.Add({.wave = Wave::Sine, .from = 260, .to = 140, .held = 0.06f, .envelope = golpe, .volume = 0.8f}, at);
            t.Add({.wave = Wave::Noise, .held = 0.01f, .envelope = {.attack = 0.0005f, .decay = 0.008f,
                   .sustain = 0.2f, .release = 0.02f}, .volume = 0.35f, .lowpassFrom = 3000, .lowpassTo = 1200,
                   .highpass = 600}, at);
        }
        return t.Finish("golpe galapago", kPico);
    }();
    return c;
}

// A pop of air and a short rising whistle: something spat out.
engine::AudioClipRef LanzaHuevo() {
    static const engine::AudioClipRef c = [] {
        Track t(0.25f);
        t.Add({.wave = Wave::Noise, .held = 0.02f, .envelope = {.attack = 0.001f, .decay = 0.015f, .sustain = 0.3f,
               .release = 0.03f}, .volume = 0.5f, .lowpassFrom = 1800, .lowpassTo = 600}, 0);
        t.Add({.wave = Wave::Triangle, .from = 330, .to = 700, .held = 0.1f, .envelope = {.attack = 0.005f,
               .decay = 0.04f, .sustain = 0.6f, .release = 0.06f}, .volume = 0.45f}, 0.01f);
        return t.Finish("lanza huevo", kPico * 0.8f);
    }();
    return c;
}

// A brittle crack and a bright ring off the shield.
engine::AudioClipRef HuevoEscudo() {
    static const engine::AudioClipRef c = [] {
        Track t(0.45f);
        t.Add({.wave = Wave::Noise, .held = 0.03f, .envelope = {.attack = 0.0005f, .decay = 0.02f, .sustain = 0.25f,
               .release = 0.05f}, .volume = 0.7f, .highpass = 1500}, 0);
        t.Add({.wave = Wave::Sine, .from = 1560, .to = 1480, .held = 0.05f, .envelope = {.attack = 0.001f,
               .decay = 0.1f, .sustain = 0.3f, .release = 0.25f}, .volume = 0.35f}, 0.005f);
        t.Add({.wave = Wave::Sine, .from = 2340, .to = 2300, .held = 0.03f, .envelope = {.attack = 0.001f,
               .decay = 0.08f, .sustain = 0.2f, .release = 0.2f}, .volume = 0.15f}, 0.005f);
        return t.Finish("huevo escudo", kPico);
    }();
    return c;
}

// Jaws: a rush of water, then a hard snap low in the mix.
engine::AudioClipRef Mordisco() {
    static const engine::AudioClipRef c = [] {
        Track t(0.4f);
        t.Add({.wave = Wave::Noise, .held = 0.12f, .envelope = {.attack = 0.03f, .decay = 0.04f, .sustain = 0.6f,
               .release = 0.05f}, .volume = 0.4f, .lowpassFrom = 400, .lowpassTo = 1400}, 0);
        t.Add({.wave = Wave::Square, .from = 180, .to = 70, .held = 0.03f, .envelope = {.attack = 0.001f,
               .decay = 0.03f, .sustain = 0.3f, .release = 0.06f}, .volume = 0.6f, .lowpassFrom = 1200,
               .lowpassTo = 400}, 0.15f);
        t.Add({.wave = Wave::Noise, .held = 0.012f, .envelope = {.attack = 0.0005f, .decay = 0.01f, .sustain = 0.2f,
               .release = 0.02f}, .volume = 0.5f, .highpass = 2000}, 0.15f);
        return t.Finish("mordisco", kPico);
    }();
    return c;
}

// A soft puff with a little sparkle: the particle burst of a creature's end.
engine::AudioClipRef Estallido() {
    static const engine::AudioClipRef c = [] {
        Track t(0.5f);
        t.Add({.wave = Wave::Noise, .held = 0.06f, .envelope = {.attack = 0.002f, .decay = 0.08f, .sustain = 0.4f,
               .release = 0.2f}, .volume = 0.6f, .lowpassFrom = 2600, .lowpassTo = 300}, 0);
        t.Add({.wave = Wave::Sine, .from = 150, .to = 60, .held = 0.08f, .envelope = {.attack = 0.002f, .decay = 0.06f,
               .sustain = 0.4f, .release = 0.1f}, .volume = 0.6f}, 0);
        for (int i = 0; i < 3; ++i) {
            const float hz = 1800.f + 500.f * static_cast<float>(i);
            t.Add({.wave = Wave::Sine, .from = hz, .to = hz, .held = 0.02f, .envelope = {.attack = 0.001f,
                   .decay = 0.04f, .sustain = 0.2f, .release = 0.08f}, .volume = 0.12f},
                  0.06f + 0.05f * static_cast<float>(i));
        }
        return t.Finish("estallido", kPico * 0.8f);
    }();
    return c;
}

}  // namespace content::enemies::sonidos
