/*
 * Plays clips on SDL_mixer channels, and hands the calls to a NullMixer while no device is open. A
 * play takes a free channel, has the clip turned into a chunk scaled down by the headroom, and
 * returns a voice id made of the channel and a serial number. Later calls take that id apart again
 * and ignore it once the channel has gone to another play. The limiter runs from the post-mix hook
 * on SDL's audio thread. The headroom is baked into the samples of a chunk, so it has to be
 * settled before the first one is made; the constructor does that.
 */
#include "engine/audio/SdlMixer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int MAX_CHANNELS = 255; // the channel is the low byte of a voice id

// NaN and both infinities become silence. std::clamp alone would let a NaN through to the rounding
// in ApplyVolume, where it has no defined result.
float ClampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Low byte first on any host, as WAVE files want it: 0x1234 is written as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, std::uint16_t(v & 0xffff));
    Put16(out, std::uint16_t(v >> 16));
}
// Writes exactly four characters and no terminator, hence the trailing blank in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

// The clip (its first take) as a WAVE file in memory, each sample times `gain`: SDL_mixer then converts it
// to the device's format itself.
std::vector<std::uint8_t> AsWav(const AudioClip& clip, float gain) {
    const auto dataBytes = std::uint32_t(clip.Samples().size() * 2);
    const auto channels = std::uint16_t(clip.Channels());
    const auto rate = std::uint32_t(clip.SampleRate());
    std::vector<std::uint8_t> out;
    // 44 bytes of header: 12 for RIFF and WAVE, 24 for the format block, 8 to open the data block.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows the size field itself, so 44 - 8 = 36 bytes of header and
    // then the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame below: 44100 Hz in stereo gives 176400 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, std::uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Samples())
        Put16(out, std::uint16_t(std::int16_t(std::lround(float(s) * gain))));
    return out;
}

// Amplitude, not power: -20 dB gives 0.1, -12 dB about 0.251, and 0 dB leaves the level as it is.
float DbToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

// SDL_mixer's hook after every channel has been mixed into the device buffer, on the audio thread.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    // The pointer is the one StartLimiter registered, and it registers only for 16-bit output, so
    // both casts hold. A stereo buffer of 4096 bytes is 1024 frames.
    auto* l = static_cast<Limiter*>(limiter);
    const std::size_t frameBytes = sizeof(std::int16_t) * std::size_t(l->Channels());
    l->Process(reinterpret_cast<std::int16_t*>(stream), std::size_t(bytes) / frameBytes);
}

} // namespace

SdlMixer::SdlMixer(SdlMixerOptions options) {
    // Made before anything can fail, so that each early return below leaves a mixer that still
    // answers its calls.
    _silent = std::make_unique<NullMixer>(std::clamp(options.channels, 1, MAX_CHANNELS));
    _silentClock = std::chrono::steady_clock::now();
    if (!options.enabled) {
        Log::Info("sound is off: playing silence");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("no audio device ({}): playing silence", SDL_GetError());
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.chunkSize) != 0) {
        Log::Info("the audio device would not open ({}): playing silence", Mix_GetError());
        // Undone here together with the flag, because the destructor quits the subsystem only
        // while the flag is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
        return;
    }
    _open = true;
    // The count SDL_mixer really allocated sizes the table, so an index into _channels is also a
    // valid device channel.
    const int count = Mix_AllocateChannels(std::clamp(options.channels, 1, MAX_CHANNELS));
    _channels.resize(std::size_t(count));
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: {} driver, {} Hz, {} channels, {} voices", driver ? driver : "unknown", frequency, deviceChannels,
              count);
    StartLimiter(options);
}

void SdlMixer::StartLimiter(const SdlMixerOptions& options) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels <= 0) { // SDL_mixer keeps the format asked for; this is a guard
        Log::Info("the audio device mixes in format {:#x}: no limiter, no headroom", format);
        return;
    }
    _headroom = DbToGain(-std::max(options.headroomDb, 0.0f));
    Limiter::Settings settings;
    settings.ceiling = DbToGain(std::min(options.ceilingDb, 0.0f));
    settings.makeup = 1.0f / _headroom;
    _limiter = std::make_unique<Limiter>(channels, frequency, settings);
    // Registered last: from here on the audio thread may call into the limiter, which has to be
    // complete by then.
    Mix_SetPostMix(LimitMix, _limiter.get());
}

// The order matters: channels stop before their chunks are freed, the hook goes before the limiter
// it points to is destroyed with the members, and the chunks go before the device closes.
SdlMixer::~SdlMixer() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [key, cached] : _chunks)
            Mix_FreeChunk(cached.chunk);
        _chunks.clear();
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Nothing ticks the silent mixer by itself; each call first advances it by the real time since the
// last one. A 2 s clip asked about 2.5 s after its start has therefore ended.
NullMixer& SdlMixer::Silent() const {
    const auto now = std::chrono::steady_clock::now();
    _silent->Advance(std::chrono::duration<double>(now - _silentClock).count());
    _silentClock = now;
    return *_silent;
}

// A channel holds its last clip until its next play, so a chunk can stay cached well after its
// sound has ended.
void SdlMixer::FreeUnusedChunks() {
    // A clip nobody holds any more cannot be sounding: every channel that played it keeps it alive.
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = _chunks.erase(it);
        } else {
            ++it;
        }
    }
}

// Chunks are found by the clip's address, which a new clip may get once the old one is gone; the
// expired check tells the two apart. The sweep that follows frees such a stale chunk before its
// entry is overwritten, or its pointer would be lost. The map owns the chunk returned.
Mix_Chunk* SdlMixer::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = _chunks.find(clip.get()); it != _chunks.end() && !it->second.clip.expired()) return it->second.chunk;
    FreeUnusedChunks();
    const std::vector<std::uint8_t> wav = AsWav(*clip, _headroom);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::Warning("the audio clip \"{}\" could not be prepared for the device: {}", clip->Name(), Mix_GetError());
        return nullptr;
    }
    _chunks[clip.get()] = {clip, chunk};
    return chunk;
}

// Serial 3 on channel 5 makes the id 3 * 256 + 5 = 773, which splits back into 5 and 3. After the
// next play on channel 5 the serial is 4, and the old id gives -1. Whether the voice still sounds
// is for the caller to ask.
int SdlMixer::ChannelOf(AudioVoice voice) const {
    if (!voice.IsSet()) return -1;
    const int channel = int(voice.id & 0xff);
    const auto serial = std::uint32_t(voice.id >> 8);
    if (channel >= int(_channels.size()) || _channels[std::size_t(channel)].serial != serial) return -1;
    return channel;
}

// Muting leaves the stored volumes alone, so unmuting brings them back. A voice at 0.5 under a
// master of 0.5 is set to 32 of 128.
void SdlMixer::ApplyVolume(int channel) const {
    const float v = _muted ? 0.0f : _channels[std::size_t(channel)].volume * _master;
    Mix_Volume(channel, int(std::lround(v * MIX_MAX_VOLUME)));
}

AudioVoice SdlMixer::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                          const PlayVariation& variation) {
    if (!_open) return Silent().Play(clip, volume, loop, variation);
    if (!clip) {
        Log::Warning("the mixer was asked to play no clip");
        return {};
    }
    if (!clip->HasSamples()) { // loaded while no device was open: nothing to send to one
        Log::Warning("the audio clip \"{}\" holds no samples to play", clip->Name());
        return {};
    }
    const PlayVariation varied = Clamped(*clip, variation, loop);
    if (clip->Frames(varied.take) == 0) return {};
    int channel = -1;
    // The lowest idle channel wins. With none idle the new sound is dropped, and no sounding voice
    // is cut off for it.
    for (int i = 0; i < int(_channels.size()) && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0) {
        Log::Warning("all {} sound channels are busy; \"{}\" was dropped", _channels.size(), clip->Name());
        return {};
    }
    // A varied play gets a chunk of its own; the channel keeps the rendered clip, and so the chunk, alive
    // for as long as it may sound.
    const std::shared_ptr<const AudioClip> sound = varied.IsPlain() ? clip : RenderVariation(*clip, varied);
    Mix_Chunk* chunk = ChunkFor(sound);
    if (!chunk) return {};
    Channel& c = _channels[std::size_t(channel)];
    // The serial has 24 bits and skips 0 when it wraps, so a play on channel 0 never gets the id
    // 0. Raising it before the start makes older ids of this channel stale at once.
    c.serial = (c.serial + 1) & 0xffffffu;
    if (c.serial == 0) c.serial = 1;
    c.clip = sound;
    c.volume = ClampVolume(volume);
    ApplyVolume(channel); // before it starts, so that the first samples already have the right level
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("the audio clip \"{}\" would not play: {}", clip->Name(), Mix_GetError());
        return {};
    }
    return AudioVoice{(std::uint64_t(c.serial) << 8) | std::uint64_t(channel)};
}

void SdlMixer::Stop(AudioVoice voice) {
    if (!_open) return Silent().Stop(voice);
    // The test for -1 is needed: SDL_mixer takes channel -1 as all of them, and a stale voice
    // would stop every sound.
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixer::SetVolume(AudioVoice voice, float volume) {
    if (!_open) return Silent().SetVolume(voice, volume);
    const int channel = ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return;
    _channels[std::size_t(channel)].volume = ClampVolume(volume);
    ApplyVolume(channel);
}

bool SdlMixer::IsPlaying(AudioVoice voice) const {
    if (!_open) return Silent().IsPlaying(voice);
    const int channel = ChannelOf(voice);
    // Here too -1 must be ruled out first, since Mix_Playing(-1) counts all sounding channels.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixer::StopAll() {
    if (!_open) return Silent().StopAll();
    Mix_HaltChannel(-1);
}

void SdlMixer::SetMasterVolume(float volume) {
    // Kept before the branch, because MasterVolume() answers from this field with or without a
    // device.
    _master = ClampVolume(volume);
    if (!_open) return Silent().SetMasterVolume(volume);
    for (int i = 0; i < int(_channels.size()); ++i)
        ApplyVolume(i);
}

void SdlMixer::SetMuted(bool muted) {
    // The backend calls this on each show, hide or restore event; an unchanged state neither logs
    // nor touches the channels.
    if (muted == _muted) return;
    _muted = muted;
    Log::Info("sound {}", muted ? "muted" : "unmuted");
    if (!_open) return Silent().SetMuted(muted);
    for (int i = 0; i < int(_channels.size()); ++i)
        ApplyVolume(i);
}

int SdlMixer::DeviceVolume(AudioVoice voice) const {
    if (!_open) return -1;
    const int channel = ChannelOf(voice);
    // A volume of -1 makes Mix_Volume report the level without changing it.
    return channel >= 0 && Mix_Playing(channel) ? Mix_Volume(channel, -1) : -1;
}

int SdlMixer::PlayingCount() const {
    if (!_open) return Silent().PlayingCount();
    return Mix_Playing(-1);
}

} // namespace engine
