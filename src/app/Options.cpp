// Command-line parsing.
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Turns the argument list into an Options value in one pass from left to right, starting from the
// struct's defaults and stopping at the first mistake, which leaves a message in `error` and an
// empty result. Options with a value pull in the next argument through one shared lambda, and
// numbers then pass strict converters that must use up the whole string. Besides the result, the
// state carried from one option to the next is the timed list that a later --at applies to.
bool toDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that does not fit, so the end check refuses "5s". It
    // also reads "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool toU64(const std::string& s, std::uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // An unsigned from_chars takes no minus sign, so "-1" fails instead of wrapping round.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

std::string helpText() {
    return R"(Usage: norvessa [options]

  --scene NAME         scene to start in (default MenuMain); a path ending in .json is read as it is
  --headless           run without a window (null renderer and audio)
  --seconds N          run N seconds of frames, then quit (headless default 10)
  --fps N              frame rate of a headless run (default 60)
  --seed N             seed of the random generator (default 1)
  --workers N          threads of the parallel jobs, 1 to 256 (default: one per core); results do not depend on it
  --settings PATH      settings database (default: the user's data folder)
  --log FILE           also write the log to FILE
  --input FILE         scripted input: {"events": [...]} (tap, swipe, hold, button, joystick, text)
  --screenshot FILE    write a PNG of the screen at the time given by the following --at
  --dump FILE          write a JSON dump of the scene at the time given by the following --at
  --at T               run time in seconds for the preceding --screenshot or --dump (default 0)
  --stats              print one JSON line of run figures at the end
  --help               print this text
)";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Points at the list, not its last entry, so growth cannot leave it dangling. In `--dump a
    // --screenshot b --at 2` only b gets 2; a keeps 0.
    std::vector<Options::Timed>* lastTimed = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves i onto the value, so the loop's ++i reaches the next option. The value may
            // itself look like an option: `--scene --stats` names a scene "--stats".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--seconds") {
            double d;
            if (!value(v)) return std::nullopt;
            if (!toDouble(v, d) || d < 0) return error = "--seconds takes a number of seconds, 0 or more", std::nullopt;
            o.seconds = d;
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            // Zero must not get through: the run divides by fps.
            if (!toDouble(v, o.fps) || o.fps <= 0 || o.fps > 10000)
                return error = "--fps takes a frame rate above 0", std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!toU64(v, o.seed)) return error = "--seed takes a whole number, 0 or more", std::nullopt;
        } else if (a == "--workers") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            // Checked while still 64 bits wide, so the cast to int loses nothing. The field's 0,
            // one thread per core, comes only from leaving the option out.
            if (!toU64(v, n) || n < 1 || n > 256)
                return error = "--workers takes a whole number from 1 to 256", std::nullopt;
            o.workers = static_cast<int>(n);
        } else if (a == "--settings") {
            if (!value(o.settingsPath)) return std::nullopt;
            // An empty path would otherwise pass for an absent option, and the run would open the
            // default store.
            if (o.settingsPath.empty()) return error = "--settings takes the path of a settings file", std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logPath)) return std::nullopt;
            if (o.logPath.empty()) return error = "--log takes the path of a file", std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputPath)) return std::nullopt;
        } else if (a == "--screenshot" || a == "--dump") {
            if (!value(v)) return std::nullopt;
            auto& list = a == "--dump" ? o.dumps : o.screenshots;
            list.push_back({v, 0});
            lastTimed = &list;
        } else if (a == "--at") {
            double d;
            if (!value(v)) return std::nullopt;
            if (!toDouble(v, d) || d < 0) return error = "--at takes a time in seconds, 0 or more", std::nullopt;
            if (!lastTimed) return error = "--at follows a --screenshot or --dump", std::nullopt;
            lastTimed->back().at = d;
            // A second --at in a row is refused, not taken as a correction.
            lastTimed = nullptr;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
