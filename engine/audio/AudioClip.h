#pragma once
// A sound in memory: 16-bit PCM frames, mono or stereo, at any sample rate. Clips are shared: sources and
// mixers hold them by shared_ptr, and a mixer keeps whatever it derives from a clip (its own chunk) itself.
//
// A clip may hold several takes: recordings of the same sound, so that a sound played a hundred times does
// not repeat one sample (a mixer plays whichever take it is asked for). In a WAVE file the takes are
// regions (cue points with a labelled length) laid over the data; a file without regions is one take.
//
// A run that plays no sound (no device, --no-sound, the null backend) loads a clip as its outline: its
// rate, channels and the length of each take, without the samples, which nothing there would read.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class AudioClip final {
public:
    using Samples16 = std::vector<std::int16_t>; // interleaved frames

    AudioClip(std::string name, int sampleRate, int channels, Samples16 samples);            // one take
    AudioClip(std::string name, int sampleRate, int channels, std::vector<Samples16> takes); // at least one
    // A clip of these takes' lengths (in frames; at least one) holding no samples.
    [[nodiscard]] static std::shared_ptr<AudioClip> Outline(std::string name, int sampleRate, int channels,
                                                            std::vector<std::size_t> takeFrames);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    [[nodiscard]] int TakeCount() const { return int(_frames.size()); }
    // False for an outline, whose takes have their lengths but no samples.
    [[nodiscard]] bool HasSamples() const { return !_takes.empty(); }
    // One take (take 0 unless asked); a take out of range is clamped to the nearest one. Empty in an outline.
    [[nodiscard]] const Samples16& Samples(int take = 0) const;
    [[nodiscard]] std::size_t Frames(int take = 0) const { return _frames[Take(take)]; }
    [[nodiscard]] double Length(int take = 0) const { return double(Frames(take)) / _sampleRate; } // seconds

    // A silent clip of the given length, for tests and placeholders.
    [[nodiscard]] static std::shared_ptr<AudioClip> Silence(std::string name, double seconds, int sampleRate = 44100);

private:
    [[nodiscard]] std::size_t Take(int take) const;

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<Samples16> _takes;    // empty in an outline
    std::vector<std::size_t> _frames; // each take's length in frames
};

// Parses a RIFF/WAVE file held in memory: PCM of 8 or 16 bits, mono or stereo (also in the extensible
// format), with its takes when it marks regions. Anything else, and any header that does not fit the
// data, gives null with the reason in `error`.
[[nodiscard]] std::shared_ptr<AudioClip> DecodeWav(std::string name, std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);

// The same file read for its outline alone: the headers and the takes' marks, not the samples (the data
// chunk is skipped, never read). Refuses what DecodeWav refuses, for the same reasons.
[[nodiscard]] std::shared_ptr<AudioClip> ReadWavOutline(std::string name, std::istream& file,
                                                        std::string* error = nullptr);

enum class ClipContent : std::uint8_t { Samples, Outline };

// The clip at a resource path ("Audio/SFX/name", a .wav file preferred), named after the last part of the
// path. Null when there is none: a missing clip is noted at info level (the caller decides whether that
// deserves a warning), a refused path logs an error, an unreadable or malformed file a warning.
[[nodiscard]] std::shared_ptr<AudioClip> LoadAudioClip(const Resources& resources, std::string_view path,
                                                       ClipContent content = ClipContent::Samples);
// The same through the current engine's resources: an outline when the engine's mixer plays no sound.
[[nodiscard]] std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

} // namespace engine
