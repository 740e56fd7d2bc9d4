// Every scene the game ships, found by listing the scenes folder: it loads, runs ten seconds headless with
// seed 1 at 60 frames a second, and logs no warning or error it does not list below. A scene that names an
// operation its target lacks is refused before it runs, with exit code 2.
#include "app/Runner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A warning or error line a shipped scene is known to log today: the scene, a part of the line, and why
/// it is expected. An entry that no longer shows fails too, so the list does not outlive its reason.
struct Expected {
    const char* scene;
    const char* text;
    const char* reason;
};

const std::vector<Expected> kExpected = {
    // {"SceneName", "part of the line", "why the scene logs it today"},
    {"MenuMain", "PlungeButton not found in scene: PlungeView", "the menu has no plunge view; the look set-up says so"},
    {"HandGestures", "PlungeButton not found in scene: PlungeView", "a demo scene without a plunge view"},
    {"HandGestures", "No skyboxes assigned!", "a demo scene that keeps its plain background"},
    {"HandsDemoScene", "PlungeButton not found in scene: PlungeView", "a demo scene without a plunge view"},
    {"HandsDemoScene", "No skyboxes assigned!", "a demo scene that keeps its plain background"},
};

std::string scenesFolder() { return std::string(NV_SOURCE_DIR) + "/scenes"; }

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(scenesFolder()))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string scratch(const std::string& name) {
    fs::path p = fs::path(test::scratchFolder("shipped")) / name;
    fs::remove(p);
    return p.string();
}

/// The warning and error lines of a log file ("[Warning] ...", "[Error] ...", ...).
std::vector<std::string> problems(const std::string& logFile) {
    std::ifstream in(logFile);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[Info] ", 0) != 0) out.push_back(line);
    return out;
}

int runHeadless(const std::string& scene, const std::string& logFile) {
    return app::run({"--headless", "--scene", scene, "--seconds", "10", "--fps", "60", "--seed", "1", "--log", logFile,
                     "--settings", scratch(fs::path(scene).stem().string() + ".db")});
}

class ShippedScene : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST(ShippedScenes, TheFolderHoldsTheGamesScenes) {
    auto names = shippedScenes();
    for (const char* s : {"MenuMain", "NorvessaICE1", "NorvessaSINK", "MainVolcano"})
        EXPECT_NE(std::find(names.begin(), names.end(), s), names.end()) << s;
    for (const Expected& e : kExpected)
        EXPECT_NE(std::find(names.begin(), names.end(), e.scene), names.end()) << "no scene " << e.scene;
}

TEST_P(ShippedScene, RunsTenSecondsWithoutAnUnexpectedWarningOrError) {
    const std::string& scene = GetParam();
    std::string logFile = scratch(scene + ".log");
    ASSERT_EQ(runHeadless(scene, logFile), 0) << "the run of " << scene << " failed; its log is " << logFile;
    std::vector<const Expected*> seen;
    for (const std::string& line : problems(logFile)) {
        auto it = std::find_if(kExpected.begin(), kExpected.end(), [&](const Expected& e) {
            return scene == e.scene && line.find(e.text) != std::string::npos;
        });
        if (it == kExpected.end()) ADD_FAILURE() << scene << " logs: " << line;
        else seen.push_back(&*it);
    }
    for (const Expected& e : kExpected)
        if (scene == e.scene && std::find(seen.begin(), seen.end(), &e) == seen.end())
            ADD_FAILURE() << scene << " no longer logs \"" << e.text << "\": take it off the list";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene, ::testing::ValuesIn(shippedScenes()), [](const auto& c) {
    std::string n = c.param;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(ShippedScenes, ASceneNamingAMissingOperationIsRefusedBeforeItRuns) {
    std::string file = scratch("Misbound.json");
    {
        std::ofstream out(file);
        out << R"({"objects": [{"name": "Menu", "components": [{"type": "MenuEnd", "id": "m"}]},
          {"name": "Go", "components": [{"type": "Button", "fields": {"clickTargets": ["m"],
                                                                          "clickOperations": ["LoadLevelMainMenus"]}}]}]})";
    }
    std::string logFile = scratch("Misbound.log");
    EXPECT_EQ(runHeadless(file, logFile), 2);
    auto lines = problems(logFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Misbound.json: at /objects/1/components/0/fields/clickOperations/0: MenuEnd on 'Menu' "
                            "has no operation 'LoadLevelMainMenus'"),
              std::string::npos)
        << lines[0];
}
