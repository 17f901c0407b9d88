#pragma once
// Plays clips from a scene object through the engine's mixer. The source's own clip is played by Play
// (looping if asked) and also when the source is activated with playOnAwake set; PlayOneShot sounds extra
// clips over it. Deactivating, disabling or destroying the source stops everything it plays.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource final : public Component {
public:
    std::shared_ptr<const AudioClip> clip; // what Play plays
    bool loop{false};                      // Play repeats the clip until stopped
    bool playOnAwake{true};                // Play whenever the source is activated (if it has a clip)
    PlayVariation variation;               // how Play varies the clip (take, pitch, gain, delay); plain by default

    [[nodiscard]] float Volume() const { return _volume; }
    void SetVolume(float volume); // 0..1, clamped; applies to what is sounding at once

    void Play(); // the clip from its start (a sounding one restarts)
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1); // at Volume() * scale
    void Stop();                                                                       // the clip and every one-shot
    [[nodiscard]] bool IsPlaying() const; // the clip played by Play is sounding (one-shots do not count)
    [[nodiscard]] float Time() const;     // seconds into the sounding take (wrapped when looping); 0 when silent
                                          // or still in its delay

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct OneShot {
        AudioVoice voice;
        float scale{1};
    };
    [[nodiscard]] AudioMixer& Mixer() const;

    float _volume{1};
    AudioVoice _voice;                         // the clip started by Play
    std::shared_ptr<const AudioClip> _playing; // the clip of _voice (the field may change meanwhile)
    double _startedAt{0};                      // unscaled engine time at Play
    bool _looping{false};                      // loop as it was at Play
    PlayVariation _varied;                     // variation as it was at Play
    std::vector<OneShot> _oneShots;            // may have ended; pruned on the next one-shot
};

} // namespace engine
