#pragma once
// A small state machine for a figure's motion: named states with a length, boolean parameters and
// triggers, transitions between states, and states played by name. The Animator only keeps time and picks
// states; the motion itself comes from a pose driver that the figure's code sets, called every frame with
// the current state and the scaled seconds spent in it.
//
// Every frame while active, in this order:
//   1. time in the current state += scaled frame time * speed; the state's events now reached are called
//   2. a finished state (time >= its length) with a `next` state moves on to it, keeping the overshoot
//   3. the first transition whose condition holds fires, any-state transitions first, then those from the
//      current state, in the order they were added; a trigger is consumed by the transition it fires
//   4. the pose driver
// A bool transition from any state fires whenever its bool holds and another state is current, so it also
// cuts short a state played by name: bools usually belong on transitions from a given state.
// Parameters and states are declared by the scene builder; an unknown name logs one warning and changes
// nothing.
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A callback at a moment of a state (a footstep, the knife touching the table).
struct AnimationEvent {
    float time{0}; // seconds into the state
    std::function<void()> callback;
};

struct AnimatorState {
    std::string name;
    float length{1};  // seconds; normalized time 1 is its end
    std::string next; // the state that follows once this one has run its length; empty: stay
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from; // the state it leaves; empty: any state
    std::string to;
    std::string parameter; // a bool or a trigger
    bool value{true};      // for a bool: fires while the bool has this value
};

// What a figure's motion code implements; called every frame with the state and the seconds spent in it.
using PoseDriver = std::function<void(const AnimatorState& state, float timeInState)>;

class Animator final : public Component {
public:
    float speed{1};        // multiplies the scaled frame time
    PoseDriver poseDriver; // the figure's motion; may be empty

    // ---- the graph, set by the scene builder ----
    void AddState(AnimatorState state); // the first state added is the default one
    void AddBool(std::string name, bool initial = false);
    void AddTrigger(std::string name);
    void AddTransition(AnimatorTransition transition); // its states and parameter must exist
    void SetDefaultState(std::string_view name);       // the state it starts in (before its first update)

    // ---- parameters ----
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const; // false for an unknown name
    void SetTrigger(std::string_view name);                  // stays set until a transition consumes it
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    // ---- states ----
    // Enters the state at once, at normalizedTime of its length, whatever the transitions say.
    void Play(std::string_view stateName, float normalizedTime = 0);
    [[nodiscard]] const AnimatorState* CurrentState() const;   // null before any state exists
    [[nodiscard]] const std::string& CurrentStateName() const; // empty before any state exists
    [[nodiscard]] bool IsInState(std::string_view name) const;
    [[nodiscard]] float StateTime() const { return _stateTime; } // scaled seconds in the current state
    // Time in the state over its length: 0 at the start, 1 at the end, beyond 1 while it stays there.
    [[nodiscard]] float NormalizedTime() const;
    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;

protected:
    void OnUpdate() override;

private:
    struct Parameter {
        std::string name;
        bool trigger{false};
        bool value{false}; // the bool, or whether the trigger is set
    };
    [[nodiscard]] Parameter* FindParameter(std::string_view name, bool trigger, const char* action);
    [[nodiscard]] const Parameter* FindParameter(std::string_view name) const;
    [[nodiscard]] int StateIndex(std::string_view name) const;
    void Enter(int state, float time);
    bool TryTransitions();     // fires at most one transition
    void FireEvents(float to); // the current state's events between the last call and `to`

    std::vector<AnimatorState> _states;
    std::vector<Parameter> _parameters;
    std::vector<AnimatorTransition> _transitions;
    int _defaultState{-1};
    int _current{-1};
    float _stateTime{0};
    float _eventsFrom{0};        // the state time up to which events have been called
    bool _eventsInclusive{true}; // an event exactly at _eventsFrom is still due (a state just entered)
    bool _moved{false};          // updated or played since the graph was built: the default is settled
};

} // namespace engine
