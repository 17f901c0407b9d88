#include "content/AssetCatalog.h"

#include "content/sounds/Wav.h"
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace content {
namespace {

namespace fs = std::filesystem;

class AssetCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("durak_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_F(AssetCatalogTest, ListsEveryClipTheGameLoads) {
    std::set<std::string> paths;
    for (const AssetEntry& entry : AssetCatalog()) {
        EXPECT_TRUE(paths.insert(entry.path).second) << "twice: " << entry.path;
        EXPECT_EQ(entry.path.rfind("Resources/", 0), 0u) << entry.path;
        EXPECT_TRUE(entry.write);
    }
    for (const char* required : { "Resources/Audio/SFX/出牌.wav", "Resources/Audio/SFX/药壶.wav", "Resources/Audio/SFX/刀子.wav",
                                  "Resources/Audio/SFX/点灯.wav", "Resources/Audio/SFX/熄灯.wav", "Resources/Audio/BGM/bgm.wav",
                                  "Resources/Textures/wood.png" })
        EXPECT_TRUE(paths.count(required)) << required;
}

TEST_F(AssetCatalogTest, GeneratesValidFilesOnceAndRedoesOnlyWhatIsMissingOrDamaged) {
    const GenerateReport first = GenerateAll(_dir);
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.generated, int(AssetCatalog().size()));
    for (const AssetEntry& entry : AssetCatalog()) {
        SCOPED_TRACE(entry.path);
        const fs::path file = _dir / entry.path;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        if (file.extension() == ".wav") {
            const auto wav = ReadWav(file);
            ASSERT_TRUE(wav.has_value());
            EXPECT_EQ(wav->sampleRate, SAMPLE_RATE);
            EXPECT_GT(wav->Frames(), 0u);
        } else {
            const auto image = engine::LoadPng(file.string());
            ASSERT_TRUE(image.has_value());
            EXPECT_FALSE(image->Empty());
        }
    }

    const GenerateReport second = GenerateAll(_dir);
    EXPECT_TRUE(second.Ok());
    EXPECT_EQ(second.generated, 0);
    EXPECT_EQ(second.upToDate, int(AssetCatalog().size()));

    // One asset deleted, one cut short by a crash: exactly those two come back.
    const fs::path removed = _dir / AssetCatalog().front().path, damaged = _dir / AssetCatalog().back().path;
    const auto damagedSize = fs::file_size(damaged);
    fs::remove(removed);
    fs::resize_file(damaged, damagedSize / 2);
    const GenerateReport third = GenerateAll(_dir);
    EXPECT_TRUE(third.Ok());
    EXPECT_EQ(third.generated, 2);
    EXPECT_TRUE(fs::exists(removed));
    EXPECT_EQ(fs::file_size(damaged), damagedSize);

    // An unreadable stamp file means nothing can be trusted: everything is written again.
    std::ofstream(_dir / ASSET_STAMP_FILE, std::ios::trunc) << "garbage\n";
    EXPECT_EQ(GenerateAll(_dir).generated, int(AssetCatalog().size()));
}

} // namespace
} // namespace content
