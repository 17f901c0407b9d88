#pragma once
// Components for the lookup tests: a base with two final classes under it, an interface implemented beside
// Component (so the interface sits at an offset inside the object), and helpers defined in another
// translation unit than the tests that call them.
#include "engine/core/Component.h"

namespace lookup_probes {

class Shape : public engine::Component {
public:
    int corners{0};
};
class Square final : public Shape {};
class Circle final : public Shape {};

class IPoke {
public:
    virtual ~IPoke() = default;
    virtual int Poke() const = 0;
};

// Component comes first, so the IPoke subobject starts past it, at an offset a cast must apply.
class Poker final : public engine::Component, public IPoke {
public:
    explicit Poker(int answer) : answer(answer) {}
    int Poke() const override { return answer; }
    int answer;
};

// Defined in ComponentLookupOtherUnit.cpp.
Square* AddSquareElsewhere(engine::SceneObject& object);
bool FindsSquareElsewhere(const engine::SceneObject& object);
void AddLocalProbeElsewhere(engine::SceneObject& object); // a class of the same name as the test's own
bool FindsLocalProbeElsewhere(const engine::SceneObject& object);

} // namespace lookup_probes
