#include "game/shell/UniqueID.h"

#include <array>
#include <cstdint>
#include <random>

void UniqueID::OnCreate() {
    if (id.empty()) ForceGenerateNewID();
}

void UniqueID::ForceGenerateNewID() {
    id = NewGuid();
}

std::string UniqueID::NewGuid() {
    // A seeded run repeats the game's own generators; an identifier meant to be unique across runs must not.
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = entropy();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = std::uint8_t(word >> (8 * k));
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant

    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(HEX[bytes[i] >> 4]);
        text.push_back(HEX[bytes[i] & 0x0F]);
    }
    return text;
}
