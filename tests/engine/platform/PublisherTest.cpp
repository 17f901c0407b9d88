/*
 * Checks that the desktop publisher turns four different requests into a single log entry, and
 * that a scoped publisher takes over CurrentPublisher until its block ends.
 */
#include "engine/platform/Publisher.h"
#include "engine/core/Log.h"
#include "tests/support/RecordingPublisher.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Publisher, DesktopDropsEveryRequestAndSaysSoOnce) {
    DesktopPublisher desktop;
    LogCapture log;
    desktop.ShowInterstitial(AdPlacement::First);
    desktop.RequestBoxOffer();
    desktop.ShowRewardedVideo("key_SetPlay1");
    desktop.OpenPrivacyPage();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("no advertising"));
}

TEST(Publisher, ScopedPublisherReceivesRequestsAndRestoresTheDesktop) {
    // Held by address, so the last check proves the very same publisher is back and not an equal
    // one.
    Publisher& desktop = CurrentPublisher();
    testing_support::RecordingPublisher recording;
    {
        ScopedPublisher scoped(recording);
        CurrentPublisher().ShowInterstitial(AdPlacement::Second);
        CurrentPublisher().RegisterNativeHandler("key_SetPlay1", [](std::string_view) {});
        // Send succeeds for a name with a registered handler and fails for another.
        EXPECT_TRUE(recording.Send("key_SetPlay1", "anything"));
        EXPECT_FALSE(recording.Send("other", "anything"));
    }
    EXPECT_EQ(recording.requests, (std::vector<std::string>{"interstitial 2", "handler key_SetPlay1"}));
    EXPECT_EQ(&CurrentPublisher(), &desktop);
}
