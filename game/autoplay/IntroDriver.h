#pragma once
// Waits through the story intro as an impatient player would: while a box is being read it sometimes taps a
// key after a second or two (which hurries that box along), and once the closing prompt is up it reads it
// a moment and taps the key that ends the intro. Keys are tapped like the rest of the bot's: down for one
// frame, up in the next; with a controller the pad's A instead of the key. Each intro it sat through is
// logged with how long it took and how many boxes it hurried.
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace Vorlo::Intro {
class IntroAnimation;
}

namespace Vorlo::Bot {

class IntroDriver final {
public:
    static constexpr int HURRY_CHANCE = 40;        // per cent of boxes the bot hurries
    static constexpr double HURRY_AFTER_MIN = 0.8; // real seconds of reading before the impatient key
    static constexpr double HURRY_AFTER_MAX = 2.4;
    static constexpr double PROMPT_READ = 0.9; // real seconds the prompt shows before the key

    IntroDriver(engine::Engine& engine, std::uint64_t seed);

    void AfterFrame(Intro::IntroAnimation& intro); // between frames, while the intro scene runs

    bool pad{false}; // tap the pad's A instead of a key

    [[nodiscard]] int Watched() const { return _watched; } // intros sat through to their end
    [[nodiscard]] int Hurried() const { return _hurried; } // boxes hurried with a key, over all intros

private:
    void Tap();
    void Press(bool down);
    [[nodiscard]] double Now() const;

    engine::Engine& _engine;
    engine::Rng _random;
    engine::Handle<Intro::IntroAnimation> _intro; // the intro being watched
    const void* _box{nullptr};                    // the box whose reading was last seen begin
    double _hurryAt{-1};                          // when to hurry it; negative: let it run its course
    double _startedAt{0};
    double _promptAt{-1}; // when the prompt was first seen up
    int _hurriedHere{0};
    bool _keyDown{false};
    bool _answered{false}; // the prompt's key went down
    int _watched{0};
    int _hurried{0};
};

} // namespace Vorlo::Bot
