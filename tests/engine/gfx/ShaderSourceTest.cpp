// Shader files sharing code through #include: the text put in place once, the line numbers kept, and a
// missing or circular include refused with its name.
#include "engine/gfx/ShaderSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::ExpandIncludes;

struct Files {
    std::map<std::string, std::string, std::less<>> text;
    std::map<std::string, int, std::less<>> reads;
    engine::ShaderFileReader Reader() {
        return [this](std::string_view name) -> std::optional<std::string> {
            ++reads[std::string(name)];
            auto it = text.find(name);
            if (it == text.end()) return std::nullopt;
            return it->second;
        };
    }
};

TEST(ShaderSource, IncludesArePutInPlaceOnceWithTheLineNumbersKept) {
    Files files;
    files.text["Common/Fog"] = "float Fog() { return 0.5; }\n";
    files.text["Common/Lighting"] = "#include \"Common/Fog.glsl\"\nfloat Light() { return Fog(); }\n";
    const std::string source = "uniform vec4 _Color;\n"
                               "  #include \"Common/Lighting.glsl\"\n"
                               "#include \"Common/Fog\"\n"
                               "void main() {}\n";
    std::string error;
    const auto out = ExpandIncludes(source, files.Reader(), error);
    ASSERT_TRUE(out) << error;
    const std::string expected = "uniform vec4 _Color;\n"
                                 "#line 1 1\n" // Lighting, source string 1
                                 "#line 1 2\n" // Fog inside it, source string 2
                                 "float Fog() { return 0.5; }\n"
                                 "#line 2 1\n" // back in Lighting at its line 2
                                 "float Light() { return Fog(); }\n"
                                 "#line 3 0\n" // back in the shader at its line 3: Fog is in already
                                 "#line 4 0\n"
                                 "void main() {}\n";
    EXPECT_EQ(*out, expected);
    EXPECT_EQ(files.reads["Common/Fog"], 1) << "a file already put in is not read again";
}

TEST(ShaderSource, LineDirectivesOfThePassSplitterGoOnCounting) {
    Files files;
    files.text["A"] = "a\n";
    std::string error;
    const auto out = ExpandIncludes("#line 40\nx\n#include \"A\"\ny\n", files.Reader(), error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(*out, "#line 40\nx\n#line 1 1\na\n#line 42 0\ny\n");
}

TEST(ShaderSource, AMissingOrCircularIncludeFailsWithItsName) {
    struct Case {
        const char* source;
        const char* error;
    };
    Files files;
    files.text["Loop/A"] = "#include \"Loop/B\"\n";
    files.text["Loop/B"] = "#include \"Loop/A.glsl\"\n";
    for (const Case c :
         {Case{"#include \"Common/Nowhere.glsl\"\n", "the included file 'Common/Nowhere' cannot be read"},
          Case{"#include \"Loop/A\"\n", "'Loop/A' includes itself"}}) {
        std::string error;
        EXPECT_FALSE(ExpandIncludes(c.source, files.Reader(), error)) << c.source;
        EXPECT_EQ(error, c.error);
    }
    // Lines that only look alike are kept as they are.
    std::string error;
    const auto out = ExpandIncludes("#include <nothing>\n// #include \"A\"\n#includes\n", files.Reader(), error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(*out, "#include <nothing>\n// #include \"A\"\n#includes\n");
}

} // namespace
