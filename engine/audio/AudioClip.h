#pragma once
// A sound in memory: 16-bit PCM frames, mono or stereo, at any sample rate. Clips are shared: sources and
// mixers hold them by shared_ptr, and a mixer keeps whatever it derives from a clip (its own chunk) itself.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class AudioClip final {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    [[nodiscard]] const std::vector<std::int16_t>& Samples() const { return _samples; } // interleaved frames
    [[nodiscard]] std::size_t Frames() const { return _samples.size() / std::size_t(_channels); }
    [[nodiscard]] double Length() const { return double(Frames()) / _sampleRate; } // seconds

    // A silent clip of the given length, for tests and placeholders.
    [[nodiscard]] static std::shared_ptr<AudioClip> Silence(std::string name, double seconds, int sampleRate = 44100);

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

// Parses a RIFF/WAVE file held in memory: PCM of 8 or 16 bits, mono or stereo (also in the extensible
// format). Anything else, and any header that does not fit the data, gives null with the reason in `error`.
[[nodiscard]] std::shared_ptr<AudioClip> DecodeWav(std::string name, std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);

// The clip at a resource path ("Audio/SFX/name", a .wav file preferred), named after the last part of the
// path. Null when there is none: a missing clip is noted at info level (the caller decides whether that
// deserves a warning), a refused path logs an error, an unreadable or malformed file a warning.
[[nodiscard]] std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path);
// The same through the current engine's resources.
[[nodiscard]] std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

} // namespace engine
