// Reading whole files the program was pointed at: only regular files, and only up to a size limit, so that
// a path to a device, a FIFO or a huge file is refused with a message instead of blocking or eating memory.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

/// Scene files, their includes and input scripts.
constexpr std::size_t kTextFileLimit = 4u << 20;
/// Meshes, sounds and pictures: ten times the largest asset the game ships (a sound of under 100 KB).
constexpr std::size_t kAssetFileLimit = 1u << 20;
/// The interface font, a system file.
constexpr std::size_t kFontFileLimit = 16u << 20;

/// The whole file into `out`; false with "<path>: <reason>" in `error` when it is not a regular file, is
/// larger than `limit` bytes or cannot be read.
bool readFileLimited(const std::string& path, std::size_t limit, std::string& out, std::string& error);

/// The same checks without reading: a regular file of at most `limit` bytes.
bool checkFileLimited(const std::string& path, std::size_t limit, std::string& error);

} // namespace plat
