// The on-screen console: the prefixes by level, the trimming to the last lines, the box toggle, and the
// faults it must not make (no text, a line logged from elsewhere, a line from a worker thread).
#include "gameflow/OnScreenConsole.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using plat::GameObject;
using plat::LogKind;

namespace {

// Stages a world with the log box, an optional text inside it and the console itself. The
// constructor hands the console neither object, so the odd object names are the only link shown
// between them and must stay exact. With withText false, text stays null and may not be read.
struct Console {
    test::GameWorld t;
    OnScreenConsole* console = nullptr;
    GameObject* box = nullptr;
    plat::Text* text = nullptr;
    explicit Console(bool withText = true) {
        plat::World& w = *t.world;
        box = &w.createObject("DebugBOX!" + std::string(20, '-'));
        if (withText) text = &w.createObject("debug box text updates", &box->transform()).addComponent<plat::Text>();
        GameObject& o = w.createObject("Console");
        console = &o.addComponent<OnScreenConsole>();
        t.frames(1);
        // The frame before this lets the component start. Whatever was logged by then is wiped, so
        // tests can compare the whole text exactly.
        if (text) text->text.clear();
    }
};

// Counts newlines plus one, so a closing newline adds an empty last piece: "a\n" counts as 2.
std::size_t pieces(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')) + 1; }

} // namespace

TEST(OnScreenConsole, EachLevelHasItsPrefixAndSuffix) {
    struct Case {
        LogKind kind;
        const char* line;
    };
    // Error and exception lines end in one newline. The other three add a small spacer and so hold
    // two, which decides how many log lines fit in the piece limit below.
    const Case cases[] = {
        {LogKind::Error, "<color=red>[Error]</color> m\n"},
        {LogKind::Exception, "<color=red>[Exception]</color> m\n"},
        {LogKind::Warning, "<size=7><color=yellow>[Warning]</color> m</size>\n<size=7>\n</size>"},
        {LogKind::Info, "<color=white>[Log]</color> m\n<size=3>\n</size>"},
        {LogKind::Assert, "<color=white>[Log]</color> m\n<size=3>\n</size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(OnScreenConsole::decorate("m", c.kind), c.line);
    Console con;
    con.t.watch.allow("boom");
    con.t.log.error("boom");
    EXPECT_EQ(con.text->text, "<color=red>[Error]</color> boom\n");
}

TEST(OnScreenConsole, OnlyTheLastFiftyPiecesStay) {
    Console con;
    for (int i = 0; i < 30; ++i) con.t.log.info("line " + std::to_string(i));
    EXPECT_EQ(pieces(con.text->text), 50u);
    EXPECT_EQ(con.text->text.find("line 4\n"), std::string::npos);
    EXPECT_NE(con.text->text.find("line 29\n"), std::string::npos);
    EXPECT_NE(con.text->text.find("line 6\n"), std::string::npos);
    EXPECT_EQ(OnScreenConsole::keepLastLines("a\nb\nc", 2), "b\nc");
    EXPECT_EQ(OnScreenConsole::keepLastLines("a\nb\nc", 0), "");
}

TEST(OnScreenConsole, TheBoxTogglesAndClearEmptiesTheText) {
    Console con;
    con.t.log.info("x");
    con.console->LogBoxOPENclose();
    EXPECT_FALSE(con.box->activeSelf());
    EXPECT_FALSE(con.console->LOGon);
    con.console->LogBoxOPENclose();
    EXPECT_TRUE(con.box->activeSelf());
    con.console->ClearConsole();
    EXPECT_EQ(con.text->text, "");
}

TEST(OnScreenConsole, SwitchedOffOrGoneItHearsNothing) {
    Console con;
    // No frame runs between the switch and the log call, so going off and coming on must both take
    // effect at once.
    con.console->gameObject().setActive(false);
    con.t.log.info("while off");
    EXPECT_EQ(con.text->text, "");
    con.console->gameObject().setActive(true);
    con.t.log.info("on again");
    EXPECT_NE(con.text->text.find("on again"), std::string::npos);
    // The text hangs under the box, not under the console object, so con.text is still valid after
    // the destroy.
    con.t.world->destroy(&con.console->gameObject());
    con.t.frames(1);
    con.text->text.clear();
    con.t.log.info("after");
    EXPECT_EQ(con.text->text, "");
}

TEST(OnScreenConsole, WithoutItsTextItRegistersNothing) {
    Console con(false);
    con.t.log.info("nowhere to go");
    con.t.frames(2);
    EXPECT_FALSE(con.console->consoleOutput);
}

TEST(OnScreenConsole, LinesFromAWorkerThreadWaitForTheNextFrame) {
    Console con;
    std::thread worker([&] { con.t.log.warning("from a job"); });
    // Joining first means the line has already been logged when the text is checked. Its absence
    // then shows that it is held back until the next frame, and the text is read with no other
    // thread running.
    worker.join();
    EXPECT_EQ(con.text->text.find("from a job"), std::string::npos);
    con.t.frames(1);
    EXPECT_NE(con.text->text.find("from a job"), std::string::npos);
}
