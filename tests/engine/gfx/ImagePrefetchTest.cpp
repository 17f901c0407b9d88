// Pictures decoded on worker threads ahead of their loaders: a loader gets what it would have read itself,
// a damaged or missing file included, and nothing is decoded twice.
#include "engine/gfx/ImagePrefetch.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MipChain.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

Image Noise(int width, int height, unsigned seed) {
    Image image(width, height);
    std::mt19937 random(seed);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(random());
    return image;
}

TEST(ImagePrefetch, ALoaderGetsThePictureOrTheFailureItWouldHaveReadItself) {
    Log::SetQuiet(true);
    const test::TempDir dir;
    std::vector<fs::path> files;
    std::vector<Image> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(Noise(40 + i, 30 + 2 * i, unsigned(i)));
        files.push_back(dir.Path() / ("picture" + std::to_string(i) + ".png"));
        ASSERT_TRUE(SavePng(pictures.back(), files.back().string()));
    }
    // A file cut off in the middle of its picture data, and one that is not there.
    const fs::path damaged = dir.Path() / "damaged.png";
    ASSERT_TRUE(SavePng(Noise(64, 64, 99), damaged.string()));
    fs::resize_file(damaged, fs::file_size(damaged) / 2);
    const fs::path missing = dir.Path() / "missing.png";
    std::vector<fs::path> all = files;
    all.push_back(damaged);
    all.push_back(missing);

    ImagePrefetch::Start(all);
    EXPECT_EQ(ImagePrefetch::Pending(), int(all.size()));
    const LogCapture log;
    // Taken from the last to the first, so that some are still queued and some decoded already.
    for (int i = int(files.size()) - 1; i >= 0; --i) {
        const std::optional<Image> loaded = LoadPng(files[std::size_t(i)].string());
        ASSERT_TRUE(loaded) << files[std::size_t(i)];
        EXPECT_EQ(loaded->width, pictures[std::size_t(i)].width);
        EXPECT_EQ(loaded->height, pictures[std::size_t(i)].height);
        EXPECT_EQ(loaded->rgba, pictures[std::size_t(i)].rgba) << files[std::size_t(i)];
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(LoadPng(damaged.string()));
    EXPECT_FALSE(LoadPng(missing.string()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("cannot read picture " + damaged.string()));
    EXPECT_TRUE(log.Contains("cannot read picture " + missing.string()));
    EXPECT_EQ(ImagePrefetch::Pending(), 0);
}

TEST(ImagePrefetch, AFileIsPrefetchedOnceAndNotAfterALoaderReadIt) {
    Log::SetQuiet(true);
    const test::TempDir dir;
    const fs::path read = dir.Path() / "read.png", twice = dir.Path() / "twice.png";
    ASSERT_TRUE(SavePng(Noise(8, 8, 1), read.string()));
    ASSERT_TRUE(SavePng(Noise(8, 8, 2), twice.string()));

    ASSERT_TRUE(LoadPng(read.string()));
    ImagePrefetch::Start({read});
    EXPECT_EQ(ImagePrefetch::Pending(), 0) << "a picture its loader already read is not decoded again";

    ImagePrefetch::Start({twice, twice});
    ImagePrefetch::Start({twice});
    EXPECT_EQ(ImagePrefetch::Pending(), 1);
    ASSERT_TRUE(LoadPng(twice.string()));
    ImagePrefetch::Start({twice});
    EXPECT_EQ(ImagePrefetch::Pending(), 0);
    EXPECT_FALSE(ImagePrefetch::Take(twice.string())) << "a taken picture leaves the prefetch";
}

// Decoded pictures wait for their loaders, some frames later at times: the worker stops once it holds the
// limit's worth, goes on as they are taken, and every loader still gets its own picture.
TEST(ImagePrefetch, TheWorkerHoldsNoMoreThanTheLimitAheadOfItsLoaders) {
    Log::SetQuiet(true);
    const test::TempDir dir;
    constexpr int SIDE = 512; // a picture of 1 MiB
    constexpr std::size_t PICTURE = std::size_t(SIDE) * SIDE * 4;
    const int count = int(ImagePrefetch::MAX_AHEAD_BYTES / PICTURE) + 4;
    std::vector<fs::path> files;
    std::vector<Image> pictures;
    for (int i = 0; i < count; ++i) {
        Image picture(SIDE, SIDE);
        for (int y = 0; y < SIDE; y += 7)
            picture.Set(i, y, std::uint8_t(i), std::uint8_t(y), 9, 255);
        files.push_back(dir.Path() / ("big" + std::to_string(i) + ".png"));
        ASSERT_TRUE(SavePng(picture, files.back().string()));
        pictures.push_back(std::move(picture));
    }
    ImagePrefetch::Start(files);
    // Until the worker stands still: the same bytes held for a while, or every picture decoded.
    std::size_t most = 0, last = 0;
    auto still = std::chrono::steady_clock::now();
    for (const auto end = still + std::chrono::seconds(20); std::chrono::steady_clock::now() < end;) {
        const std::size_t held = ImagePrefetch::HeldBytes();
        most = std::max(most, held);
        if (held != last) still = std::chrono::steady_clock::now();
        last = held;
        if (std::chrono::steady_clock::now() - still > std::chrono::milliseconds(400)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(most, ImagePrefetch::MAX_AHEAD_BYTES) << "the worker decodes ahead up to the limit";
    EXPECT_LE(most, ImagePrefetch::MAX_AHEAD_BYTES + PICTURE) << "and no further";
    for (int i = 0; i < count; ++i) {
        const std::optional<Image> loaded = LoadPng(files[std::size_t(i)].string());
        ASSERT_TRUE(loaded) << i;
        EXPECT_EQ(loaded->rgba, pictures[std::size_t(i)].rgba) << i;
    }
    EXPECT_EQ(ImagePrefetch::Pending(), 0);
    EXPECT_EQ(ImagePrefetch::HeldBytes(), 0u);
}

TEST(ImagePrefetch, AFileQueuedForItsCoarseLevelsGivesTheLevelsARendererWouldMakeAndNothingElse) {
    Log::SetQuiet(true);
    const test::TempDir dir;
    // The card faces' size (two exact halvings), a square that halves evenly down to 1 x 1, and one that
    // does not halve evenly at all (its levels begin with the picture itself).
    struct Case {
        int width, height, firstLevel;
    };
    const Case cases[] = {{252, 352, 2}, {64, 64, 6}, {63, 45, 0}};
    std::vector<fs::path> files;
    std::vector<Image> pictures;
    for (const Case& c : cases) {
        pictures.push_back(Noise(c.width, c.height, unsigned(c.width)));
        files.push_back(dir.Path() / ("coarse" + std::to_string(c.width) + ".png"));
        ASSERT_TRUE(SavePng(pictures.back(), files.back().string()));
    }
    const fs::path finer = dir.Path() / "finer.png", damaged = dir.Path() / "damaged.png";
    ASSERT_TRUE(SavePng(Noise(252, 352, 5), finer.string()));
    ASSERT_TRUE(SavePng(Noise(64, 64, 7), damaged.string()));
    fs::resize_file(damaged, fs::file_size(damaged) / 2);
    std::vector<fs::path> all = files;
    all.push_back(finer);
    all.push_back(damaged);
    ImagePrefetch::Start(all, ImagePrefetch::Keep::CoarseLevels);

    for (std::size_t i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(ExactHalvings(c.width, c.height), c.firstLevel);
        const std::string path = files[i].string();
        EXPECT_FALSE(ImagePrefetch::Take(path)) << "no whole picture is kept for " << path;
        std::vector<Image> expected = MakeMipLevels(pictures[i]);
        expected.insert(expected.begin(), pictures[i]);
        expected.erase(expected.begin(), expected.begin() + c.firstLevel);
        const std::vector<Image> levels = ImagePrefetch::TakeLevels(path, c.firstLevel);
        ASSERT_EQ(levels.size(), expected.size()) << path;
        for (std::size_t k = 0; k < levels.size(); ++k)
            EXPECT_EQ(levels[k].rgba, expected[k].rgba) << path << " level " << c.firstLevel + int(k);
        EXPECT_TRUE(ImagePrefetch::TakeLevels(path, c.firstLevel).empty()) << "taken once";
    }
    EXPECT_TRUE(ImagePrefetch::TakeLevels(finer.string(), 1).empty()) << "finer levels than were kept";
    EXPECT_TRUE(ImagePrefetch::TakeLevels(damaged.string(), 0).empty());
    EXPECT_EQ(ImagePrefetch::Pending(), 0);
    EXPECT_EQ(ImagePrefetch::HeldBytes(), 0u);
}

} // namespace
} // namespace engine
