/*
 * Synthesises the swimmers' cheers, the drowning gulp and the screams from sine and saw tones.
 * Each public function builds its clips on the first call, inside a function-local static, and
 * later calls return copies of the same clip references. Within a clip, the last argument of each
 * Add is the time in seconds at which that tone starts on the track.
 */
#include "content/play/SwimmerSounds.hpp"

#include <string>

#include "content/audio/Synth.hpp"

namespace content::play::swimmer_sounds {

namespace {

using synth::Envelope;
using synth::Tone;
using synth::Track;
using synth::Wave;

// A cheer: two voiced syllables, the second one sung up ("yu-huu!"). A filtered
// saw with vibrato passes for a voice at this length.
engine::AudioClipRef Viva(const std::string& nombre, float tono, float subida) {
    Track t(0.6f);
    const Envelope silaba{.attack = 0.02f, .decay = 0.05f, .sustain = 0.8f, .release = 0.08f};
    // With tono = 520, this syllable rises from 520 to 546 Hz. The second starts at 572 and, with
    // subida = 1.6, climbs to 832. The lowpass limits are multiples of tono, so a low voice and a
    // high one keep the same colour.
    t.Add({.wave = Wave::Saw, .from = tono, .to = tono * 1.05f, .held = 0.1f, .envelope = silaba, .volume = 0.5f,
           .vibratoHz = 6, .vibratoSemitones = 0.3f, .lowpassFrom = tono * 5, .lowpassTo = tono * 4}, 0);
    t.Add({.wave = Wave::Saw, .from = tono * 1.1f, .to = tono * subida, .held = 0.26f, .envelope = silaba,
           .volume = 0.55f, .vibratoHz = 7, .vibratoSemitones = 0.5f, .lowpassFrom = tono * 4, .lowpassTo = tono * 6},
          0.16f);
    return t.Finish(nombre, 0.55f);
}

}  // namespace

std::vector<engine::AudioClipRef> VocesNino() {
    static const std::vector<engine::AudioClipRef> v{Viva("nino viva 1", 520, 1.6f), Viva("nino viva 2", 600, 1.5f),
                                                     Viva("nino viva 3", 470, 1.8f)};
    return v;
}

std::vector<engine::AudioClipRef> VocesWilly() {
    static const std::vector<engine::AudioClipRef> v{Viva("willy viva 1", 180, 1.5f), Viva("willy viva 2", 210, 1.4f),
                                                     Viva("willy viva 3", 160, 1.7f)};
    return v;
}

// A falling gulp and a trail of bubbles that go lower and softer.
engine::AudioClipRef Ahogado() {
    static const engine::AudioClipRef c = [] {
        Track t(0.9f);
        t.Add({.wave = Wave::Sine, .from = 300, .to = 90, .held = 0.18f,
               .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}, .volume = 0.6f}, 0);
        for (int i = 0; i < 7; ++i) {
            // Each bubble slides up to its own pitch, but that pitch drops 90 Hz a step. The first
            // goes from 540 to 900 Hz at 0.2 s with volume 0.35; the seventh goes from 216 to 360
            // Hz at 0.74 s with volume 0.11. More bubbles would need a longer track, and from the
            // tenth on the volume would be negative.
            const float hz = 900.f - 90.f * static_cast<float>(i);
            t.Add({.wave = Wave::Sine, .from = hz * 0.6f, .to = hz, .held = 0.03f,
                   .envelope = {.attack = 0.002f, .decay = 0.02f, .sustain = 0.3f, .release = 0.03f},
                   .volume = 0.35f - 0.04f * static_cast<float>(i)}, 0.2f + 0.09f * static_cast<float>(i));
        }
        return t.Finish("ahogado", 0.6f);
    }();
    return c;
}

std::vector<engine::AudioClipRef> Gritos() {
    static const std::vector<engine::AudioClipRef> v = [] {
        std::vector<engine::AudioClipRef> out;
        const float tonos[] = {880, 760};
        for (int i = 0; i < 2; ++i) {
            Track t(0.7f);
            // Each scream falls to half its starting pitch: 1056 to 528 Hz for the first, 912 to
            // 456 Hz for the second.
            t.Add({.wave = Wave::Saw, .from = tonos[i] * 1.2f, .to = tonos[i] * 0.6f, .held = 0.45f,
                   .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.15f}, .volume = 0.5f,
                   .vibratoHz = 9, .vibratoSemitones = 0.8f, .lowpassFrom = 4000, .lowpassTo = 2000}, 0);
            out.push_back(t.Finish("grito " + std::to_string(i + 1), 0.5f));
        }
        return out;
    }();
    return v;
}

}  // namespace content::play::swimmer_sounds
