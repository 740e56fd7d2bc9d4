// Scripted input: events at run times turned into touches and user-interface events frame by frame.
#include "platform/ScriptedInput.h"

#include "platform/FileRead.h"
#include "platform/SceneChecks.h"
#include "platform/detail/SceneFormat.h"

#include <algorithm>

namespace plat {

// Plays a list of timed events as player input. fromText turns JSON into events, stopping at the
// first fault with a message that names its place, and the constructor sorts them by time, keeping
// the given order for equal times. poll is then called once per frame with the run time: it first
// advances the touches in active_, then starts the events that have fallen due from next_ on. Both
// refer to events_ by index, so that list must not be reordered or shortened once polling has
// begun.
ScriptedInput::ScriptedInput(std::vector<Event> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
}

// The path doubles as the label that starts parse messages. Null means failure, with the reason in
// error.
std::unique_ptr<ScriptedInput> ScriptedInput::fromFile(const std::string& path, std::string& error) {
    std::string text;
    if (!readFileLimited(path, kTextFileLimit, text, error)) return nullptr;
    return fromText(text, path, error);
}

namespace {

// A bad event: the message names the key or value at fault.
struct EventError {
    // Thrown by the helpers below and caught in fromText. It does not derive from std::exception,
    // so it needs a catch clause of its own.
    std::string where, what;
};

Vec2 point(const Json& j, const std::string& where) {
    // The shape is checked first, so that a number too large for a float gets its own message.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw EventError{where, "expected [x, y]"};
    Vec2 p{0.f};
    if (!jsonFloat(j[0], p.x) || !jsonFloat(j[1], p.y)) throw EventError{where, "a number is out of the float range"};
    return p;
}

// Zero is allowed, also as a duration; poll takes care not to divide by it.
double seconds(const Json& j, const std::string& where) {
    double d = 0;
    if (!jsonDouble(j, d) || d < 0) throw EventError{where, "expected seconds, 0 or more"};
    return d;
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) throw EventError{where, "expected text"};
    return j.get<std::string>();
}

// The keys of an event body: all of `required`, any of `optional`, nothing else.
void keys(const Json& v, const std::string& where, std::initializer_list<const char*> required,
          std::initializer_list<const char*> optional = {}) {
    if (!v.is_object()) throw EventError{where, "expected an object"};
    // Missing keys are looked for before unknown ones, so a body with both faults is reported for
    // the missing key.
    for (const char* k : required)
        if (!v.contains(k)) throw EventError{where, std::string("needs \"") + k + "\""};
    for (auto& [k, e] : v.items()) {
        bool known = false;
        for (const char* a : required) known = known || k == a;
        for (const char* a : optional) known = known || k == a;
        // The place is extended by the key itself, for example "/events/0/hold/foo".
        if (!known) throw EventError{where + "/" + k, "unknown key '" + k + "'"};
    }
}

// The key k picks the kind and v is its body. Fields that a kind does not use keep the defaults of
// Event.
void readBody(ScriptedInput::Event& ev, const std::string& k, const Json& v, const std::string& at) {
    using Kind = ScriptedInput::Event::Kind;
    if (k == "tap") {
        ev.kind = Kind::Tap;
        ev.from = ev.to = point(v, at);
    } else if (k == "swipe") {
        ev.kind = Kind::Swipe;
        keys(v, at, {"from", "to"}, {"seconds"});
        ev.from = point(v["from"], at + "/from");
        ev.to = point(v["to"], at + "/to");
        // A swipe without "seconds" takes 0.2 seconds.
        ev.seconds = v.contains("seconds") ? seconds(v["seconds"], at + "/seconds") : 0.2;
    } else if (k == "hold") {
        ev.kind = Kind::Hold;
        keys(v, at, {"at", "seconds"});
        // Start and end are the same point, so the motion code in poll keeps the finger still for
        // the whole duration.
        ev.from = ev.to = point(v["at"], at + "/at");
        ev.seconds = seconds(v["seconds"], at + "/seconds");
    } else if (k == "button") {
        ev.kind = Kind::Button;
        ev.target = text(v, at);
    } else if (k == "joystick") {
        ev.kind = Kind::Joystick;
        keys(v, at, {"name", "x"});
        ev.target = text(v["name"], at + "/name");
        if (!jsonFloat(v["x"], ev.value)) throw EventError{at + "/x", "expected a number"};
        // A value outside the range is pulled to its limit rather than refused: 1.5 becomes 1.
        ev.value = std::clamp(ev.value, -1.f, 1.f);
    } else if (k == "text") {
        ev.kind = Kind::Text;
        keys(v, at, {"field", "value"});
        ev.target = text(v["field"], at + "/field");
        ev.text = text(v["value"], at + "/value");
    } else {
        throw EventError{at, "unknown event '" + k + "'"};
    }
}

ScriptedInput::Event readEvent(const Json& e, const std::string& where) {
    if (!e.is_object() || !e.contains("at")) throw EventError{where, "an event needs \"at\" (seconds, 0 or more)"};
    ScriptedInput::Event ev;
    ev.at = seconds(e["at"], where + "/at");
    int kinds = 0;
    for (auto& [k, v] : e.items()) {
        if (k == "at") continue;
        ++kinds;
        readBody(ev, k, v, where + "/" + k);
    }
    // Each key besides "at" has been read into the same event by now, a later one over an earlier
    // one. The count refuses such mixtures, as well as an event with only "at".
    if (kinds != 1) throw EventError{where, "an event has exactly one of tap, swipe, hold, button, joystick, text"};
    return ev;
}

} // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::fromText(const std::string& text, const std::string& label,
                                                       std::string& error) {
    Json doc;
    if (!parseJsonChecked(text, label, doc, error)) return nullptr;
    // Kept up to date in the loop, because exceptions from elsewhere carry no place. An EventError
    // brings its own, which can be more exact, such as "/events/2/tap".
    std::string where = "/";
    try {
        if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
            throw EventError{"/", "expected {\"events\": [...]}"};
        std::string unknown;
        if (!onlyKeys(doc, {"events"}, "", unknown)) throw EventError{"/", unknown};
        std::vector<Event> events;
        const Json& list = doc["events"];
        events.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            where = "/events/" + std::to_string(i);
            events.push_back(readEvent(list[i], where));
        }
        return std::make_unique<ScriptedInput>(std::move(events));
    } catch (const EventError& e) {
        error = label + ": at " + e.where + ": " + e.what;
    } catch (const std::exception& e) { error = label + ": at " + where + ": " + plainWhat(e); }
    // Both catch clauses end up here with error filled in.
    return nullptr;
}

void ScriptedInput::poll(Input& input, double now) {
    // Lets a frame time that rounding left a hair short still count: at 0.2999999999 an event set
    // for 0.3 is due.
    constexpr double eps = 1e-9;
    std::vector<Touch> touches;
    // Touches already down: move, hold or lift them.
    for (auto& a : active_) {
        const Event& e = events_[a.event];
        Touch t;
        t.fingerId = a.finger;
        double end = e.at + e.seconds;
        if (a.ended) continue;
        // Lifting needs both the time to be up and the end position to have been reported. A swipe
        // from [0, 0] to [100, 0] at 1.0 for 0.2 seconds, polled every 0.1, begins at 1.0, is
        // halfway at 1.1, moves to the end at 1.2 and is lifted at 1.3.
        if (now + eps >= end && a.last == input.fromReference(e.to)) {
            // It reached its end position on an earlier frame: lift it now.
            t.position = a.last;
            t.phase = TouchPhase::Ended;
            a.ended = true;
        } else {
            // The share of the way covered, with a zero duration going straight to the end. The
            // clamp stops a late frame from overshooting: a jump from 1.0 to 5.0 moves the finger
            // to the end point, and a later frame lifts it.
            double f = e.seconds > 0 ? std::clamp((now - e.at) / e.seconds, 0.0, 1.0) : 1.0;
            Vec2 ref = e.from + (e.to - e.from) * static_cast<float>(f);
            t.position = input.fromReference(ref);
            t.phase = t.position == a.last ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // Must come before a.last is updated, or the delta would be zero for each touch.
        t.deltaPosition = t.position - a.last;
        a.last = t.position;
        touches.push_back(t);
    }
    // Removed only after the Ended touch has been put in the list, so the lift is still delivered.
    std::erase_if(active_, [](const Active& a) { return a.ended; });
    // Events that fall due this frame: they are sorted by time, so the ones still to come start at next_.
    for (; next_ < events_.size() && now + eps >= events_[next_].at; ++next_) {
        const std::size_t i = next_;
        const Event& e = events_[i];
        switch (e.kind) {
        case Event::Kind::Tap:
        case Event::Kind::Swipe:
        case Event::Kind::Hold: {
            Touch t;
            // Numbers are not reused, so overlapping touches stay distinct.
            t.fingerId = nextFinger_++;
            t.position = input.fromReference(e.from);
            t.phase = TouchPhase::Began;
            touches.push_back(t);
            active_.push_back({i, t.fingerId, false, t.position});
            break;
        }
        // User-interface events are pushed once and leave no entry in active_; a duration plays no
        // part for them.
        case Event::Kind::Button: input.pushUiEvent({UiEvent::Kind::Button, e.target, 0.f, {}}); break;
        case Event::Kind::Joystick: input.pushUiEvent({UiEvent::Kind::Joystick, e.target, e.value, {}}); break;
        case Event::Kind::Text: input.pushUiEvent({UiEvent::Kind::Text, e.target, 0.f, e.text}); break;
        }
    }
    // Switched on with the first scripted touch and not switched off here. The touch list itself
    // is handed over on each poll, even when it is empty.
    if (!touches.empty()) input.setTouchScripted(true);
    input.setTouches(std::move(touches));
}

} // namespace plat
