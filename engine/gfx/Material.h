#pragma once
// How a surface is drawn: a shader chosen by name (a GLSL file under <data>/Resources/Shaders/), a base
// colour, a main texture, a tint, and named properties the shader reads as uniforms of the same name
// ("_EmissionColor", "_BlockCount", ...). Vectors, floats and textures are kept apart; setting a colour
// sets a vector. Materials are shared by pointer: a renderer's MaterialInstance() gives it a copy of its
// own before one object's properties change.
#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace ShaderNames {
inline constexpr const char* STANDARD = "Standard";     // lit by point lights, emission, fog
inline constexpr const char* UNLIT = "Unlit";           // colour x texture, fog
inline constexpr const char* SPRITE = "Sprite";         // sprites: unlit, alpha blended
inline constexpr const char* SPRITE_LIT = "Sprite-Lit"; // sprites lit by ambient and point lights
inline constexpr const char* PARTICLE = "Particle";     // soft billboards
inline constexpr const char* OUTLINE = "Outline";       // the mesh pushed out along its normals, one colour
inline constexpr const char* BLIT = "Hidden/Blit";      // a plain full-screen copy
inline constexpr const char* UI = "Hidden/UI";          // the UI's images and texts
} // namespace ShaderNames

// Property names the built-in shaders read.
namespace MaterialProperties {
inline constexpr const char* COLOR = "_Color";
inline constexpr const char* MAIN_TEX = "_MainTex";
inline constexpr const char* EMISSION_COLOR = "_EmissionColor";
inline constexpr const char* OUTLINE_COLOR = "_OutlineColor";
inline constexpr const char* OUTLINE_WIDTH = "_OutlineWidth";
} // namespace MaterialProperties

class Material final {
public:
    explicit Material(std::string shaderName = ShaderNames::STANDARD) : shader(std::move(shaderName)) {}
    [[nodiscard]] static std::shared_ptr<Material> Create(std::string shaderName = ShaderNames::STANDARD,
                                                          Color color = Color::White(),
                                                          std::shared_ptr<Texture> texture = nullptr);

    std::string shader;                   // looked up by name when drawn; a missing one draws magenta
    Color color{Color::White()};          // "_Color": the base colour, times the texture
    Color tint{Color::White()};           // multiplied over colour; what a renderer's tint animates
    std::shared_ptr<Texture> mainTexture; // "_MainTex"; null samples white
    std::string name;

    // Named properties. "_Color" and "_MainTex" reach the fields above.
    void SetVector(std::string_view property, const Vector4& value);
    void SetColor(std::string_view property, const Color& value);
    void SetFloat(std::string_view property, float value);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    [[nodiscard]] Vector4 GetVector(std::string_view property) const;                   // (0, 0, 0, 0) when unset
    [[nodiscard]] Color GetColor(std::string_view property) const;                      // black, alpha 0, when unset
    [[nodiscard]] float GetFloat(std::string_view property) const;                      // 0 when unset
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view property) const; // null when unset
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    [[nodiscard]] const std::map<std::string, Vector4, std::less<>>& Vectors() const { return _vectors; }
    [[nodiscard]] const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() const {
        return _textures;
    }
    // The colour the shader receives as "_Color": colour times tint.
    [[nodiscard]] Color FinalColor() const;

private:
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

} // namespace engine
