/*
 * Runs a particle emitter on the CPU, from birth to removal. Play arms it, and each frame's update
 * hands the step to Simulate, which moves the living, erases the expired and then turns elapsed
 * time into births through Spawn. Emit reaches Spawn directly, so bursts obey the same cap on live
 * particles. Positions and velocities stay in the simulation space; WorldPosition, CurrentColor
 * and CurrentSize turn a stored particle into what is seen.
 */
#include "engine/gfx/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key not before t ends the segment. With keys at 0.2 and 0.6, t = 0.3 blends a
        // quarter of the way. Two keys at one time make a hard step.
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

ActiveSet<ParticleSystem>& ParticleSystem::Registry() {
    static ActiveSet<ParticleSystem> set;
    return set;
}

void ParticleSystem::OnActivate() {
    Registry().Add(this);
    // The flag outlives deactivation, so a system stopped by hand stays stopped when its object is
    // activated again.
    if (playOnAwake && !_awakePlayed) {
        _awakePlayed = true;
        Play();
    }
}

void ParticleSystem::OnUpdate() {
    if (!IsAlive() || !Simulated()) return; // an idle or unseen system costs nothing
    Simulate(GetEngine().GetTime().DeltaTime());
}

void ParticleSystem::Play() {
    // Calling this on a playing system changes nothing: the duration is not restarted and the
    // carried fraction of a birth is kept.
    if (!_playing) {
        _playTime = 0;
        _emitted = 0;
    }
    _playing = true;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

bool ParticleSystem::Simulated() {
    return simulateWithoutGraphics || GetEngine().HasGraphics();
}

void ParticleSystem::Emit(int count) {
    if (!Simulated()) return;
    for (int i = 0; i < count; ++i)
        Spawn();
}

float ParticleSystem::Random(float lo, float hi) {
    // An empty or reversed range gives lo and draws no number from the generator.
    if (hi <= lo) return lo;
    return lo + float(_rng.NextDouble()) * (hi - lo);
}

void ParticleSystem::Spawn() {
    if (int(_particles.size()) >= maxParticles) return;
    Particle p;
    // A direction inside the cone around +Y, and a start point on a disc in the XZ plane.
    const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding its axis. A 60 degree cone draws from 0.5 to 1; 0 degrees gives straight
    // up.
    const float cosTheta = Random(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = Random(0, 2 * glm::pi<float>());
    const Vector3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    // The square root keeps the disc evenly filled: a draw of 0.25 lands at half the radius, which
    // encloses a quarter of the area.
    const float r = shapeRadius * std::sqrt(Random(0, 1));
    const float phi2 = Random(0, 2 * glm::pi<float>());
    Vector3 local(r * std::cos(phi2), 0, r * std::sin(phi2));
    Vector3 velocity = dir * Random(startSpeed.min, startSpeed.max);
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = GetTransform();
        local = t.TransformPoint(local);
        velocity = t.TransformDirection(velocity);
    }
    p.position = local;
    p.velocity = velocity;
    // The floor of a millisecond keeps the division in NormalisedAge meaningful for zero or
    // negative settings.
    p.lifetime = std::max(1e-3f, Random(startLifetime.min, startLifetime.max));
    p.startSize = Random(startSize.min, startSize.max);
    const float c = Random(0, 1);
    p.startColor = Lerp(startColor.min, startColor.max, c);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Age and move the living first, so that particles born in this step start at age 0.
    Vector3 g = gravity;
    // Gravity is given in world axes, so local particles need it turned into the object's.
    if (simulationSpace == SimulationSpace::Local) g = GetTransform().InverseTransformDirection(gravity);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
    // it.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity = p.velocity * keep + g * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing) return;
    float emitting = seconds;
    if (!looping) {
        // Only the part of the step inside the duration emits: at 4.9 s of 5, a 0.25 s step counts
        // as 0.1 s.
        emitting = std::min(seconds, std::max(0.0f, duration - _playTime));
    }
    _playTime += seconds;
    // At 10 per second, steps of 0.016 s add 0.16 each; the seventh reaches 1.12, so one is born
    // and 0.12 is carried.
    _emitted += emitting * std::max(0.0f, rateOverTime);
    const int births = int(_emitted);
    _emitted -= float(births);
    for (int i = 0; i < births; ++i)
        Spawn();
    if (!looping && _playTime >= duration) _playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::Local ? GetTransform().TransformPoint(p.position) : p.position;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const Color over = colorOverLifetime.Evaluate(p.NormalisedAge());
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b, p.startColor.a * over.a};
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = std::clamp(p.NormalisedAge(), 0.0f, 1.0f);
    return p.startSize * (sizeOverLifetime.min + (sizeOverLifetime.max - sizeOverLifetime.min) * t);
}

const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int N = 32;
        Image image(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1 - d, 0.0f, 1.0f);
                // Squaring softens the rim: halfway out, alpha is 64 rather than 128.
                image.Set(x, y, 255, 255, 255, std::uint8_t(std::lround(255 * a * a)));
            }
        return std::make_shared<Texture>(std::move(image), FilterMode::Linear, "particle-dot");
    }();
    return dot;
}

} // namespace engine
