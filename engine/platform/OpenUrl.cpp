/*
 * Filters addresses and passes the accepted ones to a single opener shared by the whole process.
 * OpenUrl asks IsWebUrl first, which takes off the scheme, holds the authority to a narrow set of
 * characters and the rest to the wider URI set. SetUrlOpener swaps the shared opener, and while
 * that is empty OpenUrl falls back to SdlOpener.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {
namespace {

bool SdlOpener(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("could not open {} in the browser: {}", url, SDL_GetError());
    return false;
}

UrlOpener& CurrentOpener() {
    // Built on first use, so an opener can be installed even before main. It starts as an empty
    // function, which OpenUrl reads as "use SDL".
    static UrlOpener opener;
    return opener;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsUnreserved(char c) {
    return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsReservedOrUnreserved(char c) {
    return IsUnreserved(c) || std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Strips "http://" or "https://" in any case; false when url starts otherwise.
bool StripWebScheme(std::string_view& url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() < scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            const char c = url[i];
            // Only the character from the address is folded, so the schemes listed above must stay
            // in lower case.
            same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == scheme[i];
        }
        if (same) {
            url.remove_prefix(scheme.size());
            return true;
        }
    }
    return false;
}

} // namespace

bool IsWebUrl(std::string_view url) {
    if (url.size() > MAX_URL_LENGTH || !StripWebScheme(url)) return false;
    const std::size_t authorityEnd = url.find_first_of("/?#");
    const std::string_view authority = url.substr(0, authorityEnd);
    if (authority.empty() || authority.front() == ':') return false;
    for (char c : authority)
        if (!IsUnreserved(c) && c != ':' && c != '[' && c != ']') return false; // no "user@": it disguises the host
    for (std::size_t i = authority.size(); i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "h/%4" the '%' is at 2 and 2 + 2 reaches
            // the size 4, so it is refused. In "h/%41" the size is 5 and the check passes; i then
            // moves to the last digit and the loop steps past it.
            if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return false;
            i += 2;
        } else if (!IsReservedOrUnreserved(c)) {
            return false;
        }
    }
    return true;
}

bool OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        // The address may hold anything; show only a printable prefix of it.
        std::string shown;
        for (char c : url.substr(0, 200))
            shown += (c >= 0x20 && c < 0x7F) ? c : '?';
        Log::Error("refused to open \"{}\": only http:// and https:// web addresses are opened", shown);
        return false;
    }
    const UrlOpener& opener = CurrentOpener();
    return opener ? opener(std::string(url)) : SdlOpener(std::string(url));
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

} // namespace engine
