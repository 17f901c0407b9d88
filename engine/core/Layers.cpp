/*
 * Keeps one process-wide table of layer names, built on first use, and turns names into layer
 * numbers and bit masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::COUNT>& Names() {
    // Slots without a name here, such as 3, hold an empty string, which marks the layer as
    // unnamed.
    static std::array<std::string, Layers::COUNT> names = [] {
        std::array<std::string, Layers::COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

void Layers::SetName(int layer, std::string_view name) {
    if (layer >= 0 && layer < COUNT) Names()[layer] = std::string(name);
}

// Unnamed slots are skipped, so looking up "" gives -1 rather than the first unnamed layer. If two
// layers share a name, the lower number wins.
int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < COUNT ? Names()[layer] : std::string();
}

// An unknown name becomes -1, which MaskOf turns into 0. {"Default", "Water"} gives 1 | 16 = 17.
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        mask |= MaskOf(NameToLayer(n));
    return mask;
}

} // namespace engine
