// The command line: options, exit codes, dumps and the stats line.
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
std::string tmp(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("nv-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
int runArgs(std::vector<std::string> args) {
    args.push_back("--settings");
    args.push_back(tmp("settings.db"));
    return app::run(args);
}
} // namespace

TEST(Options, ParsesEveryOptionAndRefusesBadOnes) {
    std::string err;
    auto o = app::parseOptions({"--scene", "NorvessaSINK", "--headless", "--seconds", "12", "--fps", "30", "--seed", "7",
                                "--settings", "s.db", "--log", "l.txt", "--input", "i.json", "--dump", "a.json", "--at",
                                "10", "--dump", "b.json", "--screenshot", "c.png", "--at", "5", "--stats"},
                               err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->scene, "NorvessaSINK");
    EXPECT_TRUE(o->headless && o->stats);
    EXPECT_DOUBLE_EQ(*o->seconds, 12);
    EXPECT_DOUBLE_EQ(o->fps, 30);
    EXPECT_EQ(o->seed, 7u);
    ASSERT_EQ(o->dumps.size(), 2u);
    EXPECT_DOUBLE_EQ(o->dumps[0].at, 10);
    EXPECT_DOUBLE_EQ(o->dumps[1].at, 0);
    EXPECT_DOUBLE_EQ(o->screenshots[0].at, 5);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--fps", "0"}, {"--seconds", "-1"}, {"--seconds"},
                                         {"--at", "3"}, {"--bogus"}, {"--seed", "x"}}) {
        EXPECT_FALSE(app::parseOptions(bad, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
    std::string help = app::helpText();
    for (const char* opt : {"--scene", "--headless", "--seconds", "--fps", "--seed", "--settings", "--log", "--input",
                            "--screenshot", "--dump", "--at", "--stats", "--help"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

TEST(Runner, HeadlessRunWritesTheDumpAtItsTime) {
    std::string dump = tmp("d.json");
    std::filesystem::remove(dump);
    ASSERT_EQ(runArgs({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/Objects.json", "--seconds", "2",
                       "--dump", dump, "--at", "1", "--stats"}),
              0);
    auto doc = plat::Json::parse(slurp(dump));
    EXPECT_EQ(doc["scene"], "Objects");
    EXPECT_NEAR(doc["time"].get<double>(), 1.0, 1e-6);
    ASSERT_GE(doc["objects"].size(), 7u);
    EXPECT_EQ(doc["objects"][0]["tag"], "OceanSurface");
    EXPECT_EQ(doc["objects"][2]["path"], "Ship/Bow");
    EXPECT_NEAR(doc["objects"][2]["position"][0].get<double>(), 2.0, 1e-5);
}

TEST(Runner, ExitCodesForBadScenesAndScripts) {
    std::string bad = tmp("Broken.json");
    std::ofstream(bad) << "{ \"objects\": [ ";
    EXPECT_EQ(runArgs({"--headless", "--scene", bad, "--seconds", "1"}), 2);
    EXPECT_EQ(runArgs({"--headless", "--scene", "NoSuchScene", "--seconds", "1"}), 2);
    std::string script = tmp("in.json");
    std::ofstream(script) << R"({"events": [{"at": "soon", "tap": [1, 2]}]})";
    EXPECT_EQ(runArgs({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/Objects.json", "--input",
                       script}),
              2);
    EXPECT_EQ(runArgs({"--frobnicate"}), 2);
    EXPECT_EQ(runArgs({"--help"}), 0);
}
