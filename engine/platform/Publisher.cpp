/*
 * Keeps one current publisher for the process and supplies a desktop one whose requests all end in
 * Dropped. The installed publisher is a plain pointer that owns nothing, and null stands for the
 * desktop one. What SetPublisher returns can therefore be handed back to it to undo the change,
 * and nested replacements must be undone in reverse order.
 */
#include "engine/platform/Publisher.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

Publisher*& Installed() {
    static Publisher* installed = nullptr;
    return installed;
}

} // namespace

void DesktopPublisher::Dropped() {
    if (_told) return;
    _told = true;
    Log::Info("publisher: the desktop edition has no advertising; advertisements, the reward box and the "
              "publisher's service pages are never shown");
}

void DesktopPublisher::ShowInterstitial(AdPlacement) {
    Dropped();
}
void DesktopPublisher::RequestBoxOffer() {
    Dropped();
}
void DesktopPublisher::ShowRewardedVideo(std::string_view) {
    Dropped();
}
void DesktopPublisher::RegisterNativeHandler(std::string_view, std::function<void(std::string_view)>) {
    Dropped();
}
void DesktopPublisher::OpenPrivacyPage() {
    Dropped();
}
void DesktopPublisher::OpenCustomerServicePage() {
    Dropped();
}
void DesktopPublisher::OpenMoreGamesPage() {
    Dropped();
}
void DesktopPublisher::HideCompliancePanel() {
    Dropped();
}

Publisher& CurrentPublisher() {
    // One object for the whole run, so its _told flag survives any switching of publishers.
    static DesktopPublisher desktop;
    Publisher* installed = Installed();
    return installed != nullptr ? *installed : desktop;
}

Publisher* SetPublisher(Publisher* publisher) {
    Publisher* previous = Installed();
    Installed() = publisher;
    return previous;
}

} // namespace engine
