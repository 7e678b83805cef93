#pragma once
// Counts the heap allocations made on one thread between start() and stop(): every malloc, calloc,
// realloc and aligned allocation, which is where every operator new ends up too, so the game's own
// containers, Bullet, Recast, OpenAL and the GL driver are all counted when they allocate on that thread.
// Link tests/support/allocation_counter.cpp into an executable to use it: it puts counting allocation
// functions in front of the C library's (under a sanitizer, which keeps its own allocator, it counts the
// operator new family only).
//
//   hex::test::AllocationCounter::start();
//   world.advanceFrames(60);
//   const auto report = hex::test::AllocationCounter::stop();
//   if (report.count) std::cout << report.sites[0].callStack();   // where the first one came from
//
// The counter keeps the call stacks of the first allocations from distinct places (one by default, up to
// kMaxSites when asked), each with the mark the caller had set (a frame number), and calls the hook (if
// set) at the very first one so the caller can note what was running. The hook runs inside the
// allocation: it must not allocate (copy into fixed buffers). Allocations of libraries counted apart
// (a GL driver) keep no call stack and call no hook.
#include <cstddef>
#include <initializer_list>
#include <string>

namespace hex::test {

class AllocationCounter {
  public:
    static constexpr int kMaxFrames = 40;
    static constexpr int kMaxSites = 16;

    // One place that allocated: its call stack, innermost first.
    struct Site {
        void* frames[kMaxFrames] = {};
        int frameCount = 0;
        std::size_t size = 0;  // of its first allocation
        long mark = -1;        // the mark (see setMark) at its first allocation
        std::size_t count = 0; // allocations from here
        // One line per frame, with function, file and line where the debugging information has them.
        std::string callStack() const;
    };

    struct Report {
        std::size_t count = 0; // allocations counted
        std::size_t bytes = 0; // bytes asked for by them
        std::size_t throughNew =
            0;                 // of them, those through operator new (C++ code; the rest is C libraries')
        std::size_t apart = 0; // of them, those made by code of the libraries counted apart (see countApart)
        Site sites[kMaxSites];
        int siteCount = 0; // in the order they first allocated
    };

    // Starts counting on the calling thread (from zero), keeping the call stacks of the first `sites`
    // distinct places that allocate (1 .. kMaxSites).
    static void start(int sites = 1);
    // Stops counting and returns what was counted.
    static Report stop();
    // Allocations counted so far in the running count.
    static std::size_t count();
    // Leaves out what the calling thread allocates until resume() (work that is not measured).
    static void pause();
    static void resume();
    // A number the caller moves on as it goes (a frame number); each site keeps the one of its first
    // allocation.
    static void setMark(long mark);
    // Takes back what was counted since the mark was set, with the sites first seen there (a frame that
    // turned out to be an event, not a steady frame). The hook is called again at the next allocation
    // when nothing is left counted.
    static void forgetSinceMark();
    // Allocations made by code inside the loaded libraries whose file name contains one of these words
    // ("swrast_dri", "libX11") are counted apart as well, in Report::apart: the work of a GL driver or
    // a window system, which the game does not control. Takes effect at the next start().
    static void countApart(std::initializer_list<const char*> libraryNameParts);
    // Called at the first allocation counted, inside it.
    using FirstHook = void (*)();
    static void setFirstHook(FirstHook hook);
};

} // namespace hex::test
