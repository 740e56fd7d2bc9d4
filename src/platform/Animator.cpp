// The animator: state time, events, transitions and the pose written into the object's hierarchy.
#include "platform/Animator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

// Runs one state at a time, taken from the controller or, without one, straight from the clips by
// name. Each frame update advances the time, fires the events passed, writes the pose and then
// looks for a transition. play and takeTransition both switch through enter, which restarts the
// time and raises rt_.entries so that running code can tell a switch happened. Two memories in rt_
// save work: the quiet fields hold a transition check that would fail again, and the held fields a
// pose that is already in place.
void Animator::describe(ClassBuilder<Animator>& c) {
    c.field("controller", &Animator::controller)
        .field("clips", &Animator::clips)
        .field("speed", &Animator::speed)
        .property("state", &Animator::stateLabel)
        .property("stateTime", &Animator::stateTime)
        .op("Play", &Animator::play);
}

// ---- states -------------------------------------------------------------------------------------------

std::shared_ptr<AnimationClip> Animator::clipOf(const AnimatorState& s) const {
    // A clip set on the state wins; otherwise the first clip bearing clipName is used, and nullptr
    // comes back when there is none.
    if (s.clip) return s.clip;
    for (auto& c : clips)
        if (c && c->name == s.clipName) return c;
    return nullptr;
}

bool Animator::hasState(const std::string& state) const {
    // With a controller only its states count; a clip's name alone is then not enough.
    if (controller) {
        for (auto& s : controller->states)
            if (s.name == state) return true;
        return false;
    }
    for (auto& c : clips)
        if (c && c->name == state) return true;
    return false;
}

bool Animator::enter(const std::string& state) {
    const AnimatorState* info = nullptr;
    if (controller) {
        // The loop runs to the end, so of several states with one name the last is taken.
        for (auto& s : controller->states)
            if (s.name == state) info = &s;
    } else {
        for (auto& c : clips)
            if (c && c->name == state) {
                // Wraps the bare clip in a state of speed 1, so the rest of the code needs no
                // separate path for it.
                rt_.adhoc = AnimatorState{state, c, {}, 1.f};
                info = &rt_.adhoc;
                break;
            }
    }
    // Nothing about the running state has been touched yet, so a failed enter leaves it playing.
    if (!info) return false;
    rt_.state = state;
    rt_.stateInfo = info;
    rt_.source = controller;
    rt_.clip = clipOf(*info);
    if (!rt_.clip && !info->clipName.empty() && !rt_.warnedMissingClip) {
        // The state still runs (its time and transitions), with no pose to show.
        rt_.warnedMissingClip = true;
        log().warning("Animator on " + gameObject().name() + ": state '" + state + "' plays clip '" + info->clipName +
                      "', which is not among its clips");
    }
    // The restart applies to re-entering the same state too. justEntered makes events at time 0
    // due, and entries changes even when the state's name does not.
    rt_.time = 0.f;
    rt_.justEntered = true;
    ++rt_.entries;
    return true;
}

void Animator::play(const std::string& state) {
    readyParams();
    if (!enter(state)) {
        log().warning("Animator on " + gameObject().name() + ": no state '" + state + "'");
        return;
    }
    // Shows the first pose at once instead of on the next frame. A disabled animator only stores
    // the new state.
    if (isActiveAndEnabled()) apply();
}

// Counts passes of a looping clip: 5 s into a 2 s clip gives 2.5. With no clip or no length it
// gives 1, so an exit time of up to 1 counts as reached.
float Animator::normalizedTime() const {
    float len = rt_.clip ? rt_.clip->length : 0.f;
    return len > 0.f ? rt_.time / len : 1.f;
}

void Animator::onEnable() {
    readyParams();
    // A state already entered is kept, so switching the animator off and on resumes it where it
    // stood.
    if (!rt_.state.empty()) return;
    if (controller && !controller->states.empty())
        enter(controller->defaultState.empty() ? controller->states.front().name : controller->defaultState);
}

void Animator::onFrame() { update(time().deltaTime()); }

void Animator::evaluate() {
    // A zero step fires no events and skips the transition check inside update, which is why the
    // check is made here.
    update(0.f);
    if (rt_.state.empty()) return;
    if (takeTransition()) apply();
}

void Animator::update(float dt) {
    if (!rt_.paramsReady) readyParams(); // once, in all but the first frames
    if (rt_.state.empty()) return;
    // stateInfo points into the controller's states, so after a swap the state is looked up again
    // by name, which also restarts its time. A state made from a bare clip belongs to no
    // controller and is left alone.
    if (rt_.stateInfo != &rt_.adhoc && rt_.source != controller && !enter(rt_.state)) {
        // The controller was swapped for one without this state.
        rt_.state.clear();
        rt_.stateInfo = nullptr;
        rt_.clip.reset();
        return;
    }
    float rate = speed * (rt_.stateInfo ? rt_.stateInfo->speed : 1.f);
    // An infinite or NaN step counts as no step, which keeps rt_.time finite.
    float step = std::isfinite(dt * rate) ? dt * rate : 0.f;
    if (step != 0.f && rt_.clip) {
        float from = rt_.time;
        float to = from + step;
        float len = rt_.clip->length;
        // A one-shot clip stops at its ends: in a 2 s clip, 1.9 plus 0.2 gives 2. A looping clip's
        // time is not wrapped here, because fireEvents counts passes from it and apply wraps it
        // for the pose.
        if (!rt_.clip->loop) to = std::clamp(to, 0.f, std::max(0.f, len));
        else to = std::max(0.f, to);
        rt_.time = to;
        const std::uint64_t entries = rt_.entries;
        // Running backwards fires no events.
        if (step > 0.f) fireEvents(from, to);
        // A state an event entered has not had its first step yet: its events at 0 are still due.
        if (rt_.entries == entries) rt_.justEntered = false;
    }
    if (rt_.clip) apply(); // with no clip there is no pose to show
    // A state left this frame showed its pose at the time it reached; the new one starts from its first.
    // The check that found no transition last time, with the state and parameters as they were, finds none
    // again: it is tested here, in place, as takeTransition would first.
    const bool quiet = rt_.quietController == controller.get() && rt_.quietState == rt_.stateInfo &&
                       rt_.quietVersion == rt_.paramsVersion && rt_.stateInfo;
    if (step != 0.f && !quiet && takeTransition()) apply();
}

// ---- events -------------------------------------------------------------------------------------------

void Animator::fireEvents(float from, float to) {
    if (rt_.clip->events.empty()) return;
    std::shared_ptr<AnimationClip> clip = rt_.clip; // an event may play another state
    const std::uint64_t entries = rt_.entries;      // a state entered since (the same one again too) ends this pass
    const bool first = rt_.justEntered;
    float len = clip->length;
    // The pointers lead into clip->events, which the local clip keeps alive while an event
    // switches states. Events go out in the clip's list order.
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : clip->events) {
        if (clip->loop && len > 0.f) {
            // Every pass of the event's time in (from, to]; the start of the state counts once.
            float k0 = std::floor((from - e.time) / len) + 1.f;
            // With len 2, an event at 0.5 and a step from 1.9 to 4.6, k starts at 1 and the event
            // is due twice, at 2.5 and 4.5. The floor of 0 matters for an event time beyond the
            // clip's length, which would otherwise be counted in passes before the start.
            for (float k = std::max(0.f, k0); e.time + k * len <= to; k += 1.f) {
                // A float stops growing by 1 at 16777216, and from there the loop would never end.
                if (k + 1.f == k) {
                    // So many loops from the event's time that they can no longer be counted.
                    if (!rt_.warnedEventTime)
                        log().warning("Animator on " + gameObject().name() + ": event '" + e.op + "' at " +
                                      std::to_string(e.time) + " s lies too many loops away; skipped");
                    rt_.warnedEventTime = true;
                    break;
                }
                due.push_back(&e);
            }
            // The range leaves out its start, so an event at 0 needs this case to fire on the
            // state's first step.
            if (first && from == 0.f && e.time == 0.f) due.push_back(&e);
        } else if ((e.time > from && e.time <= to) || (first && from == 0.f && e.time == 0.f)) {
            due.push_back(&e);
        }
    }
    for (const AnimationEvent* e : due) {
        // An earlier event in this pass may have destroyed the animator or entered a state; the
        // rest of the old state's events are then dropped.
        if (destroyed() || rt_.entries != entries) return;
        bool handled = false;
        std::vector<Ref<Component>> targets;
        // Collected as references first, since an operation may add or remove components while the
        // loop runs.
        for (auto& c : gameObject().components()) targets.emplace_back(c.get());
        for (auto& t : targets) {
            Component* c = t.get();
            if (!c || !c->classInfo().findOp(e->op)) continue;
            // Every component with an operation of this name gets the event, not just the first.
            world().callOperation(*c, e->op, e->arg);
            handled = true;
        }
        if (!handled) log().error("Animator on " + gameObject().name() + ": event '" + e->op + "' has no receiver");
    }
}

// ---- parameters and transitions -----------------------------------------------------------------------

void Animator::readyParams() {
    // Without a controller the work is put off: paramsReady stays false, and a later call tries
    // again.
    if (rt_.paramsReady || !controller) return;
    rt_.paramsReady = true;
    // try_emplace keeps values that were set before there was a controller; defaults fill only the
    // gaps.
    for (auto& p : controller->parameters) rt_.params.try_emplace(p.name, p.defaultValue);
    ++rt_.paramsVersion;
}

const AnimatorParameter* Animator::findParam(const std::string& name) const {
    if (!controller) return nullptr;
    for (auto& p : controller->parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::setParam(const std::string& name, float v, AnimatorParameterType type) {
    readyParams();
    // Unknown names are refused only when the controller declares parameters; otherwise any name
    // is stored.
    if (controller && !controller->parameters.empty() && !findParam(name)) {
        log().warning("Animator on " + gameObject().name() + ": parameter '" + name + "' does not exist");
        return;
    }
    // A value set as another type on an Int parameter is rounded, 2.6 to 3, so that Equals can
    // match it exactly.
    if (const AnimatorParameter* p = findParam(name); p && p->type == AnimatorParameterType::Int && type != p->type)
        v = std::round(v);
    rt_.params[name] = v;
    // Raised even when the value is the same; it makes the remembered transition check run again.
    ++rt_.paramsVersion;
}

float Animator::param(const std::string& name) const {
    auto it = rt_.params.find(name);
    // A parameter never set reads as 0, thus also as false.
    return it == rt_.params.end() ? 0.f : it->second;
}

void Animator::setBool(const std::string& name, bool v) { setParam(name, v ? 1.f : 0.f, AnimatorParameterType::Bool); }
void Animator::setInteger(const std::string& name, int v) {
    setParam(name, static_cast<float>(v), AnimatorParameterType::Int);
}
void Animator::setFloat(const std::string& name, float v) { setParam(name, v, AnimatorParameterType::Float); }
void Animator::setTrigger(const std::string& name) { setParam(name, 1.f, AnimatorParameterType::Trigger); }
void Animator::resetTrigger(const std::string& name) { setParam(name, 0.f, AnimatorParameterType::Trigger); }
bool Animator::getBool(const std::string& name) const { return param(name) != 0.f; }
int Animator::getInteger(const std::string& name) const { return static_cast<int>(std::lround(param(name))); }
float Animator::getFloat(const std::string& name) const { return param(name); }

// Goes through the transitions in list order and enters the first one that passes. True means a
// new state was entered and its pose has still to be applied by the caller.
bool Animator::takeTransition() {
    if (!controller) return false;
    if (rt_.quietController == controller.get() && rt_.quietState == rt_.stateInfo &&
        rt_.quietVersion == rt_.paramsVersion && rt_.stateInfo)
        return false;
    bool mayChange = false; // a candidate waits on the state time or warns: no answer to keep
    for (const AnimatorTransition& t : controller->transitions) {
        if (!t.from.empty() && t.from != rt_.state) continue;
        // A transition from any state would otherwise restart its own target again and again while
        // its conditions hold.
        if (t.from.empty() && t.to == rt_.state) continue;
        if (t.conditions.empty() && t.exitTime < 0.f) continue; // would fire every frame
        // Noted before the exit time is tested: time moves on without changing paramsVersion, so a
        // failed check cannot be remembered while such a candidate exists.
        mayChange = mayChange || t.exitTime >= 0.f;
        // An exit time of 0.75 in a 4 s clip opens the transition from 3 s on. A negative exit
        // time means there is none to wait for.
        if (t.exitTime >= 0.f && normalizedTime() < t.exitTime) continue;
        bool pass = true;
        for (const AnimatorCondition& c : t.conditions) {
            float v = param(c.parameter);
            switch (c.mode) {
            case ConditionMode::If: pass = v != 0.f; break;
            case ConditionMode::IfNot: pass = v == 0.f; break;
            case ConditionMode::Greater: pass = v > c.threshold; break;
            case ConditionMode::Less: pass = v < c.threshold; break;
            case ConditionMode::Equals: pass = v == c.threshold; break;
            case ConditionMode::NotEqual: pass = v != c.threshold; break;
            }
            // All conditions must hold, so the first that fails decides.
            if (!pass) break;
        }
        if (!pass) continue;
        // Triggers are used up only once the whole transition has passed; one that fails on
        // another condition leaves them set for later.
        for (const AnimatorCondition& c : t.conditions)
            if (const AnimatorParameter* p = findParam(c.parameter); p && p->type == AnimatorParameterType::Trigger)
                rt_.params[c.parameter] = 0.f, ++rt_.paramsVersion;
        if (!enter(t.to)) {
            log().warning("Animator on " + gameObject().name() + ": transition to unknown state '" + t.to + "'");
            mayChange = true; // warned each time it is met, as before
            continue;
        }
        return true;
    }
    // Until the controller, the state or a parameter changes, the same search would fail again, so
    // later calls can skip it.
    if (!mayChange) {
        rt_.quietController = controller.get();
        rt_.quietState = rt_.stateInfo;
        rt_.quietVersion = rt_.paramsVersion;
    }
    return false;
}

// ---- the pose -----------------------------------------------------------------------------------------

void Animator::setMaterial(const std::string& path, const std::string& property, bool isColor, int channel, float v) {
    Transform* tr = path.empty() ? &transform() : transform().find(path);
    auto it = std::find_if(rt_.materials.begin(), rt_.materials.end(), [&](const AnimatedMaterialValue& m) {
        return m.path == path && m.property == property && m.isColor == isColor;
    });
    if (it == rt_.materials.end()) {
        // Each channel arrives by its own call, so the colour is kept between calls to hold the
        // others. It starts white: a clip that animates only alpha leaves red, green and blue at
        // 1.
        rt_.materials.push_back({path, property, isColor, 0.f, Color::white});
        it = rt_.materials.end() - 1;
    }
    if (isColor) {
        float* parts[4] = {&it->color.r, &it->color.g, &it->color.b, &it->color.a};
        *parts[std::clamp(channel, 0, 3)] = v;
    } else {
        it->value = v;
    }
    // The value has been stored by now, even if its object cannot be found at the moment.
    if (!tr) return;
    // Through each renderer's property block: the animated values are that renderer's alone.
    for (Renderable* r : tr->gameObject().getComponents<Renderable>()) {
        MaterialPropertyBlock block;
        // Reads the present block first, so properties set by others survive the write.
        r->getPropertyBlock(block);
        if (isColor) block.setColor(property, it->color);
        else block.setFloat(property, it->value);
        r->setPropertyBlock(block);
    }
}

namespace {

// Stricter than ==: 0 and -0 differ, while a NaN equals one with the same bits.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

} // namespace

void Animator::findTargets(const AnimationClip& clip, std::uint64_t structure) {
    // Names are given at load; the hierarchy changes only with the scene's structure.
    if (rt_.targetsClip == rt_.clip && rt_.targetsStructure == structure && rt_.targets.size() == clip.bindings.size())
        return;
    rt_.targets.clear();
    for (const AnimationBinding& b : clip.bindings) {
        // Material bindings get a null target because setMaterial finds its object by path itself.
        const bool material = b.value == AnimatedValue::MaterialFloat || b.value == AnimatedValue::MaterialColor;
        Transform* tr = material ? nullptr : b.path.empty() ? &transform() : transform().find(b.path);
        // Missing targets are stored too, keeping targets[k] in step with bindings[k], as apply
        // relies on.
        rt_.targets.emplace_back(tr);
    }
    rt_.targetsClip = rt_.clip;
    rt_.targetsStructure = structure;
}

// True only if clip, time and scene structure are unchanged and every recorded transform still has
// the bits it had after the last write. A one-shot clip resting at its end then costs just this
// comparison, and a transform moved by other code gets the pose written again.
bool Animator::poseHeld(float t, std::uint64_t structure) const {
    if (!rt_.heldClip || rt_.heldClip != rt_.clip || !sameBits(rt_.heldTime, t) || rt_.heldStructure != structure)
        return false;
    for (const auto& h : rt_.held) {
        const Transform* tr = h.target.get();
        if (!tr || !sameBits(tr->localPosition(), h.position) || !sameBits(tr->localRotation(), h.rotation) ||
            !sameBits(tr->localScale(), h.scale))
            return false;
    }
    return true;
}

void Animator::apply() {
    if (!rt_.clip) return;
    const AnimationClip& clip = *rt_.clip;
    float t = rt_.time;
    if (clip.loop && clip.length > 0.f) {
        // In a 2 s clip, time 5 shows the pose at 1, and time 4 wraps to 0 and is turned into 2
        // below.
        t = std::fmod(t, clip.length);
        // The end of a whole number of passes shows the last pose, not the first.
        if (t == 0.f && rt_.time > 0.f) t = clip.length;
    }
    const std::uint64_t structure = world().structureVersion();
    if (poseHeld(t, structure)) return;
    // Forgotten before writing and set again only at the end, so a pose that proves unfit is not
    // taken as held.
    rt_.heldClip.reset();
    findTargets(clip, structure);
    // Vector channels of one transform are gathered, so each is written once.
    struct Pending {
        Transform* target;
        AnimatedValue value;
        Vec3 v;
        unsigned channels = 0; // the channels the clip sets
    };
    std::vector<Pending> pending;
    // Finds or adds the entry for one transform and one kind of value. A new entry starts from the
    // present value, so channels the clip does not drive keep theirs. The returned reference holds
    // only until the next call, which may move the vector's storage.
    auto slot = [&](Transform* tr, AnimatedValue value) -> Pending& {
        for (auto& p : pending)
            if (p.target == tr && p.value == value) return p;
        Vec3 start = value == AnimatedValue::LocalPosition ? tr->localPosition()
                     : value == AnimatedValue::LocalScale  ? tr->localScale()
                                                           : tr->localEulerAngles();
        pending.push_back({tr, value, start});
        return pending.back();
    };
    std::vector<std::pair<Ref<GameObject>, bool>> activeFlags;
    bool transformsOnly = true;
    for (std::size_t k = 0; k < clip.bindings.size(); ++k) {
        const AnimationBinding& b = clip.bindings[k];
        float v = b.curve.evaluate(t);
        if (b.value == AnimatedValue::MaterialFloat || b.value == AnimatedValue::MaterialColor) {
            // poseHeld compares transforms alone, so a clip that also drives materials or active
            // flags is written anew each time.
            transformsOnly = false;
            setMaterial(b.path, b.property, b.value == AnimatedValue::MaterialColor, b.channel, v);
            continue;
        }
        Transform* tr = rt_.targets[k].get();
        if (!tr) continue;
        if (b.value == AnimatedValue::Active) {
            transformsOnly = false;
            // The curve's value becomes a switch: 0.5 and above is on. The change itself waits
            // until the pose is complete.
            activeFlags.emplace_back(tr->gameObject().ref(), v >= 0.5f);
            continue;
        }
        const int channel = std::clamp(b.channel, 0, 2);
        Pending& p = slot(tr, b.value);
        p.v[channel] = v;
        p.channels |= 1u << channel;
    }
    for (auto& p : pending) {
        if (p.value == AnimatedValue::LocalPosition) p.target->setLocalPosition(p.v);
        else if (p.value == AnimatedValue::LocalScale) p.target->setLocalScale(p.v);
        else p.target->setLocalEulerAngles(p.v);
    }
    if (transformsOnly) {
        // Positions and scales read back as written; Euler angles do when the rotation made of them gives
        // them back. Then writing the pose again at this time would change nothing.
        bool stable = true;
        for (const auto& p : pending) {
            if (p.value != AnimatedValue::LocalEulerAngles) continue;
            // Rebuilds what the next apply would write: freshly read angles with the clip's own
            // channels laid over them. If the clip drives only x, the rotation may come back with
            // another y or z; the next write would then differ, so the pose is not held.
            Vec3 again = p.target->localEulerAngles();
            for (int c = 0; c < 3; ++c)
                if (p.channels & (1u << c)) again[c] = p.v[c];
            if (!sameBits(again, p.v)) {
                stable = false;
                break;
            }
        }
        if (stable) {
            rt_.held.clear();
            // Records the values read back, not those sent, because poseHeld compares against the
            // same getters. All three parts are kept even if the clip drives one, so a change to
            // any of them brings a new write.
            for (const auto& p : pending)
                rt_.held.push_back({Ref<Transform>(p.target), p.target->localPosition(), p.target->localScale(),
                                    p.target->localRotation()});
            rt_.heldClip = rt_.clip;
            rt_.heldTime = t;
            rt_.heldStructure = structure;
        }
    }
    // Last: switching objects runs their hooks, which may change anything.
    for (auto& [obj, on] : activeFlags)
        if (GameObject* g = obj.get(); g && g->activeSelf() != on) g->setActive(on);
}

} // namespace plat
