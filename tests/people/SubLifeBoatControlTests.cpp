// The deck boat forced off by the sea: crew, the forced-launch animation, the cover, and the swap.
#include "WalkerScene.h"
#include "people/SubLifeBoatControl.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kAssets = R"([{"name": "LifeBoatForce", "type": "animation", "length": 1, "curves": []},
    {"name": "LifeBoat_cover", "type": "animation", "length": 1, "curves": []}])";

// The deck boat is both the animated object and the one removed at the swap, and it holds the
// floating boat and the cover as children. An empty argument leaves the animator reference unset.
std::string deckBoat(const std::string& amin = R"("Amin": "deck", )") {
    return R"([{"name": "Sea", "tag": "OceanSurface"}, {"name": "Rail"},
        {"name": "Control", "components": [{"type": "SubLifeBoatControl", "fields": {)" +
           amin + R"("BoatFloat": "float", "BoatDestroy": "deck",
            "Staff": ["c1", "c2"], "minDelay": 1, "maxDelay": 1, "engageDelay": 4, "AniDelay": 3, "CoverAni": "cover"}}],
         "children": [
            {"name": "Crew1", "id": "c1"}, {"name": "Crew2", "id": "c2"},
            {"name": "Deck", "id": "deck", "position": [0.5, 0, 0], "components": [{"type": "Animator", "fields": {"clips": ["LifeBoatForce"]}}],
             "children": [{"name": "Float", "id": "float", "position": [0.1, 0, 0]},
                          {"name": "Cover", "id": "cover", "components": [{"type": "Animator", "fields": {"clips": ["LifeBoat_cover"]}}]}]}]}])";
}

struct ForcedScene : test::WalkerScene {
    // The frame run here lets the control hide the crew and the floating boat before a test looks
    // at them.
    explicit ForcedScene(const std::string& objects) : WalkerScene(objects, "[]", 2, nullptr, kAssets) { frames(1); }
    // Hands the control a trigger contact directly, with no physics step. The tag is passed
    // separately from the object, so it has to be given to match.
    void touch(const char* what, const char* tag) {
        plat::Contact c;
        c.object = find(what);
        c.tag = tag;
        t.world->deliverContact(*find("Control"), plat::ContactEvent::TriggerEnter, c);
    }
};

} // namespace

TEST(SubLifeBoatControl, TheSeaForcesTheBoatOffAndAFloatingBoatTakesItsPlace) {
    ForcedScene s(deckBoat());
    for (const char* name : {"Float", "Crew1", "Crew2"}) EXPECT_FALSE(s.find(name)) << name;
    // A contact with any other tag than the sea's must start nothing, even after five seconds.
    s.touch("Rail", "Untagged");
    s.seconds(5);
    EXPECT_FALSE(s.find("Crew1"));
    s.touch("Sea", "OceanSurface");
    s.touch("Sea", "OceanSurface"); // a second contact does nothing
    // The checks fall just after each due time: with both delays at 1 s the crew appear at 1 s and
    // 2 s, the forced launch is playing at 3.05 s, and the swap is over by 7.05 s.
    s.seconds(1.05);
    EXPECT_TRUE(s.find("Crew1"));
    EXPECT_FALSE(s.find("Crew2"));
    s.seconds(1);
    EXPECT_TRUE(s.find("Crew2"));
    s.seconds(1);
    EXPECT_TRUE(s.find("Deck")->getComponent<plat::Animator>()->isInState("LifeBoatForce"));
    EXPECT_FALSE(s.find("Float"));
    s.seconds(4);
    plat::GameObject* f = s.find("Float");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parent(), nullptr);
    // Freed from the deck boat it keeps its place in the world: 0.5 + 0.1 = 0.6.
    EXPECT_NEAR(f->transform().position().x, 0.6f, 1e-6f);
    EXPECT_FALSE(s.find("Deck")); // the cover went with the deck boat before its own time
    // Runs on to about 27 s after the contact, past the cover's times of 15 s and 26 s, although
    // the cover is already gone.
    s.seconds(20);
    EXPECT_TRUE(s.find("Float"));
}

TEST(SubLifeBoatControl, TheCoverComesOffAt15sAndGoes11sLater) {
    ForcedScene s(deckBoat());
    auto* control = s.find("Control")->getComponent<SubLifeBoatControl>();
    control->engageDelay = 100; // keep the deck boat, which holds the cover, for this test
    s.touch("Sea", "OceanSurface");
    s.seconds(15.05);
    EXPECT_TRUE(s.find("Cover")->getComponent<plat::Animator>()->isInState("LifeBoat_cover"));
    // This reaches 25.95 s, just short of 15 + 11 = 26; the next step crosses it.
    s.seconds(10.9);
    EXPECT_TRUE(s.find("Cover"));
    s.seconds(0.1);
    EXPECT_FALSE(s.find("Cover"));
    // The crew came out long ago; a direct call hides them again without a frame in between.
    control->waitforPassengers();
    EXPECT_FALSE(s.find("Crew1"));
}

TEST(SubLifeBoatControl, AMissingAnimatorIsReportedAndTheSwapStillHappens) {
    ForcedScene s(deckBoat(""));
    s.touch("Sea", "OceanSurface");
    s.seconds(7.1);
    EXPECT_EQ(s.warnings("no Amin"), 1);
    EXPECT_TRUE(s.find("Float"));
}
