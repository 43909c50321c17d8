#include "StandardDescriptors.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

void keepStandardDescriptorsOpen() {
#if !defined(_WIN32)
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number: this one, since those below it are open by now.
        const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) {
            return;  // no null device to put there
        }
        if (opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
#endif
}
