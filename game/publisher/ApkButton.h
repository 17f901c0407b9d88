#pragma once
// The publisher's service pages, for buttons of the interface: each operation opens one page through the
// publisher's SDK (on the desktop, whose publisher has none, it does nothing).
#include "engine/core/Component.h"

class ApkButton final : public engine::Component {
public:
    void Privacy();       // the privacy policy
    void Contact();       // customer service
    void MoreWonderful(); // the publisher's other games
};
