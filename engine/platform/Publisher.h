#pragma once
// The seam to a publisher's advertising SDK. A mobile edition would put the SDK behind this interface;
// the desktop edition has none, so its publisher (the default) shows nothing, opens nothing and says so
// once in the log. The game asks for an advertisement or a service page at its moments and expects
// nothing back: a request that shows nothing leaves the game unchanged.
//
// Tests install a recording publisher with ScopedPublisher to see which requests were made.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class AdPlacement { First, Second }; // the SDK's two interstitial placements

class Publisher {
public:
    virtual ~Publisher() = default;

    virtual void ShowInterstitial(AdPlacement placement) = 0;
    virtual void RequestBoxOffer() = 0; // the SDK answers later, or never
    virtual void ShowRewardedVideo(std::string_view rewardKey) = 0;
    // Messages from the SDK's native side under key reach handler; the desktop never sends any.
    virtual void RegisterNativeHandler(std::string_view key, std::function<void(std::string_view)> handler) = 0;
    virtual void OpenPrivacyPage() = 0;
    virtual void OpenCustomerServicePage() = 0;
    virtual void OpenMoreGamesPage() = 0;
    virtual void HideCompliancePanel() = 0; // its loading panel and on-screen log
};

// The desktop's publisher: every request is dropped; the first one of the run logs one line that says so.
class DesktopPublisher final : public Publisher {
public:
    void ShowInterstitial(AdPlacement placement) override;
    void RequestBoxOffer() override;
    void ShowRewardedVideo(std::string_view rewardKey) override;
    void RegisterNativeHandler(std::string_view key, std::function<void(std::string_view)> handler) override;
    void OpenPrivacyPage() override;
    void OpenCustomerServicePage() override;
    void OpenMoreGamesPage() override;
    void HideCompliancePanel() override;

private:
    void Dropped();
    bool _told{false};
};

// The publisher every request goes to: the desktop's unless one was installed.
[[nodiscard]] Publisher& CurrentPublisher();

// Replaces the publisher for the whole process (nullptr restores the desktop's); returns the previous
// one, nullptr for the desktop's. The caller keeps the publisher alive while it is installed.
Publisher* SetPublisher(Publisher* publisher);

class ScopedPublisher final {
public:
    explicit ScopedPublisher(Publisher& publisher) : _previous(SetPublisher(&publisher)) {}
    ~ScopedPublisher() { SetPublisher(_previous); }
    ScopedPublisher(const ScopedPublisher&) = delete;
    ScopedPublisher& operator=(const ScopedPublisher&) = delete;

private:
    Publisher* _previous;
};

} // namespace engine
