/*
 * Synthesises the six sounds of the monster and its offspring from layered waves and noise, with
 * no audio files. Each function lays its layers on a track, every one with its own start time, and
 * finishes the track into a named clip. The clip sits in a function-local static, so the first
 * call does the work and later calls return the same clip.
 */
#include "content/boss/BossSounds.hpp"

#include "content/audio/Synth.hpp"

namespace content::boss_sounds {

namespace {
using synth::Envelope;
using synth::Track;
using synth::Wave;
}  // namespace

// The slap's two layers start at 0.4 s, the moment the throw's hit zone comes on, so this start
// and `kActivarColisionador` should change together.
engine::AudioClipRef LanzaBrazo() {
    static const engine::AudioClipRef c = [] {
        Track t(0.7f);
        // The swing: a filter opening from 300 to 2200 makes the noise seem to rush closer.
        t.Add({.wave = Wave::Noise, .from = 400, .to = 400, .held = 0.3f,
               .envelope = {.attack = 0.12f, .decay = 0.1f, .sustain = 0.6f, .release = 0.08f}, .volume = 0.4f,
               .lowpassFrom = 300, .lowpassTo = 2200}, 0);
        t.Add({.wave = Wave::Noise, .from = 400, .to = 400, .held = 0.05f,
               .envelope = {.attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.15f}, .volume = 0.7f,
               .lowpassFrom = 1800, .lowpassTo = 500}, 0.4f);
        // A falling sine under the slap gives it weight.
        t.Add({.wave = Wave::Sine, .from = 120, .to = 55, .held = 0.12f,
               .envelope = {.attack = 0.002f, .decay = 0.1f, .sustain = 0.4f, .release = 0.1f}, .volume = 0.7f}, 0.4f);
        return t.Finish("catulu lanza brazo", 0.7f);
    }();
    return c;
}

engine::AudioClipRef LanzaHijo() {
    static const engine::AudioClipRef c = [] {
        Track t(0.8f);
        t.Add({.wave = Wave::Sine, .from = 90, .to = 260, .held = 0.3f,
               .envelope = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.8f, .release = 0.08f}, .volume = 0.6f,
               .vibratoHz = 12, .vibratoSemitones = 1}, 0);
        // The spit starts at 0.36 s, just after the gulp's 0.3 s hold and shortly before the
        // offspring appears at 0.45 s in the launch clip.
        t.Add({.wave = Wave::Square, .from = 300, .to = 900, .held = 0.12f,
               .envelope = {.attack = 0.005f, .decay = 0.05f, .sustain = 0.5f, .release = 0.1f}, .volume = 0.35f,
               .duty = 0.3f, .lowpassFrom = 2500, .lowpassTo = 1200}, 0.36f);
        return t.Finish("catulu lanza hijo", 0.6f);
    }();
    return c;
}

engine::AudioClipRef DamageCatulu() {
    static const engine::AudioClipRef c = [] {
        Track t(0.8f);
        // The fast, wide vibrato roughens the low saw into a growl.
        t.Add({.wave = Wave::Saw, .from = 110, .to = 70, .held = 0.5f,
               .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.8f, .release = 0.15f}, .volume = 0.6f,
               .vibratoHz = 18, .vibratoSemitones = 1.5f, .lowpassFrom = 900, .lowpassTo = 400}, 0);
        // Fields left out, such as the pitch, keep their defaults; those given must follow the
        // order in which the struct declares them.
        t.Add({.wave = Wave::Noise, .held = 0.3f, .envelope = {.attack = 0.01f, .sustain = 0.5f, .release = 0.1f},
               .volume = 0.2f, .lowpassFrom = 600, .lowpassTo = 300}, 0);
        return t.Finish("catulu damage", 0.65f);
    }();
    return c;
}

engine::AudioClipRef DamageCria() {
    static const engine::AudioClipRef c = [] {
        Track t(0.35f);
        t.Add({.wave = Wave::Square, .from = 900, .to = 1500, .held = 0.08f,
               .envelope = {.attack = 0.003f, .decay = 0.04f, .sustain = 0.6f, .release = 0.05f}, .volume = 0.4f,
               .duty = 0.25f, .lowpassFrom = 4000, .lowpassTo = 3000}, 0);
        // The second chirp falls where the first rose. It starts at 0.12 s, as the first fades
        // (0.08 held + 0.05 release = 0.13), so the two run together.
        t.Add({.wave = Wave::Square, .from = 1300, .to = 700, .held = 0.1f,
               .envelope = {.attack = 0.003f, .decay = 0.04f, .sustain = 0.6f, .release = 0.06f}, .volume = 0.35f,
               .duty = 0.25f, .lowpassFrom = 3500, .lowpassTo = 2000}, 0.12f);
        return t.Finish("cria damage", 0.5f);
    }();
    return c;
}

engine::AudioClipRef LanzaCria() {
    static const engine::AudioClipRef c = [] {
        Track t(0.4f);
        t.Add({.wave = Wave::Noise, .held = 0.14f,
               .envelope = {.attack = 0.08f, .decay = 0.02f, .sustain = 0.9f, .release = 0.02f}, .volume = 0.45f,
               .lowpassFrom = 800, .lowpassTo = 6000, .highpass = 400}, 0);
        // The crack comes at 0.16 s, exactly when the hiss ends: 0.14 held + 0.02 release.
        t.Add({.wave = Wave::Noise, .held = 0.02f,
               .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.2f, .release = 0.08f}, .volume = 0.7f,
               .highpass = 1500}, 0.16f);
        return t.Finish("cria lanza", 0.55f);
    }();
    return c;
}

engine::AudioClipRef SeProtege() {
    static const engine::AudioClipRef c = [] {
        Track t(0.6f);
        // The high-pass at 200 takes away most of the 60 to 64 fundamental and leaves the saw's
        // harmonics, which is what buzzes.
        t.Add({.wave = Wave::Saw, .from = 60, .to = 64, .held = 0.45f,
               .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.1f}, .volume = 0.4f,
               .vibratoHz = 40, .vibratoSemitones = 2, .highpass = 200}, 0);
        t.Add({.wave = Wave::Noise, .held = 0.45f,
               .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.4f, .release = 0.1f}, .volume = 0.3f,
               .highpass = 3000}, 0);
        return t.Finish("cria se protege", 0.55f);
    }();
    return c;
}

}  // namespace content::boss_sounds
