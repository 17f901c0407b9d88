#pragma once
// Gives a scene object a lasting identifier: a random (version 4) UUID in its standard text form, 32
// lowercase hexadecimal digits grouped 8-4-4-4-12. An id set by the scene builder is kept.
#include "engine/core/Component.h"

#include <string>

class UniqueID final : public engine::Component {
public:
    std::string id; // set by the scene builder to keep a stored id; generated on creation when empty

    [[nodiscard]] const std::string& ID() const { return id; }
    void ForceGenerateNewID(); // always replaces the id

    [[nodiscard]] static std::string NewGuid(); // from the system's entropy source, never from the game's seed

protected:
    void OnCreate() override;
};
