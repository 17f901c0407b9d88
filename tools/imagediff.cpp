// durak_imagediff A.png B.png [--tolerance N] [--max-differing-percent P] [--diff out.png]
// Compares two pictures channel by channel and prints one line. Exit code: 0 within the limits, 1 not,
// 2 on bad input (unreadable file, different sizes, bad arguments).
#include "engine/gfx/ImageCompare.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Prints the problem, if there is one, and then the usage line. It returns the exit code for bad
// input, so main can leave with "return Usage(...)"; a help request passes null and exits with 2
// as well.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "durak_imagediff: %s\n", problem);
    std::fprintf(stderr,
                 "usage: durak_imagediff A.png B.png [--tolerance N] [--max-differing-percent P] [--diff out.png]\n");
    return 2;
}

// Accepts the text only if strtod uses all of it and the value lies within lo and hi, both
// included: with 0 to 255, "12" gives 12, while "12x", "" and "256" give nothing.
std::optional<double> Number(const char* text, double lo, double hi) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which fails every comparison, is
    // turned away too; errno catches overflow such as "1e999".
    if (errno != 0 || end == text || *end != '\0' || !(value >= lo && value <= hi)) return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    std::string paths[2];
    int pathCount = 0;
    std::string diffPath;
    engine::ImageCompareOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--tolerance") {
            const auto value = hasValue ? Number(argv[++i], 0, 255) : std::nullopt;
            // The round trip through int rejects fractions: 2.5 becomes 2 and no longer matches.
            // Number has already bounded the value, so the conversion cannot overflow.
            if (!value || *value != double(int(*value))) return Usage("--tolerance takes a whole number from 0 to 255");
            options.tolerance = int(*value);
        } else if (arg == "--max-differing-percent") {
            const auto value = hasValue ? Number(argv[++i], 0, 100) : std::nullopt;
            if (!value) return Usage("--max-differing-percent takes a number from 0 to 100");
            options.maxDifferingPercent = *value;
        } else if (arg == "--diff") {
            if (!hasValue) return Usage("--diff takes a file name");
            diffPath = argv[++i];
            options.makeDiff = true;
        } else if (arg == "--help" || arg == "-h") {
            return Usage(nullptr);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (pathCount < 2) {
            paths[pathCount++] = arg;
        } else {
            return Usage("give exactly two pictures");
        }
    }
    if (pathCount != 2) return Usage("give exactly two pictures");

    const auto a = engine::LoadPng(paths[0]);
    const auto b = engine::LoadPng(paths[1]);
    if (!a || !b) {
        std::fprintf(stderr, "durak_imagediff: cannot read %s\n", (!a ? paths[0] : paths[1]).c_str());
        return 2;
    }
    const engine::ImageCompareResult result = engine::CompareImages(*a, *b, options);
    std::printf("%s\n", result.Summary().c_str());
    // Checked after the summary is printed, so pictures that cannot be compared still get their
    // line.
    if (!result.comparable) return 2;
    if (!diffPath.empty() && !engine::SavePng(result.diff, diffPath)) {
        std::fprintf(stderr, "durak_imagediff: cannot write %s\n", diffPath.c_str());
        return 2;
    }
    // Reached only once any requested diff picture is written; a failed write exits with 2
    // whatever the verdict.
    return result.withinLimits ? 0 : 1;
}
