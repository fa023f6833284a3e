/*
 * Turns the graphics screen into one string of escape sequences, by either of two ways. For kitty
 * the RGB bytes are compressed, put in base64 and cut into chunks, and the terminal scales the
 * picture to the cells given. For sixel the screen is scaled here to the pixel size asked, as
 * palette indices, and libsixel hands its output to a callback that appends it to the result. Both
 * picture functions return an empty string when a step they check fails.
 */
#include "console/term/TerminalPictures.h"

#include "console/Picture.h"

#include <dlfcn.h>
#include <sixel/sixel.h>
#include <zlib.h>

#include <vector>

namespace console::term {
namespace {

// libsixel, loaded when the first sixel picture is drawn: a program that draws none (the menu
// runtime, any terminal without sixels) neither maps it nor pays for loading it at its start.
struct SixelLibrary {
    // decltype takes the types from the header without referring to the functions, so the fields
    // need no link to the library.
    decltype(&sixel_output_new) outputNew = nullptr;
    decltype(&sixel_output_unref) outputUnref = nullptr;
    decltype(&sixel_dither_new) ditherNew = nullptr;
    decltype(&sixel_dither_unref) ditherUnref = nullptr;
    decltype(&sixel_dither_set_palette) setPalette = nullptr;
    decltype(&sixel_dither_set_pixelformat) setPixelFormat = nullptr;
    decltype(&sixel_encode) encode = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// nullptr when libsixel cannot be loaded: then no picture is drawn in sixels.
const SixelLibrary* sixelLibrary() {
    // Runs once, and a failed load is remembered as nullptr, so later pictures do not search for
    // the library again.
    static const SixelLibrary* loaded = []() -> const SixelLibrary* {
        static SixelLibrary l;
        void* library = dlopen("libsixel.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        bool all = find(library, "sixel_output_new", l.outputNew) &&
                   find(library, "sixel_output_unref", l.outputUnref) &&
                   find(library, "sixel_dither_new", l.ditherNew) &&
                   find(library, "sixel_dither_unref", l.ditherUnref) &&
                   find(library, "sixel_dither_set_palette", l.setPalette) &&
                   find(library, "sixel_dither_set_pixelformat", l.setPixelFormat) &&
                   find(library, "sixel_encode", l.encode);
        // One missing function rejects the whole table, so callers need not test single fields.
        return all ? &l : nullptr;
    }();
    return loaded;
}

// Three bytes become four digits; at the end, missing bytes count as zero bits and show as '='.
// The single byte 77 gives digits 19 and 16, so "TQ==".
std::string base64(const unsigned char* data, std::size_t n) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    for (std::size_t i = 0; i < n; i += 3) {
        unsigned v = data[i] << 16;
        if (i + 1 < n) v |= data[i + 1] << 8;
        if (i + 2 < n) v |= data[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < n ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < n ? digits[v & 63] : '=';
    }
    return out;
}

// libsixel may call this many times for one picture; priv is the string that sixelPicture passed
// to outputNew.
int appendSixel(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
    return size;
}

}  // namespace

std::string kittyPicture(const ConsoleState& s, int id, int columns, int rows) {
    std::vector<std::uint8_t> rgb = graphicsRgb(s);
    // The bound covers the worst case. compress2 then lowers packedSize to the real length, which
    // is why base64 gets that and not packed.size().
    uLongf packedSize = compressBound(rgb.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rgb.data(), rgb.size(), 6) != Z_OK) return "";
    std::string data = base64(packed.data(), packedSize);
    std::string out;
    constexpr std::size_t chunk = 4096;
    // 4096 is a multiple of 4, so no base64 group is split between chunks. 10000 characters go out
    // as 4096, 4096 and 1808, marked m=1, m=1 and m=0; only the first carries the picture's
    // parameters.
    for (std::size_t i = 0; i < data.size() || i == 0; i += chunk) {
        bool last = i + chunk >= data.size();
        out += "\x1b_G";
        if (i == 0)
            out += "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(screenWidth(s.mode)) +
                   ",v=" + std::to_string(screenHeight(s.mode)) + ",c=" + std::to_string(columns) +
                   ",r=" + std::to_string(rows) + ",i=" + std::to_string(id) + ",";
        out += last ? "m=0;" : "m=1;";
        out.append(data, i, chunk);
        out += "\x1b\\";
    }
    return out;
}

std::string kittyDelete(int id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

std::string sixelPicture(const ConsoleState& s, int width, int height) {
    if (width <= 0 || height <= 0) return "";
    int w = screenWidth(s.mode), h = screenHeight(s.mode);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    // Each target pixel takes one source pixel, rounded down: with w = 320 and width = 800, x =
    // 799 reads column 319, so the index stays below w.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<unsigned char>(videoPixel(s.video, s.mode, x * w / width, y * h / height));
    // At most 4 colours of 3 bytes each, which is what the 12 bytes of palette hold.
    int colours = s.mode == Mode::Graphics320 ? 4 : 2;
    unsigned char palette[12];
    for (int c = 0; c < colours; ++c) {
        Rgb rgb = graphicsColour(s.mode, c);
        palette[3 * c] = rgb.r;
        palette[3 * c + 1] = rgb.g;
        palette[3 * c + 2] = rgb.b;
    }
    const SixelLibrary* sixel = sixelLibrary();
    if (!sixel) return "";
    std::string out;
    // Both start as null so that the cleanup at the end can tell which of them were made,
    // whichever step failed.
    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    bool ok = SIXEL_SUCCEEDED(sixel->outputNew(&output, appendSixel, &out, nullptr)) &&
              SIXEL_SUCCEEDED(sixel->ditherNew(&dither, colours, nullptr));
    if (ok) {
        sixel->setPalette(dither, palette);
        sixel->setPixelFormat(dither, SIXEL_PIXELFORMAT_PAL8);
        ok = SIXEL_SUCCEEDED(sixel->encode(pixels.data(), width, height, 8, dither, output));
    }
    if (dither) sixel->ditherUnref(dither);
    if (output) sixel->outputUnref(output);
    return ok ? out : "";
}

}  // namespace console::term
