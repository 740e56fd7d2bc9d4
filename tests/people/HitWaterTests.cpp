// The falling body: the fall off a tilted deck into the sea (Bullet), the hull's hit sounds and the knock-over.
#include "WalkerScene.h"
#include "people/HitWater.h"
#include "people/MANcontrol.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using plat::GameObject;
using plat::Vec3;

namespace {

// Each clip has its own name, so a recorded play tells which of the three hit lists it was taken
// from.
const char* kAssets = R"([{"name": "Thud", "type": "sound", "file": "assets/sounds/splash.wav"},
                          {"name": "Bong", "type": "sound", "file": "assets/sounds/bell.wav"},
                          {"name": "Clank", "type": "sound", "file": "assets/sounds/explosion.wav"}])";

// HitWater sits on the torso while MainOBJ names the root, so removing the figure takes the legs
// along. PlainFalling leaves out the effect, swimmer, ragdoll and sounds, and has no ManDrag, so
// it takes no drag draws. The scale of 0.5 on Knocked is there to be checked after it is parented
// to the hull.
const char* kTemplates = R"([
  {"name": "Splash"}, {"name": "Swim"},
  {"name": "PlainFalling", "id": "fall", "children": [{"name": "Torso", "components": [
      {"type": "Rigidbody"}, {"type": "SphereCollider", "id": "c1"}, {"type": "HitWater", "fields": {"MainOBJ": "fall", "Col1": "c1"}}]}]},
  {"name": "Knocked", "scale": 0.5, "children": [{"name": "Knocked.Armature"}]},
  {"name": "Falling", "id": "fall", "children": [
    {"name": "Torso", "id": "torso", "position": [0, 0.011, 0], "components": [
      {"type": "Rigidbody", "id": "torsoBody", "fields": {"mass": 0.07}},
      {"type": "CapsuleCollider", "id": "c1", "fields": {"radius": 0.003, "height": 0.009}},
      {"type": "SphereCollider", "id": "c2", "fields": {"radius": 0.0024, "center": [0, 0.0065, 0]}},
      {"type": "ManDrag"},
      {"type": "Animator", "id": "anim"},
      {"type": "HitWater", "fields": {"MainOBJ": "fall", "Col1": "c1", "Col2": "c2", "Anim": "anim",
        "hitWaterEffect": {"template": "Splash"}, "SurvivorSwimmer": {"template": "Swim"},
        "Ragdoll": {"template": "Knocked"}, "PeopleHits": ["Thud"], "BongsHits": ["Bong"], "IronHits": ["Clank"]}}]},
    {"name": "Legs", "position": [0, 0.0035, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 0.04}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.0022, "height": 0.007}},
      {"type": "ConeTwistJoint", "fields": {"connectedBody": "torsoBody", "anchor": [0, 0.0035, 0], "axis": [0, 1, 0]}}]}]}])";

/// Contacts delivered by hand, on the null physics.
struct Fall : test::WalkerScene {
    // The scripted draws are handed out in the order the code asks for them, so a draw added or
    // moved anywhere in the tested code shifts every later value in these lists.
    explicit Fall(const std::string& objects, std::vector<double> draws)
        : WalkerScene(objects, kTemplates, 2, std::make_unique<test::ScriptedRandom>(std::move(draws)), kAssets) {}
    int count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : t.world->sceneObjects()) n += o->name() == name;
        return n;
    }
    HitWater& body() const { return *find("Torso")->getComponent<HitWater>(); }
    // Without another object the contact carries "Hull part"; in a scene that has none, find gives
    // null and only the tag describes the contact.
    void hit(const std::string& tag, GameObject* other = nullptr) {
        plat::Contact c;
        c.tag = tag;
        c.object = other ? other : find("Hull part");
        t.world->deliverContact(*find("Torso"), plat::ContactEvent::CollisionEnter, c);
    }
};

/// Loads a scene on Bullet with scripted draws and recorded sounds.
struct BulletFall {
    // Physics, draws and audio are put into the world before the scene is loaded, so the loaded
    // bodies belong to Bullet from the start and the first draws are already the scripted ones.
    // The world owns the recorder; audio is only a view of it.
    test::GameWorld t;
    test::RecordingAudio* audio = nullptr;
    BulletFall(const std::string& objects, std::vector<double> draws) {
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
        auto a = std::make_unique<test::RecordingAudio>();
        a->clock = &t.world->time();
        audio = a.get();
        t.world->setAudio(std::move(a));
        std::string err;
        EXPECT_TRUE(t.loadText(std::string(R"({"assets": )") + kAssets + R"(, "templates": )" + kTemplates +
                                   R"(, "objects": )" + objects + "}",
                               &err))
            << err;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : t.world->sceneObjects()) n += o->name() == name;
        return n;
    }
};

// Turned by -35 degrees about z, the deck slopes down towards +x. The body starts a little above
// it at x = 0.02, slides off the low end and drops to the sea, which is a trigger at y = -0.05 and
// so does not stop it.
const char* kSeaAndDeck = R"([
  {"name": "Sea", "tag": "OceanSurface", "layer": 4, "position": [0, -0.05, 0],
   "components": [{"type": "PlaneCollider", "fields": {"isTrigger": true}}]},
  {"name": "Deck", "position": [0, 0.1, 0], "rotation": [0, 0, -35],
   "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 0.01, 0.1]}}]},
  {"template": "Falling", "name": "Falling", "position": [0.02, 0.115, 0]},
  {"name": "Hull part", "tag": "HIP"}])";

} // namespace

TEST(HitWater, ABodyFallsOffATiltedDeckSplashesOnceAndLeavesOneSwimmer) {
    // Draws: the drag's push and tumble, then the swimmer's one in four (2 of 0 to 3).
    BulletFall f(kSeaAndDeck, {0.015, 0.0, 2.0});
    GameObject* torso = f.t.world->find("Torso");
    auto* hit = torso->getComponent<HitWater>();
    // The reference turns empty when the object is destroyed, which is how the removal is seen
    // below. The plain pointers torso and hit are not usable after that point.
    plat::Ref<GameObject> root(f.t.world->find("Falling"));
    double contactAt = -1;
    // Stops at the first frame that reports the sea, so the frame counts below start at the
    // contact. The limit of 600 frames gives the fall 10 s.
    for (int i = 0; i < 600 && contactAt < 0; ++i) {
        f.t.frames(1, 1.0 / 60.0);
        if (hit->inSea()) contactAt = f.t.world->time().time();
    }
    ASSERT_GT(contactAt, 0.1) << "the body never reached the sea";
    EXPECT_GT(torso->transform().position().x, 0.05f); // it slid down the slope first
    EXPECT_FALSE(hit->Col1->enabled());
    EXPECT_FALSE(hit->Col2->enabled());
    // Copied now because the torso will be gone by the time the swimmer's place is compared with
    // it.
    const Vec3 under = torso->transform().position();
    f.t.frames(6, 1.0 / 60.0); // 0.1 s
    EXPECT_EQ(f.count("Splash"), 1);
    EXPECT_FALSE(hit->Anim->enabled());
    // Nine frames after the contact, 0.15 s: the swimmer is there while the body still exists. The
    // eight frames that follow make 17, about 0.28 s, just past the removal at 0.25 s.
    f.t.frames(3, 1.0 / 60.0);
    EXPECT_EQ(f.count("Swim"), 1);
    f.t.frames(8, 1.0 / 60.0);
    EXPECT_FALSE(root); // removed 0.25 s after the contact
    f.t.frames(60, 1.0 / 60.0);
    EXPECT_EQ(f.count("Splash"), 1); // the head and the legs met the sea too, but only the first contact counts
    EXPECT_EQ(f.count("Swim"), 1);
    for (GameObject* o : f.t.world->sceneObjects()) {
        // Both heights are fixed and do not depend on how deep the body was: the splash lies 0.004
        // below the sea level of -0.05, the swimmer 0.06 below it. Only the swimmer's x is
        // compared with the body, loosely, as the body drifts on after the contact.
        if (o->name() == "Splash") { EXPECT_FLOAT_EQ(o->transform().position().y, -0.054f); }
        if (o->name() == "Swim") {
            EXPECT_FLOAT_EQ(o->transform().position().y, -0.11f);
            EXPECT_NEAR(o->transform().position().x, under.x, 0.05f);
        }
    }
}

TEST(HitWater, ThreeDrawsInFourLeaveNoSwimmer) {
    // Same fall as before with only the third draw changed from 2 to 1, so the missing swimmer is
    // due to that draw alone.
    BulletFall f(kSeaAndDeck, {0.015, 0.0, 1.0});
    f.t.frames(300, 1.0 / 60.0);
    EXPECT_EQ(f.count("Splash"), 1);
    EXPECT_EQ(f.count("Swim"), 0);
    EXPECT_EQ(f.t.world->find("Falling"), nullptr);
}

TEST(HitWater, HullPartsRingOnceEachAndAHipContactSchedulesTheRemoval) {
    // Draws: the drag's two; HIP: sound (2 of 1 to 3), clip, volume, keep the flag (1); HIP again: no sound
    // (1), clear the flag (2); Bong: clip, volume; Iron: clip, volume.
    Fall f(kSeaAndDeck, {0.015, 0.0, 2, 0, 0.2, 1, 1, 2, 0, 0.8, 0, 0.5});
    // The recorder replaces the audio after loading but before the first contact, so no hit sound
    // is missed.
    auto audio = std::make_unique<test::RecordingAudio>();
    test::RecordingAudio* rec = audio.get();
    f.t.world->setAudio(std::move(audio));
    f.frames(1);
    HitWater& h = f.body();
    EXPECT_TRUE(h.Once && h.Once2 && h.Once3 && h.Once4);
    EXPECT_EQ(h.Hullback.get(), nullptr); // no "HullNorvess.Back" in this scene
    f.hit("HIP");
    ASSERT_EQ(rec->plays.size(), 1u);
    EXPECT_EQ(rec->plays[0].clip->name, "Thud");
    EXPECT_FLOAT_EQ(rec->plays[0].settings.volume, 0.2f);
    EXPECT_TRUE(h.Once); // kept: the next "HIP" acts again
    f.seconds(5.0);
    f.hit("HIP");
    EXPECT_EQ(rec->plays.size(), 1u);
    EXPECT_FALSE(h.Once);
    // It must not take a draw either: the next ones belong to "Bong", and a shift would spoil its
    // volume of 0.8 below.
    f.hit("HIP"); // the flag is down: a later "HIP" does nothing
    f.hit("Bong");
    f.hit("Bong");
    f.hit("Iron");
    f.hit("Iron");
    ASSERT_EQ(rec->plays.size(), 3u);
    EXPECT_EQ(rec->plays[1].clip->name, "Bong");
    EXPECT_FLOAT_EQ(rec->plays[1].settings.volume, 0.8f);
    EXPECT_EQ(rec->plays[2].clip->name, "Clank");
    EXPECT_FLOAT_EQ(rec->plays[2].settings.volume, 0.5f);
    EXPECT_FALSE(h.Once2 || h.Once3);
    // 5.0 + 9.9 = 14.9 s after the first "HIP"; the next 0.2 s cross the 15 s mark. Counted from
    // the second "HIP", the removal would come only at 20 s.
    f.seconds(9.9);
    EXPECT_NE(f.find("Falling"), nullptr);
    f.seconds(0.2);
    EXPECT_EQ(f.find("Falling"), nullptr); // 15 s after the first "HIP": the earliest removal wins
}

TEST(HitWater, ABodyKnocksAWalkerOverIntoARagdollOnTheBackOfTheHull) {
    // The hull is turned by 30 degrees and the walker by 90, so a ragdoll that took its parent's
    // rotation would be noticed. Crewman has the link but no root set in it, and Box has the tag
    // but no link at all.
    const std::string scene = R"([{"name": "HullNorvess.Back", "position": [1, 0, 0], "rotation": [0, 30, 0]},
        {"template": "Falling", "name": "Falling", "position": [0, 0.5, 0]},
        {"name": "Walker", "position": [0.3, 0.1, 0.2], "rotation": [0, 90, 0], "children": [
          {"name": "Armature", "position": [0, 0.009, 0], "tag": "MAN", "components": [{"type": "MANcontrol"}]}]},
        {"name": "Crewman", "position": [0.5, 0.1, 0], "children": [
          {"name": "Armature", "tag": "MAN", "components": [{"type": "MANcontrol"}]}]},
        {"name": "Box", "tag": "MAN"}])";
    Fall f(scene, {0.015, 0.0, 0, 0.08});
    auto audio = std::make_unique<test::RecordingAudio>();
    test::RecordingAudio* rec = audio.get();
    f.t.world->setAudio(std::move(audio));
    f.frames(1);
    HitWater& h = f.body();
    ASSERT_EQ(h.Hullback.get(), &f.find("HullNorvess.Back")->transform());
    // Looked up through its parent because both walkers have a child named "Armature".
    GameObject* crew = &f.find("Crewman")->transform().find("Armature")->gameObject();
    f.hit("MAN", f.find("Box")); // no link: nothing, the flag stays
    f.hit("MAN", crew);          // a crew walker has no root: nothing, the flag stays
    EXPECT_TRUE(h.Once4);
    // The refused contacts must not use up draws; otherwise the volume of 0.08 would be gone
    // before the real knock-over.
    EXPECT_TRUE(rec->plays.empty());
    EXPECT_EQ(f.count("Knocked"), 0);

    GameObject* armature = &f.find("Walker")->transform().find("Armature")->gameObject();
    auto* link = armature->getComponent<MANcontrol>();
    link->MainMAN = f.find("Walker")->transform(); // as a walker's set-up finds it
    // Taken before the hit, since the walker is removed afterwards. The ragdoll appears at the
    // armature, 0.009 above the walker's root, but takes the rotation of the root.
    const Vec3 at = armature->transform().position();
    f.hit("MAN", armature);
    EXPECT_FALSE(h.Once4);
    ASSERT_EQ(rec->plays.size(), 1u);
    EXPECT_FLOAT_EQ(rec->plays[0].settings.volume, 0.08f);
    GameObject* rag = f.find("Knocked");
    ASSERT_NE(rag, nullptr);
    EXPECT_EQ(rag->parent(), f.find("HullNorvess.Back"));
    EXPECT_NEAR(plat::distance(rag->transform().position(), at), 0.f, 1e-5f);
    EXPECT_NEAR(plat::angleBetween(rag->transform().rotation(), f.find("Walker")->transform().rotation()), 0.f, 0.05f);
    EXPECT_EQ(rag->transform().localScale(), Vec3(0.5f)); // the template's own scale, not the hull's
    // The walker goes only when a frame runs, not inside the contact, so its rotation could still
    // be read above.
    f.frames(1);
    EXPECT_EQ(f.find("Walker"), nullptr);
    f.hit("MAN", crew); // the flag is down: even a proper walker would not be knocked over now
    EXPECT_EQ(f.count("Knocked"), 1);
}

TEST(HitWater, MissingTemplatesMakeNoSplashNoSwimmerAndNoRagdoll) {
    const std::string scene = R"([{"template": "PlainFalling", "name": "Falling", "position": [0, 0.5, 0]},
        {"name": "Walker", "children": [{"name": "Armature", "tag": "MAN", "components": [{"type": "MANcontrol"}]}]}])";
    // With no drag on this figure the single draw is left for the swimmer. It is 2, the value that
    // brings a swimmer in the first test, so the absence of one here comes from the missing
    // template.
    Fall f(scene, {2});
    f.frames(1);
    GameObject* armature = &f.find("Walker")->transform().find("Armature")->gameObject();
    armature->getComponent<MANcontrol>()->MainMAN = f.find("Walker")->transform();
    f.hit("MAN", armature);
    EXPECT_TRUE(f.body().Once4);          // no ragdoll to make: the walker stays and the flag with it
    f.body().Ragdoll = f.find("Falling"); // its own figure: copying it mid-fall is refused
    f.hit("MAN", armature);
    EXPECT_TRUE(f.body().Once4);
    f.frames(1);
    EXPECT_NE(f.find("Walker"), nullptr);
    f.hit("OceanSurface");
    // Longer than the 0.25 s to the removal, which must happen even with nothing to spawn.
    f.seconds(0.5);
    EXPECT_EQ(f.find("Falling"), nullptr);
    EXPECT_EQ(f.count("Splash") + f.count("Swim"), 0);
}

// The body starts 0.15 below the sea plane and never crosses it from above, so the contact cannot
// depend on falling through the surface. Its removal within 30 frames, 0.5 s, shows that the sea
// was met.
TEST(HitWater, ABodyMadeUnderTheSeaStillMeetsIt) {
    BulletFall f(R"([{"name": "Sea", "tag": "OceanSurface", "layer": 4, "position": [0, -0.05, 0],
        "components": [{"type": "PlaneCollider", "fields": {"isTrigger": true}}]},
        {"template": "Falling", "name": "Falling", "position": [0.02, -0.2, 0]}])",
                 {0.015, 0.0, 1.0});
    f.t.frames(30, 1.0 / 60.0);
    EXPECT_EQ(f.t.world->find("Falling"), nullptr);
}

TEST(HitWater, ABodyMadeUnderTheSeaOnAMovingHullStillMeetsIt) {
    BulletFall f(R"([{"name": "Sea", "tag": "OceanSurface", "layer": 4, "position": [0, -0.05, 0],
        "components": [{"type": "PlaneCollider", "fields": {"isTrigger": true}}]},
        {"name": "Liner", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}],
         "children": [{"name": "Hull"}]}])",
                 {0.015, 0.0, 1.0});
    f.t.frames(2, 1.0 / 60.0);
    GameObject* hull = f.t.world->find("Hull");
    // Made after two frames, when the liner's body is already being simulated, and parented to a
    // child of it; the figure thus hangs below another rigid body, unlike in the test before.
    plat::Ref<GameObject> copy(f.t.world->instantiate(*f.t.world->findTemplate("Falling"), Vec3(0.02f, -0.2f, 0.f),
                                                      plat::identityQuat(), &hull->transform()));
    for (int i = 0; i < 30; ++i) {
        // The hull is moved by hand before every frame, 0.03 down in all, so the figure's parent
        // is shifted between physics steps throughout the wait for the contact.
        hull->transform().setPosition(hull->transform().position() + Vec3(0.f, -0.001f, 0.f));
        f.t.frames(1, 1.0 / 60.0);
    }
    EXPECT_FALSE(copy);
}
