/*
 * Runs sound data through the encoder and decoder and checks that samples, rate, channels and take
 * lengths come back. The same bytes also go to the engine's own decoder, which ties the written
 * format to the one the game reads. The damaged inputs are made by patching a good file at fixed
 * byte offsets, so these tests depend on the encoder writing a 44-byte header with the data chunk
 * straight after the format chunk.
 */
#include "content/sounds/Wav.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace content {
namespace {

// Lowest byte first, as RIFF sizes are stored: 1u << 30 becomes 0, 0, 0, 0x40.
std::vector<std::uint8_t> Le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

TEST(Wav, MonoAndStereoSurviveARoundTrip) {
    const Signal left = Tone(Waveform::Sine, 440.0, 0.1, 0.9f), right = Tone(Waveform::Saw, 220.0, 0.1, 0.5f);
    for (const WavData& original : {ToWav(left), ToWav(left, right, 22050)}) {
        SCOPED_TRACE(original.channels);
        const auto decoded = DecodeWav(EncodeWav(original));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->channels, original.channels);
        EXPECT_EQ(decoded->sampleRate, original.sampleRate);
        EXPECT_EQ(decoded->samples, original.samples);
    }
    const WavData stereo = ToWav(left, right);
    EXPECT_EQ(stereo.Frames(), left.size());
    const Signal back = ChannelOf(stereo, 1);
    ASSERT_EQ(back.size(), right.size());
    // The tolerance is about two steps of a 16-bit sample, since the conversion to integers rounds
    // away the rest.
    for (std::size_t i = 0; i < back.size(); ++i)
        ASSERT_NEAR(back[i], right[i], 1.0f / 16000.0f);

    // The name goes beyond ASCII, so writing and reading both have to carry a Unicode path through
    // to the file system.
    const auto path = std::filesystem::temp_directory_path() / "durak_wav_test_声音.wav";
    ASSERT_TRUE(WriteWav(path, ToWav(left)));
    const auto read = ReadWav(path);
    // Removed before the assertion, so that a failed read does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->samples, ToWav(left).samples);
    EXPECT_NEAR(read->Seconds(), 0.1, 1e-9);
}

// The game's loader reads the takes the generators write: each a region of one file, in order.
TEST(Wav, TakesOfOneSoundComeBackAsTheTakesOfOneClip) {
    // The takes differ in length and content, so a wrong boundary or a swapped order shows up in
    // the comparisons below.
    const std::vector<Signal> takes = {Tone(Waveform::Sine, 440.0, 0.05, 0.5f), Signal(1000, 0.25f),
                                       Tone(Waveform::Saw, 220.0, 0.02, 0.7f)};
    const WavData wav = TakesToWav(takes);
    EXPECT_EQ(wav.takeFrames, (std::vector<std::size_t>{takes[0].size(), 1000, takes[2].size()}));
    const std::vector<std::uint8_t> bytes = EncodeWav(wav);

    const auto decoded = DecodeWav(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->takeFrames, wav.takeFrames);
    EXPECT_EQ(decoded->samples, wav.samples);

    const auto clip = engine::DecodeWav("出牌", bytes);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->TakeCount(), 3);
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(clip->Samples(t), ToWav(takes[std::size_t(t)]).samples);
    }
    // A plain file is one take.
    EXPECT_EQ(engine::DecodeWav("bgm", EncodeWav(ToWav(takes[0])))->TakeCount(), 1);
}

TEST(Wav, OutOfRangeSamplesAreClippedNotWrapped) {
    // Full scale is 32767 on both sides, so -32768 does not appear. Without the clip, 2.0 would
    // scale to 65534, which wraps to -2 in 16 bits.
    const WavData wav = ToWav(Signal{2.0f, -2.0f, 1.0f, -1.0f, 0.0f});
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{32767, -32767, 32767, -32767, 0}));
}

TEST(Wav, UnknownChunksAndPaddingAreSkipped) {
    std::vector<std::uint8_t> bytes = EncodeWav(ToWav(Signal{0.5f, -0.5f}));
    // Put an odd-sized LIST chunk (with its pad byte) between the format and the data.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the 12-byte RIFF header plus the format chunk's 8-byte header and 16-byte body.
    // The RIFF size is left 12 bytes short, so decoding must not hold the chunks to it.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const auto decoded = DecodeWav(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->samples, ToWav(Signal{0.5f, -0.5f}).samples);
}

TEST(Wav, MalformedFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = EncodeWav(ToWav(Signal(8, 0.25f)));
    // Overwrites bytes in a copy, so the length stays the same and each case starts again from the
    // good file. The offsets used are 16 for the format chunk's size, 20 for the format code, 22
    // for channels, 32 for frame size, 34 for bits and 40 for the data size.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> with) {
        std::vector<std::uint8_t> b = good;
        std::copy(with.begin(), with.end(), b.begin() + long(at));
        return b;
    };
    // The reason is a fragment of the expected message, so a file refused on the wrong grounds
    // fails too. The size 0xFFFFFFF0 tests the bounds arithmetic: added to offset 20 in 32 bits it
    // would wrap round to 4.
    const struct {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"empty", {}, "RIFF"},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'}), "RIFF"},
        {"8-bit samples", patched(34, {8, 0}), "16 bits"},
        {"three channels", patched(22, {3, 0}), "mono and stereo"},
        {"compressed", patched(20, {2, 0}), "not PCM"},
        {"frame size wrong", patched(32, {4, 0}), "frame size"},
        {"data chunk longer than the file", patched(40, Le32(1u << 30)), "past the end"},
        {"format chunk longer than the file", patched(16, Le32(0xFFFFFFF0u)), "past the end"},
        {"no data chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 36), "no data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A data chunk cut off mid-frame keeps only whole frames.
    std::vector<std::uint8_t> stereo = EncodeWav(ToWav(Signal(4, 0.1f), Signal(4, 0.2f)));
    // Four stereo frames take 16 bytes; 14 leave three whole frames and 2 bytes over. The buffer
    // is shortened by the same 2 bytes, or the chunk would claim more than the file holds and be
    // refused.
    const std::vector<std::uint8_t> size = Le32(4 * 4 - 2);
    std::copy(size.begin(), size.end(), stereo.begin() + 40);
    stereo.resize(stereo.size() - 2);
    const auto cut = DecodeWav(stereo);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->Frames(), 3u);
}

TEST(Wav, AMissingFileIsReported) {
    engine::LogCapture log;
    EXPECT_FALSE(ReadWav("/nonexistent/durak/none.wav").has_value());
    EXPECT_TRUE(log.Contains("none.wav"));
}

} // namespace
} // namespace content
