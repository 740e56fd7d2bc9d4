// The pyroclastic-flow spawner sends its template from its own pose; without one it says so.
#include "volcano/PyroControl.h"

#include "platform/GameObject.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

// Runs one spawner through both of its paths: with a template set, SpawnNewPyro leaves a copy that
// shares the spawner's position and rotation, and with PE cleared the same call logs a message
// instead.
TEST(PyroControl, SpawnsItsFlowAtItsOwnPose) {
    test::GameWorld t;
    GameObject& flow = t.world->createDetached("Flow");
    t.world->addTemplate(&flow);
    GameObject& spot = t.world->createObject("Spot");
    spot.transform().setPosition({1.f, 2.f, 3.f});
    spot.transform().setEulerAngles({30.f, 180.f, 0.f});
    auto& pc = spot.addComponent<PyroControl>();
    pc.PE = &flow;
    t.frames(1);
    EXPECT_EQ(pc.T.get(), &spot.transform());
    pc.SpawnNewPyro();
    GameObject* copy = t.world->find("Flow");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), plat::Vec3(1.f, 2.f, 3.f));
    // The absolute value is needed because q and -q are the same rotation, so a correct copy may
    // give a dot product near -1.
    EXPECT_GT(std::abs(glm::dot(copy->transform().rotation(), spot.transform().rotation())), 0.9999f);

    pc.PE = nullptr;
    pc.SpawnNewPyro();
    EXPECT_TRUE(t.log.contains("no PE template"));
}
