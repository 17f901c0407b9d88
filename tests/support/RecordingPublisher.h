#pragma once
// A publisher that records every request as a short line ("interstitial 1", "box offer", "rewarded
// key_SetPlay1", "privacy", ...) and can send the game a message from the SDK's native side.
#include "engine/platform/Publisher.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class RecordingPublisher final : public engine::Publisher {
public:
    std::vector<std::string> requests;

    void ShowInterstitial(engine::AdPlacement placement) override {
        requests.push_back(placement == engine::AdPlacement::First ? "interstitial 1" : "interstitial 2");
    }
    void RequestBoxOffer() override { requests.emplace_back("box offer"); }
    void ShowRewardedVideo(std::string_view rewardKey) override {
        requests.push_back("rewarded " + std::string(rewardKey));
    }
    void RegisterNativeHandler(std::string_view key, std::function<void(std::string_view)> handler) override {
        requests.push_back("handler " + std::string(key));
        _handlers[std::string(key)] = std::move(handler);
    }
    void OpenPrivacyPage() override { requests.emplace_back("privacy"); }
    void OpenCustomerServicePage() override { requests.emplace_back("customer service"); }
    void OpenMoreGamesPage() override { requests.emplace_back("more games"); }
    void HideCompliancePanel() override { requests.emplace_back("hide compliance panel"); }

    // Delivers a native message under key; false when nothing is registered under it.
    bool Send(const std::string& key, std::string_view message) {
        auto found = _handlers.find(key);
        if (found == _handlers.end() || !found->second) return false;
        found->second(message);
        return true;
    }
    [[nodiscard]] int Count(std::string_view request) const {
        return int(std::count(requests.begin(), requests.end(), request));
    }

private:
    std::map<std::string, std::function<void(std::string_view)>> _handlers;
};

} // namespace testing_support
