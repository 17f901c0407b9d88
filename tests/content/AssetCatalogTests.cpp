#include "content/AssetCatalog.h"

#include "content/sounds/Wav.h"
#include "content/textures/TextureLibrary.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Resources.h"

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
        // What the game loads lies under Resources/; the icons are laid out as the desktop's icon theme.
        EXPECT_TRUE(entry.path.starts_with("Resources/") || entry.path.starts_with("icons/hicolor/")) << entry.path;
        EXPECT_TRUE(entry.write);
    }
    for (const char* required :
         {"Resources/Audio/SFX/出牌.wav", "Resources/Audio/SFX/药壶.wav", "Resources/Audio/SFX/刀子.wav",
          "Resources/Audio/SFX/点灯.wav", "Resources/Audio/SFX/熄灯.wav", "Resources/Audio/BGM/bgm.wav",
          "Resources/Textures/wood.png"})
        EXPECT_TRUE(paths.count(required)) << required;
}

TEST_F(AssetCatalogTest, EveryEntryGeneratesAValidFile) {
    const GenerateReport report = GenerateAll(_dir);
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(report.generated, int(AssetCatalog().size()));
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
    EXPECT_EQ(GenerateAll(_dir).upToDate, int(AssetCatalog().size())) << "a second run writes nothing";
}

// A catalog of tiny text assets that counts how often each one is written.
struct FakeCatalog {
    explicit FakeCatalog(int count) {
        for (int i = 0; i < count; ++i) {
            entries.push_back({"Resources/Test/asset" + std::to_string(i) + ".txt", 1, [this, i](const fs::path& file) {
                                   ++writes[std::size_t(i)];
                                   if (failing == i) return false;
                                   std::ofstream(file) << "asset " << i << " written\n";
                                   return true;
                               }});
        }
        writes.assign(std::size_t(count), 0);
    }
    FakeCatalog(const FakeCatalog&) = delete; // the writers point back at this object
    std::vector<AssetEntry> entries;
    std::vector<int> writes;
    int failing{-1};
};

TEST_F(AssetCatalogTest, RewritesOnlyWhatIsMissingDamagedOrOutdated) {
    FakeCatalog fake(4);
    auto run = [&] { return GenerateAll(_dir, fake.entries); };
    EXPECT_EQ(run().generated, 4);
    EXPECT_EQ(run().generated, 0);
    EXPECT_EQ(fake.writes, (std::vector<int>{1, 1, 1, 1}));

    fs::remove(_dir / fake.entries[0].path);         // deleted by hand
    fs::resize_file(_dir / fake.entries[1].path, 3); // cut short by a crash
    fake.entries[2].version = 2;                     // its generator changed
    const GenerateReport report = run();
    EXPECT_EQ(report.generated, 3);
    EXPECT_EQ(report.upToDate, 1);
    EXPECT_EQ(fake.writes, (std::vector<int>{2, 2, 2, 1}));

    // An unreadable stamp file means nothing can be trusted: everything is written again.
    std::ofstream(_dir / ASSET_STAMP_FILE, std::ios::trunc) << "garbage\n";
    EXPECT_EQ(run().generated, 4);
    EXPECT_EQ(GenerateAll(_dir, fake.entries, true).generated, 4) << "forced";
}

TEST_F(AssetCatalogTest, AFailedGeneratorIsReportedLeavesNoFileAndIsRetried) {
    FakeCatalog fake(3);
    fake.failing = 1;
    const GenerateReport failed = GenerateAll(_dir, fake.entries);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.failures, std::vector<std::string>{fake.entries[1].path});
    EXPECT_EQ(failed.generated, 2);
    EXPECT_FALSE(fs::exists(_dir / fake.entries[1].path));
    EXPECT_FALSE(fs::exists(_dir / (fake.entries[1].path + ".tmp")));

    fake.failing = -1;
    const GenerateReport retried = GenerateAll(_dir, fake.entries);
    EXPECT_TRUE(retried.Ok());
    EXPECT_EQ(retried.generated, 1);
    EXPECT_TRUE(fs::exists(_dir / fake.entries[1].path));
}

// The room reads its pictures from the generated files; a data directory without one still shows the same
// picture, made on the spot from the same entry.
TEST_F(AssetCatalogTest, ALibraryPictureIsReadFromItsFileOrMadeLikeItWhenTheFileIsMissing) {
    const fs::path withFile = _dir / "with", without = _dir / "without";
    engine::Image marked(2, 2);
    marked.Set(1, 1, 10, 20, 30, 40);
    fs::create_directories(withFile / "Resources/Textures");
    ASSERT_TRUE(engine::SavePng(marked, (withFile / "Resources/Textures/shadow.png").string()));

    EXPECT_EQ(LibraryImage(engine::Resources(withFile), "shadow").rgba, marked.rgba);
    const engine::Image& made = LibraryImage(engine::Resources(without), "shadow");
    EXPECT_EQ(made.rgba, MakeShadowTexture(64).rgba);
    EXPECT_EQ(&LibraryImage(engine::Resources(without), "shadow"), &made) << "made once per run";

    engine::LogCapture log;
    EXPECT_TRUE(LibraryImage(engine::Resources(without), "no-such-picture").Empty());
    EXPECT_TRUE(log.Contains("no-such-picture"));
}

// As a texture, a picture with its file is the file's, one for the run: every scene that draws it shares it,
// and its pixels let go once the GPU holds them come back from the file. Without the file it is the picture
// made here.
TEST_F(AssetCatalogTest, ALibraryTextureIsItsFilesSharedTextureOrThePictureMadeHere) {
    const fs::path withFile = _dir / "with", without = _dir / "without";
    engine::Image marked(2, 2);
    marked.Set(1, 1, 10, 20, 30, 40);
    fs::create_directories(withFile / "Resources/Textures");
    ASSERT_TRUE(engine::SavePng(marked, (withFile / "Resources/Textures/shadow.png").string()));
    const engine::Resources resources(withFile);

    const auto texture = LibraryTexture(resources, "shadow");
    EXPECT_EQ(LibraryTexture(resources, "shadow"), texture) << "one texture for the run";
    texture->ReleaseImage();
    EXPECT_EQ(texture->HeldBytes(), 0u);
    EXPECT_EQ(texture->GetImage().rgba, marked.rgba);
    EXPECT_FALSE(texture->IsFallback());

    const auto made = LibraryTexture(engine::Resources(without), "shadow");
    EXPECT_FALSE(made->IsFallback());
    made->ReleaseImage();
    EXPECT_EQ(made->GetImage().rgba, MakeShadowTexture(64).rgba) << "a picture that exists nowhere else is kept";
}

} // namespace
} // namespace content
