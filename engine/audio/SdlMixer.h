#pragma once
// The mixer on SDL_mixer: DEFAULT_CHANNELS channels of effects at once, any of them looping (the music is
// a looping voice like any other), a volume per channel and a master volume over all. A varied play (another
// take, pitch, gain or delay) is rendered into a chunk of its own, so its delay is exact to the sample.
//
// SDL_mixer sums its channels in 16 bits and saturates wherever the sum passes full scale, which clips. So
// every clip is mixed `headroomDb` under its level, and a limiter after the mix (Limiter.h) gives that level
// back and keeps the peaks of a crowded moment under its ceiling instead of clipping them.
//
// Without sound (the --no-sound option, no audio device, or a device that will not open) it plays
// silence: every call still works, and a voice "plays" for its clip's length in real time, so the game's
// waits on clip lengths behave as with sound. SDL_AUDIODRIVER=dummy opens a device that plays into nothing.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Limiter.h"

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

struct SdlMixerOptions {
    bool enabled{true}; // false: silence from the start (--no-sound)
    int channels{AudioMixer::DEFAULT_CHANNELS};
    int frequency{44100}; // device rate in Hz; clips of other rates are converted
    int chunkSize{1024};  // device buffer in sample frames: latency against underruns
    float headroomDb{12}; // how far under full scale the channels are summed: 12 dB lets the sum of the
                          // voices reach four times full scale before anything saturates
    float ceilingDb{-1};  // the limiter's ceiling: no output sample goes above it
};

class SdlMixer final : public AudioMixer {
public:
    explicit SdlMixer(SdlMixerOptions options = {});
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    [[nodiscard]] bool HasDevice() const { return _open; }              // false: playing silence
    [[nodiscard]] bool Limiting() const { return _limiter != nullptr; } // the mix runs through the limiter

    using AudioMixer::Play;
    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                    const PlayVariation& variation) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    [[nodiscard]] bool IsPlaying(AudioVoice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override;
    [[nodiscard]] float MasterVolume() const override { return _master; }
    void SetMuted(bool muted) override;
    [[nodiscard]] bool Muted() const override { return _muted; }
    [[nodiscard]] int PlayingCount() const override;
    [[nodiscard]] bool PlaysSound() const override { return _open; }
    // The level the device channel of a sounding voice is set to, 0..MIX_MAX_VOLUME (128); -1 otherwise.
    [[nodiscard]] int DeviceVolume(AudioVoice voice) const;

private:
    struct Channel {
        std::uint32_t serial{0};               // counts the plays on this channel; part of the voice id
        std::shared_ptr<const AudioClip> clip; // keeps the clip (and so its chunk) while it may sound
        float volume{1};
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk{nullptr};
    };
    [[nodiscard]] Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    [[nodiscard]] int ChannelOf(AudioVoice voice) const; // -1 unless the voice is this channel's latest play
    void ApplyVolume(int channel) const;
    void FreeUnusedChunks();
    NullMixer& Silent() const; // the stand-in when there is no device, brought up to the real time
    void StartLimiter(const SdlMixerOptions& options);

    bool _open{false};
    bool _subsystem{false}; // this mixer initialised SDL's audio subsystem
    float _master{1};
    bool _muted{false};
    float _headroom{1};                // gain of every chunk's samples (the limiter's makeup undoes it)
    std::unique_ptr<Limiter> _limiter; // runs on the audio thread while the device is open
    std::vector<Channel> _channels;
    std::unordered_map<const AudioClip*, Cached> _chunks;
    std::unique_ptr<NullMixer> _silent;
    mutable std::chrono::steady_clock::time_point _silentClock;
};

} // namespace engine
