/*
 * Composes three tunes as lists of notes and renders them to clips. A piece makes a Track of the
 * length it needs in seconds, lays melody, chords and bass on it with Sequence, and ends with
 * Finish; the two loops also place drums one by one through Hit. Times are written in beats, four
 * to a bar, so the same bpm must go to the Track length, Sequence and Hit or the parts drift
 * apart.
 */
#include "content/audio/Music.hpp"

#include "content/audio/Synth.hpp"

namespace content::music {

using synth::Envelope;
using synth::Sequence;
using synth::Step;
using synth::Tone;
using synth::Track;
using synth::Wave;

namespace {

// Instruments, tuned to A4 (Sequence moves them to each note).
const Tone kLead{.wave = Wave::Square, .envelope = {.attack = 0.01f, .decay = 0.12f, .sustain = 0.6f, .release = 0.08f},
                 .volume = 0.32f, .duty = 0.25f, .vibratoHz = 5.5f, .vibratoSemitones = 0.08f,
                 .lowpassFrom = 3800, .lowpassTo = 2600};
const Tone kStab{.wave = Wave::Square, .envelope = {.attack = 0.004f, .decay = 0.06f, .sustain = 0.3f, .release = 0.05f},
                 .volume = 0.12f, .duty = 0.5f, .lowpassFrom = 2200, .lowpassTo = 1200};
const Tone kTriangleBass{.wave = Wave::Triangle,
                         .envelope = {.attack = 0.005f, .decay = 0.15f, .sustain = 0.7f, .release = 0.06f},
                         .volume = 0.55f};
const Tone kPluckBass{.wave = Wave::Saw, .envelope = {.attack = 0.003f, .decay = 0.1f, .sustain = 0.5f, .release = 0.04f},
                      .volume = 0.4f, .lowpassFrom = 1400, .lowpassTo = 500};
const Tone kPad{.wave = Wave::Triangle, .envelope = {.attack = 0.08f, .decay = 0.3f, .sustain = 0.6f, .release = 0.5f},
                .volume = 0.14f, .vibratoHz = 4.f, .vibratoSemitones = 0.05f};

// Drums carry their own pitch and length, since Hit adds them directly and no note name sets them.
// The kick is a sine dropping from 150 to 45 Hz.
const Tone kKick{.wave = Wave::Sine, .from = 150, .to = 45, .held = 0.09f,
                 .envelope = {.attack = 0.001f, .decay = 0.1f, .sustain = 0.3f, .release = 0.08f}, .volume = 0.6f};
const Tone kHat{.wave = Wave::Noise, .held = 0.01f,
                .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.1f, .release = 0.03f}, .volume = 0.12f,
                .highpass = 7000};
const Tone kSnare{.wave = Wave::Noise, .held = 0.05f,
                  .envelope = {.attack = 0.001f, .decay = 0.08f, .sustain = 0.2f, .release = 0.1f}, .volume = 0.3f,
                  .lowpassFrom = 6000, .lowpassTo = 2500, .highpass = 400};
const Tone kClave{.wave = Wave::Sine, .from = 1700, .to = 1700, .held = 0.015f,
                  .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.1f, .release = 0.04f}, .volume = 0.16f};

// Turns beats into seconds: beat 2 at 112 bpm falls at 2 * 60 / 112, about 1.07 s.
void Hit(Track& t, const Tone& drum, float bpm, float beat) { t.Add(drum, beat * 60.f / bpm, true); }

// The same bar pattern for each chord root, `beatsPerBar` apart.
std::vector<Step> PerBar(const std::vector<std::string_view>& roots, const std::vector<std::pair<float, float>>& rhythm) {
    std::vector<Step> steps;
    // A bar is fixed at 4 beats. Bar 1 with a rhythm entry {1.5, 0.5} gives a step at beat 5.5
    // lasting half a beat. The number of roots decides how many bars are filled, so it must match
    // the tune's.
    for (std::size_t bar = 0; bar < roots.size(); ++bar)
        for (auto [beat, beats] : rhythm) steps.push_back({bar * 4.f + beat, beats, roots[bar]});
    return steps;
}

}  // namespace

// A sunny calypso loop: clave, off-beat chords, a walking bass and a tune on top.
engine::AudioClipRef Title() {
    constexpr float bpm = 112;
    constexpr int bars = 8;
    // Eight bars of 4 beats at 112 bpm last about 17.14 s. No tail is added, since the end has to
    // meet the start when it loops.
    Track t(bars * 4 * 60.f / bpm);
    Sequence(t, bpm, kLead, {
        {0, 1, "E5"}, {1, 1, "G5"}, {2, 1.5f, "C6"}, {3.5f, 0.5f, "B5"},
        {4, 1, "A5"}, {5, 1, "G5"}, {6, 2, "E5"},
        {8, 0.5f, "F5"}, {8.5f, 0.5f, "G5"}, {9, 1, "A5"}, {10, 1, "C6"}, {11, 1, "A5"},
        {12, 2, "G5"}, {14, 1, "D5"}, {15, 1, "B4"},
        {16, 0.5f, "E5"}, {16.5f, 0.5f, "F5"}, {17, 1, "G5"}, {18, 1, "E5"}, {19, 1, "C5"},
        {20, 1, "A4"}, {21, 1, "C5"}, {22, 1, "E5"}, {23, 1, "A5"},
        {24, 1, "F5"}, {25, 1, "A5"}, {26, 1, "G5"}, {27, 1, "B5"},
        {28, 2, "C6"}, {30, 1, "G5"}, {31, 0.5f, "E5"}, {31.5f, 0.5f, "D5"},
    });
    // One chord a bar, its notes parted by spaces. They stay between D4 and C5, so the harmony
    // moves in small steps under the tune.
    const std::vector<std::string_view> chords{"E4 G4 C5", "E4 A4 C5", "F4 A4 C5", "D4 G4 B4",
                                               "E4 G4 C5", "E4 A4 C5", "F4 A4 C5", "E4 G4 C5"};
    Sequence(t, bpm, kStab, PerBar(chords, {{0.5f, 0.25f}, {1.5f, 0.25f}, {2.5f, 0.25f}, {3.5f, 0.25f}}));
    Sequence(t, bpm, kTriangleBass, PerBar({"C3", "A2", "F2", "G2", "C3", "A2", "F2", "C3"}, {{0, 1}, {2, 1}}));
    // A second pass, because these notes differ from the ones above. Bar 0 becomes C3, G3, C3, G3
    // at beats 0, 1.5, 2 and 3.
    Sequence(t, bpm, kTriangleBass, PerBar({"G3", "E3", "C3", "D3", "G3", "E3", "G2", "G3"}, {{1.5f, 0.5f}, {3, 0.5f}}));
    for (int bar = 0; bar < bars; ++bar) {
        const float b = bar * 4.f;
        for (float k : {0.f, 2.f}) Hit(t, kKick, bpm, b + k);
        for (float c : {0.f, 1.5f, 3.f}) Hit(t, kClave, bpm, b + c);
        for (float h = 0.5f; h < 4; h += 1) Hit(t, kHat, bpm, b + h);
    }
    return t.Finish("music_title", 0.6f);
}

// A quicker loop in D minor for the run: pumping bass, backbeat, a busy tune.
engine::AudioClipRef Run() {
    constexpr float bpm = 144;
    constexpr int bars = 8;
    Track t(bars * 4 * 60.f / bpm);
    Sequence(t, bpm, kLead, {
        {0, 0.5f, "D5"}, {0.5f, 0.5f, "F5"}, {1, 0.5f, "A5"}, {1.5f, 0.5f, "F5"}, {2, 0.5f, "D5"}, {2.5f, 0.5f, "F5"}, {3, 1, "A5"},
        {4, 0.5f, "Bb5"}, {4.5f, 0.5f, "A5"}, {5, 0.5f, "F5"}, {5.5f, 0.5f, "D5"}, {6, 1, "F5"}, {7, 1, "D5"},
        {8, 0.5f, "C5"}, {8.5f, 0.5f, "F5"}, {9, 0.5f, "A5"}, {9.5f, 0.5f, "C6"}, {10, 1, "A5"}, {11, 1, "F5"},
        {12, 0.5f, "G5"}, {12.5f, 0.5f, "E5"}, {13, 0.5f, "C5"}, {13.5f, 0.5f, "E5"}, {14, 2, "G5"},
        {16, 0.5f, "D5"}, {16.5f, 0.5f, "F5"}, {17, 0.5f, "A5"}, {17.5f, 0.5f, "F5"}, {18, 0.5f, "D5"}, {18.5f, 0.5f, "F5"}, {19, 1, "D6"},
        {20, 0.5f, "D6"}, {20.5f, 0.5f, "C6"}, {21, 0.5f, "Bb5"}, {21.5f, 0.5f, "A5"}, {22, 1, "F5"}, {23, 1, "Bb5"},
        {24, 1, "C6"}, {25, 0.5f, "Bb5"}, {25.5f, 0.5f, "A5"}, {26, 1, "G5"}, {27, 1, "E5"},
        {28, 1, "C#5"}, {29, 1, "E5"}, {30, 1, "A5"}, {31, 0.5f, "C#6"}, {31.5f, 0.5f, "A5"},
    });
    // The last chord is A major with a C sharp, which pulls back to the D minor of bar 0 when the
    // loop restarts.
    const std::vector<std::string_view> chords{"D4 F4 A4", "D4 F4 Bb4", "C4 F4 A4", "C4 E4 G4",
                                               "D4 F4 A4", "D4 F4 Bb4", "C4 E4 G4", "C#4 E4 A4"};
    Sequence(t, bpm, kStab, PerBar(chords, {{1, 0.5f}, {3, 0.5f}, {3.5f, 0.25f}}));
    std::vector<std::pair<float, float>> eighths;
    // Eight notes a bar. Holding 0.45 of a beat in a half-beat slot leaves a small gap, so
    // repeated notes on one pitch are heard separately.
    for (float e = 0; e < 4; e += 0.5f) eighths.push_back({e, 0.45f});
    Sequence(t, bpm, kPluckBass, PerBar({"D3", "Bb2", "F2", "C3", "D3", "Bb2", "C3", "A2"}, eighths));
    for (int bar = 0; bar < bars; ++bar) {
        const float b = bar * 4.f;
        for (float k : {0.f, 2.f, 2.5f}) Hit(t, kKick, bpm, b + k);
        for (float s : {1.f, 3.f}) Hit(t, kSnare, bpm, b + s);
        for (float h = 0; h < 4; h += 0.5f) Hit(t, kHat, bpm, b + h);
    }
    return t.Finish("music_run", 0.6f);
}

// Falling through C minor, then one long note that settles on C major.
engine::AudioClipRef GameOver() {
    constexpr float bpm = 96;
    // The notes end at beat 7, which is 4.375 s; the extra 0.6 s holds the releases, the longest
    // being the pad's 0.5 s.
    Track t(7 * 60.f / bpm + 0.6f);
    // A copy, so the wider vibrato and longer release don't reach the loops' lead.
    Tone lead = kLead;
    lead.vibratoSemitones = 0.25f;
    lead.envelope.release = 0.4f;
    Sequence(t, bpm, lead, {
        {0, 0.5f, "G5"}, {0.5f, 0.5f, "Eb5"}, {1, 0.5f, "C5"}, {1.5f, 0.5f, "G4"},
        {2, 0.5f, "Ab4"}, {2.5f, 0.5f, "C5"}, {3, 0.5f, "B4"}, {3.5f, 0.5f, "G4"},
        {4, 3, "C5"},
    }, 0, false);
    // The E flat of the first chord becomes E natural in the last, which turns C minor into C
    // major under the held note.
    Sequence(t, bpm, kPad, {{0, 2, "C4 Eb4 G4"}, {2, 1, "C4 F4 Ab4"}, {3, 1, "B3 D4 G4"}, {4, 3, "C4 E4 G4"}}, 0, false);
    Sequence(t, bpm, kTriangleBass, {{0, 2, "C3"}, {2, 1, "F2"}, {3, 1, "G2"}, {4, 3, "C3"}}, 0, false);
    return t.Finish("game_over", 0.6f);
}

}  // namespace content::music
