#pragma once
// Opens a web page in the system browser. The default opener is SDL_OpenURL, which starts xdg-open by
// fork and exec with the address as its single argument: no shell ever sees the address.
//
// Only web addresses are passed on (IsWebUrl): "http://" or "https://" (any ASCII case), a host made of
// host-name characters (an optional port and an IPv6 literal in brackets allowed, a user name not), and
// nothing but the characters a URI may hold, every '%' followed by two hex digits. Anything else
// (file:, javascript:, a bare path, spaces, control or non-ASCII bytes) is refused with one error, so a
// link from configuration cannot start another program or open a local file.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t MAX_URL_LENGTH = 8192; // longer addresses are refused

using UrlOpener = std::function<bool(const std::string& url)>; // true when the browser was started

[[nodiscard]] bool IsWebUrl(std::string_view url);

// Checks url and hands it to the current opener; false (after one logged error) when it was refused or
// the opener failed.
bool OpenUrl(std::string_view url);

// Replaces the opener for the whole process; an empty one restores SDL_OpenURL. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

// Installs an opener while it lives, so that a test can see what would be opened and nothing launches.
class ScopedUrlOpener final {
public:
    explicit ScopedUrlOpener(UrlOpener opener) : _previous(SetUrlOpener(std::move(opener))) {}
    ~ScopedUrlOpener() { SetUrlOpener(std::move(_previous)); }
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

private:
    UrlOpener _previous;
};

} // namespace engine
