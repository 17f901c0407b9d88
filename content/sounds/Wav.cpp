/*
 * Converts between float signals and 16-bit PCM WAV data, in memory and on disk. Signals become a
 * WavData through ToWav or TakesToWav, EncodeWav lays that out as bytes and WriteWav saves them;
 * ReadWav and DecodeWav go the other way, and ChannelOf turns one channel back into floats.
 * Several takes can share one file: their lengths are stored as cue points and labelled regions
 * after the samples, and decoding restores them only if they cover the samples exactly. Decoding
 * failures come back as an empty optional with a reason.
 */
#include "content/sounds/Wav.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace content {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

std::int16_t ToPcm(float s) {
    // Clipping comes first because a value beyond full scale would not fit 16 bits and would wrap
    // to the opposite sign. The scale is symmetric: -1 gives -32767, and -32768 is never produced.
    const float clipped = std::clamp(s, -1.0f, 1.0f);
    return std::int16_t(std::lround(clipped * 32767.0f));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    // Low byte first, as RIFF requires, whatever the byte order of the machine.
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t(v >> 8));
}

// Byte by byte: gcc 12 misreports inserting a braced list into a reserved vector as an overflow.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // The array type admits just four characters and a terminator, and the terminator is not
    // written.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t((v >> (8 * i)) & 0xff));
}

std::uint16_t Get16(const std::uint8_t* p) {
    // Neither getter checks bounds; callers make sure that the two or four bytes exist.
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    // Each byte is widened before its shift, so the top one does not land in the sign bit of an
    // int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::optional<WavData> Fail(std::string* error, const char* reason) {
    // The caller may pass null when it does not want the reason. Returning the empty optional lets
    // a check fail in one statement.
    if (error) *error = reason;
    return std::nullopt;
}

} // namespace

WavData ToWav(const Signal& mono, int sampleRate) {
    WavData wav;
    wav.sampleRate = sampleRate;
    wav.channels = 1;
    wav.samples.reserve(mono.size());
    for (float s : mono)
        wav.samples.push_back(ToPcm(s));
    return wav;
}

WavData ToWav(const Signal& left, const Signal& right, int sampleRate) {
    WavData wav;
    wav.sampleRate = sampleRate;
    wav.channels = 2;
    // The shorter channel is padded with silence: 3 left and 5 right samples make 5 frames, or 10
    // interleaved samples.
    const std::size_t frames = std::max(left.size(), right.size());
    wav.samples.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        wav.samples.push_back(ToPcm(i < left.size() ? left[i] : 0.0f));
        wav.samples.push_back(ToPcm(i < right.size() ? right[i] : 0.0f));
    }
    return wav;
}

WavData TakesToWav(const std::vector<Signal>& takes, int sampleRate) {
    WavData wav;
    wav.sampleRate = sampleRate;
    wav.channels = 1;
    for (const Signal& take : takes) {
        for (float s : take)
            wav.samples.push_back(ToPcm(s));
        // Takes are joined without gaps, so the lengths alone fix where each one starts. An empty
        // take is recorded as 0 frames, and DecodeWav then returns the samples without any take
        // list.
        wav.takeFrames.push_back(take.size());
    }
    return wav;
}

Signal ChannelOf(const WavData& wav, int channel) {
    Signal out;
    // This also guarantees at least one channel, so the stride below is not zero.
    if (channel < 0 || channel >= wav.channels) return out;
    out.reserve(wav.Frames());
    // Dividing by 32768 maps the lowest value to exactly -1. As ToPcm scales by 32767, a written
    // 1.0 reads back as about 0.99997.
    for (std::size_t i = std::size_t(channel); i < wav.samples.size(); i += std::size_t(wav.channels))
        out.push_back(float(wav.samples[i]) / 32768.0f);
    return out;
}

std::vector<std::uint8_t> EncodeWav(const WavData& wav) {
    const auto dataBytes = std::uint32_t(wav.samples.size() * 2);
    const auto channels = std::uint16_t(wav.channels);
    const auto takes = std::uint32_t(wav.takeFrames.size());
    // After the data: "cue " (a count and 24 bytes a point) and "LIST" "adtl" (an "ltxt" of 20 bytes a take).
    const std::uint32_t cueBytes = takes ? 8 + 4 + 24 * takes : 0;
    // The 28 bytes per take are an 8-byte entry header and its 20-byte body. These totals must
    // match what is written below, since the chunk sizes are derived from them.
    const std::uint32_t listBytes = takes ? 8 + 4 + 28 * takes : 0;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes + cueBytes + listBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header. 100 mono samples in two takes give 36 + 200
    // + 60 + 68 = 364 in a file of 372 bytes.
    Put32(out, 36 + dataBytes + cueBytes + listBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, FORMAT_PCM);
    Put16(out, channels);
    Put32(out, std::uint32_t(wav.sampleRate));
    Put32(out, std::uint32_t(wav.sampleRate) * channels * 2); // bytes per second
    Put16(out, std::uint16_t(channels * 2));                  // bytes per frame
    Put16(out, 16);
    PutTag(out, "data");
    // Two bytes per sample make the chunk even in length, so no padding byte follows.
    Put32(out, dataBytes);
    for (std::int16_t s : wav.samples)
        Put16(out, std::uint16_t(s));
    if (takes == 0) return out;
    PutTag(out, "cue ");
    Put32(out, cueBytes - 8);
    Put32(out, takes);
    // Running start of each take, counted in frames rather than samples or bytes.
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < takes; ++i) {
        Put32(out, i + 1); // id
        Put32(out, first); // position in play order
        PutTag(out, "data");
        Put32(out, 0); // chunk start
        Put32(out, 0); // block start
        // The position again, as an offset into the data chunk; this is the field DecodeWav reads.
        Put32(out, first);
        first += std::uint32_t(wav.takeFrames[i]);
    }
    PutTag(out, "LIST");
    Put32(out, listBytes - 8);
    PutTag(out, "adtl");
    for (std::uint32_t i = 0; i < takes; ++i) {
        PutTag(out, "ltxt");
        Put32(out, 20);
        // Ties the region to the cue point with the same id, which holds its start; the region
        // holds only the length.
        Put32(out, i + 1);
        Put32(out, std::uint32_t(wav.takeFrames[i]));
        PutTag(out, "rgn ");
        Put32(out, 0); // country, language
        Put32(out, 0); // dialect, code page
    }
    return out;
}

std::optional<WavData> DecodeWav(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    WavData wav;
    bool haveFormat = false, haveData = false;
    std::map<std::uint32_t, std::uint32_t> cues;                  // id -> first frame
    std::vector<std::pair<std::uint32_t, std::uint32_t>> regions; // cue id, frames
    std::size_t pos = 12;
    // Chunks are visited in file order and unknown ones skipped. Fewer than 8 bytes left at the
    // end cannot hold a chunk header and are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = Get32(chunk + 4);
        const std::size_t body = pos + 8;
        // Checked before any chunk body is read; the branches below rely on it. Comparing with the
        // remaining bytes avoids a sum that could overflow.
        if (size > bytes.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, "format chunk too short");
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t format = Get16(f);
            // The extensible header names the real format in the first two bytes of its sub-format.
            if (format == FORMAT_EXTENSIBLE && size >= 40) format = Get16(f + 24);
            const std::uint16_t channels = Get16(f + 2), blockAlign = Get16(f + 12), bits = Get16(f + 14);
            const std::uint32_t rate = Get32(f + 4);
            if (format != FORMAT_PCM) return Fail(error, "not PCM");
            if (bits != 16) return Fail(error, "not 16 bits per sample");
            if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
            if (rate == 0 || rate > 384000) return Fail(error, "implausible sample rate");
            if (blockAlign != channels * 2) return Fail(error, "frame size does not match the channels");
            wav.channels = channels;
            wav.sampleRate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size used below comes from the format chunk, so that one must have been
            // read already.
            if (!haveFormat) return Fail(error, "data before format");
            // A trailing partial frame (a truncated write) is dropped rather than misread.
            const std::size_t frameBytes = std::size_t(wav.channels) * 2;
            // With stereo, 10 bytes hold two whole frames of 4, so 8 bytes or 4 samples are kept.
            const std::size_t usable = size / frameBytes * frameBytes;
            wav.samples.resize(usable / 2);
            const std::uint8_t* d = bytes.data() + body;
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = std::int16_t(Get16(d + 2 * i));
            haveData = true;
        } else if (std::memcmp(chunk, "cue ", 4) == 0 && size >= 4) {
            const std::uint8_t* c = bytes.data() + body;
            // The stored count is capped by the points that fit: a 52-byte body has room for (52 -
            // 4) / 24 = 2. If an id repeats, the later point wins.
            const std::size_t count = std::min<std::size_t>(Get32(c), (size - 4) / 24);
            for (std::size_t i = 0; i < count; ++i)
                cues[Get32(c + 4 + 24 * i)] = Get32(c + 4 + 24 * i + 20);
        } else if (std::memcmp(chunk, "LIST", 4) == 0 && size >= 4 &&
                   std::memcmp(bytes.data() + body, "adtl", 4) == 0) {
            for (std::size_t at = body + 4; at + 8 <= body + size;) {
                const std::uint32_t entry = Get32(bytes.data() + at + 4);
                // A damaged entry ends only the search for regions; the samples remain usable, so
                // decoding goes on.
                if (entry > body + size - (at + 8)) break;
                // The 8 bytes needed are the cue id and the length. Pairs are only collected here
                // and matched after the loop, so the cue chunk may come later in the file.
                if (std::memcmp(bytes.data() + at, "ltxt", 4) == 0 && entry >= 8)
                    regions.emplace_back(Get32(bytes.data() + at + 8), Get32(bytes.data() + at + 12));
                at += 8 + entry + (entry & 1u);
            }
        }
        pos = body + size + (size & 1u); // chunks are padded to an even length
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    // Takes are kept only when their regions tile the data from its start, as TakesToWav lays them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> takes; // first frame, frames
    for (const auto& [id, frames] : regions)
        if (const auto cue = cues.find(id); cue != cues.end()) takes.emplace_back(cue->second, frames);
    // The file may list regions in another order, and the check below needs them by start.
    std::sort(takes.begin(), takes.end());
    std::size_t next = 0;
    for (const auto& [first, frames] : takes) {
        // A gap, an overlap or an empty region drops the whole list. For 150 frames, (0, 100) and
        // (100, 50) pass, while (0, 100) and (120, 30) do not.
        if (first != next || frames == 0) return wav;
        next += frames;
    }
    if (next != wav.Frames()) return wav;
    // Filled only after every check has passed, so a caller sees a complete list or none.
    for (const auto& take : takes)
        wav.takeFrames.push_back(take.second);
    return wav;
}

bool WriteWav(const std::filesystem::path& path, const WavData& wav) {
    const std::vector<std::uint8_t> bytes = EncodeWav(wav);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then. A failed open shows up in the same test.
    out.close();
    if (!out) {
        engine::Log::Warning("cannot write sound {}", path.string());
        return false;
    }
    return true;
}

std::optional<WavData> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Warning("cannot open sound {}", path.string());
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto wav = DecodeWav(bytes, &error);
    if (!wav) engine::Log::Warning("cannot read sound {}: {}", path.string(), error);
    return wav;
}

} // namespace content
