/*
 * Synthesises short effects from layered tones. A recipe opens a Track with a length in seconds,
 * adds tones at their start times and calls Finish with the clip's name. The length has to cover
 * the last start plus that tone's held and release times, or the tail has no room; Throw needs
 * 0.16 + 0.12 = 0.28 s and has 0.3.
 */
#include "content/audio/SoundEffects.hpp"

#include "content/audio/Synth.hpp"

namespace content::effects {

using synth::Envelope;
using synth::Tone;
using synth::Track;
using synth::Wave;

// A dry tick with a little body: buttons.
engine::AudioClipRef Click() {
    Track t(0.06f);
    t.Add({.wave = Wave::Sine, .from = 1400, .to = 900, .held = 0.02f,
           .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.3f, .release = 0.03f}, .volume = 0.8f}, 0);
    t.Add({.wave = Wave::Noise, .held = 0.004f, .envelope = {.attack = 0.0005f, .decay = 0.003f, .sustain = 0.2f,
           .release = 0.004f}, .volume = 0.25f, .highpass = 3000}, 0);
    return t.Finish("click", 0.6f);
}

// Air rushing past: noise whose filter opens and closes again.
engine::AudioClipRef Throw() {
    Track t(0.3f);
    // The 0.08 s attack takes half of the hold, so the rush swells in rather than starting with a
    // knock, while the cutoff climbs from 500 to 2600.
    t.Add({.wave = Wave::Noise, .held = 0.16f, .envelope = {.attack = 0.08f, .decay = 0.05f, .sustain = 0.8f,
           .release = 0.12f}, .volume = 0.7f, .lowpassFrom = 500, .lowpassTo = 2600, .highpass = 250}, 0);
    t.Add({.wave = Wave::Sine, .from = 320, .to = 520, .held = 0.14f, .envelope = {.attack = 0.06f, .decay = 0.05f,
           .sustain = 0.5f, .release = 0.08f}, .volume = 0.15f}, 0.02f);
    return t.Finish("throw", 0.55f);
}

// A wet hit: a thump and a burst of dull noise.
engine::AudioClipRef Splat() {
    Track t(0.3f);
    t.Add({.wave = Wave::Sine, .from = 220, .to = 55, .held = 0.12f, .envelope = {.attack = 0.001f, .decay = 0.1f,
           .sustain = 0.4f, .release = 0.1f}, .volume = 0.9f}, 0);
    t.Add({.wave = Wave::Noise, .held = 0.08f, .envelope = {.attack = 0.001f, .decay = 0.06f, .sustain = 0.3f,
           .release = 0.14f}, .volume = 0.7f, .lowpassFrom = 2400, .lowpassTo = 300}, 0);
    return t.Finish("splat", 0.7f);
}

// Three bright bell notes climbing: a power-up taken.
engine::AudioClipRef Pickup() {
    Track t(0.55f);
    const Envelope bell{.attack = 0.002f, .decay = 0.15f, .sustain = 0.25f, .release = 0.2f};
    const char* notes[] = {"E6", "G#6", "B6"};
    for (int i = 0; i < 3; ++i) {
        float hz = synth::Hz(notes[i]);
        // Starts are 0.07 s apart but notes are held for 0.12 s, so they ring into each other. The
        // last starts at 0.14 s and has faded by 0.46 s.
        t.Add({.wave = Wave::Sine, .from = hz, .to = hz, .held = 0.12f, .envelope = bell, .volume = 0.5f}, i * 0.07f);
        t.Add({.wave = Wave::Sine, .from = hz * 2, .to = hz * 2, .held = 0.05f, .envelope = bell, .volume = 0.15f},
              i * 0.07f);
    }
    return t.Finish("pickup", 0.6f);
}

// A clear, short beep that cuts through the music: little time left.
engine::AudioClipRef Warning() {
    Track t(0.2f);
    t.Add({.wave = Wave::Square, .from = 988, .to = 988, .held = 0.12f, .envelope = {.attack = 0.003f, .decay = 0.02f,
           .sustain = 0.8f, .release = 0.04f}, .volume = 0.5f, .duty = 0.5f, .lowpassFrom = 5000,
           .lowpassTo = 5000}, 0);
    return t.Finish("warning", 0.5f);
}

// Two quick notes falling (pause) or rising (resume).
static engine::AudioClipRef Blip(const char* name, float first, float second) {
    Track t(0.16f);
    const Envelope env{.attack = 0.002f, .decay = 0.02f, .sustain = 0.7f, .release = 0.03f};
    t.Add({.wave = Wave::Square, .from = first, .to = first, .held = 0.045f, .envelope = env, .volume = 0.45f,
           .duty = 0.25f}, 0);
    // Starts at 0.06 s, after the first note's 0.045 s hold but during its release, so the two
    // join without a gap.
    t.Add({.wave = Wave::Square, .from = second, .to = second, .held = 0.06f, .envelope = env, .volume = 0.45f,
           .duty = 0.25f}, 0.06f);
    return t.Finish(name, 0.45f);
}
// The same two notes in opposite order, so pausing and resuming sound like a pair.
engine::AudioClipRef PauseBlip() { return Blip("pause", synth::Hz("E5"), synth::Hz("A4")); }
engine::AudioClipRef ResumeBlip() { return Blip("resume", synth::Hz("A4"), synth::Hz("E5")); }

// A wobbling drop in pitch with some grit: the lifeguard is hit.
engine::AudioClipRef Hurt() {
    Track t(0.4f);
    // A vibrato of 28 Hz over the 0.26 s hold gives about seven wobbles, fast enough to be felt as
    // roughness rather than heard as a melody.
    t.Add({.wave = Wave::Saw, .from = 520, .to = 130, .held = 0.26f, .envelope = {.attack = 0.002f, .decay = 0.1f,
           .sustain = 0.6f, .release = 0.1f}, .volume = 0.6f, .vibratoHz = 28, .vibratoSemitones = 0.8f,
           .lowpassFrom = 3000, .lowpassTo = 700}, 0);
    t.Add({.wave = Wave::Noise, .held = 0.05f, .envelope = {.attack = 0.001f, .decay = 0.04f, .sustain = 0.2f,
           .release = 0.05f}, .volume = 0.4f, .lowpassFrom = 3000, .lowpassTo = 1000}, 0);
    return t.Finish("hurt", 0.65f);
}

// A springy rise.
engine::AudioClipRef Jump() {
    Track t(0.25f);
    // The filter closes from 4000 to 2500 while the pitch climbs, which keeps the top of the rise
    // from turning shrill.
    t.Add({.wave = Wave::Square, .from = 280, .to = 760, .held = 0.14f, .envelope = {.attack = 0.003f, .decay = 0.08f,
           .sustain = 0.6f, .release = 0.07f}, .volume = 0.5f, .duty = 0.3f, .lowpassFrom = 4000,
           .lowpassTo = 2500}, 0);
    return t.Finish("jump", 0.5f);
}

// Water thrown up and falling back: a noise burst, then droplets.
engine::AudioClipRef Splash() {
    Track t(0.75f);
    t.Add({.wave = Wave::Noise, .held = 0.18f, .envelope = {.attack = 0.01f, .decay = 0.15f, .sustain = 0.5f,
           .release = 0.4f}, .volume = 0.8f, .lowpassFrom = 4500, .lowpassTo = 600, .highpass = 120}, 0);
    const float drops[][2] = {{0.12f, 1900}, {0.2f, 2500}, {0.27f, 1600}, {0.35f, 2900}, {0.44f, 2100}};
    // A pair holds a start time and a final pitch. The first drop begins at 0.12 s and slides from
    // 1330 up to 1900 Hz; the uneven gaps and pitches keep the drops from sounding like a tune.
    for (auto [at, hz] : drops)
        t.Add({.wave = Wave::Sine, .from = hz * 0.7f, .to = hz, .held = 0.025f, .envelope = {.attack = 0.002f,
               .decay = 0.02f, .sustain = 0.3f, .release = 0.03f}, .volume = 0.18f}, at);
    return t.Finish("splash", 0.6f);
}

}  // namespace content::effects
