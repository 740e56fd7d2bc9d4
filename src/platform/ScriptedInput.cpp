// Scripted input: events at run times turned into touches and user-interface events frame by frame.
#include "platform/ScriptedInput.h"

#include "platform/detail/SceneFormat.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace plat {

ScriptedInput::ScriptedInput(std::vector<Event> events) : events_(std::move(events)), fired_(events_.size(), false) {}

std::unique_ptr<ScriptedInput> ScriptedInput::fromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return fromText(ss.str(), path, error);
}

namespace {
bool point(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
} // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::fromText(const std::string& text, const std::string& label, std::string& error) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = label + ": malformed JSON: " + e.what();
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = label + ": expected {\"events\": [...]}";
        return nullptr;
    }
    std::vector<Event> events;
    const Json& list = doc["events"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = label + ": at /events/" + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("at") || !e["at"].is_number() || e["at"].get<double>() < 0) {
            error = where + "an event needs \"at\" (seconds, 0 or more)";
            return nullptr;
        }
        Event ev;
        ev.at = e["at"].get<double>();
        int kinds = 0;
        for (auto& [k, v] : e.items()) {
            if (k == "at") continue;
            ++kinds;
            bool ok = true;
            if (k == "tap") {
                ev.kind = Event::Kind::Tap;
                ok = point(v, ev.from);
                ev.to = ev.from;
            } else if (k == "swipe") {
                ev.kind = Event::Kind::Swipe;
                ok = v.is_object() && v.contains("from") && v.contains("to") && point(v["from"], ev.from) &&
                     point(v["to"], ev.to) && v.value("seconds", 0.2) >= 0;
                if (ok) ev.seconds = v.value("seconds", 0.2);
            } else if (k == "hold") {
                ev.kind = Event::Kind::Hold;
                ok = v.is_object() && v.contains("at") && point(v["at"], ev.from) && v.contains("seconds") &&
                     v["seconds"].is_number();
                if (ok) ev.to = ev.from, ev.seconds = v["seconds"].get<double>();
            } else if (k == "button") {
                ev.kind = Event::Kind::Button;
                ok = v.is_string();
                if (ok) ev.target = v.get<std::string>();
            } else if (k == "joystick") {
                ev.kind = Event::Kind::Joystick;
                ok = v.is_object() && v.contains("name") && v["name"].is_string() && v.contains("x") && v["x"].is_number();
                if (ok) ev.target = v["name"].get<std::string>(), ev.value = std::clamp(v["x"].get<float>(), -1.f, 1.f);
            } else if (k == "text") {
                ev.kind = Event::Kind::Text;
                ok = v.is_object() && v.contains("field") && v["field"].is_string() && v.contains("value") &&
                     v["value"].is_string();
                if (ok) ev.target = v["field"].get<std::string>(), ev.text = v["value"].get<std::string>();
            } else {
                error = where + "unknown event '" + k + "'";
                return nullptr;
            }
            if (!ok) {
                error = where + "bad '" + k + "' event";
                return nullptr;
            }
        }
        if (kinds != 1) {
            error = where + "an event has exactly one of tap, swipe, hold, button, joystick, text";
            return nullptr;
        }
        events.push_back(ev);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    return std::make_unique<ScriptedInput>(std::move(events));
}

void ScriptedInput::poll(Input& input, double now) {
    constexpr double eps = 1e-9;
    std::vector<Touch> touches;
    // Touches already down: move, hold or lift them.
    for (auto& a : active_) {
        const Event& e = events_[a.event];
        Touch t;
        t.fingerId = a.finger;
        double end = e.at + e.seconds;
        if (a.ended) continue;
        if (now + eps >= end && a.last == input.fromReference(e.to)) {
            // It reached its end position on an earlier frame: lift it now.
            t.position = a.last;
            t.phase = TouchPhase::Ended;
            a.ended = true;
        } else {
            double f = e.seconds > 0 ? std::clamp((now - e.at) / e.seconds, 0.0, 1.0) : 1.0;
            Vec2 ref = e.from + (e.to - e.from) * static_cast<float>(f);
            t.position = input.fromReference(ref);
            t.phase = t.position == a.last ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.deltaPosition = t.position - a.last;
        a.last = t.position;
        touches.push_back(t);
    }
    std::erase_if(active_, [](const Active& a) { return a.ended; });
    // Events that fall due this frame.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (fired_[i] || now + eps < events_[i].at) continue;
        fired_[i] = true;
        const Event& e = events_[i];
        switch (e.kind) {
        case Event::Kind::Tap:
        case Event::Kind::Swipe:
        case Event::Kind::Hold: {
            Touch t;
            t.fingerId = nextFinger_++;
            t.position = input.fromReference(e.from);
            t.phase = TouchPhase::Began;
            touches.push_back(t);
            active_.push_back({i, t.fingerId, false, t.position});
            break;
        }
        case Event::Kind::Button: input.pushUiEvent({UiEvent::Kind::Button, e.target, 0.f, {}}); break;
        case Event::Kind::Joystick: input.pushUiEvent({UiEvent::Kind::Joystick, e.target, e.value, {}}); break;
        case Event::Kind::Text: input.pushUiEvent({UiEvent::Kind::Text, e.target, 0.f, e.text}); break;
        }
    }
    input.setTouches(std::move(touches));
}

} // namespace plat
