// Num Lock and Caps Lock where the system tells them: the Linux console's keyboard flags. In a
// terminal emulator, over SSH or in tmux nothing tells them, and both read as off.
#pragma once
#include "console/Console.h"

namespace console::term {

struct LockReader {
    int fd = -1;
    bool works = true;  // false once the ioctl has said this is no console
};

LockKeys readLockKeys(LockReader& reader);

}  // namespace console::term
