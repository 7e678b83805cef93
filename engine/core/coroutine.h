#pragma once
// The standard coroutine names (std::coroutine_handle, std::suspend_always, ...) on every library the
// game builds with. libc++ 13 (emscripten 3.1.6's) ships them only as <experimental/coroutine>; clang 14
// accepts them brought into std, warning -Wdeprecated-experimental-coroutine, which the browser build
// turns off (CMakeLists.txt).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
