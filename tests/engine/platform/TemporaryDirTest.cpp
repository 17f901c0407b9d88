// The private directory a bot's run or a benchmark keeps its settings in: made under the system's
// temporary directory with the given prefix, and gone with everything in it when the object goes.
#include "engine/platform/TemporaryDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(TemporaryDir, IsMadeWithItsPrefixAndRemovedWithItsContents) {
    std::filesystem::path kept;
    {
        const engine::TemporaryDir dir("durak-test-");
        ASSERT_FALSE(dir.Path().empty());
        kept = dir.Path();
        EXPECT_TRUE(std::filesystem::is_directory(kept));
        EXPECT_EQ(kept.parent_path(), std::filesystem::temp_directory_path());
        EXPECT_EQ(kept.filename().string().rfind("durak-test-", 0), 0u);
        std::filesystem::create_directories(kept / "sub");
        std::ofstream(kept / "sub" / "settings.json") << "{}";
        const engine::TemporaryDir other("durak-test-");
        EXPECT_NE(other.Path(), dir.Path()) << "two at once are two directories";
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
