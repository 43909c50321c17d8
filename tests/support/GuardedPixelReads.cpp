// Linked into the sanitizer builds of the texture tests and the texture
// fuzzer on Linux, with the linker's --wrap for the two calls below: the
// texture code's glTexImage2D and gluBuild2DMipmaps come here first. Each
// hands GL a copy of the caller's whole heap block placed right before an
// inaccessible page, so that a read past the block's end stops the process
// with SIGSEGV at that read. AddressSanitizer alone cannot see such a read:
// the GL driver and GLU are not instrumented, and a few bytes past a block
// land in its red zone or in a neighbour, unnoticed.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GlHeaders.h"

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming): the
// linker's names for the wrapped functions.
extern "C" {
void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void* pixels);
GLint __real_gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                               GLenum format, GLenum type, const void* data);

// The sanitizer allocator's own answers (GCC ships no header for them):
// whether `pointer` starts one of its blocks, and that block's size as asked for.
int __sanitizer_get_ownership(const volatile void* pointer);
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

// A copy of the heap block that starts at `pixels`, its last byte the last
// one readable before a page that is not. Anything else (no pixels, memory
// that is not the start of a heap block) is passed on as it is.
class GuardedCopy {
public:
    explicit GuardedCopy(const void* pixels) : data_(pixels) {
        if (pixels == nullptr || __sanitizer_get_ownership(pixels) == 0) {
            return;
        }
        const std::size_t bytes = __sanitizer_get_allocated_size(pixels);
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        mappedBytes_ = (bytes + page - 1) / page * page + page;
        void* mapping =
            mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) {
            std::fprintf(stderr, "GuardedPixelReads: no memory for a copy of %zu bytes\n", bytes);
            std::abort();
        }
        mapping_ = static_cast<unsigned char*>(mapping);
        unsigned char* guard = mapping_ + mappedBytes_ - page;
        mprotect(guard, page, PROT_NONE);
        unsigned char* copy = guard - bytes;
        std::memcpy(copy, pixels, bytes);
        data_ = copy;
    }
    GuardedCopy(const GuardedCopy&) = delete;
    GuardedCopy& operator=(const GuardedCopy&) = delete;
    ~GuardedCopy() {
        if (mapping_ != nullptr) {
            munmap(mapping_, mappedBytes_);
        }
    }

    const void* data() const { return data_; }

private:
    const void* data_;
    unsigned char* mapping_ = nullptr;
    std::size_t mappedBytes_ = 0;
};

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                    GLsizei height, GLint border, GLenum format, GLenum type,
                                    const void* pixels) {
    const GuardedCopy copy(pixels);
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type,
                        copy.data());
}

extern "C" GLint __wrap_gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width,
                                          GLsizei height, GLenum format, GLenum type,
                                          const void* data) {
    const GuardedCopy copy(data);
    return __real_gluBuild2DMipmaps(target, components, width, height, format, type, copy.data());
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
