/*
 * Asks the Linux console for its lock flags; the first refused ioctl clears works, so later calls
 * return the default without asking again.
 */
#include "console/term/ConsoleLocks.h"

#include <sys/ioctl.h>

#if __has_include(<linux/kd.h>)
#include <linux/kd.h>
#endif

namespace console::term {

LockKeys readLockKeys(LockReader& r) {
#ifdef KDGKBLED
    if (r.works && r.fd >= 0) {
        char flags = 0;
        if (ioctl(r.fd, KDGKBLED, &flags) == 0) return {(flags & K_NUMLOCK) != 0, (flags & K_CAPSLOCK) != 0};
        r.works = false;
    }
#else
    r.works = false;
#endif
    return {};
}

}  // namespace console::term
