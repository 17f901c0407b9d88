/*
 * Stores a material's properties by name in one map per type, while "_Color" and "_MainTex" are
 * routed to the public fields, so setting by name and setting the field change the same value.
 * Colours pass through the vector functions in both directions and so share their map and their
 * routing. Reading an unset name gives zero or null and adds no entry.
 */
#include "engine/gfx/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string shaderName, Color color, std::shared_ptr<Texture> texture) {
    auto material = std::make_shared<Material>(std::move(shaderName));
    material->color = color;
    material->mainTexture = std::move(texture);
    return material;
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    if (property == MaterialProperties::COLOR) {
        color = {value.x, value.y, value.z, value.w};
        return;
    }
    // The map's transparent comparison finds a string_view directly; a std::string is built only
    // for a new name.
    if (auto it = _vectors.find(property); it != _vectors.end())
        it->second = value;
    else
        _vectors.emplace(std::string(property), value);
}

void Material::SetColor(std::string_view property, const Color& value) {
    SetVector(property, value.ToVector());
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = _floats.find(property); it != _floats.end())
        it->second = value;
    else
        _floats.emplace(std::string(property), value);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == MaterialProperties::MAIN_TEX) {
        mainTexture = std::move(texture);
        return;
    }
    // A null texture is stored like any other, so HasProperty still reports the name afterwards.
    if (auto it = _textures.find(property); it != _textures.end())
        it->second = std::move(texture);
    else
        _textures.emplace(std::string(property), std::move(texture));
}

Vector4 Material::GetVector(std::string_view property) const {
    // The base colour without the tint; FinalColor gives the product.
    if (property == MaterialProperties::COLOR) return color.ToVector();
    auto it = _vectors.find(property);
    return it == _vectors.end() ? Vector4(0) : it->second;
}

Color Material::GetColor(std::string_view property) const {
    const Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

float Material::GetFloat(std::string_view property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == MaterialProperties::MAIN_TEX) return mainTexture;
    auto it = _textures.find(property);
    return it == _textures.end() ? nullptr : it->second;
}

// Tells an unset property from one stored as zero. The two names backed by fields count as present
// even when the main texture is null.
bool Material::HasProperty(std::string_view property) const {
    if (property == MaterialProperties::COLOR || property == MaterialProperties::MAIN_TEX) return true;
    return _vectors.contains(property) || _floats.contains(property) || _textures.contains(property);
}

// Multiplies per channel, alpha included: a red of 0.5 under a tint of 0.5 gives 0.25. The base
// colour stays unchanged, so a white tint restores it.
Color Material::FinalColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

} // namespace engine
