#pragma once
// Where sound goes: the SDL mixer plays it, the null mixer records it for tests (placeholder interface
// until the audio library lands).
namespace engine {

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
};

class NullMixer final : public AudioMixer {};

} // namespace engine
