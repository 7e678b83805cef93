// A steady frame of the house allocates nothing on the heap: the player walks his round (see
// support/house_walk.h) through the input, with everything else in the house running as in play, and
// one whole round after two rounds of settling must not allocate. A frame that writes to the log is an
// event (a door opens, the player crouches): what it allocates is not counted, but a steady round writes
// the log in few frames. On failure the message names the frame, the step of the frame and the behaviour
// or engine part that ran, and the call stack of the first allocation; HEXHOUSE_ALLOCATION_SITES=N lists
// the first N distinct places that allocated (see docs/performance.md).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/house_walk.h"

namespace hex {
namespace {

// What ran at the first allocation, copied inside it (no allocation allowed there).
struct Snapshot {
    const char* step = nullptr;
    char behaviour[96] = {};
    char object[256] = {};
    const char* subsystemType = nullptr;
};
World* gWorld = nullptr;
Snapshot gSnapshot;

void copyPath(const SceneObject* o, char* out, std::size_t size) {
    const SceneObject* chain[32];
    int n = 0;
    for (; o && n < 32; o = o->parent())
        chain[n++] = o;
    std::size_t at = 0;
    for (int i = n - 1; i >= 0 && at + 1 < size; --i)
        at += std::size_t(
            std::snprintf(out + at, size - at, i == n - 1 ? "%s" : "/%s", chain[i]->name.c_str()));
}

void snapshot() {
    const FrameActivity& a = gWorld->activity();
    gSnapshot.step = a.step;
    if (a.behaviour) {
        std::snprintf(gSnapshot.behaviour, sizeof gSnapshot.behaviour, "%s",
                      a.behaviour->className().c_str());
        copyPath(&a.behaviour->object(), gSnapshot.object, sizeof gSnapshot.object);
    }
    gSnapshot.subsystemType = a.subsystem ? typeid(*a.subsystem).name() : nullptr;
}

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                  &std::free);
    return status == 0 && d ? d.get() : name;
}

std::string whatRan() {
    std::string r =
        gSnapshot.step ? std::string("during ") + gSnapshot.step : std::string("outside the frame's steps");
    if (gSnapshot.behaviour[0]) r += std::string(" of ") + gSnapshot.behaviour + " on " + gSnapshot.object;
    if (gSnapshot.subsystemType) r += " of the engine part " + demangled(gSnapshot.subsystemType);
    return r;
}

TEST(HouseFrame, SteadyFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "under AddressSanitizer the engine gives its kept memory back to the heap: the allocations are "
           "counted in the other builds";
#endif
    Audio::setDeviceWanted(false); // as the game runs headless
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    test::HouseWalk walk(world);
    std::string error;
    ASSERT_TRUE(walk.begin(error)) << error;
    for (int i = 0; i < 2 * test::HouseWalk::kRoundFrames; ++i)
        walk.frame();

    gWorld = &world;
    gSnapshot = Snapshot{};
    test::AllocationCounter::setFirstHook(&snapshot);
    const char* sites = std::getenv("HEXHOUSE_ALLOCATION_SITES");
    test::AllocationCounter::start(sites ? std::atoi(sites) : 1);
    int eventFrames = 0;
    for (int i = 0; i < test::HouseWalk::kRoundFrames; ++i) {
        test::AllocationCounter::setMark(i);
        const auto logged = world.log().written();
        walk.frame();
        if (world.log().written() != logged) {
            test::AllocationCounter::forgetSinceMark();
            ++eventFrames;
        }
    }
    const auto report = test::AllocationCounter::stop();
    test::AllocationCounter::setFirstHook(nullptr);
    gWorld = nullptr;
    Audio::setDeviceWanted(true);

    EXPECT_LE(eventFrames, test::HouseWalk::kRoundFrames / 10)
        << "the log is written in " << eventFrames << " of " << test::HouseWalk::kRoundFrames
        << " frames of a steady round; the last lines:\n"
        << (world.log().lines().empty() ? std::string() : world.log().lines().back());

    if (report.count == 0) return;
    std::string message =
        std::to_string(report.count) + " heap allocations (" + std::to_string(report.bytes) +
        " bytes) in a round of " + std::to_string(test::HouseWalk::kRoundFrames) +
        " steady frames of the house, where a steady frame must allocate nothing.\nThe first, in frame " +
        std::to_string(report.sites[0].mark) + " of the round " + whatRan() + ", of " +
        std::to_string(report.sites[0].size) + " bytes, from:\n" + report.sites[0].callStack();
    for (int i = 1; i < report.siteCount; ++i) {
        const auto& site = report.sites[i];
        message += "Then " + std::to_string(site.count) + " from here (first in frame " +
                   std::to_string(site.mark) + ", " + std::to_string(site.size) + " bytes):\n" +
                   site.callStack();
    }
    if (report.siteCount == 1)
        message +=
            "(HEXHOUSE_ALLOCATION_SITES=N in the environment lists the first N places that allocate.)\n";
    ADD_FAILURE() << message;
}

} // namespace
} // namespace hex
