/*
 * Reads a PNG with libpng, has it reduce the pixels to 8-bit channels without alpha, and packs the
 * rows from top to bottom into one buffer.
 */
#include "tests/support/PngRead.h"

#include <png.h>

#include <cstdio>

namespace testsupport {

Image readPng(const std::string& path) {
    Image image;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in the calls below also
    // ends in this branch, where the half-filled pixels are dropped.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        image.rgb.clear();
        return image;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_strip_alpha(png);
    // Must follow the conversions asked for above, so that the row size below is that of the
    // converted pixels: 3 bytes each for RGB.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    std::size_t rowBytes = png_get_rowbytes(png, info);
    image.rgb.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y) png_read_row(png, image.rgb.data() + y * rowBytes, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return image;
}

}  // namespace testsupport
