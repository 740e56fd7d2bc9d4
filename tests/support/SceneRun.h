// A shipped scene run headless as a player would: Bullet physics, seed 1, scripted input, frames of 1/60 s.
#pragma once

#include "platform/Input.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

struct SceneRun {
    GameWorld t;
    explicit SceneRun(const std::string& scene, const std::string& script = R"({"events": []})") {
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        auto input = plat::ScriptedInput::fromText(script, "script", err);
        EXPECT_TRUE(input) << err;
        if (input) t.world->input().addSource(std::move(input));
        EXPECT_TRUE(t.world->loadScene(scene, &err)) << err;
    }
    /// Runs `s` seconds of frames.
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace test
