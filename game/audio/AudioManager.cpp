/*
 * Turns clip names into playing sources: a name gets its folder prefix, goes through the clip
 * cache and lands on an audio source. Music keeps one source throughout, while each effect gets a
 * varied play and a CleanupSFX task that removes its source afterwards. sfxSources and _levels
 * link these paths to the volume setters, which use them to reach effects already started.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/settings/UserSettings.h"

#include <algorithm>

// A second manager returns before subscribing or adding a source. The volume is applied while
// bgmSource is still null, which SetBGMVolume tolerates: it stores bgmVolume, and the new source
// takes it from there.
void AudioManager::OnCreate() {
    if (s_instance && s_instance != this) {
        engine::Destroy(&Object());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&Object());
    using Vorlo::Assets::Game::Scripts::Localization::UserSettings;
    SetVolume(UserSettings::Current().SoundVolume());
    _volumeSubscription = UserSettings::VolumeChanged.Subscribe([this](float volume) { SetVolume(volume); });
    bgmSource = Object().AddComponent<engine::AudioSource>();
    bgmSource->loop = true;
    bgmSource->playOnAwake = true;
    bgmSource->SetVolume(bgmVolume);
    PlayBGM(SoundEffects::MUSIC);
}

void AudioManager::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the pointer to the surviving
    // manager.
    if (s_instance == this) s_instance = nullptr;
}

std::shared_ptr<const engine::AudioClip> AudioManager::LoadAudioClip(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    std::shared_ptr<const engine::AudioClip> clip = engine::LoadAudioClip(path);
    // A clip that failed is remembered as missing: warned once, not looked for again on every play.
    if (!clip) engine::Log::Warning("{}{}", MISSING_CLIP_WARNING, path);
    _clips.emplace(path, clip);
    return clip;
}

void AudioManager::PlayBGM(const std::string& bgmName) {
    auto clip = LoadAudioClip(BGM_PATH + bgmName);
    if (!clip || !bgmSource) return;
    bgmSource->clip = clip;
    bgmSource->SetVolume(bgmVolume);
    bgmSource->Play();
}

void AudioManager::StopBGM() {
    if (bgmSource) bgmSource->Stop();
}

void AudioManager::PlaySFX(const std::string& sfxName) {
    PlaySFX(sfxName, 1.0f);
}

void AudioManager::PlaySFX(const std::string& sfxName, float level) {
    level = std::clamp(level, 0.0f, 1.0f);
    auto clip = LoadAudioClip(SFX_PATH + sfxName);
    if (!clip) return;
    engine::AudioSource* source = Object().AddComponent<engine::AudioSource>();
    if (!source) return;
    source->playOnAwake = false;
    source->loop = false;
    source->clip = clip;
    // Chosen once and kept on the source, because the cleanup wait below is worked out from the
    // same variation.
    source->variation = NextVariation(*clip);
    source->SetVolume(sfxVolume * level);
    source->Play();
    sfxSources.push_back(source);
    // Only quieter plays get an entry; SetSFXVolume reads a missing one as 1.
    if (level < 1.0f) _levels[source] = level;
    StartTask(CleanupSFX(source, engine::PlayedLength(*clip, source->variation)));
}

engine::PlayVariation AudioManager::NextVariation(const engine::AudioClip& clip) {
    return _variety.Next(clip, GetEngine().GetTime().UnscaledTime());
}

engine::Task AudioManager::CleanupSFX(engine::AudioSource* source, double seconds) {
    co_await engine::Seconds(seconds);
    // Both containers drop the pointer before the source is destroyed, so a later SetSFXVolume
    // cannot reach a dead one.
    std::erase(sfxSources, source);
    _levels.erase(source);
    engine::Destroy(source);
}

void AudioManager::SetBGMVolume(float volume) {
    bgmVolume = std::clamp(volume, 0.0f, 1.0f);
    if (bgmSource) bgmSource->SetVolume(bgmVolume);
}

void AudioManager::SetSFXVolume(float volume) {
    sfxVolume = std::clamp(volume, 0.0f, 1.0f);
    for (engine::AudioSource* s : sfxSources) {
        const auto level = _levels.find(s);
        // Scales from the stored level, not the source's current volume, so repeated changes do
        // not compound: level 0.4 gives 0.2 at sfxVolume 0.5 and 0.4 again at 1.
        s->SetVolume(sfxVolume * (level == _levels.end() ? 1.0f : level->second));
    }
}

void AudioManager::SetVolume(float volume) {
    SetBGMVolume(volume);
    SetSFXVolume(volume);
}

namespace Vorlo::SoundEvent {

engine::Task KnifeSound::PlayKnifeSoundIen() {
    co_await engine::Seconds(1.0);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::KNIFE);
}

} // namespace Vorlo::SoundEvent
