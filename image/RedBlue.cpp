#include "RedBlue.h"

#include <cstring>

// SSE2 is part of every x86-64 processor, so using it needs no check of the
// processor at run time.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define UVSPHERE_RED_BLUE_SSE2 1
#include <emmintrin.h>
#endif

void exchangeRedBlue24Plain(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                            std::size_t length) {
    const std::size_t whole = length - length % 3;
    if (copy != nullptr) {
        std::memcpy(copy, source, whole);
    }
    for (std::size_t at = 0; at < whole; at += 3) {
        turned[at] = source[at + 2];
        turned[at + 1] = source[at + 1];
        turned[at + 2] = source[at];
    }
}

#if defined(UVSPHERE_RED_BLUE_SSE2)

namespace {

// A byte loop of stride 3 is not vectorised and costs about as much as
// reading the file, so each step turns five whole pixels round in one 16-byte
// load: the first byte of a pixel comes from two bytes on, the third from two
// bytes back, the rest stays. The 16th byte is written unchanged and
// rewritten by the next step, which starts on it; the pixels too near the
// end for a whole load go through the plain loop. Returns where that is.
template <bool kWithCopy>
std::size_t exchangeSteps(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                          std::size_t length) {
    constexpr std::size_t kStep = 15;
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
        if (kWithCopy) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(copy + at), stored);
        }
    }
    return at;
}

}  // namespace

void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                       std::size_t length) {
    const std::size_t done = copy != nullptr ? exchangeSteps<true>(source, turned, copy, length)
                                             : exchangeSteps<false>(source, turned, copy, length);
    exchangeRedBlue24Plain(source + done, turned + done, copy != nullptr ? copy + done : nullptr,
                           length - done);
}

#else

void exchangeRedBlue24(const std::uint8_t* source, std::uint8_t* turned, std::uint8_t* copy,
                       std::size_t length) {
    exchangeRedBlue24Plain(source, turned, copy, length);
}

#endif
