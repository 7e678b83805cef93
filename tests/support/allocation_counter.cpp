#include "tests/support/allocation_counter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

namespace hex::test {

namespace {

// One counting thread at a time; the others allocate uncounted.
thread_local bool tCounting = false;
thread_local bool tInside = false; // inside the counter's own work: nothing is counted
AllocationCounter::Report gReport;
int gMaxSites = 1;
long gMark = -1;
struct Counts {
    std::size_t count = 0, bytes = 0, throughNew = 0, apart = 0;
} gAtMark; // the counts when the mark was set
AllocationCounter::FirstHook gHook = nullptr;

// Where the code of the libraries counted apart lies: [start, end) ranges of their loaded segments.
constexpr int kMaxRanges = 64;
std::uintptr_t gApartRanges[kMaxRanges][2];
int gApartRangeCount = 0;
const char* gApartNames[16];
int gApartNameCount = 0;

bool inApartLibrary(const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < gApartRangeCount; ++i)
        if (a >= gApartRanges[i][0] && a < gApartRanges[i][1]) return true;
    return false;
}

int collectRanges(dl_phdr_info* info, std::size_t, void*) {
    if (!info->dlpi_name) return 0;
    bool wanted = false;
    for (int i = 0; i < gApartNameCount; ++i)
        wanted = wanted || std::strstr(info->dlpi_name, gApartNames[i]);
    if (!wanted) return 0;
    for (int p = 0; p < info->dlpi_phnum && gApartRangeCount < kMaxRanges; ++p) {
        const ElfW(Phdr)& h = info->dlpi_phdr[p];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
        gApartRanges[gApartRangeCount][0] = info->dlpi_addr + h.p_vaddr;
        gApartRanges[gApartRangeCount][1] = info->dlpi_addr + h.p_vaddr + h.p_memsz;
        ++gApartRangeCount;
    }
    return 0;
}

// The counter's own frames on top of every call stack: this function and the allocation function.
constexpr int kOwnFrames = 2;

__attribute__((noinline)) void noteSite(std::size_t size) {
    void* frames[AllocationCounter::kMaxFrames];
    const int n = backtrace(frames, AllocationCounter::kMaxFrames);
    for (int i = 0; i < gReport.siteCount; ++i) {
        AllocationCounter::Site& site = gReport.sites[i];
        if (site.frameCount == n && std::memcmp(site.frames, frames, sizeof(void*) * std::size_t(n)) == 0) {
            ++site.count;
            return;
        }
    }
    if (gReport.siteCount == gMaxSites) return;
    AllocationCounter::Site& site = gReport.sites[gReport.siteCount++];
    std::memcpy(site.frames, frames, sizeof(void*) * std::size_t(n));
    site.frameCount = n;
    site.size = size;
    site.mark = gMark;
    site.count = 1;
}

__attribute__((always_inline)) inline void note(std::size_t size) {
    if (!tCounting || tInside) return;
    tInside = true;
    // Inlined into the allocation function: the return address is its caller's. Those counted apart
    // keep no call stack and call no hook: the sites are the game's own.
    const bool apart = gApartRangeCount && inApartLibrary(__builtin_return_address(0));
    if (apart) {
        ++gReport.apart;
    } else {
        const std::size_t own = gReport.count - gReport.apart;
        if (own == 0 && gHook) gHook();
        // One site: only the first allocation's call stack is taken (taking one costs a few microseconds).
        if (gMaxSites > 1 || own == 0) noteSite(size);
    }
    ++gReport.count;
    gReport.bytes += size;
    tInside = false;
}

inline void noteNew() {
    if (tCounting && !tInside) ++gReport.throughNew;
}

std::string demangled(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string r = status == 0 && d ? d : name;
    std::free(d);
    return r;
}

// "function at file:line" for an address in the executable, from its debugging information.
std::string fromDebugInfo(const char* file, std::uintptr_t offset) {
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%lx 2>/dev/null", file,
                  static_cast<unsigned long>(offset));
    FILE* p = popen(command, "r");
    if (!p) return {};
    char function[2048] = {}, where[1024] = {};
    const bool ok = std::fgets(function, sizeof function, p) && std::fgets(where, sizeof where, p);
    pclose(p);
    if (!ok) return {};
    function[std::strcspn(function, "\n")] = 0;
    where[std::strcspn(where, "\n")] = 0;
    if (std::strcmp(function, "??") == 0) return {};
    return std::string(function) + " at " + where;
}

// Where the executable is loaded (the counter is part of it).
const void* executableBase() {
    Dl_info self{};
    return dladdr(reinterpret_cast<void*>(&noteSite), &self) ? self.dli_fbase : nullptr;
}

// Its file (addr2line must read this executable, not its own).
std::string executablePath() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

} // namespace

void AllocationCounter::countApart(std::initializer_list<const char*> libraryNameParts) {
    gApartNameCount = 0;
    for (const char* part : libraryNameParts)
        if (gApartNameCount < 16) gApartNames[gApartNameCount++] = part;
}

void AllocationCounter::start(int sites) {
    // The first backtrace loads the unwinder, which allocates: do that before counting.
    void* warm[2];
    backtrace(warm, 2);
    gApartRangeCount = 0;
    if (gApartNameCount) dl_iterate_phdr(&collectRanges, nullptr);
    gReport = Report{};
    gAtMark = Counts{};
    gMaxSites = sites < 1 ? 1 : sites > kMaxSites ? kMaxSites : sites;
    gMark = -1;
    tCounting = true;
}

AllocationCounter::Report AllocationCounter::stop() {
    tCounting = false;
    return gReport;
}

std::size_t AllocationCounter::count() {
    return gReport.count;
}
void AllocationCounter::pause() {
    tCounting = false;
}
void AllocationCounter::resume() {
    tCounting = true;
}
void AllocationCounter::setMark(long mark) {
    gMark = mark;
    gAtMark.count = gReport.count;
    gAtMark.bytes = gReport.bytes;
    gAtMark.throughNew = gReport.throughNew;
    gAtMark.apart = gReport.apart;
}

void AllocationCounter::forgetSinceMark() {
    gReport.count = gAtMark.count;
    gReport.bytes = gAtMark.bytes;
    gReport.throughNew = gAtMark.throughNew;
    gReport.apart = gAtMark.apart;
    int kept = 0;
    for (int i = 0; i < gReport.siteCount; ++i)
        if (gReport.sites[i].mark != gMark) gReport.sites[kept++] = gReport.sites[i];
    gReport.siteCount = kept;
}
void AllocationCounter::setFirstHook(FirstHook hook) {
    gHook = hook;
}

std::string AllocationCounter::Site::callStack() const {
    std::string out;
    int shown = 0;
    for (int i = kOwnFrames; i < frameCount; ++i) {
        void* address = frames[i];
        Dl_info info{};
        std::string line;
        if (dladdr(address, &info) && info.dli_fname) {
            // A return address points after the call: look one byte back for the calling line.
            const auto offset = reinterpret_cast<std::uintptr_t>(address) -
                                reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
            line = fromDebugInfo(
                info.dli_fbase == executableBase() ? executablePath().c_str() : info.dli_fname, offset);
            if (line.empty())
                line = (info.dli_sname ? demangled(info.dli_sname) : std::string("??")) + " in " +
                       info.dli_fname;
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%p", address);
            line = text;
        }
        // The counter's own allocation functions on top are left out.
        if (shown == 0 && (line.find("allocation_counter.cpp") != std::string::npos ||
                           line.rfind("operator new", 0) == 0 || line.rfind("malloc", 0) == 0))
            continue;
        out += "    #" + std::to_string(shown++) + " " + line + "\n";
    }
    return out;
}

} // namespace hex::test

// ---------------------------------------------------------------- the counting allocation functions

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer owns malloc: the operator new family is counted on top of it, and nothing else.
void* allocate(std::size_t n) {
    hex::test::note(n);
    return std::malloc(n ? n : 1);
}
void* allocateAligned(std::size_t n, std::size_t alignment) {
    hex::test::note(n);
    return std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment);
}
#else
// malloc counts it (below).
void* allocate(std::size_t n) {
    return std::malloc(n ? n : 1);
}
void* allocateAligned(std::size_t n, std::size_t alignment) {
    return std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment);
}
#endif
// C++ code allocates through operator new: counted apart as well, to tell it from C libraries (the GL
// driver, SDL).
void* allocateNew(std::size_t n) {
    hex::test::noteNew();
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* allocateNewAligned(std::size_t n, std::align_val_t a) {
    hex::test::noteNew();
    if (void* p = allocateAligned(n, std::size_t(a))) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) {
    return allocateNew(n);
}
void* operator new[](std::size_t n) {
    return allocateNew(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    hex::test::noteNew();
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    hex::test::noteNew();
    return allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return allocateNewAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocateNewAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// In front of the C library's allocator: the same memory, counted. free and malloc_usable_size stay the
// library's own, since the blocks are its own.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);

void* malloc(std::size_t n) {
    hex::test::note(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) {
    hex::test::note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) {
    if (n) hex::test::note(n); // realloc(p, 0) only frees
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    hex::test::note(n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    hex::test::note(n);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    hex::test::note(n);
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t n) {
    hex::test::note(n);
    return __libc_valloc(n);
}
void* pvalloc(std::size_t n) {
    hex::test::note(n);
    return __libc_pvalloc(n);
}
}
#endif
