#pragma once

// UVSPHERE_ASAN is defined in a build with AddressSanitizer, which GCC
// announces with __SANITIZE_ADDRESS__ and Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define UVSPHERE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UVSPHERE_ASAN 1
#endif
#endif
