// Platform-internal: checks of a scene's shape made before anything is built, so that a hostile file is
// refused with a message instead of exhausting the stack or the memory.
#pragma once

#include "platform/detail/SceneFormat.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace plat {

/// Deepest nesting of arrays and objects a scene or input file may have.
constexpr int kMaxJsonDepth = 256;
/// Deepest nesting of objects (children and template instances) a load may build.
constexpr int kMaxObjectDepth = 64;
/// Shortest physics step a scene may set (a frame runs up to a third of a second of steps).
constexpr double kMinFixedStep = 0.001;
/// Most objects one load may create.
constexpr std::uint64_t kMaxSceneObjects = 200000;

/// Whether `j` nests no deeper than `limit` arrays and objects (walked without recursion).
bool jsonWithinDepth(const Json& j, int limit);

/// Parses the text of `label` (a file name) and bounds its nesting, so that what reads it afterwards may
/// recurse; false with "<label>: malformed JSON at line L, column C: ..." or the like in `error`.
bool parseJsonChecked(const std::string& text, const std::string& label, Json& out, std::string& error);

/// A regular file of at most kTextFileLimit bytes, parsed by parseJsonChecked.
bool readJsonLimited(const std::string& path, Json& out, std::string& error);

/// The text of a library exception without its "[json.exception.type_error.302] " prefix.
std::string plainWhat(const std::exception& e);

/// A chain of templates that contain one another through "template" or "children" (the first name is
/// repeated at the end), or empty when there is none.
std::vector<std::string> findTemplateCycle(const std::map<std::string, const Json*>& templates);

/// How many objects a declaration builds and how deep they nest. Needs templates without cycles; each
/// template is measured once.
class SceneMeasure {
public:
    explicit SceneMeasure(const std::map<std::string, const Json*>& templates) : templates_(templates) {}
    /// Objects built from `decl` (capped just above kMaxSceneObjects); false when they would nest deeper
    /// than kMaxObjectDepth.
    bool measure(const Json& decl, std::uint64_t& objects);

private:
    struct Size {
        std::uint64_t objects = 0;
        int height = 0; ///< levels below the declaration's own object
    };
    bool of(const Json& decl, int depth, Size& out);

    const std::map<std::string, const Json*>& templates_;
    std::map<std::string, Size> measured_;
};

} // namespace plat
