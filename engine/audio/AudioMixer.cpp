#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float ClampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

} // namespace

AudioVoice NullMixer::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) {
        Log::Warning("the mixer was asked to play no clip");
        return {};
    }
    Advance(0); // drop voices that ended exactly now, so that their channels are free
    if (clip->Frames() == 0) return {};
    if (PlayingCount() >= _channels) {
        Log::Warning("all {} sound channels are busy; \"{}\" was dropped", _channels, clip->Name());
        return {};
    }
    const AudioVoice voice{++_nextId};
    const float v = ClampVolume(volume);
    _voices.push_back({voice, clip, v, loop, _now + clip->Length()});
    if (_recording) _played.push_back({clip->Name(), v, loop, _now, voice});
    return voice;
}

const NullMixer::Voice* NullMixer::Find(AudioVoice voice) const {
    for (const Voice& v : _voices)
        if (v.voice == voice && (v.loop || _now < v.endsAt)) return &v;
    return nullptr;
}

void NullMixer::Stop(AudioVoice voice) {
    std::erase_if(_voices, [&](const Voice& v) { return v.voice == voice; });
}

void NullMixer::SetVolume(AudioVoice voice, float volume) {
    for (Voice& v : _voices)
        if (v.voice == voice && (v.loop || _now < v.endsAt)) v.volume = ClampVolume(volume);
}

bool NullMixer::IsPlaying(AudioVoice voice) const {
    return voice.IsSet() && Find(voice) != nullptr;
}

void NullMixer::StopAll() {
    _voices.clear();
}

void NullMixer::SetMasterVolume(float volume) {
    _master = ClampVolume(volume);
}

int NullMixer::PlayingCount() const {
    return int(
        std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.loop || _now < v.endsAt; }));
}

void NullMixer::Advance(double seconds) {
    if (seconds > 0) _now += seconds;
    std::erase_if(_voices, [&](const Voice& v) { return !v.loop && _now >= v.endsAt; });
}

float NullMixer::VolumeOf(AudioVoice voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : -1.0f;
}

int NullMixer::CountPlayed(const std::string& clipName) const {
    return int(std::count_if(_played.begin(), _played.end(), [&](const Record& r) { return r.clip == clipName; }));
}

} // namespace engine
