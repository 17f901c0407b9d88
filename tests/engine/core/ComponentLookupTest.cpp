// What GetComponent<T> finds: the class itself, a base class, an interface beside Component, the first in
// creation order, never a destroyed one, and the same class from any translation unit.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "tests/TestEngine.h"
#include "tests/engine/core/ComponentLookupProbes.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace engine;
using namespace lookup_probes;

namespace {

class LocalProbe final : public Component {}; // same name as the other unit's private class
class Plain final : public Component {};

class ComponentLookupTest : public testing_support::EngineTest {};

} // namespace

TEST_F(ComponentLookupTest, EachClassFindsItsOwnAndItsBasesOnly) {
    SceneObject* square = Make("square");
    Square* s = square->AddComponent<Square>();
    SceneObject* circle = Make("circle");
    Circle* c = circle->AddComponent<Circle>();
    SceneObject* plain = Make("plain");
    plain->AddComponent<Plain>();

    struct Case {
        SceneObject* object;
        Component *square, *circle, *shape, *plain;
    };
    // Twice over: the second round answers from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Case& k : std::vector<Case>{{square, s, nullptr, s, nullptr},
                                               {circle, nullptr, c, c, nullptr},
                                               {plain, nullptr, nullptr, nullptr, plain->GetComponent<Plain>()}}) {
            SCOPED_TRACE(k.object->Name());
            EXPECT_EQ(k.object->GetComponent<Square>(), k.square);
            EXPECT_EQ(k.object->GetComponent<Circle>(), k.circle);
            EXPECT_EQ(k.object->GetComponent<Shape>(), k.shape);
            EXPECT_EQ(k.object->GetComponent<Plain>(), k.plain);
            EXPECT_NE(k.object->GetComponent<Component>(), nullptr);
        }
    }
    // A class first seen after another answered "not a Shape" is still a Shape.
    SceneObject* later = Make("later");
    Square* second = later->AddComponent<Square>();
    EXPECT_EQ(later->GetComponent<Shape>(), second);
}

TEST_F(ComponentLookupTest, AnInterfaceBesideComponentComesBackAtItsOwnAddress) {
    SceneObject* a = Make("a");
    a->AddComponent<Plain>();
    Poker* pa = a->AddComponent<Poker>(7);
    SceneObject* b = Make("b");
    Poker* pb = b->AddComponent<Poker>(11);

    for (const auto& [object, poker, answer] : {std::tuple{a, pa, 7}, std::tuple{b, pb, 11}}) {
        IPoke* poke = nullptr;
        for (const auto& component : object->Components())
            if (IPoke* p = ComponentCast<IPoke>(component.get())) poke = p;
        ASSERT_NE(poke, nullptr);
        EXPECT_EQ(poke, static_cast<IPoke*>(poker));
        EXPECT_EQ(poke->Poke(), answer);
    }
    EXPECT_EQ(ComponentCast<IPoke>(a->Components().front().get()), nullptr); // the Plain is no IPoke
}

TEST_F(ComponentLookupTest, FirstLiveMatchInCreationOrderWins) {
    SceneObject* object = Make("object");
    Circle* first = object->AddComponent<Circle>();
    Square* second = object->AddComponent<Square>();
    EXPECT_EQ(object->GetComponent<Shape>(), first);

    Destroy(first);
    EXPECT_EQ(object->GetComponent<Circle>(), nullptr); // at once, though it is freed at the end of the frame
    EXPECT_EQ(object->GetComponent<Shape>(), second);

    SceneObject* child = Make("child", &object->GetTransform());
    Circle* third = child->AddComponent<Circle>();
    std::vector<Shape*> all;
    object->GetComponentsInChildren<Shape>(all);
    EXPECT_EQ(all, (std::vector<Shape*>{second, third}));
}

TEST_F(ComponentLookupTest, AClassIsTheSameInEveryTranslationUnitAndAPrivateOneIsNot) {
    SceneObject* object = Make("object");
    Square* added = AddSquareElsewhere(*object);
    EXPECT_EQ(object->GetComponent<Square>(), added);
    EXPECT_EQ(object->GetComponent<Shape>(), added);

    SceneObject* here = Make("here");
    here->AddComponent<Square>();
    EXPECT_TRUE(FindsSquareElsewhere(*here));

    SceneObject* privateThere = Make("private there");
    AddLocalProbeElsewhere(*privateThere);
    SceneObject* privateHere = Make("private here");
    privateHere->AddComponent<LocalProbe>();
    EXPECT_TRUE(FindsLocalProbeElsewhere(*privateThere));
    EXPECT_EQ(privateThere->GetComponent<LocalProbe>(), nullptr);
    EXPECT_FALSE(FindsLocalProbeElsewhere(*privateHere));
    EXPECT_NE(privateHere->GetComponent<LocalProbe>(), nullptr);
}
