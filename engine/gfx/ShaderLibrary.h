#pragma once
// GLSL programs by name, compiled on first use from <data>/Resources/Shaders/<name>.glsl (the file
// format is described in assets/Resources/Shaders/README.txt). A shader that is missing, fails to compile
// or lacks the pass asked for logs one warning naming it and draws in solid magenta, so the fault shows
// on screen and nothing crashes. Needs a current GL context; the renderer owns the only instance.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

enum class CullMode : std::uint8_t { Back, Front, Off };
enum class BlendMode : std::uint8_t { Off, Alpha, Additive };
enum class DepthTest : std::uint8_t { LessEqual, Always };

struct PassState {
    CullMode cull{CullMode::Back};
    BlendMode blend{BlendMode::Off};
    bool depthWrite{true};
    DepthTest depthTest{DepthTest::LessEqual};
};

// The uniforms the renderer sets itself, in the order of ShaderLibrary::EngineUniformName's names.
enum class EngineUniform : std::uint8_t {
    ObjectToWorld,
    NormalMatrix,
    ViewProj,
    CameraPosition,
    ScreenParams,
    MainTex,
    MainTexTexelSize,
    Color,
    AmbientLight,
    LightCount,
    LightPosition,
    LightColor,
    FogColor,
    FogParams,
    Time,
    Count
};

// A uniform a material fills by name.
struct MaterialUniform {
    std::string name;
    GLint location{-1};
    GLenum type{0}; // GL_FLOAT_VEC4, GL_FLOAT, GL_SAMPLER_2D, ...
};

struct ShaderProgram {
    GLuint program{0};
    PassState state;
    std::string name; // "Standard", with " (fallback)" for the magenta stand-in
    bool fallback{false};
    bool mainTexArray{false}; // _MainTex is a sampler2DArray, the layer in vertex attribute 4 (aLayer)
    std::map<std::string, GLint, std::less<>> uniforms; // every active uniform ("_LightColor[0]" as "_LightColor")
    std::vector<MaterialUniform> materialUniforms;      // those not set by the renderer itself
    std::array<GLint, std::size_t(EngineUniform::Count)> engineLocations{}; // looked up once, at the link; -1: absent
    // The renderer's frame (and the target size in it) whose frame-wide uniforms this program holds: a
    // program keeps its uniforms, so they are set once a frame, not once a draw.
    mutable std::uint64_t frameUniformsOf{0};
    mutable std::array<float, 4> frameUniformsScreen{};

    [[nodiscard]] GLint Location(std::string_view uniform) const {
        auto it = uniforms.find(uniform);
        return it == uniforms.end() ? -1 : it->second;
    }
    [[nodiscard]] GLint Location(EngineUniform uniform) const { return engineLocations[std::size_t(uniform)]; }
};

class ShaderLibrary final {
public:
    explicit ShaderLibrary(const Resources& resources);
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // The program of one pass; the magenta fallback (one warning per name) when it cannot be had.
    [[nodiscard]] const ShaderProgram& Get(std::string_view name, int pass = 0);
    // The same pass built with `#define <variant>` before its text (kept apart from the plain one).
    [[nodiscard]] const ShaderProgram& Get(std::string_view name, int pass, std::string_view variant);
    [[nodiscard]] bool Exists(std::string_view name);   // loads it; false when only the fallback is available
    [[nodiscard]] int PassCount(std::string_view name); // 0 for a missing shader

    // Uniform names the renderer sets itself (not taken from materials).
    [[nodiscard]] static bool IsEngineUniform(std::string_view name);
    [[nodiscard]] static std::string_view EngineUniformName(EngineUniform uniform);

private:
    struct Entry {
        std::vector<std::unique_ptr<ShaderProgram>> passes;
        bool warnedPass{false};
    };
    Entry& Load(std::string_view name, std::string_view variant = {});
    std::unique_ptr<ShaderProgram> Build(const std::string& name, const std::string& vertex,
                                         const std::string& fragment, std::string& error);

    const Resources& _resources;
    std::map<std::string, Entry, std::less<>> _shaders;
    std::unique_ptr<ShaderProgram> _fallback;
};

} // namespace engine
