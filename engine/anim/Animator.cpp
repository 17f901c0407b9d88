/*
 * Runs a named-state machine on scaled frame time. States, parameters and transitions are kept in
 * vectors and found by name; the running state is held as an index plus the seconds spent in it.
 * Enter is the one place that switches state, reached from the first AddState, a default change,
 * Play, a finished state's successor or a transition. Each update advances the time, calls the
 * events passed, follows successors, tries one transition and then hands the resulting state to
 * the pose driver. States and parameters have to be added before the transitions that name them.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// CurrentStateName returns a reference, so the answer for "no state" needs a string that outlives
// the call.
const std::string EMPTY;

} // namespace

void Animator::AddState(AnimatorState state) {
    if (StateIndex(state.name) >= 0) {
        Log::Warning("Animator of '{}': the state \"{}\" exists already", Object().Name(), state.name);
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, is caught along with
    // negative lengths.
    if (!(state.length >= 0)) {
        Log::Warning("Animator of '{}': the state \"{}\" has a negative length; it lasts 0 s", Object().Name(),
                     state.name);
        state.length = 0;
    }
    // FireEvents walks the list by index, so sorting makes callbacks run in time order when one
    // frame passes several. Events with equal times have no guaranteed order.
    std::sort(state.events.begin(), state.events.end(),
              [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    _states.push_back(std::move(state));
    if (_defaultState < 0) {
        _defaultState = 0;
        Enter(0, 0);
    }
}

// Bools and triggers share one list, so a name can belong to only one of the two kinds.
void Animator::AddBool(std::string name, bool initial) {
    if (FindParameter(name)) {
        Log::Warning("Animator of '{}': the parameter \"{}\" exists already", Object().Name(), name);
        return;
    }
    _parameters.push_back({std::move(name), false, initial});
}

void Animator::AddTrigger(std::string name) {
    if (FindParameter(name)) {
        Log::Warning("Animator of '{}': the parameter \"{}\" exists already", Object().Name(), name);
        return;
    }
    _parameters.push_back({std::move(name), true, false});
}

// Names are checked here, once. A state's `next` is not, so states can be added in any order.
void Animator::AddTransition(AnimatorTransition transition) {
    const bool statesKnown =
        StateIndex(transition.to) >= 0 && (transition.from.empty() || StateIndex(transition.from) >= 0);
    if (!statesKnown || !FindParameter(transition.parameter)) {
        Log::Warning("Animator of '{}': the transition \"{}\" -> \"{}\" on \"{}\" names an unknown state or "
                     "parameter and was dropped",
                     Object().Name(), transition.from.empty() ? "(any)" : transition.from, transition.to,
                     transition.parameter);
        return;
    }
    _transitions.push_back(std::move(transition));
}

void Animator::SetDefaultState(std::string_view name) {
    const int index = StateIndex(name);
    if (index < 0) {
        Log::Warning("Animator of '{}': no state \"{}\" to make the default", Object().Name(), name);
        return;
    }
    _defaultState = index;
    if (!_moved) { // nothing has run or been played yet: start in the new default
        Enter(index, 0);
    }
}

// The kind has to match as well as the name: SetTrigger on a bool warns and changes nothing.
Animator::Parameter* Animator::FindParameter(std::string_view name, bool trigger, const char* action) {
    for (Parameter& p : _parameters)
        if (p.name == name && p.trigger == trigger) return &p;
    Log::Warning("Animator of '{}': {} of an unknown {} \"{}\" was ignored", Object().Name(), action,
                 trigger ? "trigger" : "bool", name);
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const Parameter& p : _parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, false, "SetBool")) p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && !p->trigger && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, true, "SetTrigger")) p->value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, true, "ResetTrigger")) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->trigger && p->value;
}

// States are only ever appended, so an index found here stays valid while the vector grows.
int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return int(i);
    return -1;
}

// The pointer refers into the vector, so a later AddState can invalidate it.
const AnimatorState* Animator::FindState(std::string_view name) const {
    const int index = StateIndex(name);
    return index >= 0 ? &_states[std::size_t(index)] : nullptr;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = StateIndex(stateName);
    if (index < 0) {
        Log::Warning("Animator of '{}': no state \"{}\" to play", Object().Name(), stateName);
        return;
    }
    // There is no upper limit: 1.5 on a 2 s state starts it at 3 s. NaN and infinity start it at
    // 0.
    const float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    _moved = true;
    Enter(index, t * _states[std::size_t(index)].length);
}

const AnimatorState* Animator::CurrentState() const {
    return _current >= 0 ? &_states[std::size_t(_current)] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    return _current >= 0 ? _states[std::size_t(_current)].name : EMPTY;
}

bool Animator::IsInState(std::string_view name) const {
    return _current >= 0 && CurrentStateName() == name;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = CurrentState();
    if (!s) return 0;
    // A zero-length state counts as finished, which also avoids dividing by zero.
    return s->length > 0 ? _stateTime / s->length : 1.0f;
}

void Animator::Enter(int state, float time) {
    _current = state;
    _stateTime = time;
    _eventsFrom = time;
    _eventsInclusive = true; // an event at the very start time fires on the state's first update
}

bool Animator::TryTransitions() {
    auto fires = [&](const AnimatorTransition& t) {
        const Parameter* p = FindParameter(t.parameter);
        if (!p) return false;
        const bool toSelf = t.to == CurrentStateName();
        // A bool that keeps holding would restart its own target every frame; only a trigger re-enters.
        if (p->trigger) return p->value;
        return !toSelf && p->value == t.value;
    };
    // Pass 0 looks at any-state transitions only, pass 1 at those leaving the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : _transitions) {
            const bool anyState = t.from.empty();
            if (pass == 0 ? !anyState : (anyState || t.from != CurrentStateName())) continue;
            if (!fires(t)) continue;
            // Only the trigger that fired is cleared; others stay set and can fire on a later
            // frame.
            for (Parameter& p : _parameters)
                if (p.trigger && p.name == t.parameter) p.value = false;
            Enter(StateIndex(t.to), 0);
            return true;
        }
    }
    return false;
}

void Animator::FireEvents(float to) {
    const AnimatorState& s = _states[std::size_t(_current)];
    const int state = _current;
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const AnimationEvent& e = s.events[i];
        // After the first call the range excludes its start: an event at 0.5 s called by a frame
        // ending at 0.5 is not called again by the next one.
        const bool reached = _eventsInclusive ? e.time >= _eventsFrom : e.time > _eventsFrom;
        if (!reached || e.time > to) continue;
        if (e.callback) e.callback();
        // Enter has already set the event range for the new state, so the lines below must not
        // overwrite it.
        if (_current != state) return; // the callback played another state
    }
    _eventsFrom = to;
    _eventsInclusive = false;
}

void Animator::OnUpdate() {
    if (_current < 0) return;
    _moved = true;
    _stateTime += GetEngine().GetTime().DeltaTime() * speed;
    FireEvents(_stateTime);

    // A finished state hands over to its successor with the time it ran over, so a chain keeps its pace;
    // the bound stops a loop of zero-length states.
    for (std::size_t hops = 0; hops < _states.size(); ++hops) {
        const AnimatorState& s = _states[std::size_t(_current)];
        if (s.next.empty() || _stateTime < s.length) break;
        const int next = StateIndex(s.next);
        if (next < 0) {
            Log::Warning("Animator of '{}': the state \"{}\" is followed by an unknown state \"{}\"", Object().Name(),
                         s.name, s.next);
            break;
        }
        // A 1 s state reaching 1.03 s hands over about 0.03 s, and the successor's events from 0
        // up to there are called in this same frame.
        const float over = _stateTime - s.length;
        Enter(next, 0);
        _stateTime = over;
        FireEvents(_stateTime);
    }

    // A transition enters at time 0 without calling events, so the pose driver sees 0 now and an
    // event at 0 waits for the next update.
    TryTransitions();
    if (poseDriver) poseDriver(_states[std::size_t(_current)], _stateTime);
}

} // namespace engine
