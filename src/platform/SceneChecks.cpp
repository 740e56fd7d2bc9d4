// Shape checks of scene data: nesting depth, template cycles, object counts.
#include "platform/SceneChecks.h"

#include "platform/FileRead.h"

#include <algorithm>
#include <set>
#include <utility>

namespace plat {

namespace {

// One above the permitted number, so a total that has hit the cap still compares as too many:
// 200001 > 200000.
constexpr std::uint64_t kCap = kMaxSceneObjects + 1;

// A saturating sum. Both operands are at most kCap, so a + b cannot wrap, and templates that
// double one another stay bounded: 150000 + 150000 gives 200001.
std::uint64_t add(std::uint64_t a, std::uint64_t b) { return std::min(kCap, a + b); }

// The templates an object declaration instantiates directly or through its children and overrides' children.
void usedTemplates(const Json& j, std::set<std::string>& out) {
    if (!j.is_object()) return;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) out.insert(t->get<std::string>());
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const Json& child : *c) usedTemplates(child, out);
    // Overrides can add children to an instance, and those may name templates too; skipping them
    // would let a cycle through "set" go unnoticed.
    if (auto s = j.find("set"); s != j.end() && s->is_array())
        for (const Json& e : *s)
            if (e.is_object())
                if (auto c = e.find("children"); c != e.end() && c->is_array())
                    for (const Json& child : *c) usedTemplates(child, out);
}

std::string lineColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, col = 1;
        else ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

} // namespace

std::string plainWhat(const std::exception& e) {
    std::string msg = e.what();
    // rfind with position 0 tests for a prefix only; a message that does not begin this way is
    // returned unchanged.
    if (msg.rfind("[json.exception.", 0) == 0)
        if (auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
    return msg;
}

bool parseJsonChecked(const std::string& text, const std::string& label, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string msg = e.what();
        // The parser's text up to the first ": " holds its prefix and its own position, which
        // lineColumn replaces.
        if (auto p = msg.find(": "); p != std::string::npos) msg = msg.substr(p + 2);
        // The exception counts bytes from 1 and lineColumn from 0; the test for 0 keeps the
        // unsigned subtraction from wrapping.
        error = label + ": malformed JSON at " + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + msg;
        return false;
    } catch (const Json::exception& e) {
        // The parser's other refusal: a number too large for a double.
        error = label + ": malformed JSON: " + plainWhat(e);
        return false;
    }
    // `out` is already filled when this refuses, so callers must go by the return value.
    if (!jsonWithinDepth(out, kMaxJsonDepth)) {
        error = label + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return false;
    }
    return true;
}

bool readJsonLimited(const std::string& path, Json& out, std::string& error) {
    std::string text;
    return readFileLimited(path, kTextFileLimit, text, error) && parseJsonChecked(text, path, out, error);
}

bool jsonWithinDepth(const Json& j, int limit) {
    // The root counts as level 1. With limit 1, [[5]] is refused at the inner array, level 2; with
    // limit 2 it passes, because the number itself is no level.
    std::vector<std::pair<const Json*, int>> todo{{&j, 1}};
    while (!todo.empty()) {
        // Copied, not bound by reference: pop_back destroys the entry.
        auto [node, depth] = todo.back();
        todo.pop_back();
        if (!node->is_structured()) continue;
        if (depth > limit) return false;
        if (node->is_array()) {
            for (const Json& e : *node) todo.push_back({&e, depth + 1});
        } else {
            for (auto it = node->begin(); it != node->end(); ++it) todo.push_back({&it.value(), depth + 1});
        }
    }
    return true;
}

// Builds a graph of which template uses which, then searches it depth-first. If A uses B, B uses C
// and C uses B, the path is A, B, C when B turns up again, and the result is B, C, B without A.
std::vector<std::string> findTemplateCycle(const std::map<std::string, const Json*>& templates) {
    std::map<std::string, std::vector<std::string>> edges;
    for (auto& [name, json] : templates) {
        std::set<std::string> used;
        usedTemplates(*json, used);
        for (const std::string& u : used)
            if (templates.count(u)) edges[name].push_back(u);
    }
    // Depth-first, with an explicit stack: a long chain of templates must not exhaust the call stack.
    enum Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> mark;
    for (auto& [start, json] : templates) {
        if (mark[start] != Unseen) continue;
        std::vector<std::pair<std::string, std::size_t>> path{{start, 0}};
        mark[start] = OnPath;
        while (!path.empty()) {
            // These references point into `path`, so they are good only until it grows or shrinks,
            // and are bound anew each round.
            auto& [node, next] = path.back();
            const auto& out = edges[node];
            if (next == out.size()) {
                // All that this template reaches has been searched without a cycle, so later
                // starts and edges can skip it.
                mark[node] = Done;
                path.pop_back();
                continue;
            }
            // The target is copied and the index advanced before push_back below, which may move
            // the path's entries.
            const std::string target = out[next++];
            if (mark[target] == OnPath) {
                std::vector<std::string> cycle;
                auto from = std::find_if(path.begin(), path.end(), [&](const auto& p) { return p.first == target; });
                for (auto it = from; it != path.end(); ++it) cycle.push_back(it->first);
                cycle.push_back(target);
                return cycle;
            }
            if (mark[target] == Unseen) {
                mark[target] = OnPath;
                path.push_back({target, 0});
            }
        }
    }
    return {};
}

bool SceneMeasure::measure(const Json& decl, std::uint64_t& objects) {
    Size s;
    if (!of(decl, 0, s)) return false;
    objects = s.objects;
    return true;
}

// `depth` counts the levels above this declaration and `height` those below it. The steps mirror
// Loader::buildObject, where both a child and a template's body are one level deeper; change the
// two together.
bool SceneMeasure::of(const Json& j, int depth, Size& out) {
    if (depth > kMaxObjectDepth) return false;
    out = {};
    if (!j.is_object()) return true; // the loader reports the bad declaration
    auto children = [&](const Json& list) {
        if (!list.is_array()) return true;
        for (const Json& c : list) {
            Size s;
            if (!of(c, depth + 1, s)) return false;
            out.objects = add(out.objects, s.objects);
            out.height = std::max(out.height, s.height + 1);
        }
        return true;
    };
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        auto decl = templates_.find(t->get<std::string>());
        if (decl != templates_.end()) {
            Size base;
            if (auto m = measured_.find(decl->first); m != measured_.end()) {
                base = m->second;
                // The stored height stands in for a second walk. A template of height 3 used at
                // depth 60 reaches 60 + 1 + 3 = 64 and passes; at depth 61 it is refused.
                if (depth + 1 + base.height > kMaxObjectDepth) return false;
            } else {
                if (!of(*decl->second, depth + 1, base)) return false;
                measured_[decl->first] = base;
            }
            // An instance is the template's root object itself, so it adds a level but no object
            // of its own.
            out.objects = base.objects;
            out.height = base.height + 1;
        }
        if (auto s = j.find("set"); s != j.end() && s->is_array())
            for (const Json& e : *s)
                if (e.is_object())
                    if (auto c = e.find("children"); c != e.end() && !children(*c)) return false;
    } else {
        out.objects = 1;
    }
    if (auto c = j.find("children"); c != j.end() && !children(*c)) return false;
    return true;
}

} // namespace plat
