// The Loyalty Miles round trip: a free sinking run samples its distance, and the menu it returns to folds
// that distance into the total and shows it.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/SceneRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(LoyaltyMilesScene, AFreeSinkingRunAddsItsDistanceToTheTotalTheMenuShowsOnReturn) {
    test::SceneRun run("NorvessaSINK");
    plat::SettingsStore& store = run.t.world->settings();
    store.setFloat(keys::LoyaltyMilesTotal, 12.3f); // earlier voyages
    // Until the menu loads, remember the last distance the run stored (the menu zeroes it when it folds it).
    // The tracker stores its distance at one check in ten, by chance; at 60 s the test stores it once itself,
    // so the round trip does not hang on the draws of this seed.
    float last = 0.f;
    for (int s = 0; s < 720 && run.t.world->activeSceneName() == "NorvessaSINK"; ++s) {
        if (s == 60) {
            auto trackers = run.t.world->findComponents<IcebergMaterialDistanceFade>();
            ASSERT_EQ(trackers.size(), 1u);
            trackers[0]->SaveDistance();
        }
        last = store.getFloat(keys::LoyaltyDistance);
        run.seconds(1);
    }
    ASSERT_EQ(run.t.world->activeSceneName(), "MenuMain") << "the end-of-run trigger brings the menu";
    EXPECT_GT(last, 1.f) << "the run sampled how far the liner came";
    EXPECT_FLOAT_EQ(store.getFloat(keys::LoyaltyDistance), 0.f);
    const float total = std::nearbyint((12.3f + last) * 10.f) / 10.f;
    EXPECT_FLOAT_EQ(store.getFloat(keys::LoyaltyMilesTotal), total);
    plat::GameObject* shown = run.t.world->find("LoyaltyMiles.Text");
    ASSERT_NE(shown, nullptr);
    auto* text = shown->getComponentInChildren<plat::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Loyalty Miles: " + plat::formatFixed(total / 3.f, 1));
}
