// A graphics screen as a picture in the terminal: the kitty graphics protocol or sixel.
#pragma once
#include "console/ConsoleState.h"

#include <string>

namespace console::term {

enum class PictureProtocol { none, kitty, sixel };

// The screen in its native pixels as kitty graphics, scaled by the terminal over columns x rows
// cells from the cursor, under the image number `id`.
std::string kittyPicture(const ConsoleState& s, int id, int columns, int rows);
// Deletes a kitty image and its data.
std::string kittyDelete(int id);
// The screen as sixel, scaled to width x height pixels; empty when it cannot be encoded.
std::string sixelPicture(const ConsoleState& s, int width, int height);

}  // namespace console::term
