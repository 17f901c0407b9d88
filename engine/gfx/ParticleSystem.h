#pragma once
// A small CPU particle emitter: particles are born at a rate (or in bursts by Emit), fly with a start
// speed under gravity and drag, change colour and size over their life, and die at the end of their
// lifetime. The simulation runs in OnUpdate on the frame's scaled step, with or without graphics, so a
// test on the null backend sees the same particles a window would draw as billboards.
//
// Particles leave along the object's local +Y (up), spread inside a cone. In Local space they move with
// the object; in World space they stay where they were born when it moves.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/gfx/ActiveSet.h"
#include "engine/gfx/Texture.h"

#include <memory>
#include <vector>

namespace engine {

struct FloatRange {
    float min{1.0f};
    float max{1.0f};
};

struct ColorRange {
    Color min{Color::White()};
    Color max{Color::White()};
};

// Colour keys over a particle's life (time 0 at birth, 1 at death), linearly blended. No keys: white.
struct ColorGradient {
    struct Key {
        float time{0};
        Color color{Color::White()};
    };
    std::vector<Key> keys; // in increasing time

    [[nodiscard]] Color Evaluate(float t) const;
};

enum class SimulationSpace : std::uint8_t { Local, World };
enum class ParticleBlend : std::uint8_t { Alpha, Additive };

struct Particle {
    Vector3 position{0}; // in the simulation space
    Vector3 velocity{0};
    float age{0};
    float lifetime{1};
    float startSize{0.1f};
    Color startColor{Color::White()};

    [[nodiscard]] float NormalisedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem final : public Component {
public:
    // Emission.
    bool playOnAwake{true};    // starts playing when first activated
    bool looping{true};        // keeps emitting; otherwise stops emitting after duration
    float duration{5.0f};      // seconds of emission of a non-looping system
    float rateOverTime{10.0f}; // particles born per second while emitting
    int maxParticles{500};     // births beyond this many live particles are skipped
    // At birth.
    FloatRange startLifetime{1.0f, 1.0f}; // seconds
    FloatRange startSpeed{1.0f, 1.0f};    // metres per second
    FloatRange startSize{0.1f, 0.1f};     // billboard side in metres
    ColorRange startColor;                // each particle picks a colour between the two
    float coneAngle{25.0f};               // degrees off local +Y
    float shapeRadius{0.0f};              // particles start anywhere inside a disc this wide (metres)
    // Over the lifetime.
    Vector3 gravity{0, 0, 0};                // world metres per second squared
    float drag{0.0f};                        // velocity lost per second (share, 0..)
    ColorGradient colorOverLifetime;         // multiplies the start colour
    FloatRange sizeOverLifetime{1.0f, 1.0f}; // multiplier at birth (min) and at death (max)
    // Drawing.
    SimulationSpace simulationSpace{SimulationSpace::Local};
    ParticleBlend blend{ParticleBlend::Additive};
    std::shared_ptr<Texture> texture; // null: a soft round dot
    int sortingOrder{0};              // among particle systems: higher draws later
    // Particles are only ever seen, never read by the game: in a run that draws nothing (headless) a system
    // makes and moves none, unless this asks it to (tests that count them).
    bool simulateWithoutGraphics{false};

    void Play();                   // starts emitting (from the start of the duration if stopped)
    void Stop(bool clear = false); // stops emitting; live particles finish their lives unless cleared
    void Clear();                  // removes every live particle
    void Emit(int count);          // a burst, playing or not (nothing headless; see simulateWithoutGraphics)
    void Simulate(float seconds);  // advances the system (the frame loop calls this; tests may too)
    [[nodiscard]] bool IsPlaying() const { return _playing; }
    [[nodiscard]] bool IsAlive() const { return _playing || !_particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return int(_particles.size()); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }

    // What a particle looks like now.
    [[nodiscard]] Vector3 WorldPosition(const Particle& p) const;
    [[nodiscard]] Color CurrentColor(const Particle& p) const;
    [[nodiscard]] float CurrentSize(const Particle& p) const;

    [[nodiscard]] static const std::shared_ptr<Texture>& DefaultTexture(); // the soft dot
    [[nodiscard]] static const std::vector<ParticleSystem*>& ActiveSystems() { return Registry().Items(); }

protected:
    void OnActivate() override;
    void OnDeactivate() override { Registry().Remove(this); }
    void OnUpdate() override;

private:
    [[nodiscard]] bool Simulated(); // drawn, or asked to run headless
    static ActiveSet<ParticleSystem>& Registry();
    [[nodiscard]] float Random(float lo, float hi);
    void Spawn();

    std::vector<Particle> _particles;
    Rng _rng;
    float _emitted{0};  // fractional births carried between steps
    float _playTime{0}; // seconds emitted in this play
    bool _playing{false};
    bool _awakePlayed{false}; // playOnAwake was honoured once
};

} // namespace engine
