#pragma once
// Where sound goes. A mixer plays clips on voices: many effects at once, any of them looping, each with
// its own volume, all under one master volume. SdlMixer (SdlMixer.h) plays through SDL_mixer; NullMixer
// plays nothing, on a virtual clock the null backend advances, and records what it was asked to play once
// a test asks it to, so tests can read what a player would have heard. Unasked it keeps no record: a long
// run without sound must not grow with every sound it plays.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One playing of one clip. A voice that has ended or was stopped stays harmless: it answers "not
// playing" and ignores volume changes and stops, even once its channel plays something else.
struct AudioVoice {
    std::uint64_t id{0}; // 0: no voice
    [[nodiscard]] bool IsSet() const { return id != 0; }
    friend bool operator==(const AudioVoice&, const AudioVoice&) = default;
};

// How one play differs from the plain clip: which take, how fast and high, how much softer, how late. The
// default is the plain clip. Out-of-range values are clamped when played.
struct PlayVariation {
    int take{0};     // which of the clip's takes
    float pitch{1};  // playback rate, 0.5..2: 1.03 is 3% faster and about half a semitone higher
    float gain{1};   // 0..1, on top of the voice's volume (which SetVolume changes; this stays)
    double delay{0}; // seconds of silence before the first sample, 0..1, exact to the sample (a frame is
                     // far coarser); a looping play starts at once
    [[nodiscard]] bool IsPlain() const { return take == 0 && pitch == 1 && gain == 1 && delay == 0; }
    friend bool operator==(const PlayVariation&, const PlayVariation&) = default;
};

// The variation as a mixer plays it: every field brought into its range for this clip.
[[nodiscard]] PlayVariation Clamped(const AudioClip& clip, const PlayVariation& variation, bool loop);
// Seconds from the call until a play of the clip with this variation has sounded out (the delay included).
[[nodiscard]] double PlayedLength(const AudioClip& clip, const PlayVariation& variation, bool loop = false);

// The play as a one-take clip of the same name, rate and channels: the take resampled to the pitch (cubic
// interpolation), after the delay's silence, scaled by the gain. A mixer that cannot vary a play itself
// plays this instead.
[[nodiscard]] std::shared_ptr<AudioClip> RenderVariation(const AudioClip& clip, const PlayVariation& variation);

class AudioMixer {
public:
    static constexpr int DEFAULT_CHANNELS = 32; // sounds at once; one more is dropped with a warning

    virtual ~AudioMixer() = default;

    // Starts the clip at `volume` (0..1, clamped; times the master volume), looping until stopped if asked.
    // An empty clip, a null one (logged) or a full mixer (logged) gives an unset voice. A voice sounds
    // (IsPlaying) from the call on, through its delay, until its take has played out.
    virtual AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                            const PlayVariation& variation) = 0;
    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
        return Play(clip, volume, loop, PlayVariation{});
    }
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0; // 0..1, clamped
    [[nodiscard]] virtual bool IsPlaying(AudioVoice voice) const = 0;
    virtual void StopAll() = 0;
    virtual void SetMasterVolume(float volume) = 0; // 0..1, clamped; applies to every voice at once
    [[nodiscard]] virtual float MasterVolume() const = 0;
    [[nodiscard]] virtual int PlayingCount() const = 0; // voices sounding now
    // Whether anything played here is heard: false when the sound only runs on a clock (no device, no
    // sound asked for), which needs a clip's lengths and not its samples.
    [[nodiscard]] virtual bool PlaysSound() const = 0;
    // Silences every voice, those started later too, without stopping any (the game goes on, unheard, while
    // its window is minimised); unmuted, each sounds again at its volume. Apart from the master volume,
    // which the player sets.
    virtual void SetMuted(bool muted) = 0;
    [[nodiscard]] virtual bool Muted() const = 0;
};

class NullMixer final : public AudioMixer {
public:
    struct Record {       // one call of Play, as it was asked
        std::string clip; // the clip's name
        float volume{1};  // the voice's volume, before the master volume
        bool loop{false};
        double startedAt{0}; // on the mixer's clock, when Play was called (the sound follows after the delay)
        AudioVoice voice;
        PlayVariation variation;
    };

    explicit NullMixer(int channels = DEFAULT_CHANNELS) : _channels(channels) {}

    using AudioMixer::Play;
    AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                    const PlayVariation& variation) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    [[nodiscard]] bool IsPlaying(AudioVoice voice) const override;
    void StopAll() override;
    void SetMasterVolume(float volume) override;
    [[nodiscard]] float MasterVolume() const override { return _master; }
    [[nodiscard]] int PlayingCount() const override;
    [[nodiscard]] bool PlaysSound() const override { return false; }
    void SetMuted(bool muted) override { _muted = muted; }
    [[nodiscard]] bool Muted() const override { return _muted; }

    void Advance(double seconds); // the clock moves on; a clip that is not looping ends after its length
    [[nodiscard]] double Now() const { return _now; }
    void SetRecording(bool record) { _recording = record; }                     // off at first
    [[nodiscard]] const std::vector<Record>& Played() const { return _played; } // every Play while recording
    [[nodiscard]] float VolumeOf(AudioVoice voice) const; // its volume now, or -1 when it is not playing
    [[nodiscard]] int CountPlayed(const std::string& clipName) const;
    void ClearRecords() { _played.clear(); }

private:
    struct Voice {
        AudioVoice voice;
        std::shared_ptr<const AudioClip> clip;
        float volume{1};
        bool loop{false};
        double endsAt{0};
    };
    [[nodiscard]] const Voice* Find(AudioVoice voice) const;

    int _channels;
    std::vector<Voice> _voices; // sounding now (pruned as the clock moves on)
    std::vector<Record> _played;
    double _now{0};
    float _master{1};
    std::uint64_t _nextId{0};
    bool _recording{false};
    bool _muted{false};
};

} // namespace engine
