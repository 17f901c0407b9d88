/*
 * Builds wave files byte by byte and checks what the engine's readers make of them. A test fills
 * in a WavLayout, Wav turns it into a complete file, and the bytes go to DecodeWav, to
 * ReadWavOutline or onto disk for LoadAudioClip. Because the files are put together here and not
 * by the game's own encoder, they can also hold lies, odd chunks and unsupported formats. The
 * later tests compare the outline reader with the full decoder and check which of the two the
 * engine uses when no sound is heard.
 */
#include "engine/audio/AudioClip.h"
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The defaults describe a valid mono 16-bit file without samples, so a test changes only the
// fields it is about.
struct WavLayout {
    std::uint16_t format{1};
    std::uint16_t channels{1};
    std::uint32_t rate{22050};
    std::uint16_t bits{16};
    std::vector<std::uint8_t> data;
    bool extensible{false};
    bool junkChunk{false}; // an odd-sized chunk the reader must step over
    // A negative value writes the true size of the data; zero or more is written as it stands,
    // whatever follows.
    std::int32_t dataSizeOverride{-1};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cues;    // id, first frame: written after the data
    std::vector<std::pair<std::uint32_t, std::uint32_t>> regions; // cue id, frames: an "adtl" list of "ltxt"
};

// Writes the low bytes first, as wave files store numbers: 22050 in two bytes becomes 0x22, 0x56.
// Higher bytes that do not fit are dropped.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
// Takes exactly four characters, so shorter chunk names have to be padded with a space, as in "fmt
// " and "cue ".
void Tag(std::vector<std::uint8_t>& out, const char* t) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(t[i]));
}

// The body is put together first because the RIFF header in front of it has to state its size.
std::vector<std::uint8_t> Wav(const WavLayout& s) {
    std::vector<std::uint8_t> body;
    Tag(body, "WAVE");
    if (s.junkChunk) {
        Tag(body, "LIST");
        Put(body, 3, 4);
        body.insert(body.end(), {'a', 'b', 'c', 0}); // 3 bytes and the pad byte
    }
    Tag(body, "fmt ");
    // The plain format body is 16 bytes. The extensible one adds a 2-byte extension size and the
    // 22 bytes it announces, which makes 40.
    Put(body, s.extensible ? 40 : 16, 4);
    Put(body, s.extensible ? 0xFFFE : s.format, 2);
    Put(body, s.channels, 2);
    Put(body, s.rate, 4);
    // Bytes per second, multiplied out before the division by 8: 22050 * 1 * 16 / 8 is 44100.
    Put(body, s.rate * s.channels * s.bits / 8, 4);
    Put(body, std::uint32_t(s.channels * s.bits / 8), 2);
    Put(body, s.bits, 2);
    if (s.extensible) {
        Put(body, 22, 2);       // extension size
        Put(body, s.bits, 2);   // valid bits
        Put(body, 0, 4);        // channel mask
        Put(body, s.format, 2); // the sub-format GUID starts with the format code
        // Together with the 2-byte code these fill the 16 bytes of the GUID. They stay zero, so
        // the tests rely on the reader going by the code alone.
        for (int i = 0; i < 14; ++i)
            body.push_back(0);
    }
    Tag(body, "data");
    // No pad byte follows data of odd length, so a layout that also has cues or regions needs an
    // even number of data bytes for the next chunk to be found.
    Put(body, s.dataSizeOverride >= 0 ? std::uint32_t(s.dataSizeOverride) : std::uint32_t(s.data.size()), 4);
    body.insert(body.end(), s.data.begin(), s.data.end());
    if (!s.cues.empty()) {
        Tag(body, "cue ");
        // Four bytes for the count and 24 for each cue: three cues give 76.
        Put(body, std::uint32_t(4 + 24 * s.cues.size()), 4);
        Put(body, std::uint32_t(s.cues.size()), 4);
        for (const auto& [id, frame] : s.cues) {
            Put(body, id, 4);
            Put(body, frame, 4);
            Tag(body, "data");
            Put(body, 0, 4);
            Put(body, 0, 4);
            Put(body, frame, 4);
        }
    }
    if (!s.regions.empty()) {
        Tag(body, "LIST");
        // Four bytes for "adtl" and 28 for each region, which is an 8-byte chunk header and a
        // 20-byte body: three regions give 88.
        Put(body, std::uint32_t(4 + 28 * s.regions.size()), 4);
        Tag(body, "adtl");
        for (const auto& [id, frames] : s.regions) {
            Tag(body, "ltxt");
            Put(body, 20, 4);
            Put(body, id, 4);
            Put(body, frames, 4);
            Tag(body, "rgn ");
            Put(body, 0, 4);
            Put(body, 0, 4);
        }
    }
    std::vector<std::uint8_t> file;
    Tag(file, "RIFF");
    // The size leaves out the tag and the size field themselves but counts "WAVE", which the body
    // already begins with.
    Put(file, std::uint32_t(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace

TEST(AudioClip, DecodesPcmWaveFilesAndRefusesEverythingElse) {
    {
        WavLayout mono;
        mono.data = {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00, 0xff, 0xff}; // -32768, 32767, 1, -1
        mono.junkChunk = true;
        const auto clip = DecodeWav("mono", Wav(mono));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{-32768, 32767, 1, -1}));
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 22050);
    }
    {
        WavLayout stereo8;
        stereo8.channels = 2;
        stereo8.bits = 8;
        stereo8.extensible = true;
        // Samples of 8 bits are unsigned with silence at 128, and become (v - 128) * 256: 0 gives
        // -32768, 128 gives 0 and 255 gives 32512.
        stereo8.data = {0, 128, 255, 128, 7}; // the trailing half frame is dropped
        const auto clip = DecodeWav("stereo", Wav(stereo8));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{-32768, 0, 32512, 0}));
        EXPECT_EQ(clip->Frames(), 2u);
    }
    struct Bad {
        const char* what;
        WavLayout layout;
    };
    WavLayout floats;
    floats.format = 3;
    floats.bits = 32;
    WavLayout deep;
    deep.bits = 24;
    WavLayout surround;
    surround.channels = 6;
    WavLayout lying;
    lying.data = {1, 2};
    // Claims almost 2 GiB where 2 bytes follow. It still fits a signed 32-bit value, so it counts
    // as an override and not as the -1 default.
    lying.dataSizeOverride = 0x7ffffff0;
    WavLayout silentRate;
    silentRate.rate = 0;
    const Bad bad[] = {
        {"float samples", floats},         {"24-bit", deep},       {"six channels", surround},
        {"data size past the end", lying}, {"rate 0", silentRate},
    };
    for (const Bad& b : bad) {
        std::string reason;
        EXPECT_FALSE(DecodeWav("bad", Wav(b.layout), &reason)) << b.what;
        EXPECT_FALSE(reason.empty()) << b.what;
    }
    // A proper RIFF header of another kind, so the check cannot stop at the first four bytes.
    const std::vector<std::uint8_t> notWave{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
    EXPECT_FALSE(DecodeWav("avi", notWave));
    EXPECT_FALSE(DecodeWav("empty", {}));
    auto truncated = Wav(WavLayout{});
    // The cut falls after the 12-byte file header, the 8-byte chunk header and 10 of the 16 format
    // bytes.
    truncated.resize(30); // inside the format chunk
    EXPECT_FALSE(DecodeWav("cut", truncated));
}

// Takes are the regions a file marks; cue points that mark no region (an editor's markers) split nothing,
// and a region that runs past the data keeps what there is.
TEST(AudioClip, RegionsOfAFileAreItsTakesAndPlainMarkersAreNot) {
    WavLayout layout;
    // Each frame's value is its index plus one, so the samples of a take show where it was cut.
    for (std::uint16_t v = 1; v <= 10; ++v) // frames 1..10
        layout.data.insert(layout.data.end(), {std::uint8_t(v), 0});
    layout.cues = {{7, 6}, {3, 0}, {9, 4}};     // cue 9 marks a place, no region
    // Region 7 starts at index 6 and asks for 8 frames, but only 4 of the 10 are left. Both lists
    // name cue 7 before cue 3, yet cue 3's region is take 0, so takes do not simply follow the
    // order in the file.
    layout.regions = {{7, 8}, {3, 4}, {42, 2}}; // cue 42 does not exist
    const auto clip = DecodeWav("出牌", Wav(layout));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->TakeCount(), 2);
    EXPECT_EQ(clip->Samples(0), (std::vector<std::int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(clip->Samples(1), (std::vector<std::int16_t>{7, 8, 9, 10})) << "cut at the end of the data";
    EXPECT_DOUBLE_EQ(clip->Length(1), 4.0 / 22050);
    EXPECT_EQ(clip->Samples(5), clip->Samples(1)) << "a take out of range is the nearest one";

    // The cues stay in the layout, which shows that markers alone leave the file as one take of
    // all ten frames.
    layout.regions.clear();
    const auto marked = DecodeWav("bgm", Wav(layout));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->TakeCount(), 1);
    EXPECT_EQ(marked->Frames(), 10u);
}

TEST(AudioClip, LoadsByResourcePathAndReportsEachFailureOnce) {
    engine::test::TempDir dir;
    WavLayout layout;
    layout.rate = 8000;
    // 4000 bytes are 2000 mono frames of 16 bits, and 2000 / 8000 is 0.25 s.
    layout.data.assign(8000 * 2 / 4, 0); // a quarter second
    const auto bytes = Wav(layout);
    // The paths asked for below start under Resources and may leave out the extension, so the
    // loader has to supply both.
    const auto sfx = dir.Path() / "Resources/Audio/SFX";
    engine::test::WriteFile(sfx / "出牌.wav", std::string(bytes.begin(), bytes.end()));
    engine::test::WriteFile(sfx / "broken.wav", "RIFF....WAVEjunk");
    const Resources resources(dir.Path());

    const auto clip = LoadAudioClip(resources, "Audio/SFX/出牌");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "出牌");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.25);
    EXPECT_EQ(LoadAudioClip(resources, "Audio/SFX/出牌.wav")->Name(), "出牌");

    struct Case {
        const char* path;
        LogLevel level;
    };
    const Case failures[] = {
        {"Audio/SFX/刀子", LogLevel::Info}, // missing: the game words its own warning
        {"Audio/../../secret", LogLevel::Error},
        {"Audio/SFX/broken", LogLevel::Warning},
    };
    for (const Case& c : failures) {
        // One entry in all and one at the expected level together show that nothing else was
        // logged, at that level or another.
        LogCapture log;
        EXPECT_FALSE(LoadAudioClip(resources, c.path)) << c.path;
        EXPECT_EQ(log.Entries().size(), 1u) << c.path;
        EXPECT_EQ(log.Count(c.level), 1) << c.path;
        EXPECT_TRUE(log.Contains(c.path)) << c.path;
    }
}

// Read for its outline, a file gives the clip DecodeWav gives, takes and lengths alike, without one sample;
// a file DecodeWav refuses is refused for the same reason.
TEST(AudioClip, AnOutlineHasTheDecodedClipsTakesAndLengthsAndRefusesWhatDecodingRefuses) {
    WavLayout mono;
    mono.data = {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00, 0xff, 0xff};
    mono.junkChunk = true;
    WavLayout stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.extensible = true;
    stereo8.data = {0, 128, 255, 128, 7}; // a trailing half frame
    WavLayout takes;
    for (std::uint16_t v = 1; v <= 10; ++v)
        takes.data.insert(takes.data.end(), {std::uint8_t(v), 0});
    takes.cues = {{7, 6}, {3, 0}, {9, 4}};
    takes.regions = {{7, 8}, {3, 4}, {42, 2}};
    WavLayout floats;
    floats.format = 3;
    floats.bits = 32;
    WavLayout lying;
    lying.data = {1, 2};
    lying.dataSizeOverride = 0x7ffffff0;
    auto truncated = Wav(WavLayout{});
    truncated.resize(30);
    // A valid file header with no chunk after it.
    const std::vector<std::uint8_t> noFormat{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"mono", Wav(mono)},
        {"stereo, 8 bits", Wav(stereo8)},
        {"takes", Wav(takes)},
        {"floats", Wav(floats)},
        {"data past the end", Wav(lying)},
        {"cut", truncated},
        {"no format", noFormat},
        {"empty", {}},
    };
    // Each file goes through both readers, one from memory and one from a stream. They have to
    // agree on success before anything else is compared, as the lines further down dereference
    // both clips.
    for (const auto& [what, bytes] : files) {
        std::string decodeError, outlineError;
        const auto decoded = DecodeWav("clip", bytes, &decodeError);
        std::istringstream file(std::string(bytes.begin(), bytes.end()));
        const auto outline = ReadWavOutline("clip", file, &outlineError);
        ASSERT_EQ(bool(outline), bool(decoded)) << what << ": " << outlineError;
        if (!decoded) {
            EXPECT_EQ(outlineError, decodeError) << what;
            // Both clips are null here, so there is nothing further to compare.
            continue;
        }
        EXPECT_FALSE(outline->HasSamples()) << what;
        EXPECT_TRUE(outline->Samples().empty()) << what;
        EXPECT_EQ(outline->SampleRate(), decoded->SampleRate()) << what;
        EXPECT_EQ(outline->Channels(), decoded->Channels()) << what;
        ASSERT_EQ(outline->TakeCount(), decoded->TakeCount()) << what;
        for (int take = 0; take <= outline->TakeCount(); ++take) // one past the last: clamped alike
            EXPECT_EQ(outline->Frames(take), decoded->Frames(take)) << what << ", take " << take;
    }
}

// Where nothing is heard (here the null backend's mixer), the engine loads a clip as its outline: its length
// is all a silent run reads. Given the resources directly, a clip is decoded whole.
TEST(AudioClip, ARunThatPlaysNoSoundLoadsOutlines) {
    engine::test::TempDir dir;
    WavLayout layout;
    layout.rate = 8000;
    layout.data.assign(8000 * 2 / 4, 0); // a quarter second
    const auto bytes = Wav(layout);
    engine::test::WriteFile(dir.Path() / "Resources/Audio/BGM/bgm.wav", std::string(bytes.begin(), bytes.end()));
    EngineOptions options;
    options.paths.dataDir = dir.Path();
    // Has to exist before the call below, which names no resources and so depends on the running
    // engine for them and for the choice of an outline.
    const Engine silent(std::make_unique<NullBackend>(), options);
    const auto outline = LoadAudioClip("Audio/BGM/bgm");
    ASSERT_TRUE(outline);
    EXPECT_FALSE(outline->HasSamples());
    EXPECT_DOUBLE_EQ(outline->Length(), 0.25);
    const auto whole = LoadAudioClip(silent.GetResources(), "Audio/BGM/bgm");
    ASSERT_TRUE(whole);
    // All 4000 data bytes as 16-bit samples, against none in the outline of the same file.
    EXPECT_EQ(whole->Samples().size(), 2000u);
}
