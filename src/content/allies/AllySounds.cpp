/*
 * Builds four short sounds from synthesised tones. Each public function lays tones on a track at
 * start times in seconds, finishes it into a named clip, and keeps that clip in a static local.
 * The first call does the synthesis and later calls return the same clip. The two vocal sounds
 * share one voice recipe and differ in pitch glides and timing.
 */
#include "content/allies/AllySounds.hpp"

#include "content/audio/Synth.hpp"

namespace content::allies::sonidos {

namespace {

using synth::Envelope;
using synth::Tone;
using synth::Track;
using synth::Wave;

// A voice: a filtered saw with a little vibrato.
Tone Voz(float desde, float hasta, float dura, float volumen) {
    // The lowpass cutoff follows the pitch, so high and low syllables keep a similar timbre: a
    // glide from 250 to 320 moves the cutoff from 1250 to 1280.
    return {.wave = Wave::Saw, .from = desde, .to = hasta, .held = dura,
            .envelope = {.attack = 0.02f, .decay = 0.06f, .sustain = 0.85f, .release = 0.1f}, .volume = volumen,
            .vibratoHz = 6, .vibratoSemitones = 0.4f, .lowpassFrom = desde * 5, .lowpassTo = hasta * 4};
}

}  // namespace

engine::AudioClipRef Ole() {
    static const engine::AudioClipRef c = [] {
        Track t(1.f);
        t.Add(Voz(200, 210, 0.12f, 0.5f), 0);      // o-
        t.Add(Voz(250, 320, 0.45f, 0.6f), 0.18f);  // -LÉ, sung up and held
        // The crowd under it: a swell of noise.
        t.Add({.wave = Wave::Noise, .held = 0.55f, .envelope = {.attack = 0.15f, .decay = 0.2f, .sustain = 0.6f, .release = 0.25f},
               .volume = 0.18f, .lowpassFrom = 1800, .lowpassTo = 900, .highpass = 300}, 0.1f);
        return t.Finish("ole", 0.6f);
    }();
    return c;
}

engine::AudioClipRef Rotor() {
    static const engine::AudioClipRef c = [] {
        constexpr float kLargo = 1.6f, kGolpe = 1.f / 14;  // fourteen blade beats a second
        // The extra 0.2 s leaves room for the last beat, which starts at about 1.57 s, to die
        // away.
        Track t(kLargo + 0.2f);
        for (float at = 0; at < kLargo; at += kGolpe) {
            // Loudness climbs from 0 to 1 over the first 0.3 s, then falls linearly towards 0.3;
            // at 0.95 s it is 0.65. The beat at time 0 is therefore silent.
            const float fuerza = at < 0.3f ? at / 0.3f : 1.f - (at - 0.3f) / (kLargo - 0.3f) * 0.7f;
            t.Add({.wave = Wave::Noise, .held = 0.025f, .envelope = {.attack = 0.003f, .decay = 0.02f, .sustain = 0.3f, .release = 0.03f},
                   .volume = 0.5f * fuerza, .lowpassFrom = 700, .lowpassTo = 500}, at);
            t.Add({.wave = Wave::Sine, .from = 70, .to = 60, .held = 0.02f, .envelope = {.attack = 0.002f, .decay = 0.02f, .sustain = 0.4f, .release = 0.02f},
                   .volume = 0.4f * fuerza}, at);
        }
        // The turbine's whine.
        t.Add({.wave = Wave::Triangle, .from = 900, .to = 950, .held = kLargo - 0.2f,
               .envelope = {.attack = 0.2f, .decay = 0.1f, .sustain = 0.8f, .release = 0.2f}, .volume = 0.06f}, 0);
        return t.Finish("rotor", 0.55f);
    }();
    return c;
}

engine::AudioClipRef Llamada() {
    static const engine::AudioClipRef c = [] {
        Track t(0.8f);
        // Syllables start 0.14 s apart but last 0.1 s plus a 0.1 s release, so they overlap and
        // run together as one word.
        t.Add(Voz(330, 360, 0.1f, 0.5f), 0);       // "¡a-
        t.Add(Voz(380, 420, 0.1f, 0.5f), 0.14f);   // -gua-
        t.Add(Voz(440, 560, 0.3f, 0.55f), 0.28f);  // -ntad!"
        return t.Finish("llamada rancius", 0.55f);
    }();
    return c;
}

engine::AudioClipRef Campanilla() {
    static const engine::AudioClipRef c = [] {
        Track t(2.2f);
        // With zero sustain a note is just a strike and its fade. No pitch is set here because the
        // sequence names one per note.
        const Tone campana{.wave = Wave::Sine, .held = 0.05f,
                           .envelope = {.attack = 0.002f, .decay = 0.25f, .sustain = 0.f, .release = 0.2f}, .volume = 0.35f};
        synth::Sequence(t, 240, campana,
                        {{0, 1, "E6"}, {1, 1, "G6"}, {2, 1, "E6"}, {3, 1, "C6"}, {4, 1, "D6"}, {5, 1, "G6"}, {6, 2, "C6"}},
                        0, false);
        return t.Finish("campanilla heladera", 0.4f);
    }();
    return c;
}

}  // namespace content::allies::sonidos
