/*
 * Writes a clip with WriteWav, reads the file back as raw bytes and checks header fields and
 * samples by their offsets, then checks the error for a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/WavFile.hpp"

namespace {

// memcpy reads at any alignment but in the machine's own byte order, so these checks need a
// little-endian machine, as WAV is little-endian.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::int16_t S16(const std::vector<char>& b, std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

TEST(AudioWavTest, AClipBecomesA16BitMonoWaveFile) {
    engine::AudioClip clip{"c", 22050, {0.f, 0.5f, -1.f, 1.f, 2.f, -3.f}};
    auto path = std::filesystem::temp_directory_path() / ("lifeguard-wav-" + std::to_string(::getpid()) + ".wav");
    std::string error;
    ASSERT_TRUE(engine::WriteWav(clip, path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Removed before the checks below, so that a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(S16(b, 20), 1);   // PCM
    EXPECT_EQ(S16(b, 22), 1);   // mono
    EXPECT_EQ(U32(b, 24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes on one channel.
    EXPECT_EQ(U32(b, 28), 44100u);
    EXPECT_EQ(S16(b, 34), 16);
    EXPECT_EQ(std::string(b.data() + 36, 4), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    // 0.5 * 32767 is 16383.5, cut to 16383. Full scale is 32767 both ways, so -1 gives -32767.
    const std::int16_t expected[] = {0, 16383, -32767, 32767, 32767, -32767};  // beyond [-1, 1] is clipped
    for (int i = 0; i < 6; ++i) EXPECT_EQ(S16(b, 44 + 2 * i), expected[i]) << i;
}

TEST(AudioWavTest, AnUnwritablePathIsAnError) {
    std::string error;
    EXPECT_FALSE(engine::WriteWav(engine::AudioClip{"c", 44100, {0.f}}, "/nonexistent-dir/x.wav", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
