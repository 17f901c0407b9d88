#pragma once
// Scene layers: numbers 0 to 31 with names. The engine names the built-in ones (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); a game names the rest once at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers final {
public:
    static constexpr int COUNT = 32;
    static void SetName(int layer, std::string_view name);
    [[nodiscard]] static int NameToLayer(std::string_view name); // -1 for an unknown name
    [[nodiscard]] static std::string LayerToName(int layer);     // "" for an unnamed layer
    [[nodiscard]] static std::uint32_t
    GetMask(std::initializer_list<std::string_view> names); // unknown names add nothing
    [[nodiscard]] static constexpr std::uint32_t MaskOf(int layer) {
        return layer >= 0 && layer < 32 ? 1u << layer : 0u;
    }
    static constexpr std::uint32_t ALL = 0xffffffffu;
};

} // namespace engine
