/*
 * Checks how Resources turns a slash-separated name into a file below its root. A name may leave
 * out the ending; if several files fit, the kind of load or the caller's list decides. A missing
 * file costs one warning and a refused path one error, and neither gives data. The fixture writes
 * a small tree to a temporary directory, with one file outside the root as a target for paths that
 * lead out.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts with a byte order mark, which LoadText must strip.
        WriteFile(Res() / "Localization" / "LocalizationVorlo.csv", "\xEF\xBB\xBFkey,en\nHello,Hello\n");
        // The length is given because the text holds a zero byte, at which a plain literal would
        // be cut to four bytes.
        WriteFile(Res() / "Audio" / "SFX" / "出牌.wav", std::string("RIFF\0\1\2", 7));
        WriteFile(Res() / "Multi" / "Thing.bin", "bin");
        WriteFile(Res() / "Multi" / "Thing.txt", "txt");
        WriteFile(Res() / "Multi" / "Thing.csv", "csv");
        WriteFile(Res() / "Multi" / "Thing.csv.meta", "not a candidate: two endings");
        WriteFile(Res() / "Multi" / "Thingamajig.txt", "not a candidate: another name");
        WriteFile(_temp.Path() / "secret.txt", "outside the resources");
    }
    fs::path Res() const { return _temp.Path() / "Resources"; }

    TempDir _temp;
    // Declared after _temp because it needs that path when built. It is built before SetUp writes
    // the files, so a lookup has to find files that came later.
    Resources _resources{_temp.Path()};
};

TEST_F(ResourcesTest, FoundWithAndWithoutTheExtension) {
    LogCapture log;
    EXPECT_EQ(_resources.LoadText("Localization/LocalizationVorlo"), "key,en\nHello,Hello\n");
    EXPECT_EQ(_resources.LoadText("Localization/LocalizationVorlo.csv"), "key,en\nHello,Hello\n");
    const std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 1, 2};
    EXPECT_EQ(_resources.LoadBytes("Audio/SFX/出牌"), wav);
    EXPECT_EQ(_resources.FindPath("Audio/SFX/出牌.wav"), fs::canonical(Res() / "Audio" / "SFX" / "出牌.wav"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, SeveralEndingsAreChosenInADocumentedOrder) {
    EXPECT_EQ(_resources.LoadText("Multi/Thing"), "csv"); // TEXT_EXTENSIONS: .csv first
    EXPECT_EQ(_resources.LoadBytes("Multi/Thing"), (std::vector<std::uint8_t>{'b', 'i', 'n'})); // byte order
    // No .wav exists, so the second entry decides; it matches .txt without regard to case.
    const std::array<std::string_view, 2> preferred = {".wav", ".TXT"};
    EXPECT_EQ(_resources.FindPath("Multi/Thing", preferred), fs::canonical(Res() / "Multi" / "Thing.txt"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheResourcesAreRefused) {
    // Both links sit inside the root but lead out of it, so the check must look at the resolved
    // path and not just for dots.
    fs::create_symlink(_temp.Path() / "secret.txt", Res() / "Multi" / "Link.txt");
    fs::create_directory_symlink(_temp.Path(), Res() / "Up");
    const std::string paths[] = {"../secret",
                                 "Localization/../../secret.txt",
                                 "/etc/passwd",
                                 (_temp.Path() / "secret.txt").string(),
                                 "Multi/Link",
                                 "Up/secret",
                                 ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(_resources.LoadText(path), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(_resources.Locate(path).status, ResourceStatus::Refused);
    }
}

TEST_F(ResourcesTest, ASymlinkThatStaysInsideIsFollowed) {
    fs::create_symlink(Res() / "Multi" / "Thing.txt", Res() / "Alias.txt");
    EXPECT_EQ(_resources.LoadText("Alias"), "txt");
}

TEST_F(ResourcesTest, AMissingResourceIsOneWarning) {
    Resources noData(_temp.Path() / "nowhere");
    // Thin shows that a name must match in full and not as the start of Thing; the last row has no
    // Resources directory at all.
    const struct {
        const Resources* resources;
        const char* path;
    } cases[] = {{&_resources, "Localization/Missing"},
                 {&_resources, "NoSuchDir/Thing"},
                 {&_resources, "Multi/Thin"},
                 {&_resources, "Multi/"},
                 {&noData, "Localization/LocalizationVorlo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(c.resources->LoadBytes(c.path), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains(c.path));
        EXPECT_EQ(c.resources->Locate(c.path).status, ResourceStatus::Missing);
    }
}

} // namespace
} // namespace engine
