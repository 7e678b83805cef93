// Scene files of any content: the loader parses them, builds their objects with the game's classes and
// the shared templates of the real asset folder, and reports what is wrong. Nothing may crash, leak or
// run into undefined behaviour, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static hex::World* world =
        new hex::World(hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    const std::string text(reinterpret_cast<const char*>(data), size);
    world->loadSceneText(text, "fuzz.json", "Fuzz");
    world->log().clear();
    return 0;
}
