// Game time as the frame loop keeps it: frame time, fixed step, time scale and time since start.
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

class Time {
public:
    /// Seconds of game time this frame (the step length inside physics-step work).
    float deltaTime() const { return static_cast<float>(inStep_ ? fixedStep_ : delta_); }
    /// Game seconds since the world started (the step's own time inside physics-step work). Not reset by scene loads.
    double time() const { return inStep_ ? stepTime_ : time_; }
    /// Game seconds of this frame, whatever the caller is doing.
    double frameTime() const { return time_; }
    /// Real seconds of this frame and since start (frames divided by the frame rate in a headless run).
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double unscaledTime() const { return unscaledTime_; }
    /// The fixed physics step length.
    float fixedDeltaTime() const { return static_cast<float>(fixedStep_); }
    double fixedStep() const { return fixedStep_; }
    void setFixedStep(double s) { fixedStep_ = s > 0 ? s : 0.02; }
    float timeScale() const { return scale_; }
    /// Sets the time scale (negative values read 0).
    void setTimeScale(float s) { scale_ = std::max(0.f, s); }
    std::int64_t frameCount() const { return frames_; }
    std::int64_t stepCount() const { return steps_; }
    bool inPhysicsStep() const { return inStep_; }

private:
    friend class World;
    double delta_ = 0, time_ = 0, stepTime_ = 0, unscaledDelta_ = 0, unscaledTime_ = 0;
    double fixedStep_ = 0.02, accumulator_ = 0;
    float scale_ = 1.f;
    std::int64_t frames_ = 0, steps_ = 0;
    bool inStep_ = false;
};

} // namespace plat
