#pragma once
// RIFF/WAVE files of 16-bit PCM, mono or stereo: what the generators write and SDL_mixer plays. A file may
// hold several takes of one sound end to end, each marked as a region (a cue point and a labelled length),
// which the engine's loader reads as the takes of one clip.
#include "content/sounds/Synth.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace content {

struct WavData {
    int sampleRate{SAMPLE_RATE};
    int channels{1};                     // 1 or 2
    std::vector<std::int16_t> samples;   // interleaved frames
    std::vector<std::size_t> takeFrames; // the frames of each take, end to end; empty: the file is one take

    [[nodiscard]] std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    [[nodiscard]] double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Float samples in [-1, 1] to PCM16, rounded; anything beyond full scale is clipped.
[[nodiscard]] WavData ToWav(const Signal& mono, int sampleRate = SAMPLE_RATE);
[[nodiscard]] WavData ToWav(const Signal& left, const Signal& right, int sampleRate = SAMPLE_RATE);
// Takes of one sound, mono, laid end to end with a region for each.
[[nodiscard]] WavData TakesToWav(const std::vector<Signal>& takes, int sampleRate = SAMPLE_RATE);
// One channel back to floats (sample / 32768).
[[nodiscard]] Signal ChannelOf(const WavData& wav, int channel = 0);

[[nodiscard]] std::vector<std::uint8_t> EncodeWav(const WavData& wav);
// Parses a WAVE file in memory, with its takes when it marks regions that tile the data. Unknown chunks are
// skipped; anything but PCM16 with 1 or 2 channels, and any header that does not fit the data, is refused
// with a reason in `error`.
[[nodiscard]] std::optional<WavData> DecodeWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Writes the file; logs a warning and returns false when it cannot.
[[nodiscard]] bool WriteWav(const std::filesystem::path& path, const WavData& wav);
// Logs a warning and returns nothing when the file is missing or not a valid PCM16 WAVE file.
[[nodiscard]] std::optional<WavData> ReadWav(const std::filesystem::path& path);

} // namespace content
