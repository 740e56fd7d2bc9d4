// The swimmer's one choice by the crowd level: drown and go after 6 s, swim, or keep the default pose.
#include "WalkerScene.h"
#include "people/Swimmer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The states have no clips: only the name of the state entered matters to these tests.
const char* kAssets = R"([{"name": "Swimming", "type": "animator", "defaultState": "Float",
    "states": [{"name": "Float"}, {"name": "Breast"}, {"name": "Crawl"}, {"name": "Tread"}, {"name": "Drown"}]}])";

std::string swimmer(bool sometimes) {
    return std::string(
               R"([{"name": "Swimmer", "components": [{"type": "Animator", "fields": {"controller": "Swimming"}},
        {"type": "Swimmer", "fields": {"PlayClip1": "Breast", "PlayClip2": "Crawl", "PlayClip3": "Tread",
         "DrownClip1": "Drown", "SomeTimesDestroy": )") +
           (sometimes ? "true" : "false") + "}}]}]";
}

} // namespace

// At level 0 the swimmer drowns, at level 1 a draw of 2 drowns it and a 1 leaves the default pose,
// and at level 2 draws 0, 1 and 2 pick the three swims. With SomeTimesDestroy set, level 2 first
// draws for drowning, where 2 drowns and 3 does not.
TEST(Swimmer, TheCrowdLevelAndOneDrawDecide) {
    struct Case {
        int level;
        bool sometimes;
        double draw;
        const char* state; ///< what the animator plays
        bool drowns;
    } cases[] = {
        {0, false, 2, "Drown", true},   {1, false, 2, "Drown", true},  {1, false, 1, "Float", false},
        {2, false, 0, "Breast", false}, {2, false, 1, "Crawl", false}, {2, false, 2, "Tread", false},
        {2, true, 2, "Drown", true},    {2, true, 3, "Tread", false}, // the second draw (3) picks the swim
    };
    for (const Case& c : cases) {
        test::WalkerScene s(swimmer(c.sometimes), "[]", c.level,
                            std::make_unique<test::ScriptedRandom>(std::vector<double>{c.draw}), kAssets);
        s.frames(1);
        auto* anim = s.find("Swimmer")->getComponent<plat::Animator>();
        EXPECT_TRUE(anim->isInState(c.state)) << c.level << " " << c.draw;
        // With the first frame this makes about 5.92 s, still before the removal at 6 s; the next
        // 0.2 s goes past it.
        s.seconds(5.9);
        EXPECT_NE(s.find("Swimmer"), nullptr);
        s.seconds(0.2);
        EXPECT_EQ(s.find("Swimmer") == nullptr, c.drowns) << c.level << " " << c.draw;
    }
}

TEST(Swimmer, WithoutAnAnimatorOrAStateNothingPlays) {
    test::WalkerScene s(
        R"([{"name": "Swimmer", "components": [{"type": "Swimmer", "fields": {"PlayClip1": "Breast"}}]}])", "[]", 2,
        std::make_unique<test::ScriptedRandom>(std::vector<double>{0}));
    s.frames(1);
    // The choice is made and kept even though there is no animator to play it on.
    EXPECT_EQ(s.find("Swimmer")->getComponent<Swimmer>()->ChosenClip, "Breast");
    test::WalkerScene empty(swimmer(false), "[]", 2, std::make_unique<test::ScriptedRandom>(std::vector<double>{0}),
                            kAssets);
    // Cleared before the first frame, because that is when the choice is made. The draw of 0 then
    // picks a clip without a name, and the animator stays in its default state.
    empty.find("Swimmer")->getComponent<Swimmer>()->PlayClip1.clear();
    empty.frames(1);
    EXPECT_TRUE(empty.find("Swimmer")->getComponent<plat::Animator>()->isInState("Float"));
}
