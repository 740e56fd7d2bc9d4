// The command line: options, exit codes, dumps and the stats line.
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/Log.h"
#include "platform/backend/sqlite/SettingsSqlite.h"
#include "platform/detail/SceneFormat.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Drives the program through `app::parseOptions` and `app::run` and checks exit codes, error text
// and the files a run leaves behind. Most runs go through `runArgs`, which keeps their settings in
// a scratch folder. Cases that need a full disk as standard output, or a run that is killed, fork
// a child process and read its result from outside. In these tests 0 means a completed run, 2
// refused input, and 1 a run that could not open a window or write an output.
std::string tmp(const std::string& name) { return (std::filesystem::path(test::scratchFolder("run")) / name).string(); }
// Returns the whole file as text. A file that cannot be opened gives an empty string, so a missing
// output shows up later as a failed search or parse.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Takes the list by value, so adding the settings option leaves the caller's list as it was.
int runArgs(std::vector<std::string> args) {
    args.push_back("--settings");
    args.push_back(tmp("settings.db"));
    return app::run(args);
}
} // namespace

TEST(Options, ParsesEveryOptionAndRefusesBadOnes) {
    std::string err;
    auto o = app::parseOptions(
        {"--scene",    "NorvessaSINK", "--headless", "--seconds",    "12",      "--fps",  "30",     "--seed", "7",
         "--settings", "s.db",         "--log",      "l.txt",        "--input", "i.json", "--dump", "a.json", "--at",
         "10",         "--dump",       "b.json",     "--screenshot", "c.png",   "--at",   "5",      "--stats"},
        err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->scene, "NorvessaSINK");
    EXPECT_TRUE(o->headless && o->stats);
    EXPECT_DOUBLE_EQ(*o->seconds, 12);
    EXPECT_DOUBLE_EQ(o->fps, 30);
    EXPECT_EQ(o->seed, 7u);
    ASSERT_EQ(o->dumps.size(), 2u);
    // An `--at` belongs to the output named just before it: 10 goes to a.json and 5 to c.png. The
    // screenshot follows b.json directly, so that dump keeps the time 0.
    EXPECT_DOUBLE_EQ(o->dumps[0].at, 10);
    EXPECT_DOUBLE_EQ(o->dumps[1].at, 0);
    EXPECT_DOUBLE_EQ(o->screenshots[0].at, 5);
    // The bad lists are a zero frame rate, a negative duration, a missing value, an `--at` with no
    // output before it, an unknown option and a seed that is not a number.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--fps", "0"},
                                         {"--seconds", "-1"},
                                         {"--seconds"},
                                         {"--at", "3"},
                                         {"--bogus"},
                                         {"--seed", "x"}}) {
        EXPECT_FALSE(app::parseOptions(bad, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
    std::string help = app::helpText();
    for (const char* opt : {"--scene", "--headless", "--seconds", "--fps", "--seed", "--settings", "--log", "--input",
                            "--screenshot", "--dump", "--at", "--stats", "--help"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

// Checks both ends of the range and one value between. Leaving the option out gives 0, yet writing
// 0 is refused, as are 257, a fraction and a missing value.
TEST(Options, WorkersTakesAThreadCountFromOneTo256) {
    std::string err;
    auto o = app::parseOptions({}, err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->workers, 0); // one per core
    for (int n : {1, 8, 256}) {
        o = app::parseOptions({"--workers", std::to_string(n)}, err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->workers, n);
    }
    for (const char* bad : {"0", "257", "-1", "x", "2.5"})
        EXPECT_FALSE(app::parseOptions({"--workers", bad}, err)) << bad;
    EXPECT_FALSE(app::parseOptions({"--workers"}, err));
    EXPECT_NE(app::helpText().find("--workers"), std::string::npos);
}

TEST(Runner, HeadlessRunWritesTheDumpAtItsTime) {
    std::string dump = tmp("d.json");
    // An old dump is removed first, so the one read below must come from this run.
    std::filesystem::remove(dump);
    ASSERT_EQ(runArgs({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/Objects.json", "--seconds",
                       "2", "--dump", dump, "--at", "1", "--stats"}),
              0);
    auto doc = plat::Json::parse(slurp(dump));
    EXPECT_EQ(doc["scene"], "Objects");
    EXPECT_NEAR(doc["time"].get<double>(), 1.0, 1e-6);
    // This is an ASSERT because the lines below index the list by position. They rely on the
    // object order in Objects.json: putting an object before the bow there breaks them.
    ASSERT_GE(doc["objects"].size(), 7u);
    EXPECT_EQ(doc["objects"][0]["tag"], "OceanSurface");
    EXPECT_EQ(doc["objects"][2]["path"], "Ship/Bow");
    EXPECT_NEAR(doc["objects"][2]["position"][0].get<double>(), 2.0, 1e-5);
}

TEST(Runner, ExitCodesForBadScenesAndScripts) {
    std::string bad = tmp("Broken.json");
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // run opens it.
    std::ofstream(bad) << "{ \"objects\": [ ";
    EXPECT_EQ(runArgs({"--headless", "--scene", bad, "--seconds", "1"}), 2);
    EXPECT_EQ(runArgs({"--headless", "--scene", "NoSuchScene", "--seconds", "1"}), 2);
    std::string script = tmp("in.json");
    std::ofstream(script) << R"({"events": [{"at": "soon", "tap": [1, 2]}]})";
    // The scene itself is valid here, so the refusal has to come from the script, whose `at` is a
    // word instead of a number.
    EXPECT_EQ(runArgs({"--headless", "--scene", std::string(NV_SOURCE_DIR) + "/tests/scenes/Objects.json", "--input",
                       script}),
              2);
    EXPECT_EQ(runArgs({"--frobnicate"}), 2);
    EXPECT_EQ(runArgs({"--help"}), 0);
}

TEST(Runner, RefusesTimesBeyondTheRunAnUnknownSceneAndAWindowWithoutADisplay) {
    const std::string d = tmp("late.json");
    // A dump due at 2 s in a run of 1 s is refused up front and leaves no file, while one due
    // exactly at the end is accepted.
    EXPECT_EQ(runArgs({"--headless", "--seconds", "1", "--dump", d, "--at", "2"}), 2);
    EXPECT_FALSE(std::filesystem::exists(d));
    EXPECT_EQ(runArgs({"--headless", "--seconds", "1", "--dump", d, "--at", "1"}), 0); // the last frame is in the run
    EXPECT_TRUE(std::filesystem::exists(d));

    testing::internal::CaptureStderr();
    EXPECT_EQ(runArgs({"--headless", "--seconds", "1", "--scene", "NoSuchScene"}), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    // The message names the scene that was asked for and also offers existing ones, two of which
    // are looked for here.
    EXPECT_NE(said.find("NoSuchScene"), std::string::npos);
    EXPECT_NE(said.find("MenuMain"), std::string::npos);
    EXPECT_NE(said.find("NorvessaSINK"), std::string::npos);

    // With no display of any kind a window run stops at once and names the way out.
    std::vector<std::pair<std::string, std::string>> saved;
    // The environment is shared by the whole test process, so the values are copied before they
    // are unset and put back at the end. A variable that was not set is not saved and stays unset.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* s = std::getenv(v)) saved.emplace_back(v, s);
        ::unsetenv(v);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(runArgs({"--seconds", "1"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--headless"), std::string::npos);
    for (auto& [k, v] : saved) ::setenv(k.c_str(), v.c_str(), 1);
}

namespace {

// What a child run leaves behind: its exit code, or 128 plus the signal number when a signal ended
// it, and its standard error.
struct Outcome {
    int code = -1;
    std::string err;
};

// Runs the program in a child process (so that its standard output can be a full disk) and collects its
// exit code and standard error.
Outcome runChild(std::vector<std::string> args, const std::string& stdoutPath = "/dev/null") {
    std::string errFile = tmp("stderr.txt");
    pid_t pid = fork();
    if (pid == 0) {
        int out = ::open(stdoutPath.c_str(), O_WRONLY);
        // Every child writes to the same file, so O_TRUNC is needed to drop the text of the run
        // before.
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 99 marks a child that could not open its streams; it differs from the codes 0, 1 and 2
        // that the tests expect of the program.
        if (out < 0 || err < 0) _exit(99);
        dup2(out, 1);
        dup2(err, 2);
        // `_exit` skips the exit handlers and stream buffers inherited from the test process,
        // which would otherwise run or be flushed a second time in the child.
        _exit(runArgs(std::move(args)));
    }
    int status = 0;
    // Waits for the child to end, so its error file is complete when it is read below.
    waitpid(pid, &status, 0);
    // A child stopped by SIGABRT, signal 6, gives 134, which cannot be mistaken for one of the
    // expected codes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(errFile)};
}

const std::string kObjects = std::string(NV_SOURCE_DIR) + "/tests/scenes/Objects.json";

} // namespace

// Every reproducer kept in the fuzz corpus is refused with exit 2 and a message naming the file.
TEST(Runner, ReproducerFilesExitTwoNamingTheFile) {
    int seen = 0;
    for (const char* kind : {"scene", "input"}) {
        for (const auto& e : std::filesystem::directory_iterator(std::string(NV_SOURCE_DIR) + "/fuzz/corpus/" + kind)) {
            std::string name = e.path().filename().string();
            // `rfind` from position 0 is a prefix test: files whose names do not begin with
            // `repro-` are passed over.
            if (name.rfind("repro-", 0) != 0) continue;
            ++seen;
            std::vector<std::string> args = {"--headless", "--seconds", "0.1"};
            // A scene reproducer is loaded as the scene itself; an input reproducer is played over
            // the valid Objects scene, so that the script is the thing refused.
            if (std::string(kind) == "scene") args.insert(args.end(), {"--scene", e.path().string()});
            else args.insert(args.end(), {"--scene", kObjects, "--input", e.path().string()});
            Outcome o = runChild(args);
            EXPECT_EQ(o.code, 2) << name << "\n" << o.err;
            EXPECT_NE(o.err.find("norvessa: " + e.path().string() + ": "), std::string::npos) << name << "\n" << o.err;
        }
    }
    // Without this count an empty corpus would let the test pass with nothing checked.
    EXPECT_GE(seen, 10);
}

// Outputs that cannot be written (a full disk) end the run with 1 and a message naming the output.
TEST(Runner, UnwritableOutputsExitOneWithAMessage) {
    // One output that cannot be written: the options that ask for it, where the child's standard
    // output goes, and the text expected on standard error.
    struct Case {
        std::vector<std::string> args;
        std::string stdoutPath, message;
    };
    // /dev/full can be opened, but writes to it fail for lack of space, so the error comes at
    // writing time. The run figures go to standard output, so their case redirects that instead of
    // naming a path.
    const std::vector<Case> cases = {
        {{"--dump", "/dev/full", "--at", "0.05"}, "/dev/null", "Cannot write the dump /dev/full"},
        {{"--log", "/dev/full"}, "/dev/null", "cannot write the log file /dev/full"},
        {{"--stats"}, "/dev/full", "cannot write the run figures"},
        {{"--screenshot", "/dev/full", "--at", "0.05"}, "/dev/null", "Cannot write the screenshot /dev/full"},
    };
    for (const Case& c : cases) {
        // The run lasts 0.1 s, so the outputs due at 0.05 s fall inside it and their times are
        // accepted.
        std::vector<std::string> args = {"--headless", "--scene", kObjects, "--seconds", "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome o = runChild(args, c.stdoutPath);
        EXPECT_EQ(o.code, 1) << c.message << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

// The value is present but empty, unlike a missing one, and the message has to name the option
// concerned.
TEST(Options, EmptyPathsAreRefused) {
    for (const char* opt : {"--settings", "--log"}) {
        std::string err;
        EXPECT_FALSE(app::parseOptions({opt, ""}, err)) << opt;
        EXPECT_NE(err.find(opt), std::string::npos) << err;
    }
}

// A setting the game writes reaches the disk within a frame: the run is killed with SIGKILL as soon as the
// value can be seen from outside, and the next run still finds it.
TEST(Runner, ASettingWrittenInAFrameSurvivesAKill) {
    const std::string db = tmp("killed.db");
    // SQLite can keep recent writes in the `-wal` file beside the database, so all three go; a
    // leftover key would end the wait below before the new run had written anything.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    pid_t pid = fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1), dup2(null, 2);
        // The menu stores its first-run defaults on its first frame; the run would go on for minutes.
        _exit(app::run({"--headless", "--scene", "MenuMain", "--seconds", "600", "--settings", db}));
    }
    plat::Log log;
    log.setEcho(false);
    bool seen = false;
    // Tries up to 1000 times with 10 ms between, so it waits at least 10 s before giving up. A
    // database that cannot be opened yet, or lacks the key, just means another try.
    for (int i = 0; i < 1000 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(db)) continue;
        auto peek = plat::SettingsSqlite::open(db, log);
        seen = peek && peek->hasKey("DIFFICULTY");
    }
    // SIGKILL cannot be caught, so the child has no chance to save on its way out.
    kill(pid, SIGKILL);
    int status = 0;
    // The child is collected before the ASSERT below, which may leave the test early.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(seen) << "the first frame's settings never reached the disk";
    // A run that ended by itself could have saved its settings while closing, and the test would
    // then prove nothing.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    auto after = plat::SettingsSqlite::open(db, log);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getString("DIFFICULTY"), "EASY#EASY");
}

// A run with a picture to take builds its scene while the off-screen frame starts; what the scene file
// says, and when the run ends, is as without it.
TEST(Runner, AScreenshotRunBuildsItsSceneWhileTheFrameStarts) {
    const std::string bad = tmp("Half.json"), shot = tmp("s.png");
    // The JSON is well formed but names an unknown component type, so the message can give the
    // path to the exact value.
    std::ofstream(bad) << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchKind"}]}]})";
    // Counts how often `what` occurs in `text`; the search resumes one character after each match.
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    Outcome refused =
        runChild({"--headless", "--scene", bad, "--seconds", "0.1", "--screenshot", shot, "--at", "0.05"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("norvessa: " + bad + ": at /objects/0/components/0/type"), std::string::npos)
        << refused.err;
    // The refusal must be reported exactly once, even though scene building and frame start
    // overlap.
    EXPECT_EQ(count(refused.err, "Scene refused"), 1u) << refused.err;

    Outcome missing =
        runChild({"--headless", "--scene", "NoSuchScene", "--seconds", "0.1", "--screenshot", shot, "--at", "0.05"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("there is no scene 'NoSuchScene'"), std::string::npos) << missing.err;
    // An unknown scene name gets its own message, without the "Scene refused" report that a faulty
    // file gets.
    EXPECT_EQ(count(missing.err, "Scene refused"), 0u) << missing.err;

    // Removing an earlier picture makes the check below prove that this run wrote one.
    std::filesystem::remove(shot);
    Outcome shown =
        runChild({"--headless", "--scene", kObjects, "--seconds", "0.1", "--screenshot", shot, "--at", "0.05"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
}
