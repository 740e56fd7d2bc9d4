// Registration of the platform's effects component classes (particles, sound, animation, video) and the
// decoders of their asset kinds: "sound", "animation", "animator" and "video".
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/DataPaths.h"
#include "platform/ParticleSystem.h"
#include "platform/PlatformTypes.h"
#include "platform/VideoPlayer.h"
#include "platform/detail/SceneFormat.h"
#include "platform/detail/SceneValues.h"

#include <filesystem>
#include <limits>

namespace plat {

namespace {

namespace fs = std::filesystem;

// A silent stand-in sound is never longer than a whole run would need.
constexpr float kMaxSilentSeconds = 3600.f;

// Reads an optional number, the pattern that flag and text below repeat for booleans and strings.
// An absent key counts as success and leaves `out` alone, so callers set the default first and
// pass the variable in. A present key of the wrong kind fails with a message that starts with
// `where`, the place in the document. The decoders further down chain these calls with || and
// return null at the first failure, so `error` holds the first problem found.
bool number(const Json& j, const char* key, float& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return true;
    if (!jsonFloat(j[key], out)) {
        // jsonFloat can refuse a value that is a number, so the message mentions the range only in
        // that case.
        error = where + "'" + key + "' expects a number" + (j[key].is_number() ? " within the float range" : "");
        return false;
    }
    return true;
}

bool flag(const Json& j, const char* key, bool& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        error = where + "'" + key + "' expects true or false";
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

bool text(const Json& j, const char* key, std::string& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = where + "'" + key + "' expects text";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// ---- sounds -------------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeSound(const Json& d, const std::string& folder, std::string& error) {
    // Two ways to make a sound: "file" loads a WAV, otherwise "length" makes a silent clip of that
    // many seconds. When both are given, "file" decides and "length" is not read.
    if (!onlyKeys(d, {"name", "type", "file", "length"}, "", error)) return nullptr;
    if (d.contains("file")) {
        if (!d["file"].is_string()) {
            error = "'file' expects a path";
            return nullptr;
        }
        fs::path file = d["file"].get<std::string>();
        std::vector<fs::path> tries = {file};
        // A relative path is tried in the `folder` passed in first and then under the data root,
        // so a file in that folder hides one of the same relative path in the shared data. An
        // absolute path is tried just as it stands.
        if (file.is_relative()) tries = {fs::path(folder) / file, fs::path(dataRoot()) / file};
        // The first path that exists settles it: if loadWav fails there, its error is the result
        // and the next place is not tried.
        for (const fs::path& p : tries)
            if (fs::exists(p)) return loadWav(p.string(), error);
        error = "sound file '" + file.string() + "' not found";
        return nullptr;
    }
    // The -1 stands for "no length given", so a missing length and a negative one end in the same
    // message below. Zero is accepted.
    float length = -1.f;
    if (!number(d, "length", length, "", error)) return nullptr;
    if (length < 0.f) {
        error = "a sound needs a \"file\" or a \"length\" in seconds";
        return nullptr;
    }
    // The limit itself is still allowed: 3600 passes, 3601 is refused.
    if (length > kMaxSilentSeconds) {
        error = "'length' is at most " + std::to_string(static_cast<int>(kMaxSilentSeconds)) + " seconds";
        return nullptr;
    }
    return AudioClip::silent(length);
}

// ---- animation clips ----------------------------------------------------------------------------------

bool readBinding(const std::string& property, AnimationBinding& b, std::string& error) {
    // Maps a component letter to its channel, with colour and vector letters sharing numbers: "y"
    // and "g" both give 1. Anything else, the empty text included, gives -1.
    auto axis = [](const std::string& s) -> int {
        if (s == "x" || s == "r") return 0;
        if (s == "y" || s == "g") return 1;
        if (s == "z" || s == "b") return 2;
        if (s == "a") return 3;
        return -1;
    };
    // Splits at the first dot only, so "material.Tint.r" becomes head "material" and rest
    // "Tint.r". Without a dot the whole text is the head and the rest is empty.
    auto dot = property.find('.');
    std::string head = property.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : property.substr(dot + 1);
    // The active switch has no channels, so "active.x" does not match here and runs on to the
    // error at the end.
    if (head == "active" && rest.empty()) {
        b.value = AnimatedValue::Active;
        return true;
    }
    if (head == "localPosition" || head == "localEulerAngles" || head == "localScale") {
        b.value = head == "localPosition" ? AnimatedValue::LocalPosition
                  : head == "localScale"  ? AnimatedValue::LocalScale
                                          : AnimatedValue::LocalEulerAngles;
        b.channel = axis(rest);
        // Channel 3 comes from "a", which a three-part vector does not have, so it is refused
        // together with the -1 of an unknown or missing letter.
        if (b.channel < 0 || b.channel > 2) {
            error = "'" + property + "' needs .x, .y or .z";
            return false;
        }
        return true;
    }
    if (head == "material" && !rest.empty()) {
        // The last dot decides between colour and float. "material.Tint.r" gives property "Tint"
        // with channel 0, while "material.Gloss" has no further dot and is a float. A name such as
        // "material.Some.Name" is a float called "Some.Name", since "Name" is no channel letter.
        auto last = rest.rfind('.');
        int ch = last == std::string::npos ? -1 : axis(rest.substr(last + 1));
        if (ch >= 0) {
            b.value = AnimatedValue::MaterialColor;
            b.channel = ch;
            b.property = rest.substr(0, last);
        } else {
            b.value = AnimatedValue::MaterialFloat;
            b.property = rest;
        }
        return true;
    }
    error = "cannot animate '" + property +
            "' (localPosition.x, localEulerAngles.y, localScale.z, active, material.<name> or material.<name>.r)";
    return false;
}

// Sets the tangents of keys that gave none of their own; "smooth" matches neither branch and
// leaves them as they were read. `keys` is the Json list the curve was read from, and entry i has
// to describe c.keys[i], so this must run before normalize() can change the curve's list.
void shapeTangents(Curve& c, const std::string& interpolation, const Json& keys) {
    auto& k = c.keys;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (keys[i].size() > 2) continue; // the key gives its own tangents
        if (interpolation == "linear") {
            // The slope to the neighbour on each side. For keys (0, 0), (2, 4) and (3, 1) the
            // middle one gets 4/2 = 2 coming in and -3/1 = -3 going out. The outer sides of the
            // first and last key get 0, and so do two keys at the same time, which avoids a
            // division by zero.
            float in =
                i > 0 && k[i].time > k[i - 1].time ? (k[i].value - k[i - 1].value) / (k[i].time - k[i - 1].time) : 0.f;
            float out = i + 1 < k.size() && k[i + 1].time > k[i].time
                            ? (k[i + 1].value - k[i].value) / (k[i + 1].time - k[i].time)
                            : 0.f;
            k[i].inTangent = in;
            k[i].outTangent = out;
        } else if (interpolation == "step") {
            // A step marks both ends of the segment with an infinite tangent: the way out of this
            // key and the way into the next. The next pass writes only its own out tangent and the
            // one after it, so the mark stays.
            k[i].outTangent = std::numeric_limits<float>::infinity();
            if (i + 1 < k.size()) k[i + 1].inTangent = std::numeric_limits<float>::infinity();
        }
    }
}

// Shared by stand-alone animation assets and by clips written inside an animator state. `where` is
// put before the messages, so an inner clip's error also tells which state it belongs to. Returns
// null with `error` set at the first problem, and no half-read clip gets out.
std::shared_ptr<AnimationClip> decodeClipBody(const Json& d, const std::string& where, std::string& error) {
    if (!d.is_object()) {
        error = where + "expected an animation clip";
        return nullptr;
    }
    if (!onlyKeys(d, {"name", "type", "length", "loop", "curves", "events"}, where, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    float length = -1.f;
    if (!number(d, "length", length, where, error) || !flag(d, "loop", clip->loop, where, error)) return nullptr;
    // The latest time seen in any curve or event, which becomes the clip's length when the
    // document gives none.
    float last = 0.f;
    if (d.contains("curves")) {
        if (!d["curves"].is_array()) {
            error = where + "'curves' expects a list";
            return nullptr;
        }
        for (std::size_t i = 0; i < d["curves"].size(); ++i) {
            const Json& c = d["curves"][i];
            std::string at = where + "curves/" + std::to_string(i) + ": ";
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys")) {
                error = at + "a curve needs a \"property\" and \"keys\"";
                return nullptr;
            }
            if (!onlyKeys(c, {"path", "property", "keys", "interpolation"}, at, error)) return nullptr;
            AnimationBinding b;
            std::string interpolation = "smooth";
            if (!text(c, "path", b.path, at, error) || !text(c, "interpolation", interpolation, at, error))
                return nullptr;
            if (interpolation != "smooth" && interpolation != "linear" && interpolation != "step") {
                error = at + "'interpolation' is \"smooth\", \"linear\" or \"step\"";
                return nullptr;
            }
            // readBinding knows only the property text, so the curve's place in the list is added
            // to its message here.
            if (!readBinding(c["property"].get<std::string>(), b, error)) {
                error = at + error;
                return nullptr;
            }
            ValueReader reader;
            // readValue reports through its returned text, where empty means success, unlike the
            // bool helpers above.
            std::string err = readValue(valueTypeOf<Curve>(), &b.curve, c["keys"], reader);
            if (!err.empty()) {
                error = at + err;
                return nullptr;
            }
            // The keys may be a bare list or an object that holds the list under "keys".
            // shapeTangents indexes by key, so it needs the list itself in both cases.
            const Json& keys = c["keys"].is_object() ? c["keys"]["keys"] : c["keys"];
            shapeTangents(b.curve, interpolation, keys);
            // Tangents are shaped first, while curve and Json still match key for key; the end
            // time is taken from the normalized curve.
            b.curve.normalize();
            if (!b.curve.keys.empty()) last = std::max(last, b.curve.keys.back().time);
            clip->bindings.push_back(std::move(b));
        }
    }
    if (d.contains("events")) {
        if (!d["events"].is_array()) {
            error = where + "'events' expects a list";
            return nullptr;
        }
        for (std::size_t i = 0; i < d["events"].size(); ++i) {
            const Json& e = d["events"][i];
            std::string at = where + "events/" + std::to_string(i) + ": ";
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("op") ||
                !e["op"].is_string()) {
                error = at + "an event needs a \"time\" and an \"op\"";
                return nullptr;
            }
            if (!onlyKeys(e, {"time", "op", "arg"}, at, error)) return nullptr;
            float time = 0.f;
            if (!jsonFloat(e["time"], time)) {
                error = at + "'time' is out of the float range";
                return nullptr;
            }
            AnimationEvent ev{time, e["op"].get<std::string>(), {}};
            if (e.contains("arg")) {
                const Json& a = e["arg"];
                int whole = 0;
                float f = 0.f;
                // The order keeps whole numbers whole: 2 is stored as an int and 2.5 as a float.
                // An integer that jsonInt refuses falls through to the float branch. Booleans,
                // lists and null are errors.
                if (a.is_number_integer() && jsonInt(a, whole)) ev.arg = whole;
                else if (a.is_number() && jsonFloat(a, f)) ev.arg = f;
                else if (a.is_string()) ev.arg = a.get<std::string>();
                else {
                    error = at + "'arg' is a number or text";
                    return nullptr;
                }
            }
            last = std::max(last, ev.time);
            clip->events.push_back(std::move(ev));
        }
    }
    // A given length wins, even when it is shorter than the keys or zero. Otherwise curves ending
    // at 1.5 with an event at 2 make a clip of length 2, and a clip with neither has length 0.
    clip->length = length >= 0.f ? length : last;
    return clip;
}

std::shared_ptr<Asset> decodeAnimation(const Json& d, const std::string&, std::string& error) {
    return decodeClipBody(d, "", error);
}

// ---- controllers --------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeAnimator(const Json& d, const std::string&, std::string& error) {
    // Reads parameters, then states, then transitions. The order matters, because the default
    // state and the transitions are checked against the states already read, and conditions
    // against the parameters.
    if (!onlyKeys(d, {"name", "type", "defaultState", "parameters", "states", "transitions"}, "", error))
        return nullptr;
    auto ctl = std::make_shared<AnimatorController>();
    if (!text(d, "defaultState", ctl->defaultState, "", error)) return nullptr;
    // Null means either that the key is absent, which is fine, or that it is not a list, which
    // sets `error`. The else branches below tell the two apart by looking at `error`, so it must
    // be empty when this decoder is called.
    auto list = [&](const char* key) -> const Json* {
        if (!d.contains(key)) return nullptr;
        if (!d[key].is_array()) {
            error = std::string("'") + key + "' expects a list";
            return nullptr;
        }
        return &d[key];
    };
    if (const Json* ps = list("parameters")) {
        for (std::size_t i = 0; i < ps->size(); ++i) {
            const Json& p = (*ps)[i];
            std::string at = "parameters/" + std::to_string(i) + ": ";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                error = at + "a parameter needs a \"name\"";
                return nullptr;
            }
            if (!onlyKeys(p, {"name", "type", "default"}, at, error)) return nullptr;
            AnimatorParameter par;
            par.name = p["name"].get<std::string>();
            // A parameter without a "type" is a float.
            std::string type = "float";
            if (!text(p, "type", type, at, error)) return nullptr;
            if (type == "float") par.type = AnimatorParameterType::Float;
            else if (type == "int") par.type = AnimatorParameterType::Int;
            else if (type == "bool") par.type = AnimatorParameterType::Bool;
            else if (type == "trigger") par.type = AnimatorParameterType::Trigger;
            else {
                error = at + "'type' is \"float\", \"int\", \"bool\" or \"trigger\"";
                return nullptr;
            }
            if (p.contains("default")) {
                // Defaults of all four types are kept as one float, with true as 1 and false as 0.
                if (p["default"].is_boolean()) par.defaultValue = p["default"].get<bool>() ? 1.f : 0.f;
                else if (!jsonFloat(p["default"], par.defaultValue)) {
                    error = at + "'default' is a number or true or false";
                    return nullptr;
                }
            }
            ctl->parameters.push_back(std::move(par));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    if (const Json* ss = list("states")) {
        for (std::size_t i = 0; i < ss->size(); ++i) {
            const Json& s = (*ss)[i];
            std::string at = "states/" + std::to_string(i) + ": ";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                error = at + "a state needs a \"name\"";
                return nullptr;
            }
            if (!onlyKeys(s, {"name", "clip", "speed"}, at, error)) return nullptr;
            AnimatorState st;
            st.name = s["name"].get<std::string>();
            if (!number(s, "speed", st.speed, at, error)) return nullptr;
            if (s.contains("clip")) {
                // Text names a clip and is only stored here, without a check that such a clip
                // exists. Anything else is decoded on the spot as a clip of this state.
                if (s["clip"].is_string()) {
                    st.clipName = s["clip"].get<std::string>();
                } else {
                    st.clip = decodeClipBody(s["clip"], at + "clip: ", error);
                    if (!st.clip) return nullptr;
                    // An inline clip takes the name of its state; a "name" written inside it is
                    // accepted but not used.
                    st.clip->name = st.name;
                }
            }
            ctl->states.push_back(std::move(st));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    auto hasState = [&](const std::string& n) {
        for (auto& s : ctl->states)
            if (s.name == n) return true;
        return false;
    };
    // Leaving out the default state is allowed; only a name that matches no state is refused.
    if (!ctl->defaultState.empty() && !hasState(ctl->defaultState)) {
        error = "'defaultState' names no state: '" + ctl->defaultState + "'";
        return nullptr;
    }
    if (const Json* ts = list("transitions")) {
        for (std::size_t i = 0; i < ts->size(); ++i) {
            const Json& t = (*ts)[i];
            std::string at = "transitions/" + std::to_string(i) + ": ";
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                error = at + "a transition needs a \"to\" state";
                return nullptr;
            }
            if (!onlyKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, at, error)) return nullptr;
            AnimatorTransition tr;
            tr.to = t["to"].get<std::string>();
            if (!text(t, "from", tr.from, at, error) || !number(t, "exitTime", tr.exitTime, at, error) ||
                !number(t, "duration", tr.duration, at, error))
                return nullptr;
            // "any" and a missing "from" both become the empty name, which stands for a transition
            // not tied to one source state. This comes before the state check, which skips an
            // empty "from" but would look up the word "any".
            if (tr.from == "any") tr.from.clear();
            if (!hasState(tr.to) || (!tr.from.empty() && !hasState(tr.from))) {
                error = at + "names a state the controller does not have";
                return nullptr;
            }
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) {
                    error = at + "'conditions' expects a list";
                    return nullptr;
                }
                for (const Json& c : t["conditions"]) {
                    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
                        error = at + "a condition needs a \"parameter\"";
                        return nullptr;
                    }
                    if (!onlyKeys(c, {"parameter", "mode", "threshold"}, at, error)) return nullptr;
                    AnimatorCondition cond;
                    cond.parameter = c["parameter"].get<std::string>();
                    // A condition without a "mode" goes through the table as "if".
                    std::string mode = "if";
                    if (!text(c, "mode", mode, at, error) || !number(c, "threshold", cond.threshold, at, error))
                        return nullptr;
                    static constexpr std::pair<const char*, ConditionMode> kModes[] = {
                        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
                        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};
                    bool known = false;
                    for (auto& [n, m] : kModes)
                        if (mode == n) cond.mode = m, known = true;
                    // Without this check a misspelt mode would silently leave the condition with
                    // its default mode.
                    if (!known) {
                        error = at + "'mode' is if, ifNot, greater, less, equals or notEqual";
                        return nullptr;
                    }
                    // Parameters were read first, so a name not found here is declared nowhere in
                    // the document, and a misspelling shows at load instead of during play.
                    bool declared = false;
                    for (auto& p : ctl->parameters) declared = declared || p.name == cond.parameter;
                    if (!declared) {
                        error = at + "condition on undeclared parameter '" + cond.parameter + "'";
                        return nullptr;
                    }
                    tr.conditions.push_back(std::move(cond));
                }
            }
            ctl->transitions.push_back(std::move(tr));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    return ctl;
}

// ---- video --------------------------------------------------------------------------------------------

std::shared_ptr<Asset> decodeVideo(const Json& d, const std::string&, std::string& error) {
    // Frames are kept as texture names and not looked up here. Without a "frameRate" or
    // "frameCount" the clip keeps the defaults of VideoClip.
    if (!onlyKeys(d, {"name", "type", "frameCount", "frameRate", "frames"}, "", error)) return nullptr;
    auto clip = std::make_shared<VideoClip>();
    if (!number(d, "frameRate", clip->frameRate, "", error)) return nullptr;
    if (d.contains("frames")) {
        if (!d["frames"].is_array()) {
            error = "'frames' expects a list of texture names";
            return nullptr;
        }
        for (auto& f : d["frames"]) {
            if (!f.is_string()) {
                error = "'frames' expects a list of texture names";
                return nullptr;
            }
            clip->frames.push_back(f.get<std::string>());
        }
        // An empty list still counts as one frame, in line with the minimum asked of "frameCount"
        // below.
        clip->frameCount = static_cast<int>(std::max<std::size_t>(1, clip->frames.size()));
    }
    // Read after "frames", so an explicit count replaces the one taken from the list: three names
    // with a "frameCount" of 10 give 10.
    if (d.contains("frameCount")) {
        if (!d["frameCount"].is_number_integer() || !jsonInt(d["frameCount"], clip->frameCount) ||
            clip->frameCount < 1) {
            error = "'frameCount' expects a whole number of at least 1";
            return nullptr;
        }
    }
    // Written as a negated comparison so that a NaN would fail too. It stands outside the key
    // check and so covers the default rate as well.
    if (!(clip->frameRate > 0.f)) {
        error = "'frameRate' must be above 0";
        return nullptr;
    }
    return clip;
}

} // namespace

// Makes the classes and asset kinds above known to the platform. GameObject::classOf asserts that
// a component's class is in the world's registry, so a new effects component has to be added here
// before objects can use it. The text given with each decoder is the asset kind it handles.
void registerEffectsTypes(TypeRegistry& types, AssetDecoders& assets) {
    types.add<ParticleSystem>();
    types.add<AudioSource>();
    types.add<AudioListener>();
    types.add<Animator>();
    types.add<VideoPlayer>();
    assets.add("sound", decodeSound);
    assets.add("animation", decodeAnimation);
    assets.add("animator", decodeAnimator);
    assets.add("video", decodeVideo);
}

} // namespace plat
