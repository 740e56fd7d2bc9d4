// Reading picture files and writing PNGs (stb_image and stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

/// Reads a PNG, JPEG, BMP or TGA file as RGBA8 rows from the top; false with a message on failure.
bool readImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);
/// Writes RGBA8 rows from the top as a PNG; false with the reason when the file cannot be written in full
/// (every write and the close are checked).
bool writePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

} // namespace plat
