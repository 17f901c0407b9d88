#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine::ui::test {
namespace {

class PointerEventsTest : public UiTest {};

// Two panels overlap in the middle; the front one (the later sibling) is a group that lets rays through
// until it is told to block them.
TEST_F(PointerEventsTest, OverlappingPanelsOnlyABlockingOneTakesThePointer) {
    Image* back = MakePanel("Back", {-100, 0}, {400, 300});
    Image* front = MakePanel("Front", {100, 0}, {400, 300});
    auto* group = front->Object().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Record(back, "back");
    Record(front, "front");

    ClickAt({0, 0}); // the overlap
    EXPECT_EQ(journal, (Journal{"back:enter", "back:down", "back:up", "back:click"}));
    PointAt({250, 0}); // only the front panel is here, and the pointer passes through it to nothing
    EXPECT_EQ(ui().Hovered(), nullptr);
    EXPECT_EQ(journal.back(), "back:exit");

    journal.clear();
    group->blocksRaycasts = true;
    ClickAt({0, 0});
    EXPECT_EQ(journal, (Journal{"front:enter", "front:down", "front:up", "front:click"}));
    EXPECT_EQ(ui().Raycast({960, 540}), &front->Object());
    EXPECT_EQ(ui().Raycast({960 - 250, 540}), &back->Object());

    // An image that is not a raycast target, or an inactive one, is not hit either.
    front->raycastTarget = false;
    EXPECT_EQ(ui().Raycast({960, 540}), &back->Object());
    back->Object().SetActive(false);
    EXPECT_EQ(ui().Raycast({960, 540}), nullptr);
}

TEST_F(PointerEventsTest, ButtonInANonInteractableGroupDoesNotClick) {
    RectTransform* panel = MakeRect("Panel", {0, 0}, {600, 400});
    auto* group = panel->Object().AddComponent<CanvasGroup>();
    group->interactable = false;
    Image* image = MakePanel("Button", {0, 0}, {200, 80}, &panel->GetTransform());
    auto* button = image->Object().AddComponent<Button>();
    button->colors.fadeDuration = 0;
    int clicks = 0;
    Subscription s = button->onClick.Subscribe([&] { ++clicks; });
    Record(image, "button");

    ClickAt({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(journal, (Journal{"button:enter"})); // hover is still reported; down, up and click are not
    EXPECT_EQ(button->State(), ButtonState::Disabled);
    EXPECT_EQ(image->Tint(), button->colors.disabled);

    group->interactable = true;
    Press();
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), ButtonState::Highlighted);

    button->interactable = false; // its own flag counts as well
    Press();
    Release();
    EXPECT_EQ(clicks, 1);
}

// Two panels side by side, the left one with a child: the pointer moves from outside over the left panel,
// onto its child, back, across to the right panel and out again.
TEST_F(PointerEventsTest, EnterAndExitFollowThePointerAcrossPanelsAndChildren) {
    Image* left = MakePanel("Left", {-300, 0}, {400, 300});
    Image* child = MakePanel("Child", {0, 0}, {100, 100}, &left->GetTransform());
    Image* right = MakePanel("Right", {300, 0}, {400, 300});
    Record(left, "left");
    Record(child, "child");
    Record(right, "right");

    const std::pair<Vector2, Journal> steps[] = {
        {{-800, 0}, {}},
        {{-450, 0}, {"left:enter"}},
        {{-300, 0}, {"child:enter"}}, // the parent stays entered
        {{-450, 0}, {"child:exit"}},
        {{300, 0}, {"left:exit", "right:enter"}},
        {{320, 10}, {}}, // moving within an element sends nothing
        {{800, 0}, {"right:exit"}},
    };
    for (const auto& [point, expected] : steps) {
        journal.clear();
        PointAt(point);
        EXPECT_EQ(journal, expected) << "at " << point.x << ", " << point.y;
    }
}

TEST_F(PointerEventsTest, ClickNeedsDownAndUpOnTheSameElementAndBubblesToItsHandler) {
    Image* left = MakePanel("Left", {-300, 0}, {400, 300});
    Image* right = MakePanel("Right", {300, 0}, {400, 300});
    Record(left, "left");
    Record(right, "right");

    PointAt({-300, 0});
    Press();
    PointAt({300, 0});
    Release();
    EXPECT_EQ(journal, (Journal{"left:enter", "left:down", "left:exit", "right:enter", "left:up"}));

    journal.clear();
    PointAt({800, 0});
    Press();
    PointAt({300, 0});
    Release();
    EXPECT_EQ(journal, (Journal{"right:exit", "right:enter"})); // a press that began on nothing clicks nothing

    // A button's label takes the pointer (texts are raycast targets) and the click reaches the button.
    Image* image = MakePanel("Button", {0, 300}, {300, 80});
    auto* button = image->Object().AddComponent<Button>();
    SceneObject* label = &MakeRect("Label", {0, 0}, {200, 40}, &image->GetTransform())->Object();
    label->AddComponent<Text>()->SetText("Start");
    int clicks = 0;
    Subscription s = button->onClick.Subscribe([&] { ++clicks; });
    PointAt({0, 300});
    EXPECT_EQ(ui().Hovered(), label);
    EXPECT_TRUE(button->PointerInside());
    PointAt({130, 300}); // from the label onto the button's own edge: the button is not left
    EXPECT_TRUE(button->PointerInside());
    Press();
    PointAt({0, 300});
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, HigherSortOrderCanvasIsOnTop) {
    Image* below = MakePanel("Below", {0, 0}, {400, 300});
    SceneObject* otherRoot = Make("Other canvas");
    auto* other = otherRoot->AddComponent<Canvas>();
    Image* above = MakePanel("Above", {0, 0}, {400, 300}, &otherRoot->GetTransform());

    other->sortOrder = -1; // activated later, but sorted below
    EXPECT_EQ(ui().Raycast({960, 540}), &below->Object());
    other->sortOrder = 1;
    EXPECT_EQ(ui().Raycast({960, 540}), &above->Object());
    const std::vector<Canvas*> roots = ui().RootCanvases();
    EXPECT_EQ(roots, (std::vector<Canvas*>{canvas, other}));
}

// The pointer takes whatever is drawn on top where it is: at every point of a grid over the screen, the hit
// is the last element of the draw order that is a target, blocks rays and holds the point. Two canvases,
// nested and overlapping panels, a child outside its parent, groups that let rays through (and one under
// them that blocks again), a text, a turned and scaled panel, an inactive one and one that is no target.
TEST_F(PointerEventsTest, TheHitIsTheTopmostDrawnElementAtEveryPoint) {
    Image* back = MakePanel("Back", {-300, 0}, {900, 700});
    Image* left = MakePanel("Left", {-200, 100}, {300, 300}, &back->GetTransform());
    MakePanel("Outside", {500, -250}, {200, 200}, &left->GetTransform()); // far outside its parent's rect
    Image* right = MakePanel("Right", {100, -100}, {300, 300}, &back->GetTransform());
    right->GetTransform().SetLocalEulerAngles({0, 0, 30});
    right->GetTransform().SetLocalScale({1.5f, 0.75f, 1});
    RectTransform* passing = MakeRect("Passing", {250, 150}, {500, 400});
    passing->Object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    MakePanel("Passed", {0, 0}, {400, 300}, &passing->GetTransform());
    Image* again = MakePanel("Again", {100, 50}, {120, 120}, &passing->GetTransform());
    auto* regroup = again->Object().AddComponent<CanvasGroup>();
    regroup->ignoreParentGroups = true;
    MakeRect("Caption", {-150, -250}, {300, 80})->Object().AddComponent<Text>()->SetText("caption");
    MakePanel("Hidden", {0, 0}, {1900, 1000})->Object().SetActive(false);
    MakePanel("Ghost", {0, 0}, {1900, 1000})->raycastTarget = false;

    SceneObject* topObject = Make("Top canvas");
    topObject->AddComponent<Canvas>()->sortOrder = 1;
    Image* top = MakePanel("Top", {400, -300}, {300, 200}, &topObject->GetTransform());
    MakePanel("Top child", {-150, 0}, {200, 100}, &top->GetTransform());
    Frames(1);

    std::vector<UiElement> drawn;
    ui().CollectElements(drawn);
    std::set<const SceneObject*> hitSomewhere;
    for (float x = 5; x < 1920; x += 30)
        for (float y = 5; y < 1080; y += 30) {
            const Vector2 point{x, y};
            const SceneObject* expected = nullptr;
            for (auto it = drawn.rbegin(); it != drawn.rend() && !expected; ++it) {
                const bool target = (it->image && it->image->raycastTarget) || (it->text && it->text->raycastTarget);
                if (target && it->group.blocksRaycasts && it->frame.Contains(point)) expected = it->object;
            }
            ASSERT_EQ(ui().Raycast(point), expected) << x << ", " << y;
            hitSomewhere.insert(expected);
        }
    // Every target but the passed-through panel is on top somewhere, and somewhere nothing is.
    for (const char* name : {"Back", "Left", "Outside", "Right", "Again", "Caption", "Top", "Top child"})
        EXPECT_TRUE(hitSomewhere.count(scene().FindObject(name))) << name;
    EXPECT_FALSE(hitSomewhere.count(scene().FindObject("Passed")));
    EXPECT_TRUE(hitSomewhere.count(nullptr));
}

} // namespace
} // namespace engine::ui::test
