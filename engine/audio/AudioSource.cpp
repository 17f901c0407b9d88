/*
 * Ties a component's active state to voices on the engine's mixer. One voice follows the clip
 * started by Play, and a list holds the one-shots with their own scales, so that a volume change
 * can reach them all. Play also copies the clip, loop flag, clamped variation and start time, from
 * which Time works out the position even if the public fields change later.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer& AudioSource::Mixer() const {
    return GetEngine().Mixer();
}

void AudioSource::OnActivate() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!IsActiveAndEnabled()) return;
    AudioMixer& mixer = Mixer();
    mixer.SetVolume(_voice, _volume);
    // The scale is kept apart from the volume, so a source turned down to 0 and up again gets its
    // one-shots back at their own levels.
    for (const OneShot& s : _oneShots)
        mixer.SetVolume(s.voice, _volume * s.scale);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource of '{}' cannot play while it is inactive or disabled", Object().Name());
        return;
    }
    AudioMixer& mixer = Mixer();
    // Stopping first frees the old voice's channel for the restart; one-shots sound on.
    mixer.Stop(_voice);
    _voice = {};
    _playing = clip;
    if (!clip) return; // nothing to play is not an error: the clip may come later
    _voice = mixer.Play(clip, _volume, loop, variation);
    _looping = loop;
    _varied = Clamped(*clip, variation, loop);
    _startedAt = GetEngine().GetTime().UnscaledTime();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource of '{}' cannot play while it is inactive or disabled", Object().Name());
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource of '{}' was given no clip for a one-shot", Object().Name());
        return;
    }
    AudioMixer& mixer = Mixer();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
    // Not capped at 1: a scale of 1.5 lifts a source at 0.5 to 0.75, and the mixer clamps the
    // product.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    const AudioVoice voice = mixer.Play(oneShot, _volume * scale, false);
    if (voice.IsSet()) _oneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
    // The engine may be tearing down; the mixer belongs to the backend, which outlives every scene.
    AudioMixer& mixer = Mixer();
    mixer.Stop(_voice);
    _voice = {};
    for (const OneShot& s : _oneShots)
        mixer.Stop(s.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return _voice.IsSet() && Mixer().IsPlaying(_voice);
}

float AudioSource::Time() const {
    if (!IsPlaying() || !_playing) return 0;
    // The pitch turns elapsed time into take time: 1.5 s after an undelayed start at pitch 2 is 3
    // s, which a looping 2 s take reports as 1.
    const double elapsed = (GetEngine().GetTime().UnscaledTime() - _startedAt - _varied.delay) * _varied.pitch;
    const double length = _playing->Length(_varied.take);
    if (length <= 0 || elapsed <= 0) return 0;
    return float(_looping ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

} // namespace engine
