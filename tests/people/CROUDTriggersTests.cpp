// Crowd triggers on the hull: armed at creation, fired once by the rising sea, releasing their groups.
#include "WalkerScene.h"
#include "people/CROUDTriggers.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <string>

using test::WalkerScene;

namespace {

// The trigger and its three groups sit side by side under one parent, and crowds is pasted in as
// the JSON list of group ids, so a test decides which groups the trigger releases.
struct Hull : WalkerScene {
    explicit Hull(const std::string& crowds)
        : WalkerScene(R"([{"name": "Sea", "tag": "OceanSurface"}, {"name": "Deck", "tag": "Untagged"},
            {"name": "Norvessa3", "children": [
              {"name": "Trigger", "components": [{"type": "MeshRenderer"}, {"type": "CROUDTriggers", "fields": {
                 "CROWDS": )" +
                      crowds + R"(, "minDeployDelay": 1, "maxDeployDelay": 2}}]},
              {"name": "G1", "id": "g1"}, {"name": "G2", "id": "g2"}, {"name": "G3", "id": "g3"}]}])") {}
    // Delivers the contact by hand with the tag of the named object, which lets one call play the
    // sea or the deck. Both lookups are dereferenced, so it cannot be called once the trigger has
    // been removed.
    void touch(const char* what) {
        plat::Contact c;
        c.object = find(what);
        c.tag = find(what)->tag();
        t.world->deliverContact(*find("Trigger"), plat::ContactEvent::TriggerEnter, c);
    }
    float urgency() { return t.world->settings().getFloat("SKINK#time"); }
    int shownGroups() {
        int n = 0;
        for (const char* g : {"G1", "G2", "G3"}) {
            plat::GameObject* o = find("Norvessa3")->transform().find(g)
                                      ? &find("Norvessa3")->transform().find(g)->gameObject()
                                      : nullptr;
            n += o && o->activeSelf();
        }
        return n;
    }
};

} // namespace

TEST(CROUDTriggers, TheSeaReleasesTheGroupsOneWaitApartAndRaisesTheUrgency) {
    Hull h(R"(["g1", "g2", "g3"])");
    // Set after loading because creating the trigger resets this value; 0.02 lets the later rise
    // to 0.021 show a step of 0.001.
    h.t.world->settings().setFloat("SKINK#time", 0.02f);
    h.frames(1);
    EXPECT_EQ(h.shownGroups(), 0);
    EXPECT_FALSE(h.find("Trigger")->getComponent<plat::MeshRenderer>()->enabled());
    h.touch("Deck"); // not the sea
    // At 60 frames a second this is over 3 s, longer than the longest wait of 2 s, so a release
    // wrongly started by the deck would show.
    h.frames(200);
    EXPECT_EQ(h.shownGroups(), 0);
    EXPECT_FLOAT_EQ(h.urgency(), 0.02f);
    h.touch("Sea");
    h.touch("Sea"); // only the first contact counts
    EXPECT_FLOAT_EQ(h.urgency(), 0.021f);
    h.seconds(0.99);
    EXPECT_EQ(h.shownGroups(), 0); // the first release comes one wait (1 to 2 s) after the contact
    h.seconds(2.1);
    EXPECT_GE(h.shownGroups(), 1);
    // Now about 7.2 s after the contact, while three waits of at most 2 s each end by 6 s.
    h.seconds(4.1);
    EXPECT_EQ(h.shownGroups(), 3);
    h.frames(1);
    EXPECT_EQ(h.find("Trigger"), nullptr); // removed after the last release
}

TEST(CROUDTriggers, CreationResetsTheUrgencyAndAnEmptyTriggerStillRaisesIt) {
    Hull h("[]");
    // Read before any frame has run, so the reset must come from creation and not from the first
    // update.
    EXPECT_FLOAT_EQ(h.urgency(), 0.001f);
    h.frames(1);
    h.touch("Sea");
    EXPECT_FLOAT_EQ(h.urgency(), 0.002f);
    h.frames(1);
    EXPECT_EQ(h.find("Trigger"), nullptr);
}
