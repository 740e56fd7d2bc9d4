// The passenger link on the "MAN" collider: its set-up, the people holder and the bag.
#include "WalkerScene.h"
#include "people/MANcontrol.h"
#include "people/PassangerMove.h"
#include "people/TriggerParent.h"
#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"

#include <gtest/gtest.h>

using test::WalkerScene;

namespace {

// The link sits on the tagged Hips, two levels below the walker, so set-up has to search upwards
// for the walker and the armature and downwards for the bag. A contact on HolderTrigger goes
// through the link to stop the walker and hang it under Holder. The bag starts with its collider
// off and its body kinematic, so dropping it makes a visible change. Loner has the link but
// neither walker nor bag.
const char* kDeck = R"([{"name": "Norvessa3", "children": [
    {"name": "Door", "tag": "Doors"}, {"name": "Gather", "tag": "gather", "position": [0.1, 0, 0]},
    {"name": "Holder", "id": "holder", "position": [0.5, 0.1, 0]},
    {"name": "HolderTrigger", "components": [{"type": "TriggerParent", "fields": {"PeopleHolder": "holder"}}]},
    {"name": "Walker", "components": [{"type": "PassangerMove", "fields": {"waypointSpeeds": [0.05, 0.05]}}],
     "children": [{"name": "Armature", "children": [{"name": "Hips", "tag": "MAN", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "MANcontrol"}], "children": [
        {"name": "Bag", "components": [{"type": "RandomMesh", "enabled": false}, {"type": "BoxCollider", "enabled": false},
          {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}]}]}]},
    {"name": "Loner", "tag": "MAN", "components": [{"type": "MANcontrol"}]}]}])";

} // namespace

// One frame is enough for the set-up to fill the links.
TEST(MANcontrol, FindsItsWalkerArmatureAndBag) {
    WalkerScene s(kDeck);
    s.frames(1);
    auto* link = s.find("Hips")->getComponent<MANcontrol>();
    EXPECT_EQ(link->MainMAN.get(), &s.find("Walker")->transform());
    EXPECT_EQ(link->MAINmanArmature.get(), &s.find("Armature")->transform());
    EXPECT_TRUE(link->hasbag);
    EXPECT_EQ(link->Bag.get(), s.find("Bag"));
    // The ship is set by hand because no holder has been touched; it becomes the new parent of the
    // dropped bag.
    link->ship = s.find("Holder")->transform();
    link->DropBag();
    EXPECT_EQ(s.find("Bag")->parent(), s.find("Holder"));
    EXPECT_TRUE(s.find("Bag")->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_FALSE(s.find("Bag")->getComponent<plat::Rigidbody>()->isKinematic);
}

TEST(MANcontrol, AHolderStopsTheWalkerAndCarriesIt) {
    WalkerScene s(kDeck);
    s.frames(10);
    plat::Contact c;
    c.object = s.find("Hips");
    c.tag = "MAN";
    // The contact goes to the holder's trigger with the Hips as the other object, yet it is the
    // whole Walker that gets the new parent.
    s.t.world->deliverContact(*s.find("HolderTrigger"), plat::ContactEvent::TriggerEnter, c);
    PassangerMove* w = s.walker();
    EXPECT_TRUE(w->inFinalSequence);
    EXPECT_EQ(s.find("Walker")->parent(), s.find("Holder"));
    plat::Vec3 at = s.find("Walker")->transform().position();
    // The holder moves from x = 0.5 to 0.6, so the walker must shift by exactly 0.1. Any step of
    // its own during the five frames would break the tight tolerance.
    s.find("Holder")->transform().setPosition({0.6f, 0.1f, 0.f});
    s.frames(5);
    EXPECT_NEAR(s.find("Walker")->transform().position().x - at.x, 0.1f, 1e-5f);
}

// The two cases differ: a missing ship logs a warning, while a missing walker is passed over and
// leaves the object under its old parent.
TEST(MANcontrol, WithoutAHolderOrAWalkerItWarnsOrSkips) {
    WalkerScene s(kDeck);
    s.frames(1);
    s.find("Hips")->getComponent<MANcontrol>()->ParentTOship();
    EXPECT_EQ(s.warnings("Ship not assigned!"), 1);
    EXPECT_FALSE(s.walker()->inFinalSequence);
    auto* loner = s.find("Loner")->getComponent<MANcontrol>();
    loner->ship = s.find("Holder")->transform();
    loner->ParentTOship(); // no walker above it: nothing happens
    EXPECT_EQ(s.find("Loner")->parent(), s.find("Norvessa3"));
    EXPECT_FALSE(loner->hasbag);
    EXPECT_FALSE(loner->MainMAN);
}
