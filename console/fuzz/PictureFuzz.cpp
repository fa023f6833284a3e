// Picture files from outside: any bytes give an image of at most one screen, or a reason.
#include "console/ConsoleState.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto image = console::readPictureImage(bytes, "fuzz.pic");
    if (!image) return 0;
    if (image->size() > console::videoBytes || image->size() + 7 > size) std::abort();
    return 0;
}
