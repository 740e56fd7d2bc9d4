// Crowd agents on fixed paths: the uniform curve, the sampled walk, paths with too few points, and a path
// that rides on a moving deck.
#include "WalkerScene.h"
#include "people/AgentPath.h"
#include "people/CrowdAgent.h"
#include "platform/GameObject.h"

#include <gtest/gtest.h>

#include <string>

using plat::Vec3;
using test::WalkerScene;

namespace {

std::string pathScene(const std::string& points, const std::string& pathFields = "", const std::string& agent = "") {
    return R"([{"name": "A", "id": "a", "position": [0, 0, 0]}, {"name": "B", "id": "b", "position": [1, 0, 0]},
        {"name": "C", "id": "c", "position": [1, 0, 1]},
        {"name": "Path", "id": "path", "components": [{"type": "AgentPath", "fields": {"waypoints": )" +
           points + pathFields + R"(}}]},
        {"name": "Agent", "components": [{"type": "CrowdAgent", "fields": {"path": "path", "speed": 0.5)" +
           agent + "}}]}]";
}

} // namespace

TEST(AgentPath, UniformCatmullRomPassesThroughItsPoints) {
    Vec3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 1, 0};
    EXPECT_EQ(AgentPath::CatmullRom(p0, p1, p2, p3, 0.f), p1);
    EXPECT_EQ(AgentPath::CatmullRom(p0, p1, p2, p3, 1.f), p2);
    EXPECT_NEAR(AgentPath::CatmullRom(p0, p1, p2, p3, 0.5f).y, 0.5f, 1e-6f);
}

TEST(AgentPath, AgentWalksTheSampledPathAndStopsAtItsEnd) {
    WalkerScene s(pathScene(R"(["a", "b", "c"])"));
    s.frames(1);
    auto* path = s.find("Path")->getComponent<AgentPath>();
    EXPECT_EQ(path->positions.size(), 100u);
    EXPECT_GT(path->totalLength, 2.f); // the uniform curve bulges a little past the corner
    s.seconds(1);
    auto* agent = s.find("Agent")->getComponent<CrowdAgent>();
    EXPECT_NEAR(agent->distance, 0.5f + 0.5f / 60, 1e-4f);
    EXPECT_NEAR(s.find("Agent")->transform().position().x, path->GetPosition(agent->distance).x, 1e-6f);
    s.seconds(10);
    EXPECT_FLOAT_EQ(agent->distance, path->totalLength);
    EXPECT_NEAR(glm::length(s.find("Agent")->transform().position() - Vec3(1, 0, 1)), 0.f, 1e-5f);
}

TEST(AgentPath, AnAgentSentBackAlongItsPathIsPlacedWhereThePathSays) {
    // The agent resumes its search where it was last; set back, it must still find the right step.
    WalkerScene s(pathScene(R"(["a", "b", "c"])"));
    s.seconds(3);
    auto* path = s.find("Path")->getComponent<AgentPath>();
    auto* agent = s.find("Agent")->getComponent<CrowdAgent>();
    agent->distance = 0.25f;
    s.frames(1);
    EXPECT_EQ(s.find("Agent")->transform().position(), path->GetPosition(agent->distance));
    EXPECT_EQ(path->stepAt(agent->distance), path->stepAt(agent->distance, nullptr));
    std::size_t hint = path->positions.size() - 2; // a hint past the distance is not trusted
    EXPECT_EQ(path->stepAt(agent->distance, &hint), path->stepAt(agent->distance));
}

TEST(AgentPath, FewOrMissingPointsAndALowResolution) {
    // Resolution 0 still samples twice; a gone point is skipped; a single point keeps its agent there.
    WalkerScene s(pathScene(R"(["a", null, "c"])", R"(, "resolution": 0)"));
    s.frames(1);
    auto* path = s.find("Path")->getComponent<AgentPath>();
    EXPECT_EQ(path->positions.size(), 2u);
    EXPECT_NEAR(path->totalLength, std::sqrt(2.f), 1e-5f);

    WalkerScene one(pathScene(R"(["b"])"));
    one.seconds(1);
    EXPECT_EQ(one.find("Agent")->transform().position(), Vec3(1, 0, 0));

    WalkerScene none(pathScene("[]"));
    none.find("Agent")->transform().setPosition({3, 0, 3});
    none.seconds(1);
    EXPECT_EQ(none.find("Agent")->transform().position(), Vec3(3, 0, 3)); // an empty path: it stands still
}

TEST(AgentPath, APathUnderADeckRidesWithIt) {
    // Sampled where the deck stood at the agent's first frame; the deck then moves and turns under it.
    WalkerScene s(R"([{"name": "Deck", "position": [2, 0, 0], "children": [
        {"name": "Path", "id": "path", "components": [{"type": "AgentPath", "fields": {"waypoints": ["a", "b"]}}],
         "children": [{"name": "A", "id": "a", "position": [0, 0, 0]}, {"name": "B", "id": "b", "position": [1, 0, 0]}]},
        {"name": "Agent", "components": [{"type": "CrowdAgent", "fields": {"path": "path", "speed": 0.5}}]}]}])");
    s.frames(1);
    auto* path = s.find("Path")->getComponent<AgentPath>();
    EXPECT_NEAR(path->positions.front().x, 0.f, 1e-6f); // in the deck's own space
    EXPECT_NEAR(path->positions.back().x, 1.f, 1e-6f);
    plat::Transform& deck = s.find("Deck")->transform();
    deck.setPosition({0, 1, 5});
    deck.setEulerAngles({0, 90, 0}); // the deck's +x now points to world -z
    s.seconds(1);
    auto* agent = s.find("Agent")->getComponent<CrowdAgent>();
    const Vec3 at = s.find("Agent")->transform().position();
    EXPECT_NEAR(glm::length(at - Vec3(0, 1, 5 - agent->distance)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(path->GetDirection(agent->distance) - Vec3(0, 0, -1)), 0.f, 1e-5f);
    s.seconds(5);
    EXPECT_NEAR(glm::length(s.find("Agent")->transform().position() - Vec3(0, 1, 4)), 0.f, 1e-5f); // at the end
}
