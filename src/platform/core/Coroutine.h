#pragma once
// The coroutine library under one name (`coro`): the standard <coroutine> where the standard
// library has it, the earlier <experimental/coroutine> where it does not (libc++ 13, which the
// browser build's compiler ships).
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
