/*
 * Forwards each call to the current publisher, looked up anew every time; no state is kept.
 */
#include "game/publisher/ApkButton.h"

#include "engine/platform/Publisher.h"

void ApkButton::Privacy() {
    engine::CurrentPublisher().OpenPrivacyPage();
}

void ApkButton::Contact() {
    engine::CurrentPublisher().OpenCustomerServicePage();
}

void ApkButton::MoreWonderful() {
    engine::CurrentPublisher().OpenMoreGamesPage();
}
