#pragma once
// The game's one audio service: loops the music for the whole run and plays short effects by name. Each
// effect gets an audio source of its own on the manager's object, removed once its clip has had time to
// end; no two plays of an effect sound quite alike (EffectVariety.h). It survives scene changes; a second
// manager in a newly loaded scene destroys its own object, so the music never restarts. Music and effects
// play at the user's sound volume: the manager takes it from the settings when it is created and follows
// every change of it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/audio/EffectVariety.h"
#include "game/shared/SoundEffects.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class AudioManager final : public engine::Component {
public:
    static constexpr const char* BGM_PATH = "Audio/BGM/";
    static constexpr const char* SFX_PATH = "Audio/SFX/";
    static constexpr const char* MISSING_CLIP_WARNING = "AudioClip 加载失败：";

    [[nodiscard]] static AudioManager* Instance() { return s_instance; }

    float bgmVolume{1.0f}; // 0..1; the user's volume once the manager is created
    float sfxVolume{1.0f};
    engine::AudioSource* bgmSource{nullptr};      // made on creation
    std::vector<engine::AudioSource*> sfxSources; // the effects sounding now

    void PlayBGM(const std::string& bgmName); // loops; a missing clip leaves the music as it was
    void StopBGM();
    void PlaySFX(const std::string& sfxName); // once, on a source of its own
    // Once, at `level` (0..1) of the effects' volume: a sound that is sometimes far and sometimes near.
    void PlaySFX(const std::string& sfxName, float level);
    void SetBGMVolume(float volume); // clamped to 0..1
    void SetSFXVolume(float volume); // clamped; applies to the effects sounding now too
    void SetVolume(float volume);    // one value for both, as the user's setting gives it

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path);
    engine::Task CleanupSFX(engine::AudioSource* source, double seconds);
    engine::PlayVariation NextVariation(const engine::AudioClip& clip); // take, pitch, level, stagger

    static inline AudioManager* s_instance = nullptr;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>>
        _clips;                                          // clips tried so far, by path (null: missing)
    std::map<const engine::AudioSource*, float> _levels; // the effects sounding below the full volume
    EffectVariety _variety;
    engine::Subscription _volumeSubscription; // the user's volume setting
};

// Plays "刀子" one second after an animation event of the soldier raises it.
namespace Vorlo::SoundEvent {

class KnifeSound final : public engine::Component {
public:
    void PlayKnifeSound() { StartTask(PlayKnifeSoundIen()); }
    void PlayKnifeSound2() { StartTask(PlayKnifeSoundIen()); }
    engine::Task PlayKnifeSoundIen();
};

} // namespace Vorlo::SoundEvent
