// Picture files from outside: any bytes give an image of at most one screen, or a reason.
#include "console/ConsoleState.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size), image;
    std::string error = console::readPictureImage(bytes, "fuzz.pic", image);
    if (error.empty() == false && !image.empty()) std::abort();
    if (image.size() > console::videoBytes) std::abort();
    return 0;
}
