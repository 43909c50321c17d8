#pragma once

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

// The reports end every line with "\n" on every platform. Windows writes
// standard output in text mode by default, which would make that "\r\n".
inline void keepStandardOutputLineEnds() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}
