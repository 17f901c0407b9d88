// Pictures written to disk: a write that does not reach the disk whole is reported and leaves nothing
// behind that looks like a finished picture.
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Noise compresses badly, so the file is many times larger than the limits below.
Image Noise(int size) {
    Image image(size, size);
    std::mt19937 random(7);
    for (auto& byte : image.rgba)
        byte = std::uint8_t(random());
    return image;
}

// Writes beyond `bytes` fail for this process as they would on a full disk (EFBIG instead of ENOSPC).
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _signal);
    }

private:
    rlimit _saved{};
    sighandler_t _signal{};
};

TEST(ImageIO, AWriteThatFailsIsReportedAndLeavesNoPartFile) {
    test::TempDir temp;
    const Image picture = Noise(128);
    const fs::path good = temp.Path() / "good.png";
    ASSERT_TRUE(SavePng(picture, good.string()));
    const auto loaded = LoadPng(good.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, picture.rgba);

    {
        SCOPED_TRACE("the disk fills up part way");
        const fs::path file = temp.Path() / "partial.png";
        LogCapture log;
        bool saved = true;
        {
            const FileSizeLimit limit(4096);
            saved = SavePng(picture, file.string());
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(fs::exists(file)) << "the part written is removed";
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("partial.png"));
    }
    {
        SCOPED_TRACE("a device that is always full");
        LogCapture log;
        EXPECT_FALSE(SavePng(picture, "/dev/full"));
        EXPECT_TRUE(log.Contains("No space left on device"));
        struct stat info {};
        EXPECT_TRUE(stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode)) << "a device is never removed";
    }
    {
        SCOPED_TRACE("no such directory");
        LogCapture log;
        EXPECT_FALSE(SavePng(picture, (temp.Path() / "missing" / "x.png").string()));
        EXPECT_TRUE(log.Contains("No such file or directory"));
    }
}

} // namespace
} // namespace engine
