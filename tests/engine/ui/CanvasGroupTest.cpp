/*
 * Checks how nested canvas groups combine into the one state that applies to an element below
 * them. Each test builds the same chain of two groups over an image, then reads the image's state
 * back through the group lookup, the collected draw list or a raycast.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace engine::ui::test {
namespace {

// Filled by position, so the field order matters; a short list keeps the defaults for the rest, as
// {0.5f} leaves both flags on.
struct Settings {
    float alpha{1.0f};
    bool interactable{true};
    bool blocksRaycasts{true};
    bool ignoreParentGroups{false};
};

class CanvasGroupTest : public UiTest {
protected:
    // Panel (group) > Inner (group) > Leaf (image); every group starts as given.
    void Build(const Settings& outerSettings, const Settings& innerSettings) {
        outer = MakeRect("Panel", {0, 0}, {400, 300})->Object().AddComponent<CanvasGroup>();
        inner = MakeRect("Inner", {0, 0}, {200, 200}, &outer->GetTransform())->Object().AddComponent<CanvasGroup>();
        leaf = MakePanel("Leaf", {0, 0}, {100, 100}, &inner->GetTransform());
        Copy(outerSettings, *outer);
        Copy(innerSettings, *inner);
    }
    static void Copy(const Settings& from, CanvasGroup& to) {
        to.alpha = from.alpha, to.interactable = from.interactable, to.blocksRaycasts = from.blocksRaycasts;
        to.ignoreParentGroups = from.ignoreParentGroups;
    }
    CanvasGroup* outer{nullptr};
    CanvasGroup* inner{nullptr};
    Image* leaf{nullptr};
};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    struct Case {
        const char* what;
        float outerAlpha;
        bool outerInteractable, outerBlocks;
        float innerAlpha;
        bool innerInteractable, innerIgnoresParents;
        GroupState expected;
    };
    // With the parents ignored the outer 0.1 must not count: the result is 0.6, not 0.06. In the
    // last row 2 and -1 end at 0, and the leaf must still be collected at that alpha.
    const Case cases[] = {
        {"alphas multiply", 0.5f, true, true, 0.5f, true, false, {0.25f, true, true}},
        {"an outer flag off turns it off below", 0.8f, false, false, 1.0f, true, false, {0.8f, false, false}},
        {"an inner flag off", 1.0f, true, true, 0.4f, false, false, {0.4f, false, true}},
        {"ignoring the parents takes only its own", 0.1f, false, false, 0.6f, true, true, {0.6f, true, true}},
        {"alpha outside 0..1 is clamped", 2.0f, true, true, -1.0f, true, false, {0.0f, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build({c.outerAlpha, c.outerInteractable, c.outerBlocks},
              {c.innerAlpha, c.innerInteractable, true, c.innerIgnoresParents});
        const GroupState up = CanvasGroup::StateOf(leaf->Object()); // walking up from the element
        EXPECT_FLOAT_EQ(up.alpha, c.expected.alpha);
        EXPECT_EQ(up.interactable, c.expected.interactable);
        EXPECT_EQ(up.blocksRaycasts, c.expected.blocksRaycasts);
        std::vector<UiElement> drawn; // walking down, as the renderer sees it
        ui().CollectElements(drawn);
        // Stops here on a wrong count, since the checks below index the first entry.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].group.alpha, c.expected.alpha);
        EXPECT_EQ(drawn[0].group.interactable, c.expected.interactable);
        EXPECT_EQ(drawn[0].group.blocksRaycasts, c.expected.blocksRaycasts);
        // Takes the whole chain away at once; a leaf left over would make the next case collect
        // two.
        eng->DestroyNow(&outer->Object());
    }
}

TEST_F(CanvasGroupTest, DisabledGroupCountsAsNone) {
    Build({0.5f, false, false}, {0.5f});
    outer->SetEnabled(false);
    const GroupState state = CanvasGroup::StateOf(leaf->Object());
    // The inner group's alpha alone; counting the outer one would give 0.25.
    EXPECT_FLOAT_EQ(state.alpha, 0.5f);
    EXPECT_TRUE(state.interactable);
    // The screen's centre, which the leaf covers; the outer group's blocksRaycasts of false would
    // otherwise hide it.
    EXPECT_EQ(ui().Raycast({960, 540}), &leaf->Object());
}

} // namespace
} // namespace engine::ui::test
