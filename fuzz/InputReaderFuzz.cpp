// Fuzz target: any bytes as an input script, read and then replayed over a few frames.
#include "platform/Input.h"
#include "platform/ScriptedInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = plat::ScriptedInput::fromText(text, "fuzzed input", error);
    if (!script) return 0;
    plat::Input input;
    // Frames of a tenth of a second through the first minute, then one far in the future.
    for (int frame = 0; frame <= 600; ++frame) script->poll(input, frame * 0.1);
    script->poll(input, 1e12);
    return 0;
}
