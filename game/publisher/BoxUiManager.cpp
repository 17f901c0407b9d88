/*
 * Runs offers and answers independently: a coroutine keeps sending requests without waiting for
 * replies, while a handler registered on creation takes whatever comes back. Both belong to the
 * first manager alone, held in the static instance.
 */
#include "game/publisher/BoxUiManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Publisher.h"

#include <string>

void BoxUiManager::OnCreate() {
    if (instance && instance != this) {
        engine::Destroy(&Object());
        // Leaving here keeps a duplicate from registering its own handler.
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&Object());
    OpenboxForm->SetActive(false);
    // The SDK may answer after the manager is gone (at the end of the run): the handle then reads null.
    engine::Handle<BoxUiManager> self(this);
    engine::CurrentPublisher().RegisterNativeHandler(ANSWER_KEY, [self](std::string_view args) {
        if (BoxUiManager* manager = self.Get()) manager->ShowBoxHanler(args);
    });
}

void BoxUiManager::OnStart() {
    if (instance == this) StartTask(OfferIen());
}

void BoxUiManager::OnDestroy() {
    // A duplicate's destruction must not clear the surviving manager's pointer.
    if (instance == this) instance = nullptr;
}

engine::Task BoxUiManager::OfferIen() {
    co_await engine::Seconds(FIRST_OFFER);
    for (;;) {
        ShowBox();
        // Requests fall at 180, 300, 420 seconds and so on.
        co_await engine::Seconds(OFFER_INTERVAL);
    }
}

void BoxUiManager::ShowBox() {
    engine::CurrentPublisher().RequestBoxOffer();
}

void BoxUiManager::ShowBoxHanler(std::string_view args) {
    if (args == SHOW_FORM_ANSWER) OpenboxForm->SetActive(true);
}
