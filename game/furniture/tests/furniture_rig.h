#pragma once
// A piece of furniture built in code: one object with a box collider, an audio source and, where asked,
// an animation state machine, carrying the behaviour of a registered class. Clips of known length stand
// for the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace furniture_test {

using namespace hex;

inline std::shared_ptr<AudioClip> clip(const std::string& name, double seconds) {
    return AudioClip::fromSamples(name, 1000, std::vector<std::int16_t>(std::size_t(seconds * 1000), 100));
}

// Sets a registered field the way a scene file does (references as "@path", clips by name).
inline void setField(Component& c, const std::string& field, const Value& v) {
    ResolveContext ctx{&c.world(), [&c](std::string_view p) { return c.world().findPath(p); }};
    const FieldInfo* f = c.classInfo()->field(field);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_EQ(f->set(c, v, ctx), "") << field;
}

struct Piece {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject& object = w.createObject("Piece");
    BoxCollider& box = object.add<BoxCollider>();
    AudioSource& source = object.add<AudioSource>();
    Component* behaviour = nullptr;
    std::shared_ptr<AudioClip> open = clip("open", 0.2), close = clip("close", 0.2), busy = clip("busy", 5);

    // `withAnimator`: add the state machine before the behaviour (the behaviour takes it at set-up).
    explicit Piece(const std::string& className, bool withAnimator = false) {
        if (withAnimator) object.add<Animator>();
        const ClassInfo* info = Registry::instance().find(className);
        if (!info) throw std::runtime_error("no class " + className);
        behaviour = &object.attach(info->create(), info);
    }
    template <class T> T& as() { return *dynamic_cast<T*>(behaviour); }
    Animator& animator() { return *object.get<Animator>(); }

    // The clips sounding now, by name.
    std::vector<std::string> sounding() const {
        std::vector<std::string> names;
        for (const auto* v : source.voices())
            names.push_back(v->clip->assetName());
        return names;
    }
    bool sounds(const std::string& name) const {
        const auto s = sounding();
        return std::find(s.begin(), s.end(), name) != s.end();
    }
    // Runs frames of `dt` until `seconds` have passed.
    void run(double seconds, double dt = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            w.frame(dt);
    }
    int logLines(const std::string& containing) {
        return int(std::count_if(w.log().lines().begin(), w.log().lines().end(), [&](const std::string& l) {
            return l.find(containing) != std::string::npos;
        }));
    }
};

} // namespace furniture_test
