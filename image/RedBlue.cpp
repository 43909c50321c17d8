#include "RedBlue.h"

// The one place that knows the processor. SSE2 is part of every x86-64
// processor, so it needs no question at run time. GCC and Clang can also
// build one function for SSSE3, whose byte shuffle does a whole step at
// once, and ask the processor whether it has it; other compilers (MSVC)
// take the SSE2 steps. Anywhere else the plain loop serves.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define UVSPHERE_RED_BLUE_SSE2 1
#include <emmintrin.h>
#if defined(__GNUC__)
#define UVSPHERE_RED_BLUE_SSSE3 1
#include <tmmintrin.h>
#endif
#endif

namespace {

using Exchange = void (*)(const std::uint8_t* source, std::uint8_t* turned, std::size_t length);

void exchangePlain(const std::uint8_t* source, std::uint8_t* turned, std::size_t length) {
    for (std::size_t at = 0; at + 3 <= length; at += 3) {
        turned[at] = source[at + 2];
        turned[at + 1] = source[at + 1];
        turned[at + 2] = source[at];
    }
}

#if defined(UVSPHERE_RED_BLUE_SSE2)

// A byte loop of stride 3 is not vectorised and costs about as much as
// reading the file, so each step turns five whole pixels round within one
// 16-byte load. The 16th byte is written unchanged and rewritten by the next
// step, which starts on it; the pixels too near the end for a whole load go
// through the plain loop.
constexpr std::size_t kStep = 15;

// SSE2 has no byte shuffle: the first byte of each pixel comes from two
// bytes on, the third from two bytes back, the rest stays.
void exchangeSse2(const std::uint8_t* source, std::uint8_t* turned, std::size_t length) {
    const __m128i firsts = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
    const __m128i thirds = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
    const __m128i kept = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1);
    std::size_t at = 0;
    for (; at + sizeof(__m128i) <= length; at += kStep) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
        const __m128i fromAhead = _mm_and_si128(_mm_srli_si128(stored, 2), firsts);
        const __m128i fromBehind = _mm_and_si128(_mm_slli_si128(stored, 2), thirds);
        const __m128i exchanged =
            _mm_or_si128(_mm_and_si128(stored, kept), _mm_or_si128(fromAhead, fromBehind));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(turned + at), exchanged);
    }
    exchangePlain(source + at, turned + at, length - at);
}

#endif

#if defined(UVSPHERE_RED_BLUE_SSSE3)

__attribute__((target("ssse3"))) void exchangeSsse3(const std::uint8_t* source,
                                                    std::uint8_t* turned, std::size_t length) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t at = 0;
    for (; at + sizeof(__m128i) <= length; at += kStep) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(turned + at), _mm_shuffle_epi8(stored, order));
    }
    exchangePlain(source + at, turned + at, length - at);
}

#endif

}  // namespace

std::vector<RedBlueVersion> redBlueVersions() {
    std::vector<RedBlueVersion> versions = {{"plain", exchangePlain}};
#if defined(UVSPHERE_RED_BLUE_SSE2)
    versions.push_back({"SSE2", exchangeSse2});
#endif
#if defined(UVSPHERE_RED_BLUE_SSSE3)
    if (__builtin_cpu_supports("ssse3")) {
        versions.push_back({"SSSE3", exchangeSsse3});
    }
#endif
    return versions;
}

void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* turned, std::size_t length) {
    static const Exchange fastest = redBlueVersions().back().exchange;
    fastest(source, turned, length);
}
