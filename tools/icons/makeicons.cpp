// Writes the icons of the installed programs into an icon theme folder:
//   makeicons FOLDER    FOLDER/SIZExSIZE/apps/NAME.png for every size and program
#include "console/Picture.h"
#include "console/WindowIdentity.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicons FOLDER\n");
        return 2;
    }
    for (const console::WindowIdentity& identity : console::installedIdentities()) {
        for (int size : console::iconSizes) {
            const std::string side = std::to_string(size);
            const std::filesystem::path folder =
                    std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
            // The error code keeps a failure from throwing and is not looked at: a folder that
            // could not be made shows up when the PNG cannot be written. A folder that already
            // exists is no error.
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            const std::string path = (folder / (identity.className + ".png")).string();
            const std::vector<std::uint8_t> rgba = console::iconRgba(identity, size);
            // Drops the fourth byte of each pixel, as the writer is given three: an icon of 16 by
            // 16 would shrink from 1024 bytes to 768.
            std::vector<std::uint8_t> rgb;
            rgb.reserve(rgba.size() / 4 * 3);
            for (std::size_t i = 0; i < rgba.size(); i += 4)
                rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
            // The first failure ends the run with status 1; icons written before it stay.
            if (const console::Status written = console::writePng(path, size, size, rgb); !written) {
                std::fprintf(stderr, "makeicons: cannot write %s\n", written.error().c_str());
                return 1;
            }
        }
    }
    return 0;
}
