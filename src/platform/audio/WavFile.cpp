/*
 * Builds a whole mono WAV image in memory, header first and then the samples, and hands it to
 * WriteWholeFile in one call. Both Put helpers append to the same buffer, so the order of the
 * calls is the byte layout of the file.
 */
#include "platform/audio/WavFile.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/WholeFile.hpp"

namespace engine {

namespace {

void Put(std::vector<char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));  // little endian
}

void Put(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string& error) {
    // Two bytes a sample: 3 samples give 6 data bytes, a RIFF size of 42 (it leaves out its own
    // tag and size field) and a file of 50 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);                                  // size of the format block
    Put(out, 1, 2);                                   // PCM
    Put(out, 1, 2);                                   // mono
    Put(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(clip.sampleRate * 2), 4);  // bytes per second
    Put(out, 2, 2);                                   // bytes per frame
    Put(out, 16, 2);                                  // bits per sample
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (float s : clip.samples) {
        // Clamped first, since a float outside the int16 range has no defined conversion. The cast
        // cuts toward zero, so 0.5 gives 16383 and -1 gives -32767.
        auto v = static_cast<std::int16_t>(std::clamp(s, -1.f, 1.f) * 32767.f);
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    if (WriteWholeFile(path, std::string_view(out.data(), out.size()), error)) return true;
    error = "cannot write " + path.string() + ": " + error;
    return false;
}

}  // namespace engine
