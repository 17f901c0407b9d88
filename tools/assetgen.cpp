// durak_assetgen DATA_DIR [--force]: writes the generated pictures and clips under DATA_DIR/Resources,
// skipping those already up to date. The build runs it before the game and the tests.
#include "content/AssetCatalog.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const char* dataDir = nullptr;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0)
            force = true;
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            dataDir = nullptr, argc = 0;
        else if (argv[i][0] == '-' || dataDir) {
            std::fprintf(stderr, "durak_assetgen: unexpected argument '%s' (see --help)\n", argv[i]);
            return 2;
        } else
            dataDir = argv[i];
    }
    if (!dataDir) {
        std::fprintf(stderr, "usage: durak_assetgen DATA_DIR [--force]\n"
                             "  writes every generated asset that is missing or out of date under DATA_DIR\n");
        return 2;
    }
    const content::GenerateReport report = content::GenerateAll(dataDir, force);
    for (const std::string& failure : report.failures)
        std::fprintf(stderr, "durak_assetgen: failed: %s\n", failure.c_str());
    std::printf("durak_assetgen: %d generated, %d up to date, %zu failed in %.2f s\n", report.generated,
                report.upToDate, report.failures.size(), report.seconds);
    return report.Ok() ? 0 : 1;
}
