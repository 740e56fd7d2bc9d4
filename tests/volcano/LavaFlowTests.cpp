// Lava rivers scroll down their two renderers and go once the texture has run its course; a twin of the same
// vent usually gives way; flow bodies slow in two stages and go after a minute.
#include "volcano/LavaFlowSlow.h"

#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "volcano/DebrisFixture.h"
#include "volcano/LavaFlow.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Ref;
using plat::Vec2;
using volcano_test::Debris;

namespace {

// Builds lava rivers and flow bodies and steps them through scripted random draws. A river takes
// one draw for the twin check and one for its scroll gain, then its texture offset grows each
// frame until it passes the end and the river is destroyed. Rivers find each other through the
// "Flow" tag and compare vents, so the helper sets both. A flow body takes its drags from
// successive draws instead.
LavaFlowSlow& river(Debris& d, const std::string& name, const std::string& vent, GameObject* twin2 = nullptr) {
    GameObject& o = d.object(name, {}, "Flow");
    auto& r = o.addComponent<plat::MeshRenderer>();
    r.materials = {std::make_shared<plat::Material>("Unlit")};
    auto& f = o.addComponent<LavaFlowSlow>();
    f.Volname = vent;
    f.Flow2 = twin2;
    return f;
}

float offsetOf(GameObject& o) {
    auto m = o.getComponent<plat::MeshRenderer>()->material();
    return m->getTextureOffset("_MainTex").y;
}

} // namespace

TEST(LavaFlowSlow, ScrollsBothRenderersAndGoesPastTheEnd) {
    Debris d;
    GameObject& second = d.object("Glow");
    second.addComponent<plat::MeshRenderer>().materials = {std::make_shared<plat::Material>("Unlit")};
    d.object("Steam");
    // The order of the draws matters: 1 lets the twin check run, and 1e-4 then becomes the offset
    // gained per frame.
    d.script({1, 1e-4}); // the twin check runs (there is none), then the gain
    LavaFlowSlow& f = river(d, "River", "east", &second);
    f.Steampoint = "Steam";
    d.frames(1);
    EXPECT_TRUE(f.Started);
    EXPECT_EQ(f.SteamStart.get(), d.first("Steam"));
    EXPECT_FLOAT_EQ(f.SP, 1e-4f);
    EXPECT_NEAR(offsetOf(f.gameObject()), -0.58f + 1e-4f, 1e-6f);
    d.frames(10);
    // Eleven frames have run by now, so the offset is -0.58 + 11 * 0.0001 = -0.5789.
    EXPECT_NEAR(f.offset, -0.58f + 11e-4f, 1e-5f);
    EXPECT_FLOAT_EQ(offsetOf(second), f.offset);
    Ref<GameObject> r = &f.gameObject();
    // Half a gain below the end, so a single frame carries it to 1.20005, past 1.2, without
    // scrolling the whole way.
    f.offset = 1.2f - 0.5e-4f;
    d.frames(1);
    EXPECT_FALSE(r);
}

TEST(LavaFlowSlow, ATwinOfTheSameVentGivesWayExceptPoolsAndOneTimeInFive) {
    struct Case {
        const char* vent;
        double draw; // 2: the twin check is skipped
        bool stays;
    };
    for (Case c : {Case{"east", 1, false}, Case{"pool1", 1, true}, Case{"east", 2, true}}) {
        Debris d;
        d.script({1000});
        river(d, "Old", c.vent);
        d.object("Plain flow", {}, "Flow"); // a "Flow" object that is no river is passed over
        // The old river gets a frame to start before the newer one exists, so the draws scripted
        // next are meant for the newer one.
        d.frames(1);
        d.script({c.draw, 1e-4});
        LavaFlowSlow& newer = river(d, "New", c.vent);
        Ref<GameObject> n = &newer.gameObject();
        d.frames(2);
        // With the same vent and a draw of 1 the newer river goes. The vent "pool1" or a draw of 2
        // keeps it, and the old river stays in each case.
        EXPECT_EQ(static_cast<bool>(n), c.stays) << c.vent << " " << c.draw;
        EXPECT_NE(d.first("Old"), nullptr);
    }
    Debris d;
    // A river of another vent, west against east, is no twin, so the newer one stays even though
    // the check runs.
    river(d, "Other vent", "west");
    LavaFlowSlow& f = river(d, "New", "east");
    d.script({1, 1e-4});
    Ref<GameObject> n = &f.gameObject();
    d.frames(2);
    EXPECT_TRUE(n);
}

TEST(LavaFlow, SlowsInTwoStagesDetachedAndGoesAfterAMinute) {
    Debris d;
    GameObject& parent = d.object("Parent", {1.f, 1.f, 1.f});
    GameObject& body = d.object("Body");
    // Passing false keeps the local position, so the body moves to its parent's place at (1, 1, 1)
    // and must still be there once detached.
    body.transform().setParent(&parent.transform(), false);
    plat::Rigidbody& rb = d.body(body);
    body.addComponent<LavaFlow>();
    // One draw for each drag: 3 at the start, 2 after the first stage, 1 after the second.
    d.script({3.0, 2.0, 1.0});
    d.frames(1);
    EXPECT_EQ(body.transform().parent(), nullptr);
    EXPECT_EQ(body.transform().position(), plat::Vec3(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(rb.drag, 3.f);
    // Counting the first frame and rounding up to whole frames, the checks fall at about 23.08,
    // 35.08, 59.88 and 60.08 s, so the last two enclose the minute.
    d.runFor(23.05);
    EXPECT_FLOAT_EQ(rb.drag, 2.f);
    d.runFor(12.0);
    EXPECT_FLOAT_EQ(rb.drag, 1.f);
    Ref<GameObject> b = &body;
    d.runFor(24.8);
    EXPECT_TRUE(b);
    d.runFor(0.2);
    EXPECT_FALSE(b);
}
