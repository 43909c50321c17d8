#pragma once

#include <memory>
#include <utility>

// Not part of the reader's interface: Bmp::Bytes names it, and nothing else
// should. A vector with this allocator leaves new elements uninitialised on
// resize, as `new T[n]` does, instead of zero-filling them: the reader writes
// each pixel buffer whole right after sizing it, so a zero-fill first would
// cost a pass over a large image for nothing.
namespace uvsphere::detail {

template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>& /*other*/) noexcept {}

    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

}  // namespace uvsphere::detail
