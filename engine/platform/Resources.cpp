/*
 * Turns a resource path into a real file below one root directory and reads it whole. Locate does
 * the checking and choosing without logging; FindPath turns its result into a log line or a path,
 * and LoadText and LoadBytes read that path with ReadWhole. A path is judged first by its text,
 * before the disk is touched, and again by its real location once a file is chosen. The root path
 * is the only state, so each lookup sees the disk as it is then.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal takes no end for b and would run past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// True when real lies inside root; both are canonical, so a plain comparison of parts is enough.
bool Inside(const fs::path& root, const fs::path& real) {
    // Parts are compared, not characters: for the root "/d/Resources", "/d/Resources/a.csv" uses
    // up the root with "a.csv" left over and is inside, while "/d/Resources2/a.csv" already
    // differs at the second name. The root itself is not inside, as nothing is left over.
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realAt != real.end();
}

ResourceLocation Refused(std::string reason) {
    return {ResourceStatus::Refused, {}, std::move(reason)};
}
ResourceLocation Missing(std::string reason) {
    return {ResourceStatus::Missing, {}, std::move(reason)};
}

// Reads a whole file into a byte container; nullopt when any read fails.
template <class Container> std::optional<Container> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Container bytes(static_cast<std::size_t>(size), {});
    // An empty file skips the read and gives an empty container, not nullopt. A file that shrank
    // since it was measured makes the read fail.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

} // namespace

Resources::Resources(fs::path dataDir) : _root(std::move(dataDir) / std::string(RESOURCES_DIR)) {}

ResourceLocation Resources::Locate(std::string_view path, std::span<const std::string_view> preferredExtensions) const {
    if (path.empty()) return Refused("an empty resource path");
    // System calls stop at a NUL, so the name opened would be shorter than the name checked here.
    if (path.find('\0') != std::string_view::npos) return Refused("a resource path holding a NUL byte");
    // Joining an absolute path to the root with "/" would discard the root altogether.
    if (path.front() == '/') return Refused(fmt::format("\"{}\" is an absolute path", path));
    const fs::path relative{std::string(path)};
    // Whole parts are compared, so a name such as "a..b" is still allowed.
    for (const fs::path& part : relative)
        if (part == "..") return Refused(fmt::format("\"{}\" climbs out with \"..\"", path));

    std::error_code ec;
    // canonical fails when the directory does not exist, and Inside needs the root with its
    // symlinks resolved.
    const fs::path root = fs::canonical(_root, ec);
    if (ec) return Missing(fmt::format("\"{}\": there is no resources directory {}", path, _root.string()));

    // The file the lookup settles on, before its real location is checked.
    const fs::path exact = root / relative;
    fs::path chosen;
    if (fs::is_regular_file(exact, ec)) {
        chosen = exact;
    } else {
        const std::string stem = exact.filename().string();
        struct Candidate {
            std::size_t rank; // position among the preferred extensions, or past them all
            std::string extension;
            fs::path file;
        };
        std::vector<Candidate> candidates;
        // A path ending in "/" has no file name; without this test every file such as ".csv" in
        // that directory could match.
        if (!stem.empty()) {
            // A directory that cannot be opened yields no entries and sets ec, so the lookup ends
            // as Missing. increment(ec) is used because ++ would throw.
            for (fs::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                // For "Name", the file "Name.csv" leaves ".csv". "Name." is too short, "Name2.csv"
                // leaves "2.csv" without a leading dot, and "Name.a.csv" has a second dot; all
                // three are passed over.
                if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0) continue;
                const std::string extension = name.substr(stem.size());
                if (extension[0] != '.' || extension.find('.', 1) != std::string::npos) continue;
                // Kept apart from ec, which the loop tests: one entry that cannot be examined must
                // not end the listing.
                std::error_code typeError;
                if (!fs::is_regular_file(it->path(), typeError)) continue;
                std::size_t rank = 0;
                // With TEXT_EXTENSIONS, ".CSV" ranks 0, ".json" 2 and ".png" 3, the rank shared by
                // everything not listed.
                while (rank < preferredExtensions.size() &&
                       !EqualsIgnoringAsciiCase(preferredExtensions[rank], extension))
                    ++rank;
                candidates.push_back({rank, extension, it->path()});
            }
        }
        if (candidates.empty()) return Missing(fmt::format("\"{}\" is not under {}", path, root.string()));
        chosen = std::min_element(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
                     // "Name.CSV" and "Name.csv" both rank 0; the bytes then decide, and ".CSV"
                     // wins because 'C' sorts before 'c'.
                     return a.rank != b.rank ? a.rank < b.rank : a.extension < b.extension;
                 })->file;
    }

    const fs::path real = fs::canonical(chosen, ec);
    if (ec) return Missing(fmt::format("\"{}\" could not be resolved ({})", path, ec.message()));
    if (!Inside(root, real))
        return Refused(fmt::format("\"{}\" leads to {}, outside {}", path, real.string(), root.string()));
    return {ResourceStatus::Found, real, {}};
}

std::optional<fs::path> Resources::FindPath(std::string_view path,
                                            std::span<const std::string_view> preferredExtensions) const {
    ResourceLocation location = Locate(path, preferredExtensions);
    switch (location.status) {
    case ResourceStatus::Found:
        return std::move(location.file);
    case ResourceStatus::Missing:
        Log::Warning("resource not found: {}", location.reason);
        break;
    case ResourceStatus::Refused:
        Log::Error("resource path refused: {}", location.reason);
        break;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    const std::optional<fs::path> file = FindPath(path, TEXT_EXTENSIONS);
    if (!file) return std::nullopt;
    std::optional<std::string> text = ReadWhole<std::string>(*file);
    if (!text) {
        Log::Error("resource \"{}\" could not be read from {}", path, file->string());
        return std::nullopt;
    }
    // Spreadsheet programs like to start a CSV export with a byte-order mark; it is not part of the text.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) const {
    // Without preferred extensions every candidate ranks 0, so "Icon.jpg" is taken before
    // "Icon.png".
    const std::optional<fs::path> file = FindPath(path);
    if (!file) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWhole<std::vector<std::uint8_t>>(*file);
    if (!bytes) Log::Error("resource \"{}\" could not be read from {}", path, file->string());
    return bytes;
}

} // namespace engine
