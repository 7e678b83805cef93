#include "game/common/ZoneRelay.h"

HEX_DESCRIBE(ZoneRelay) {
    c.field("receiver", &ZoneRelay::receiver).required();
}

template <class Call> void ZoneRelay::pass(Call&& call) {
    hex::SceneObject* to = need(receiver);
    // Its own object hears the zone already.
    if (!to || to == &object()) return;
    const auto& parts = to->components();
    // By index: a receiver may add or remove components while it hears the event.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto* b = dynamic_cast<hex::Behaviour*>(parts[i].get());
        if (!b || b->removed() || !b->isActiveAndEnabled() || dynamic_cast<ZoneRelay*>(b)) continue;
        call(*b);
        if (!isActiveAndEnabled()) return;
    }
}

void ZoneRelay::OnTriggerEnter(hex::Collider& other) {
    pass([&](hex::Behaviour& b) { b.OnTriggerEnter(other); });
}

void ZoneRelay::OnTriggerStay(hex::Collider& other) {
    pass([&](hex::Behaviour& b) { b.OnTriggerStay(other); });
}

void ZoneRelay::OnTriggerExit(hex::Collider& other) {
    pass([&](hex::Behaviour& b) { b.OnTriggerExit(other); });
}
