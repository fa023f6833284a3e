// Reads a PNG into RGB bytes, for comparing snapshots pixel for pixel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // empty when the file could not be read
};
Image readPng(const std::string& path);
}  // namespace testsupport
