// Window input from SDL: mouse, fingers (as touches), typed text, window size and the close button.
#pragma once

#include "platform/Input.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class SdlWindow;
class World;

class SdlInput final : public InputSource {
public:
    SdlInput(std::shared_ptr<SdlWindow> window, World& world);
    /// Drains SDL's events into `input`: the close button asks the application to quit.
    void poll(Input& input, double runSeconds) override;

private:
    struct Finger {
        std::int64_t sdlId = 0;
        int id = 0;
        Vec2 position{0.f}, last{0.f};
        bool began = false, lifted = false;
        bool liftNext = false; // went down and up within one poll: reported as ended on the next
    };
    Vec2 toScreen(float windowX, float windowY) const;
    std::shared_ptr<SdlWindow> window_;
    World& world_;
    std::vector<Finger> fingers_;
    int nextFinger_ = 1;
    bool hadFingers_ = false;
    bool mouseUpNext_[3]{}; // mouse buttons pressed and let go within one poll: let go on the next
    Vec2 screen_{1280.f, 720.f};
};

} // namespace plat
