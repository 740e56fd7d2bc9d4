// The liner scenes' ambient life: every liner scene has its ambient manager wired to the deck camera, the
// free sinking scene carries some two hundred clouds, gulls and dolphins that move as they should, and the
// same seed gives the same sky and sea with one worker thread or eight.
#include "platform/GameObject.h"
#include "platform/Jobs.h"
#include "platform/MeshRenderer.h"
#include "platform/backend/tbb/JobsTbb.h"
#include "support/SceneRun.h"
#include "world/ParticalLookAt.h"
#include "world/ShipFollow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs whole liner scenes and picks out their ambient objects by tag or component. One test checks
// the wiring in each listed scene, another compares positions before and after ten seconds, and
// the last collects poses under two worker counts. For that comparison the job system is installed
// before the scene is loaded and removed after the scene is gone, so a single pool serves the
// whole run.
int tagged(const plat::World& w, const std::string& tag) {
    int n = 0;
    for (plat::GameObject* o : w.sceneObjects())
        if (o->tag() == tag) ++n;
    return n;
}

std::vector<plat::Vec3> ambientPoses(int workers, double seconds) {
    plat::installJobs(std::make_unique<plat::JobsTbb>(workers));
    std::vector<plat::Vec3> out;
    {
        test::SceneRun run("NorvessaSINK");
        run.seconds(seconds);
        for (plat::GameObject* o : run.t.world->sceneObjects())
            if (o->tag() == "Clouds" || o->tag() == "Animal" || o->tag() == "SeaCre" || o->getComponent<ShipFollow>()) {
                // Two entries per object, position then forward: index 7 is the forward of the
                // fourth object.
                out.push_back(o->transform().position());
                out.push_back(o->transform().forward());
            }
    }
    plat::installJobs(nullptr);
    return out;
}

} // namespace

TEST(AmbientScene, EveryLinerSceneHasItsAmbientManagerWiredToTheDeckCamera) {
    for (const char* scene :
         {"NorvessaSINK", "NorvessaICE1", "NorvessaICE2pack", "NorvessaICE1fenmarra", "NorvessaICE1fenmarra2"}) {
        test::SceneRun run(scene);
        run.t.watch.watchWarnings(true);
        auto* m = run.t.world->findComponentOn<ParticalLookAt>("PARTICALcontrol");
        ASSERT_NE(m, nullptr) << scene;
        // Stops the whole test on failure, since the next check follows the reference; the
        // remaining scenes are then not tried.
        ASSERT_TRUE(m->Player) << scene;
        EXPECT_EQ(m->Player->gameObject().name(), "CameraOnDecks") << scene;
        EXPECT_TRUE(m->MainTransform) << scene;
        EXPECT_NE(run.t.world->find("NEArea1"), nullptr) << scene;
        EXPECT_NE(run.t.world->find("AIRCRAFT.SPAWNER"), nullptr) << scene;
        EXPECT_NE(run.t.world->findTemplate("Aircraft"), nullptr) << scene;
        run.seconds(1);
    }
}

TEST(AmbientScene, TheSinkingSceneSkyAndSeaLiveAndMove) {
    test::SceneRun run("NorvessaSINK");
    run.t.watch.watchWarnings(true);
    const plat::World& w = *run.t.world;
    const int clouds = tagged(w, "Clouds"), gulls = tagged(w, "Animal"), dolphins = tagged(w, "SeaCre");
    EXPECT_GE(clouds + gulls + dolphins, 200);
    EXPECT_GE(tagged(w, "FLY"), 1);
    std::map<std::string, plat::Vec3> start;
    for (plat::GameObject* o : w.sceneObjects())
        if (o->tag() == "Animal" || o->tag() == "SeaCre" || o->getComponent<ShipFollow>())
            start[o->path()] = o->transform().position();
    run.seconds(10);
    int movedGulls = 0, tinted = 0;
    for (plat::GameObject* o : w.sceneObjects()) {
        if (o->tag() == "Clouds") {
            EXPECT_FLOAT_EQ(o->transform().position().y, 4.f) << o->path();
            if (o->getComponent<plat::MeshRenderer>()->propertyBlock().color("_Color")) ++tinted;
        }
        if (o->tag() == "Animal" && plat::distance(o->transform().position(), start[o->path()]) > 0.5f) ++movedGulls;
        if (o->tag() == "SeaCre" && o->activeSelf()) { // dolphins stay in the water
            EXPECT_LT(o->transform().position().y, 0.05f) << o->path();
        }
        if (o->getComponent<ShipFollow>()) {
            EXPECT_GT(plat::distance(o->transform().position(), start[o->path()]), 0.f);
        }
    }
    // Compared with the count from before the run, so a cloud that vanished fails this as well as
    // one left without a colour.
    EXPECT_EQ(tinted, clouds);
    // Gulls far from the viewer are hidden and not moved, so only more than half must have
    // travelled. The division rounds down: with 61 gulls, 31 are enough.
    EXPECT_GT(movedGulls, gulls / 2);
}

TEST(AmbientScene, OneWorkerAndEightWorkersGiveTheSameSkyAndSea) {
    const auto one = ambientPoses(1, 12);
    const auto eight = ambientPoses(8, 12);
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << i;
}
