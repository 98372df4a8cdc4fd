/*
 * Turns tones into audio samples. Track::Add only records a tone and its start; Finish moves that
 * score into a deferred job, which runs Mix once per tone and then scales the sum to the wanted
 * peak. Mix drives one oscillator through the filters and the envelope, and the tones share one
 * noise state, so the order of adding them matters. Sequence sits on top and turns note names into
 * tones with Hz.
 */
#include "content/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace content::synth {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Smooths the jump of a square or saw wave over one sample (PolyBLEP), so high
// notes do not alias into a harsh buzz.
double Blep(double t, double dt) {
    // Just after the jump t / dt runs from 0 to 1 and the correction from -1 back to 0; just
    // before it, below, the correction climbs from 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, float duty, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTau * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0 - Blep(phase, dt);
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += Blep(phase, dt);
            // The falling edge lies at phase == duty, so the phase is shifted to put 0 there; the
            // added 1 keeps fmod's argument from going negative.
            v -= Blep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            return v - (2.0 * duty - 1.0);  // a narrow pulse would otherwise carry an offset
        }
        case Wave::Noise:
            // A xorshift step: the state must not be 0, because 0 would stay 0 for good.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0.0;
}

}  // namespace

float Envelope::At(float t, float held) const {
    auto level = [&](float u) {
        if (u < attack) return attack > 0 ? u / attack : 1.f;
        if (u < attack + decay) return 1.f - (1.f - sustain) * (u - attack) / decay;
        return sustain;
    };
    // The release starts from the level reached at `held`, so a tone let go during its attack does
    // not jump. With the defaults and held 0.1, halfway through the release gives 0.7 * 0.5 * 0.5
    // = 0.175.
    if (t <= held) return level(t);
    if (release <= 0) return 0.f;
    float fade = 1.f - (t - held) / release;
    return fade > 0 ? level(held) * fade * fade : 0.f;
}

float Hz(std::string_view note) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw std::invalid_argument("bad note name");
    int semitone = kSemitone[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    if (i >= note.size() || note[i] < '0' || note[i] > '9') throw std::invalid_argument("bad note name");
    int octave = note[i] - '0';
    // Counts semitones from A4: "C5" gives 0 - 9 + 12 = 3, about 523 Hz, and "Cb4" gives -10, the
    // same pitch as "B3".
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.f * std::pow(2.f, fromA4 / 12.f);
}

namespace {

// Renders one tone into `samples` (the mixing of old, one tone at a time, in the
// order they were added: the sums, and so the sound, stay bit for bit the same).
void Mix(std::vector<float>& samples, int sampleRate, const Tone& tone, float at, bool wrap, std::uint32_t& noise) {
    const double sr = sampleRate;
    const long size = static_cast<long>(samples.size());
    const long start = std::lround(at * sr);
    const long count = std::lround(tone.length() * sr);
    const double glide = std::log(tone.to / tone.from);
    const bool filtered = tone.lowpassFrom > 0 && tone.lowpassTo > 0;
    double phase = 0, low = 0, highLow = 0;
    const double highA = tone.highpass > 0 ? 1.0 - std::exp(-kTau * tone.highpass / sr) : 0.0;
    for (long i = 0; i < count; ++i) {
        long at = start + i;
        // The second modulo brings a negative start back into range, since % keeps the sign. Add
        // turns tones away from an empty track, so size is not 0 here.
        if (wrap) at = ((at % size) + size) % size;
        else if (at < 0) continue;
        else if (at >= size) break;
        const double t = i / sr;
        // The glide stops at `to` once the held time is over, and the release keeps that pitch.
        double hz = tone.from * std::exp(glide * std::min(1.0, t / std::max(1e-6f, tone.held)));
        if (tone.vibratoSemitones > 0)
            hz *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTau * tone.vibratoHz * t));
        const double dt = hz / sr;
        double x = Oscillator(tone.wave, phase, dt, tone.duty, noise);
        // The phase is summed step by step because hz changes along the tone; computing it from t
        // would make the wave jump. Oscillator needs it within 0..1.
        phase += dt;
        phase -= std::floor(phase);
        if (filtered) {
            // An exponential sweep: from 4000 to 1000 Hz, the middle of the tone is at 2000.
            double cutoff = tone.lowpassFrom * std::pow(tone.lowpassTo / tone.lowpassFrom, t / tone.length());
            low += (1.0 - std::exp(-kTau * cutoff / sr)) * (x - low);
            x = low;
        }
        if (highA > 0) {
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        samples[at] += static_cast<float>(x * tone.envelope.At(static_cast<float>(t), tone.held) * tone.volume);
    }
}

}  // namespace

Track::Track(float seconds, int sampleRate)
    : sampleRate_(sampleRate), size_(static_cast<std::size_t>(std::max(0.f, seconds) * sampleRate)) {}

void Track::Add(const Tone& tone, float at, bool wrap) {
    // Finish sets size_ to 0, so a tone added after it is dropped here too.
    if (size_ == 0) return;
    score_.push_back({tone, at, wrap});
}

engine::AudioClipRef Track::Finish(std::string name, float peak) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate_;
    // The job owns the score and copies of the other values, so it does not need the Track to be
    // alive when it runs.
    clip->samples.Defer(size_, [score = std::move(score_), rate = sampleRate_, size = size_, peak] {
        std::vector<float> samples(size);
        std::uint32_t noise = 0x9e3779b9u;  // one fixed seed: a clip sounds the same every time
        for (const Placed& p : score) Mix(samples, rate, p.tone, p.at, p.wrap, noise);
        float loudest = 0;
        for (float s : samples) loudest = std::max(loudest, std::abs(s));
        // A silent track has no peak to scale by, and dividing by it would fill the clip with NaN.
        if (loudest > 0)
            for (float& s : samples) s *= peak / loudest;
        return samples;
    });
    score_.clear();
    size_ = 0;
    return clip;
}

void Sequence(Track& track, float bpm, const Tone& instrument, const std::vector<Step>& steps, float beatOffset,
              bool wrap) {
    const float beat = 60.f / bpm;
    for (const Step& s : steps) {
        std::string_view rest = s.note;
        while (!rest.empty()) {
            auto space = rest.find(' ');
            std::string_view name = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            if (name.empty()) continue;
            Tone t = instrument;
            t.from *= Hz(name) / 440.f;
            t.to *= Hz(name) / 440.f;
            // Half the release is taken from the held time, so a note's tail overlaps the next one
            // a little. At 120 bpm one beat is 0.5 s; with a release of 0.06 the tone is held 0.47
            // and ends at 0.53.
            t.held = std::max(0.01f, s.beats * beat - t.envelope.release * 0.5f);
            track.Add(t, (beatOffset + s.beat) * beat, wrap);
        }
    }
}

}  // namespace content::synth
