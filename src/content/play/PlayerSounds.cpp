/*
 * Synthesises five short effects in code. Each function adds tones to a Track at chosen start
 * times, and Finish turns the track into a named clip. A function-local static keeps the result,
 * so the synthesis runs once, on the first call, and later calls return that clip. In each recipe
 * the track is longer than the start, hold and release of its tones added together, a margin to
 * keep when lengthening one.
 */
#include "content/play/PlayerSounds.hpp"

#include "content/audio/Synth.hpp"

namespace content::play::sonidos {

using synth::Envelope;
using synth::Tone;
using synth::Track;
using synth::Wave;

namespace {
const Envelope kCampana{.attack = 0.002f, .decay = 0.18f, .sustain = 0.3f, .release = 0.25f};
}

engine::AudioClipRef Resurreccion() {
    static const engine::AudioClipRef clip = [] {
        Track t(0.9f);
        const char* notas[] = {"C5", "E5", "G5", "C6", "E6"};
        // The bound must match the number of notes. Starts are 0.09 apart but each note is held
        // for 0.14, so neighbours overlap. The last starts at 4 * 0.09 = 0.36 and needs 0.36 +
        // 0.14 + 0.25 of release = 0.75 of the track's 0.9.
        for (int i = 0; i < 5; ++i) {
            const float hz = synth::Hz(notas[i]);
            t.Add({.wave = Wave::Triangle, .from = hz, .to = hz, .held = 0.14f, .envelope = kCampana, .volume = 0.5f},
                  i * 0.09f);
            // Twice the frequency is an octave up; at volume 0.08 against 0.5 it only colours the
            // note.
            t.Add({.wave = Wave::Square, .from = hz * 2, .to = hz * 2, .held = 0.05f, .envelope = kCampana,
                   .volume = 0.08f, .duty = 0.25f, .lowpassFrom = 4000, .lowpassTo = 2000}, i * 0.09f);
        }
        return t.Finish("resurreccion", 0.6f);
    }();
    return clip;
}

engine::AudioClipRef Campanilla() {
    static const engine::AudioClipRef clip = [] {
        Track t(0.8f);
        for (const char* nota : {"A5", "E6"}) {
            const float hz = synth::Hz(nota);
            t.Add({.wave = Wave::Sine, .from = hz, .to = hz, .held = 0.3f, .envelope = kCampana, .volume = 0.45f}, 0);
            // 2.76 is not a whole multiple, so this partial lies outside the harmonic series,
            // which gives the sines a struck-metal sound.
            t.Add({.wave = Wave::Sine, .from = hz * 2.76f, .to = hz * 2.76f, .held = 0.08f, .envelope = kCampana,
                   .volume = 0.12f}, 0);
        }
        return t.Finish("campanilla", 0.5f);
    }();
    return clip;
}

engine::AudioClipRef Atraido() {
    static const engine::AudioClipRef clip = [] {
        Track t(0.6f);
        t.Add({.wave = Wave::Saw, .from = 660, .to = 180, .held = 0.4f,
               .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.12f}, .volume = 0.4f,
               .vibratoHz = 14, .vibratoSemitones = 1.5f, .lowpassFrom = 3000, .lowpassTo = 700}, 0);
        return t.Finish("atraido", 0.55f);
    }();
    return clip;
}

engine::AudioClipRef DolorFuerte() {
    static const engine::AudioClipRef clip = [] {
        Track t(0.5f);
        t.Add({.wave = Wave::Sine, .from = 160, .to = 40, .held = 0.2f,
               .envelope = {.attack = 0.001f, .decay = 0.15f, .sustain = 0.5f, .release = 0.15f}, .volume = 0.9f}, 0);
        t.Add({.wave = Wave::Noise, .held = 0.12f,
               .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.4f, .release = 0.15f}, .volume = 0.6f,
               .lowpassFrom = 1800, .lowpassTo = 200}, 0);
        t.Add({.wave = Wave::Square, .from = 220, .to = 110, .held = 0.15f,
               .envelope = {.attack = 0.005f, .decay = 0.08f, .sustain = 0.5f, .release = 0.1f}, .volume = 0.2f,
               .lowpassFrom = 1200, .lowpassTo = 400}, 0.02f);
        return t.Finish("dolor_fuerte", 0.75f);
    }();
    return clip;
}

engine::AudioClipRef EscudoArriba() {
    static const engine::AudioClipRef clip = [] {
        Track t(0.7f);
        t.Add({.wave = Wave::Triangle, .from = 300, .to = 1200, .held = 0.35f,
               .envelope = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.7f, .release = 0.2f}, .volume = 0.45f,
               .vibratoHz = 9, .vibratoSemitones = 0.6f}, 0);
        // The fixed highpass and the opening lowpass leave a band of hiss that widens upwards
        // while the tone climbs two octaves.
        t.Add({.wave = Wave::Noise, .held = 0.3f,
               .envelope = {.attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}, .volume = 0.15f,
               .lowpassFrom = 1500, .lowpassTo = 6000, .highpass = 1000}, 0);
        return t.Finish("escudo_arriba", 0.55f);
    }();
    return clip;
}

}  // namespace content::play::sonidos
