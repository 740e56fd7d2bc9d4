// The liner scenes' passengers: at the default people level at least 150 walkers are on deck a minute in,
// every one of them on the decks of the moving liner, and the run logs no warning.
#include "people/PassangerMove.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LinerScene {
    test::GameWorld t;
    explicit LinerScene(const std::string& scene) {
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        EXPECT_TRUE(t.world->loadScene(scene, &err)) << err;
    }
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
    /// Active "MAN" colliders, and how many of them stand within the liner's decks (in its own frame).
    std::pair<int, int> peopleOnDeck() {
        plat::Transform& liner = t.world->find("Norvessa3")->transform();
        int men = 0, onDeck = 0;
        for (plat::GameObject* o : t.world->findAllWithTag("MAN")) {
            ++men;
            plat::Vec3 p = liner.inverseTransformPoint(o->transform().position());
            bool in = std::abs(p.x) < 1.33f && std::abs(p.z) < 0.145f && p.y > 0.12f && p.y < 0.22f;
            onDeck += in;
        }
        return {men, onDeck};
    }
    int warnings() const {
        int n = 0;
        for (auto& [kind, line] : t.log.recorded()) n += kind != plat::LogKind::Info;
        return n;
    }
};

} // namespace

TEST(LinerPeopleScene, AMinuteIntoTheFreeSinkingAtLeast150PeopleWalkTheDecks) {
    LinerScene s("NorvessaSINK");
    s.seconds(60);
    auto [men, onDeck] = s.peopleOnDeck();
    EXPECT_GE(men, 150);
    EXPECT_EQ(onDeck, men);
    EXPECT_EQ(s.warnings(), 0);
}

TEST(LinerPeopleScene, TheChallengeLinerCarriesThemToo) {
    LinerScene s("NorvessaICE2pack");
    s.seconds(5);
    auto [men, onDeck] = s.peopleOnDeck();
    EXPECT_GE(men, 150);
    EXPECT_EQ(onDeck, men);
}
