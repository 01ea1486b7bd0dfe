#pragma once
// C++20 coroutines from whichever header the standard library has: <coroutine>, or the
// <experimental/coroutine> of older libc++ (emscripten's), whose names are taken into std.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
