#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioMixer.h"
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

// What the chunks of a WAVE file say, whether its samples are read or not.
struct WavLayout {
    bool haveFormat{false};
    bool haveData{false};
    std::uint16_t channels{0};
    std::uint16_t bits{0};
    std::uint32_t rate{0};
    std::size_t dataBytes{0};
    std::map<std::uint32_t, std::uint32_t> cues; // cue point id -> first frame
    std::vector<Region> regions;
};

// The chunks a layout is read from besides the data: the format, the cue points and the regions. Any other
// chunk is skipped. Empty, or why the file is refused.
std::string ReadChunk(WavLayout& layout, std::span<const std::uint8_t> tag, std::span<const std::uint8_t> body) {
    if (Tag(tag, 0, "fmt ")) {
        if (body.size() < 16) return "the format chunk is too short";
        std::uint16_t format = U16(body, 0);
        layout.channels = U16(body, 2);
        layout.rate = U32(body, 4);
        const std::uint16_t blockAlign = U16(body, 12);
        layout.bits = U16(body, 14);
        // The extensible header names the real format in the first two bytes of its sub-format GUID.
        if (format == FORMAT_EXTENSIBLE && body.size() >= 26) format = U16(body, 24);
        if (format != FORMAT_PCM) return "only PCM samples are supported";
        if (layout.channels != 1 && layout.channels != 2) return "only mono and stereo are supported";
        if (layout.bits != 8 && layout.bits != 16) return "only 8- and 16-bit samples are supported";
        if (layout.rate == 0 || layout.rate > 384000) return "the sample rate is out of range";
        if (blockAlign != layout.channels * layout.bits / 8) return "the block size does not fit the format";
        layout.haveFormat = true;
    } else if (Tag(tag, 0, "cue ")) {
        ReadCues(body, layout.cues);
    } else if (Tag(tag, 0, "LIST") && body.size() >= 4 && Tag(body, 0, "adtl")) {
        ReadRegions(body.subspan(4), layout.regions);
    }
    return {};
}

// Whether a chunk of this tag is read for the layout (the data chunk is not: it is the samples).
bool ReadForLayout(std::span<const std::uint8_t> tag) {
    return Tag(tag, 0, "fmt ") || Tag(tag, 0, "cue ") || Tag(tag, 0, "LIST");
}

std::string Complete(const WavLayout& layout) {
    if (!layout.haveFormat) return "there is no format chunk";
    if (!layout.haveData) return "there is no data chunk";
    return {};
}

std::size_t FrameCount(const WavLayout& layout) {
    return layout.dataBytes / (std::size_t(layout.bits / 8) * layout.channels); // a trailing partial frame is dropped
}

// Each region a cue point starts is a take (first frame, frames), in the order of the file; none when the
// file marks no region. Plain markers (cue points without a region) are not takes, so a file an editor has
// marked up for other reasons still plays whole.
std::vector<std::pair<std::size_t, std::size_t>> TakesOf(const WavLayout& layout, std::size_t frames) {
    std::vector<std::pair<std::size_t, std::size_t>> takes;
    for (const Region& r : layout.regions) {
        const auto cue = layout.cues.find(r.cue);
        if (cue == layout.cues.end() || cue->second >= frames || r.frames == 0) continue;
        takes.emplace_back(cue->second, std::min<std::size_t>(r.frames, frames - cue->second));
    }
    std::sort(takes.begin(), takes.end());
    return takes;
}

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Samples16 samples)
    : AudioClip(std::move(name), sampleRate, channels, std::vector<Samples16>{std::move(samples)}) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<Samples16> takes)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _takes(std::move(takes)) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2) && "a clip needs a rate and one or two channels");
    assert(!_takes.empty() && "a clip has at least one take");
    if (_takes.empty()) _takes.emplace_back();
    for (const Samples16& take : _takes) {
        assert(take.size() % std::size_t(channels) == 0 && "a clip holds whole frames");
        _frames.push_back(take.size() / std::size_t(channels));
    }
}

std::shared_ptr<AudioClip> AudioClip::Outline(std::string name, int sampleRate, int channels,
                                              std::vector<std::size_t> takeFrames) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels, Samples16());
    assert(!takeFrames.empty() && "a clip has at least one take");
    clip->_takes.clear();
    if (!takeFrames.empty()) clip->_frames = std::move(takeFrames);
    return clip;
}

const AudioClip::Samples16& AudioClip::Samples(int take) const {
    static const Samples16 none;
    return _takes.empty() ? none : _takes[Take(take)];
}

std::size_t AudioClip::Take(int take) const {
    return std::size_t(std::clamp(take, 0, int(_frames.size()) - 1));
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
    const auto frames = std::size_t(seconds > 0 ? seconds * sampleRate + 0.5 : 0);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<std::int16_t>(frames, 0));
}

std::shared_ptr<AudioClip> DecodeWav(std::string name, std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");
    WavLayout layout;
    std::span<const std::uint8_t> data;
    // Chunks: a 4-byte tag, a 4-byte size, the body, and a pad byte after an odd size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return Fail(error, "a chunk runs past the end of the file");
        if (Tag(bytes, at, "data")) {
            data = bytes.subspan(body, size);
            layout.haveData = true;
            layout.dataBytes = size;
        } else if (std::string refused = ReadChunk(layout, bytes.subspan(at, 4), bytes.subspan(body, size));
                   !refused.empty()) {
            return Fail(error, std::move(refused));
        }
        at = body + size + (size & 1u);
    }
    if (std::string refused = Complete(layout); !refused.empty()) return Fail(error, std::move(refused));

    const std::size_t sampleBytes = layout.bits / 8;
    const std::size_t channels = layout.channels;
    const std::size_t frames = FrameCount(layout);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // 8-bit WAVE samples are unsigned around 128; 16-bit ones are signed little-endian.
        samples[i] = sampleBytes == 1 ? std::int16_t((int(data[i]) - 128) * 256) : std::int16_t(U16(data, i * 2));
    }
    const auto takes = TakesOf(layout, frames);
    if (takes.empty())
        return std::make_shared<AudioClip>(std::move(name), int(layout.rate), int(channels), std::move(samples));
    std::vector<AudioClip::Samples16> split;
    for (const auto& [first, count] : takes)
        split.emplace_back(samples.begin() + long(first * channels),
                           samples.begin() + long((first + count) * channels));
    return std::make_shared<AudioClip>(std::move(name), int(layout.rate), int(channels), std::move(split));
}

std::shared_ptr<AudioClip> ReadWavOutline(std::string name, std::istream& file, std::string* error) {
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0);
    std::array<std::uint8_t, 12> riff{};
    if (end < 12 || !file.read(reinterpret_cast<char*>(riff.data()), 12) || !Tag(riff, 0, "RIFF") ||
        !Tag(riff, 8, "WAVE"))
        return Fail(error, "not a RIFF/WAVE file");
    const auto fileBytes = std::size_t(end);
    WavLayout layout;
    std::vector<std::uint8_t> body;
    for (std::size_t at = 12; at + 8 <= fileBytes;) {
        std::array<std::uint8_t, 8> header{};
        if (!file.seekg(std::streamoff(at)).read(reinterpret_cast<char*>(header.data()), 8))
            return Fail(error, "the file could not be read");
        const std::uint32_t size = U32(header, 4);
        const std::size_t start = at + 8;
        if (size > fileBytes - start) return Fail(error, "a chunk runs past the end of the file");
        const std::span<const std::uint8_t> tag(header.data(), 4);
        if (Tag(header, 0, "data")) {
            layout.haveData = true;
            layout.dataBytes = size;
        } else if (ReadForLayout(tag)) {
            body.resize(size);
            if (!file.read(reinterpret_cast<char*>(body.data()), std::streamsize(size)))
                return Fail(error, "the file could not be read");
            if (std::string refused = ReadChunk(layout, tag, body); !refused.empty())
                return Fail(error, std::move(refused));
        }
        at = start + size + (size & 1u);
    }
    if (std::string refused = Complete(layout); !refused.empty()) return Fail(error, std::move(refused));
    const std::size_t frames = FrameCount(layout);
    std::vector<std::size_t> lengths;
    for (const auto& [first, count] : TakesOf(layout, frames))
        lengths.push_back(count);
    if (lengths.empty()) lengths.push_back(frames);
    return AudioClip::Outline(std::move(name), int(layout.rate), int(layout.channels), std::move(lengths));
}

std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path, ClipContent content) {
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
    const std::size_t slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // An exact file name may have been given; the clip is named without the ending either way.
    if (name.size() > 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".wav"))
        name.resize(name.size() - 4);
    std::ifstream in(location.file, std::ios::binary | std::ios::ate);
    std::string reason;
    std::shared_ptr<AudioClip> clip;
    if (content == ClipContent::Outline) {
        if (!in) {
            Log::Warning("audio clip \"{}\" could not be read from {}", path, location.file.string());
            return nullptr;
        }
        clip = ReadWavOutline(std::move(name), in, &reason);
    } else {
        // Read in one piece: the music is megabytes, which a byte-by-byte copy takes tens of milliseconds for.
        const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
        std::vector<std::uint8_t> bytes(std::size_t(std::max<std::streamoff>(size, 0)));
        if (size >= 0) in.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size);
        if (!in) {
            Log::Warning("audio clip \"{}\" could not be read from {}", path, location.file.string());
            return nullptr;
        }
        clip = DecodeWav(std::move(name), bytes, &reason);
    }
    if (!clip) Log::Warning("audio clip \"{}\" ({}) is not usable: {}", path, location.file.string(), reason);
    return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path) {
    Engine& engine = Engine::Current();
    return LoadAudioClip(engine.GetResources(), path,
                         engine.Mixer().PlaysSound() ? ClipContent::Samples : ClipContent::Outline);
}

} // namespace engine
