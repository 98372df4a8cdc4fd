/*
 * Builds the boat's and monkeys' sounds in code by layering tones and filtered noise on a track,
 * each layer with its own start time, and finishing the track into a named clip. Each function
 * keeps its result in a function-local static, so the synthesis runs on the first call and later
 * calls return the same clips. The functions share no state and can be called in any order. The
 * first call to each one pays the cost of the synthesis.
 */
#include "content/enemies/BoatSounds.hpp"

#include <string>

#include "content/audio/Synth.hpp"

namespace content::enemies::boat_sounds {

namespace {

using synth::Envelope;
using synth::Tone;
using synth::Track;
using synth::Wave;

}  // namespace

// A short hooting syllable that bends up, then air rushing past: 0.4 s.
engine::AudioClipRef Lanzamiento() {
    static const engine::AudioClipRef c = [] {
        Track t(0.4f);
        t.Add({.wave = Wave::Saw, .from = 520, .to = 760, .held = 0.07f,
               .envelope = {.attack = 0.005f, .decay = 0.03f, .sustain = 0.8f, .release = 0.04f}, .volume = 0.45f,
               .vibratoHz = 14, .vibratoSemitones = 0.6f, .lowpassFrom = 2600, .lowpassTo = 1800}, 0);
        // The rush starts at 0.09 s, just after the hoot's 0.07 s hold. With its hold and release
        // it ends at 0.09 + 0.2 + 0.1 = 0.39 s, which nearly fills the 0.4 s track, so a longer
        // tail needs a longer track.
        t.Add({.wave = Wave::Noise, .held = 0.2f,
               .envelope = {.attack = 0.06f, .decay = 0.05f, .sustain = 0.6f, .release = 0.1f}, .volume = 0.35f,
               .lowpassFrom = 900, .lowpassTo = 3500, .highpass = 300}, 0.09f);
        return t.Finish("pina lanzamiento", 0.5f);
    }();
    return c;
}

// A hollow bonk that drops, with a glassy ping from the shield on top: 0.35 s.
engine::AudioClipRef Rebote() {
    static const engine::AudioClipRef c = [] {
        Track t(0.35f);
        t.Add({.wave = Wave::Sine, .from = 420, .to = 160, .held = 0.08f,
               .envelope = {.attack = 0.002f, .decay = 0.06f, .sustain = 0.4f, .release = 0.08f}, .volume = 0.7f}, 0);
        // The pitch stays almost level, so the ping stands apart from the falling sine below it.
        // Its 0.2 s release outlasts the bonk's 0.08 s.
        t.Add({.wave = Wave::Triangle, .from = 1480, .to = 1500, .held = 0.04f,
               .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.3f, .release = 0.2f}, .volume = 0.35f},
              0.01f);
        return t.Finish("pina rebote", 0.6f);
    }();
    return c;
}

// A low thump under a burst of noise that darkens as it dies away: 1 s.
engine::AudioClipRef ExplosionLancha() {
    static const engine::AudioClipRef c = [] {
        // The length has to cover the last splinter: i = 3 starts at 0.45 + 0.33 = 0.78 s and its
        // hold and release end at 0.85 s.
        Track t(1.0f);
        t.Add({.wave = Wave::Sine, .from = 110, .to = 38, .held = 0.25f,
               .envelope = {.attack = 0.003f, .decay = 0.15f, .sustain = 0.6f, .release = 0.3f}, .volume = 0.8f}, 0);
        t.Add({.wave = Wave::Noise, .held = 0.35f,
               .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.5f, .release = 0.45f}, .volume = 0.7f,
               .lowpassFrom = 4000, .lowpassTo = 250}, 0);
        // Planks and splinters landing in the water.
        for (int i = 0; i < 4; ++i)
            t.Add({.wave = Wave::Noise, .held = 0.03f,
                   .envelope = {.attack = 0.002f, .decay = 0.02f, .sustain = 0.3f, .release = 0.04f},
                   .volume = 0.25f, .lowpassFrom = 2500, .lowpassTo = 1500, .highpass = 500},
                  0.45f + 0.11f * static_cast<float>(i));
        return t.Finish("lancha explosion", 0.75f);
    }();
    return c;
}

// Returns by value, so a caller can change its own list without altering the kept one.
std::vector<engine::AudioClipRef> Chillidos() {
    static const std::vector<engine::AudioClipRef> v = [] {
        std::vector<engine::AudioClipRef> out;
        // One base pitch per clip; the loop bound below must match the number of entries.
        const float tonos[] = {1150, 980};
        for (int i = 0; i < 2; ++i) {
            // Three quick screeches, each higher than it ends.
            Track t(0.55f);
            // Screeches start at 0, 0.15 and 0.3 s. Each takes 0.09 + 0.04 = 0.13 s of hold and
            // release, leaving a short gap before the next. For the 1150 base, the pitch falls
            // from 1322.5 to 920.
            for (int s = 0; s < 3; ++s)
                t.Add({.wave = Wave::Square, .from = tonos[i] * 1.15f, .to = tonos[i] * 0.8f, .held = 0.09f,
                       .envelope = {.attack = 0.005f, .decay = 0.03f, .sustain = 0.8f, .release = 0.04f},
                       .volume = 0.35f, .duty = 0.3f, .vibratoHz = 20, .vibratoSemitones = 0.7f,
                       .lowpassFrom = 3500, .lowpassTo = 2500},
                      0.15f * static_cast<float>(s));
            out.push_back(t.Finish("chillido mono " + std::to_string(i + 1), 0.5f));
        }
        return out;
    }();
    return v;
}

}  // namespace content::enemies::boat_sounds
