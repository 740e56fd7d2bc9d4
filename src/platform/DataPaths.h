// Where the game's data and the text font are found at run time, wherever the program was built or copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// The folder holding the game's scenes/ and assets/: the program's own folder or one above it (as for
/// build/norvessa), else the working directory or one above it. Empty when none holds both.
std::string dataRoot();
/// The first of `starts`, or a folder above one of them, that holds both scenes/ and assets/ ("" when none).
std::string findDataRoot(const std::vector<std::string>& starts);
/// A data file by its path under the data root ("assets/sounds/bell.wav"); "" when the root lacks it.
std::string dataFile(std::string_view relative);

/// The folder the running program's file is in ("" when the system does not say).
std::string programFolder();

/// The font texts are drawn with: the file $NORVESSA_FONT names when set, else DejaVuSans.ttf from the
/// usual font folders of the system. "" when there is none.
std::string fontFile();
/// The same search over explicit places: `override` first (when not empty), then each candidate file.
std::string findFont(std::string_view override, const std::vector<std::string>& candidates);
/// The places fontFile() looks, in order.
std::vector<std::string> fontCandidates();

} // namespace plat
