// A tiny liner deck for walker tests: the liner root "Norvessa3", tagged route points and walkers placed by
// JSON, at the scale of the game (a deck a few tenths of a unit long).
#pragma once

#include "people/PassangerMove.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

constexpr double kFrame = 1.0 / 60.0;

struct WalkerScene {
    GameWorld t;
    /// Loads `objects` (the JSON of the scene's root objects) with `templates`, at people level 2 (nobody
    /// thinned) unless told otherwise.
    explicit WalkerScene(const std::string& objects, const std::string& templates = "[]", int peopleLevel = 2,
                         std::unique_ptr<plat::Random> random = nullptr, const std::string& assets = "[]") {
        if (random) t.world->setRandom(std::move(random));
        else t.world->random().setSeed(7);
        t.world->settings().setInt("PeopleLevel#", peopleLevel);
        t.world->settings().setFloat("SKINK#time", 0.001f);
        std::string err;
        EXPECT_TRUE(t.loadText(
            R"({"assets": )" + assets + R"(, "templates": )" + templates + R"(, "objects": )" + objects + "}", &err))
            << err;
    }
    plat::GameObject* find(const std::string& name) const { return t.world->find(name); }
    PassangerMove* walker(const std::string& name = "Walker") const {
        plat::GameObject* o = find(name);
        return o ? o->getComponent<PassangerMove>() : nullptr;
    }
    plat::Transform& liner() const { return find("Norvessa3")->transform(); }
    /// The walker's position in the liner root's own frame.
    plat::Vec3 onDeck(const std::string& name = "Walker") const {
        return liner().inverseTransformPoint(find(name)->transform().position());
    }
    void frames(int n) { t.frames(n, kFrame); }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    int warnings(const std::string& text) const {
        int n = 0;
        for (auto& [kind, line] : t.log.recorded())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};

} // namespace test
