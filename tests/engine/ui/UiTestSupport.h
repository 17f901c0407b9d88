#pragma once
// A screen-space canvas on the 1920 x 1080 null screen, a few builders of rect elements, and a component
// that writes every pointer event it receives into a journal.
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/TestEngine.h"

#include <string>
#include <vector>

namespace engine::ui::test {

using Journal = std::vector<std::string>;

class PointerRecorder final : public Component,
                              public IPointerEnterHandler,
                              public IPointerExitHandler,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler {
public:
    PointerRecorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + ":" + what); }
    Journal& _journal;
    std::string _tag;
};

class UiTest : public testing_support::EngineTest {
protected:
    UiTest() {
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTest() override { eng.reset(); } // recorders write into the journal until they are destroyed

    // An element pinned at the parent's centre (anchors and pivot in the middle).
    RectTransform* MakeRect(const char* name, Vector2 anchoredPosition, Vector2 size, Transform* parent = nullptr) {
        SceneObject* o = Make(name, parent ? parent : &canvasObject->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // A rect with an image that takes the pointer.
    Image* MakePanel(const char* name, Vector2 anchoredPosition, Vector2 size, Transform* parent = nullptr) {
        return MakeRect(name, anchoredPosition, size, parent)->Object().AddComponent<Image>();
    }
    PointerRecorder* Record(Component* on, const char* tag) {
        return on->Object().AddComponent<PointerRecorder>(journal, tag);
    }

    // The pointer at a point of the canvas (reference pixels from its centre; the screen is 1920 x 1080).
    void PointAt(Vector2 canvasPoint) {
        eng->GetInput().FeedPointer(canvasPoint + Vector2(960, 540));
        Frames(1);
    }
    void Press() {
        eng->GetInput().FeedMouseButton(MouseButton::Left, true);
        Frames(1);
    }
    void Release() {
        eng->GetInput().FeedMouseButton(MouseButton::Left, false);
        Frames(1);
    }
    void ClickAt(Vector2 canvasPoint) {
        PointAt(canvasPoint);
        Press();
        Release();
    }
    ui::UiSystem& ui() { return eng->Ui(); }

    SceneObject* canvasObject{nullptr};
    Canvas* canvas{nullptr};
    Journal journal;
};

} // namespace engine::ui::test
