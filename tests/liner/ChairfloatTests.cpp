// A falling deck chair: replaced by a floating one 4 s after it first hits the sea.
#include "../people/WalkerScene.h"
#include "liner/Chairfloat.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets up a chair just below the water line, a sea and a deck. The given text becomes the
// Chairfloat's fields, so an empty string leaves the template unset.
struct ChairScene : test::WalkerScene {
    explicit ChairScene(const std::string& fields)
        : WalkerScene(
              R"([{"name": "Chair", "position": [1, -0.05, 2], "components": [{"type": "Chairfloat", "fields": {)" +
                  fields + R"(}}]}, {"name": "Sea", "tag": "OceanSurface"}, {"name": "Deck"}])",
              R"([{"name": "Floater"}])") {
        frames(1);
    }
    void hit(const char* what, const char* tag) {
        plat::Contact c;
        c.object = find(what);
        c.tag = tag;
        t.world->deliverContact(*find("Chair"), plat::ContactEvent::CollisionEnter, c);
    }
};

} // namespace

TEST(Chairfloat, TheSeaSwapsTheChairForAFloatingOne4SecondsLaterWhateverItTouchesMeanwhile) {
    ChairScene s(R"("DeckChairfloat": {"template": "Floater"})");
    // The deck comes first on purpose: a contact with something other than the sea must not use up
    // the chair's single reaction.
    s.hit("Deck", "Untagged");
    s.hit("Sea", "OceanSurface");
    s.seconds(1);
    s.hit("Sea", "OceanSurface");
    s.hit("Deck", "Untagged");
    // 1 + 2.95 = 3.95 s after the first sea contact, so the chair is still there; 0.1 s more
    // passes the 4 s. Had the second sea contact restarted the wait, the swap would come at about
    // 5 s.
    s.seconds(2.95);
    EXPECT_TRUE(s.find("Chair"));
    s.seconds(0.1);
    EXPECT_FALSE(s.find("Chair"));
    plat::GameObject* floater = s.find("Floater");
    ASSERT_TRUE(floater);
    EXPECT_NEAR(plat::distance(floater->transform().position(), {1.f, -0.05f, 2.f}), 0.f, 1e-6f);
    // Long enough for a swap started by the second sea contact to show up as another floater.
    s.seconds(5);
    int floaters = 0;
    for (plat::GameObject* o : s.t.world->sceneObjects()) floaters += o->name() == "Floater";
    EXPECT_EQ(floaters, 1);
}

TEST(Chairfloat, WithoutItsTemplateTheChairStays) {
    ChairScene s("");
    s.hit("Sea", "OceanSurface");
    s.seconds(4.1);
    EXPECT_TRUE(s.find("Chair"));
    EXPECT_EQ(s.warnings("no DeckChairfloat template"), 1);
}
