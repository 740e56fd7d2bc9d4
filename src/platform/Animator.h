// Animation: clips of keyed curves on transform values, active flags and material values, with events;
// controllers of named states, parameters and transitions; and the animator component that plays them.
//
// Sections: clips; controllers; the animator.
#pragma once

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Curve.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// ---- clips -------------------------------------------------------------------------------------------

/// What one curve of a clip drives.
enum class AnimatedValue { LocalPosition, LocalEulerAngles, LocalScale, Active, MaterialFloat, MaterialColor };

struct AnimationBinding {
    std::string path; ///< child path from the animator's object ("" is the object itself)
    AnimatedValue value = AnimatedValue::LocalPosition;
    int channel = 0;      ///< x, y, z (or r, g, b, a) as 0..3
    std::string property; ///< material property name ("_BaseColor", "_Metallic")
    Curve curve;
};

/// Calls the named operation on the components of the animator's object when the clip passes `time`.
struct AnimationEvent {
    float time = 0.f;
    std::string op;
    OpArg arg;
};

class AnimationClip : public Asset {
public:
    static constexpr const char* kTypeName = "AnimationClip";
    float length = 1.f;
    bool loop = false;
    std::vector<AnimationBinding> bindings;
    std::vector<AnimationEvent> events;
};

// ---- controllers -------------------------------------------------------------------------------------

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// A test of one parameter: If / IfNot for bools and triggers, the others against `threshold`.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from; ///< empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the source state from which the transition may fire; below 0: any time.
    float exitTime = -1.f;
    /// Blend length in seconds; the switch is immediate whatever it says.
    float duration = 0.f;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; ///< declared inside the controller, or
    std::string clipName;                ///< a clip of the animator's `clips` list, by name
    float speed = 1.f;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kTypeName = "AnimatorController";
    std::vector<AnimatorState> states;
    std::string defaultState; ///< empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
};

/// A material value a clip set last; it is also written into the property block of each renderer on the
/// target object.
struct AnimatedMaterialValue {
    std::string path;
    std::string property;
    bool isColor = false;
    float value = 0.f;
    Color color = Color::white;
};

// ---- the animator ------------------------------------------------------------------------------------

/// Plays the states of a controller (or, without one, each clip of `clips` as a state of its own name).
/// Switched off it keeps its pose and state time; switched on it goes on from there.
class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";

    std::shared_ptr<AnimatorController> controller;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// Playback speed of every state.
    float speed = 1.f;

    static void describe(ClassBuilder<Animator>& c);

    /// Enters a state now, from its start (a second play restarts it), and applies its first pose.
    /// An unknown state logs a warning and changes nothing.
    void play(const std::string& state);
    /// Advances by `dt` seconds times the speed, fires passed events, takes a transition whose conditions
    /// hold, and applies the pose; update(0) applies the pose at the current time.
    void update(float dt);
    /// Evaluates now with zero elapsed time: takes a transition whose conditions hold already (so a
    /// parameter just written shows its state this frame) and applies the pose; time does not advance.
    void evaluate();
    bool hasState(const std::string& state) const;
    /// The current state, "" before any.
    const std::string& currentStateName() const { return rt_.state; }
    bool isInState(const std::string& state) const { return rt_.state == state; }
    /// Seconds into the current state, and that time over the clip's length (past 1 for loops).
    float stateTime() const { return rt_.time; }
    float normalizedTime() const;

    void setBool(const std::string& name, bool v);
    void setInteger(const std::string& name, int v);
    void setFloat(const std::string& name, float v);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getBool(const std::string& name) const;
    int getInteger(const std::string& name) const;
    float getFloat(const std::string& name) const;

    /// Material values the clips set last.
    const std::vector<AnimatedMaterialValue>& materialValues() const { return rt_.materials; }

protected:
    void onEnable() override;
    void onFrame() override;

private:
    /// Runtime state belongs to one animator; a copy starts from its default state.
    struct Runtime {
        std::string state;
        const AnimatorState* stateInfo = nullptr;
        std::shared_ptr<AnimatorController> source; ///< keeps stateInfo's controller alive
        std::shared_ptr<AnimationClip> clip;
        AnimatorState adhoc; ///< the state of a clip played without a controller
        float time = 0.f;
        bool justEntered = false;
        std::uint64_t entries = 0; ///< bumped at every state entered
        bool warnedMissingClip = false;
        bool warnedEventTime = false;
        bool paramsReady = false;
        std::map<std::string, float, std::less<>> params;
        std::uint64_t paramsVersion = 0; ///< bumped at every parameter write
        // The last transition check that found none and depended on nothing but the state and the
        // parameters; until one of them changes the answer is the same.
        const AnimatorController* quietController = nullptr;
        const AnimatorState* quietState = nullptr;
        std::uint64_t quietVersion = 0;
        std::vector<AnimatedMaterialValue> materials;
        // The objects the clip's bindings name, found once for a clip and the scene's structure.
        std::shared_ptr<AnimationClip> targetsClip;
        std::uint64_t targetsStructure = 0;
        std::vector<Ref<Transform>> targets; ///< per binding; empty for material bindings and missing objects
        // The last pose written, when writing it again would change nothing: a clip of transform values only,
        // held at one time, whose writes read back as what was written. While its targets still hold
        // exactly those values (and the time, clip and structure stand), the pose is already in place.
        struct Held {
            Ref<Transform> target;
            Vec3 position{0.f}, scale{1.f};
            Quat rotation{1.f, 0.f, 0.f, 0.f};
        };
        std::shared_ptr<AnimationClip> heldClip;
        float heldTime = 0.f;
        std::uint64_t heldStructure = 0;
        std::vector<Held> held;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) = delete;
    };

    std::string stateLabel() const { return rt_.state; }
    bool enter(const std::string& state);
    std::shared_ptr<AnimationClip> clipOf(const AnimatorState& s) const;
    void readyParams();
    const AnimatorParameter* findParam(const std::string& name) const;
    void setParam(const std::string& name, float v, AnimatorParameterType type);
    float param(const std::string& name) const;
    bool takeTransition();
    void fireEvents(float from, float to);
    void apply();
    void findTargets(const AnimationClip& clip, std::uint64_t structure);
    bool poseHeld(float t, std::uint64_t structure) const;
    void setMaterial(const std::string& path, const std::string& property, bool isColor, int channel, float v);

    Runtime rt_;
};

} // namespace plat
