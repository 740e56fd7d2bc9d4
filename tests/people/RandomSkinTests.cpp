// The body-mesh picker and the people-groups test button.
#include "WalkerScene.h"
#include "people/PeopleTest.h"
#include "people/RandomSkin.h"
#include "platform/GameObject.h"
#include "platform/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

using test::WalkerScene;

// Checks the random mesh choice statistically and the group button by a fixed sequence of presses.
// The skin tests load figures, run one frame so the picker can act, then read the result from the
// renderer or the picker. The button test calls the press method directly and counts the visible
// groups after each call.
TEST(RandomSkin, FemaleSetStaysWithChanceOneInThree) {
    const char* assets = R"([{"name": "Man", "type": "mesh", "primitive": "capsule"},
                             {"name": "Woman", "type": "mesh", "primitive": "cylinder"}])";
    std::string people;
    // Each figure but the first is preceded by a comma, which keeps the joined array valid JSON.
    for (int i = 0; i < 300; ++i)
        people += std::string(i ? ", " : "") + R"({"name": "Figure", "components": [{"type": "SkinnedMeshRenderer"},
            {"type": "RandomSkin", "fields": {"skinMeshes": ["Man"], "skinMeshesFM": ["Woman"], "FemaleEnabled": true}}]})";
    WalkerScene s("[" + people + "]", "[]", 2, nullptr, assets);
    s.frames(1);
    int women = 0, men = 0;
    for (plat::GameObject* o : s.t.world->roots()) {
        auto* skin = o->getComponent<plat::SkinnedMeshRenderer>();
        ASSERT_TRUE(skin->sharedMesh);
        (skin->sharedMesh->name == "Woman" ? women : men)++;
    }
    // One in three of 300 is 100 expected, with a standard deviation near 8, so the bounds leave
    // more than three deviations on either side.
    EXPECT_GT(women, 70);
    EXPECT_LT(women, 130);
    EXPECT_EQ(women + men, 300);
}

TEST(RandomSkin, NothingToPickLeavesTheMesh) {
    WalkerScene s(R"([{"name": "Figure", "components": [{"type": "RandomSkin"}]}])");
    s.frames(1); // no renderer, no meshes: nothing happens
    EXPECT_FALSE(s.find("Figure")->getComponent<RandomSkin>()->targetRenderer);
}

TEST(PeopleTest, PressesShowMoreGroupsThenNone) {
    WalkerScene s(R"([{"name": "G1", "id": "g1"}, {"name": "G2", "id": "g2"}, {"name": "G3", "id": "g3"},
        {"name": "G4", "id": "g4"}, {"name": "G5", "id": "g5"},
        {"name": "Button", "components": [{"type": "PeopleTest", "fields": {
          "PeopleG1": "g1", "PeopleG2": "g2", "PeopleG3": "g3", "PeopleG4": "g4", "PeopleG5": "g5"}}]}])");
    auto* button = s.find("Button")->getComponent<PeopleTest>();
    auto shown = [&] {
        int n = 0;
        // Only active roots whose name starts with G count, which leaves the button itself out.
        for (plat::GameObject* o : s.t.world->roots()) n += o->name()[0] == 'G' && o->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    // The sixth press hides all five groups. The press after it shows two groups, not one, so the
    // second round differs from the first.
    int expected[] = {1, 2, 3, 4, 5, 0, 2, 3};
    for (int e : expected) {
        button->EnablePeopleGroups();
        EXPECT_EQ(shown(), e);
    }
    button->Number = 7; // above 5: no press changes a group
    button->EnablePeopleGroups();
    EXPECT_EQ(shown(), 3);
}
