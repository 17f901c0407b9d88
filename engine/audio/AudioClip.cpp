#include "engine/audio/AudioClip.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A region of the "adtl" list: the frames from a cue point on that make one take.
struct Region {
    std::uint32_t cue{0};
    std::uint32_t frames{0};
};

// The cue chunk: a count, then 24 bytes a point: id, position, chunk tag, chunk start, block start, and the
// frame the point marks. A count larger than the chunk reads as many points as fit.
void ReadCues(std::span<const std::uint8_t> b, std::map<std::uint32_t, std::uint32_t>& cues) {
    if (b.size() < 4) return;
    const std::size_t count = std::min<std::size_t>(U32(b, 0), (b.size() - 4) / 24);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + i * 24;
        cues[U32(b, at)] = U32(b, at + 20);
    }
}

// The associated-data list: "ltxt" entries give a cue point a length (and a purpose, which is not read).
void ReadRegions(std::span<const std::uint8_t> b, std::vector<Region>& regions) {
    for (std::size_t at = 0; at + 8 <= b.size();) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) return;
        if (Tag(b, at, "ltxt") && size >= 8) regions.push_back({U32(b, body), U32(b, body + 4)});
        at = body + size + (size & 1u);
    }
}

std::shared_ptr<AudioClip> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Samples16 samples)
    : AudioClip(std::move(name), sampleRate, channels, std::vector<Samples16>{std::move(samples)}) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<Samples16> takes)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _takes(std::move(takes)) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip needs a rate and one or two channels");
    assert(!_takes.empty() && "a clip has at least one take");
    if (_takes.empty()) _takes.emplace_back();
    for ([[maybe_unused]] const Samples16& take : _takes)
        assert(take.size() % std::size_t(channels) == 0 && "a clip holds whole frames");
}

std::size_t AudioClip::Take(int take) const {
    return std::size_t(std::clamp(take, 0, int(_takes.size()) - 1));
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
    const auto frames = std::size_t(seconds > 0 ? seconds * sampleRate + 0.5 : 0);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<std::int16_t>(frames, 0));
}

std::shared_ptr<AudioClip> DecodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");
    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::map<std::uint32_t, std::uint32_t> cues; // cue point id -> first frame
    std::vector<Region> regions;
    // Chunks: a 4-byte tag, a 4-byte size, the body, and a pad byte after an odd size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16) return Fail(error, "the format chunk is too short");
            std::uint16_t format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            const std::uint16_t blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            // The extensible header names the real format in the first two bytes of its sub-format GUID.
            if (format == FORMAT_EXTENSIBLE && size >= 26) format = U16(bytes, body + 24);
            if (format != FORMAT_PCM) return Fail(error, "only PCM samples are supported");
            if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
            if (bits != 8 && bits != 16) return Fail(error, "only 8- and 16-bit samples are supported");
            if (rate == 0 || rate > 384000) return Fail(error, "the sample rate is out of range");
            if (blockAlign != channels * bits / 8) return Fail(error, "the block size does not fit the format");
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            data = bytes.subspan(body, size);
            haveData = true;
        } else if (Tag(bytes, at, "cue ")) {
            ReadCues(bytes.subspan(body, size), cues);
        } else if (Tag(bytes, at, "LIST") && size >= 4 && Tag(bytes, body, "adtl")) {
            ReadRegions(bytes.subspan(body + 4, size - 4), regions);
        }
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return Fail(error, "there is no format chunk");
    if (!haveData) return Fail(error, "there is no data chunk");

    const std::size_t sampleBytes = bits / 8;
    const std::size_t frameBytes = sampleBytes * channels;
    const std::size_t frames = data.size() / frameBytes; // a trailing partial frame is dropped
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // 8-bit WAVE samples are unsigned around 128; 16-bit ones are signed little-endian.
        samples[i] = sampleBytes == 1 ? std::int16_t((int(data[i]) - 128) * 256) : std::int16_t(U16(data, i * 2));
    }

    // Each region a cue point starts is a take; plain markers (cue points without a region) are not, so a
    // file an editor has marked up for other reasons still plays whole.
    std::vector<std::pair<std::size_t, std::size_t>> takes; // first frame, frames
    for (const Region& r : regions) {
        const auto cue = cues.find(r.cue);
        if (cue == cues.end() || cue->second >= frames || r.frames == 0) continue;
        takes.emplace_back(cue->second, std::min<std::size_t>(r.frames, frames - cue->second));
    }
    if (takes.empty())
        return std::make_shared<AudioClip>(std::move(name), int(rate), int(channels), std::move(samples));
    std::sort(takes.begin(), takes.end());
    std::vector<AudioClip::Samples16> split;
    for (const auto& [first, count] : takes)
        split.emplace_back(samples.begin() + long(first * channels),
                           samples.begin() + long((first + count) * channels));
    return std::make_shared<AudioClip>(std::move(name), int(rate), int(channels), std::move(split));
}

std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path) {
    static constexpr std::array<std::string_view, 1> WAV{".wav"};
    const ResourceLocation location = resources.Locate(path, WAV);
    switch (location.status) {
    case ResourceStatus::Found:
        break;
    case ResourceStatus::Missing:
        Log::Info("no audio clip: {}", location.reason);
        return nullptr;
    case ResourceStatus::Refused:
        Log::Error("audio clip path refused: {}", location.reason);
        return nullptr;
    }
    // Read in one piece: the music is megabytes, which a byte-by-byte copy takes tens of milliseconds for.
    std::ifstream in(location.file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::streamoff>(size, 0)));
    if (size >= 0) in.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        Log::Warning("audio clip \"{}\" could not be read from {}", path, location.file.string());
        return nullptr;
    }
    const std::size_t slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // An exact file name may have been given; the clip is named without the ending either way.
    if (name.size() > 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".wav"))
        name.resize(name.size() - 4);
    std::string reason;
    auto clip = DecodeWav(std::move(name), bytes, &reason);
    if (!clip) Log::Warning("audio clip \"{}\" ({}) is not usable: {}", path, location.file.string(), reason);
    return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path) {
    return LoadAudioClip(Engine::Current().GetResources(), path);
}

} // namespace engine
