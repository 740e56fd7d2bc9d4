// Application services: which addresses may be opened, the recording backend, and the real opener.
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/backend/null/AppNull.h"
#include "platform/backend/posix/AppPosix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each row pairs an address with the verdict isWebAddress must give. The accepted rows show that
// the scheme's case does not matter and that user info, a port, an empty port, a bracketed host
// and non-ASCII bytes all pass. The refused rows cover other schemes, a missing "//", a host that
// is empty even with user info, a port or brackets around it, and spaces or control bytes.
TEST(AppTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Row {
        std::string_view url;
        bool ok;
    };
    const Row rows[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"hTtP://a", true},
        {"https://user:pw@host.example:8443/x", true},
        {"http://[::1]:8080/", true},
        {"http://host:/", true},
        {"http://sjøkart.no/", true},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:captain@example.com", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://?q", false},
        {"http://user@/", false},
        {"http://:80", false},
        {"http://[]/", false},
        {"http://host:80x/", false},
        {"http:example.com", false},
        {"httpx://example.com", false},
        {" http://example.com", false},
        {"http://example.com/a b", false},
        {"http://example.com/\ttab", false},
        {"http://example.com/\nSet-Cookie", false},
        {"http://example.com/\x7f", false},
        {std::string_view("http://exa\0mple.com", 19), false},
    };
    for (const Row& r : rows) EXPECT_EQ(plat::isWebAddress(r.url), r.ok) << '"' << r.url << '"';
}

TEST(AppTest, NullBackendRecordsAcceptedAddressesAndWarnsOnTheRest) {
    plat::Log log;
    log.setEcho(false);
    log.setRecording(true);
    plat::AppNull app(log);
    EXPECT_TRUE(app.openUrl("https://example.com/a"));
    EXPECT_FALSE(app.openUrl("javascript:alert(1)"));
    // The hex escape ends at '[', which is no hex digit, so the address holds the single byte 0x1b
    // followed by the printable "[2J".
    EXPECT_FALSE(app.openUrl("http://evil.example/\x1b[2J"));
    EXPECT_TRUE(app.openUrl("HTTP://example.com/b"));
    EXPECT_EQ(app.openedUrls, (std::vector<std::string>{"https://example.com/a", "HTTP://example.com/b"}));
    // Four calls leave two entries: one for each refusal and none for an accepted address. This is
    // an ASSERT because the next line indexes the first entry.
    ASSERT_EQ(log.recorded().size(), 2u);
    EXPECT_EQ(log.recorded()[0].first, plat::LogKind::Warning);
    EXPECT_TRUE(log.contains("'javascript:alert(1)'"));
    EXPECT_TRUE(log.contains("'http://evil.example/?[2J'")) << "control characters must not reach the log";
}

TEST(AppTest, QuitAndKeepAwakeAreFlagsInBothBackends) {
    plat::Log log;
    log.setEcho(false);
    plat::AppNull null(log);
    plat::AppPosix posix(log);
    // The casts give both list elements one type, which the braced list needs, and make the checks
    // run through the shared interface.
    for (plat::AppServices* app : {static_cast<plat::AppServices*>(&null), static_cast<plat::AppServices*>(&posix)}) {
        EXPECT_FALSE(app->quitRequested());
        EXPECT_FALSE(app->keepAwake());
        app->setKeepAwake(true);
        EXPECT_TRUE(app->keepAwake());
        app->setKeepAwake(false);
        EXPECT_FALSE(app->keepAwake());
        // Comes last in the pass because nothing here clears the flag again. Quitting only raises
        // it; the process runs on.
        app->quit();
        EXPECT_TRUE(app->quitRequested());
    }
}

class AppPosixTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        log.setRecording(true);
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and dir may be
        // taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "nv-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A stand-in opener that writes its argument count and arguments, one a line, to args.txt.
    std::string recordingOpener() {
        fs::path script = dir / "opener";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is run. It prints the argument count, then each argument on its own line: a
        // single argument "u" gives "1\nu\n".
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "args.txt").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    // Gives an empty string when the opener never wrote its file. Call it after waitForOpeners,
    // since the script is a separate process.
    std::string recordedArgs() {
        std::ifstream in(dir / "args.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    plat::Log log;
    fs::path dir;
};

TEST_F(AppPosixTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    plat::AppPosix app(log, recordingOpener());
    // A shell would run the touch and leave a file "pwned" in the working directory. ${IFS} stands
    // in for the space, which isWebAddress would refuse.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&x=`id`;y|z'\"*";
    ASSERT_TRUE(app.openUrl(url));
    app.waitForOpeners();
    EXPECT_EQ(app.runningOpeners(), 0u);
    EXPECT_EQ(recordedArgs(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(log.recorded().empty());
}

TEST_F(AppPosixTest, ARefusedAddressStartsNothing) {
    plat::AppPosix app(log, recordingOpener());
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_EQ(app.runningOpeners(), 0u);
    EXPECT_FALSE(fs::exists(dir / "args.txt"));
    EXPECT_TRUE(log.contains("Refused to open 'file:///etc/passwd'"));
}

TEST_F(AppPosixTest, AMissingOpenerIsLoggedAndSkipped) {
    plat::AppPosix app(log, "norvessa-no-such-opener");
    // A missing opener is already known at the call, so openUrl returns false; compare the failing
    // opener below, which does start and gives true.
    EXPECT_FALSE(app.openUrl("https://example.com"));
    app.waitForOpeners();
    EXPECT_EQ(app.runningOpeners(), 0u);
    EXPECT_TRUE(log.contains("no web opener (norvessa-no-such-opener)"));
}

TEST_F(AppPosixTest, AFailingOpenerIsCollectedAndLogged) {
    // The standard "false" command exits with status 1, which shows up only once waitForOpeners
    // has collected it.
    plat::AppPosix app(log, "false");
    EXPECT_TRUE(app.openUrl("https://example.com/page"));
    app.waitForOpeners();
    EXPECT_EQ(app.runningOpeners(), 0u);
    EXPECT_TRUE(log.contains("false could not open 'https://example.com/page' (exit status 1)"));
}

} // namespace
