#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

// A small synthesiser for the game's own sounds: band-limited oscillators, noise,
// pitch glides, vibrato, a sweeping low-pass filter and an envelope, mixed into a
// track that becomes a clip.
namespace content::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Loudness over a tone's life: rise, fall to the sustain level, hold, fade out.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.7f;
    float release = 0.06f;
    float At(float t, float held) const;  // 0..1 at `t` seconds into a tone held `held` seconds
};

struct Tone {
    Wave wave = Wave::Sine;
    float from = 440.f, to = 440.f;  // Hz, an exponential glide over the held time
    float held = 0.1f;               // seconds before the release
    Envelope envelope;
    float volume = 0.5f;
    float duty = 0.5f;               // share of a square wave's period that is high
    float vibratoHz = 0.f, vibratoSemitones = 0.f;
    float lowpassFrom = 0.f, lowpassTo = 0.f;  // Hz, swept over the whole tone; 0: open
    float highpass = 0.f;                      // Hz; 0: none
    float length() const { return held + envelope.release; }
};

// Frequency of a note name such as "A4", "C#5" or "Bb3".
float Hz(std::string_view note);

// A mono mixing buffer of a fixed length. Tones added are kept as a score; the
// clip that Finish gives renders them when first played (or ahead, on a worker),
// so making a clip costs next to nothing.
class Track {
public:
    explicit Track(float seconds, int sampleRate = 44100);
    // Mixes a tone in at `at` seconds. With `wrap`, what runs past the end comes in
    // at the start, so a loop has no seam.
    void Add(const Tone& tone, float at, bool wrap = false);
    // Scales the loudest sample to `peak` and hands the track over as a clip.
    engine::AudioClipRef Finish(std::string name, float peak);
    float seconds() const { return static_cast<float>(size_) / sampleRate_; }

private:
    struct Placed {
        Tone tone;
        float at;
        bool wrap;
    };
    int sampleRate_;
    std::size_t size_;
    std::vector<Placed> score_;
};

// Notes on a beat grid, for music: each plays `instrument` (tuned to A4, 440 Hz,
// so a glide keeps its shape) at the note's pitch.
struct Step {
    float beat;
    float beats;
    std::string_view note;  // "C4"; a chord as "C4 E4 G4"
};
void Sequence(Track& track, float bpm, const Tone& instrument, const std::vector<Step>& steps,
              float beatOffset = 0.f, bool wrap = true);

}  // namespace content::synth
