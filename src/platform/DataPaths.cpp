// Data and font lookup: no path is fixed at build time, so a copied or moved build still finds its files.
#include "platform/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Finds the data folder and a font at run time, with an empty string meaning not found. dataRoot
// climbs from the program's folder and then from the working directory until holdsData accepts a
// folder, and dataFile looks beneath that. The file queries take error codes, so a failed one
// counts as a miss instead of throwing.
bool holdsData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec) && fs::is_directory(dir / "assets", ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

std::string programFolder() {
    std::error_code ec;
    // On Linux this link names the running executable; where it cannot be read, the empty result
    // is skipped by findDataRoot.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::string findDataRoot(const std::vector<std::string>& starts) {
    for (const std::string& s : starts) {
        if (s.empty()) continue;
        std::error_code ec;
        fs::path dir = fs::weakly_canonical(fs::path(s), ec);
        if (ec) continue;
        for (;;) {
            if (holdsData(dir)) return dir.string();
            // The parent of the file system root is the root itself, so without this comparison
            // the climb would never end. From /a/b it tries /a/b, /a and then /.
            if (!dir.has_parent_path() || dir.parent_path() == dir) break;
            dir = dir.parent_path();
        }
    }
    return "";
}

std::string dataRoot() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return findDataRoot({programFolder(), ec ? std::string() : cwd.string()});
}

std::string dataFile(std::string_view relative) {
    std::string root = dataRoot();
    if (root.empty()) return "";
    fs::path p = fs::path(root) / fs::path(relative);
    return isFile(p) ? p.string() : "";
}

std::vector<std::string> fontCandidates() {
    const char* file = "DejaVuSans.ttf";
    std::vector<std::string> out;
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                            "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/truetype", "/usr/local/share/fonts",
                            "/usr/X11R6/lib/X11/fonts/TTF"})
        out.push_back((fs::path(dir) / file).string());
    if (const char* home = std::getenv("HOME"); home && *home) {
        out.push_back((fs::path(home) / ".local/share/fonts" / file).string());
        out.push_back((fs::path(home) / ".fonts" / file).string());
    }
    return out;
}

std::string findFont(std::string_view override, const std::vector<std::string>& candidates) {
    // An override that is not a file gives an empty result; the candidates are not tried in its
    // place.
    if (!override.empty()) return isFile(fs::path(override)) ? std::string(override) : "";
    for (const std::string& c : candidates)
        if (isFile(c)) return c;
    return "";
}

std::string fontFile() {
    const char* env = std::getenv("NORVESSA_FONT");
    // An unset variable comes back as null, which must not reach a string_view, so it becomes an
    // empty override.
    return findFont(env ? env : "", fontCandidates());
}

} // namespace plat
