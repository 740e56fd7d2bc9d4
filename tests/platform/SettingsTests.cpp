// The settings store: type rules, restart, deletion and crash safety of both backends.
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/backend/null/SettingsMemory.h"
#include "platform/backend/sqlite/SettingsSqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::SettingsStore;
using plat::SettingValue;

namespace {

// Gives each test a new folder and a log that records without printing. Stores opened in a test
// body are closed before TearDown removes the folder, since they are locals of that body.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        log.setRecording(true);
        // mkdtemp replaces the X's in the string itself, so dir can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "nv-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<plat::SettingsSqlite> open(const std::string& name = "settings.db") {
        auto store = plat::SettingsSqlite::open((dir / name).string(), log);
        EXPECT_NE(store, nullptr) << "cannot open " << (dir / name);
        return store;
    }

    plat::Log log;
    fs::path dir;
};

struct Case {
    std::string key;
    SettingValue value;
};

// Keys and values chosen to break a store that builds SQL from text, trims, rounds floats or drops types.
std::vector<Case> cases() {
    using L = std::numeric_limits<float>;
    // A plain 1 becomes an int and 12.3f a float, so the literal picks the stored type. The key
    // built with length 11 has ten characters of its own and takes in the literal's closing NUL,
    // so it both holds a NUL and ends with one. The long text is 1 << 20, or 1048576, characters.
    return {
        {"ReflectionLevel#", 1},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"minus one", -1},
        {"LoyaltyMilesTotal", 12.3f},
        {"SKINK#time", 0.001f},
        {"float negative zero", -0.0f},
        {"float smallest", L::denorm_min()},
        {"float max", L::max()},
        {"float infinity", -L::infinity()},
        {"float nan", L::quiet_NaN()},
        {"Player name", std::string("Kapitän Ørn ✓")},
        {"empty string", std::string()},
        {"multi line", std::string("one\ntwo\r\n\tthree  ")},
        {"  leading and trailing blanks  ", std::string("x")},
        {"key with # and 'single' and \"double\" quotes", std::string("it's \"quoted\"")},
        {"'); DROP TABLE settings; --", std::string("Robert'); DROP TABLE settings; --")},
        {"? ?1 :name @x $y", 7},
        {"", std::string("the empty key")},
        {"船の名前", std::string("東")},
        // Lengths, not terminators: a NUL inside a key or a value, bytes that are not UTF-8, a long text.
        {std::string("nul\0inside", 11), std::string("a\0b", 3)},
        {"not utf-8 \xff\xfe", std::string("\xc3\x28 \x80")},
        {"long", std::string(1 << 20, 'x')},
    };
}

// Picks the setter by the type the case holds. It does not save: a caller that wants the values on
// disk calls save() or closes the store.
void writeCases(SettingsStore& s) {
    for (const Case& c : cases()) {
        if (auto i = std::get_if<int>(&c.value)) s.setInt(c.key, *i);
        else if (auto f = std::get_if<float>(&c.value)) s.setFloat(c.key, *f);
        else s.setString(c.key, std::get<std::string>(c.value));
    }
}

// The defaults 42, 42.f and "default" occur nowhere in cases(), so a value lost in the store
// cannot pass for one that was read.
void expectCases(const SettingsStore& s) {
    for (const Case& c : cases()) {
        SCOPED_TRACE("key '" + c.key + "'");
        EXPECT_TRUE(s.hasKey(c.key));
        if (auto i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(s.getInt(c.key, 42), *i);
        } else if (auto f = std::get_if<float>(&c.value)) {
            // Bit for bit, so that -0 and NaN count too.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat(c.key, 42.f)), std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(s.getString(c.key, "default"), std::get<std::string>(c.value));
        }
    }
}

TEST_F(SettingsTest, MemoryStoreRoundTripsEveryType) {
    plat::SettingsMemory s(log);
    writeCases(s);
    expectCases(s);
    EXPECT_TRUE(log.recorded().empty());
}

TEST_F(SettingsTest, SqliteStoreRoundTripsEveryTypeAcrossARestart) {
    const std::string path = (dir / "nested" / "folders" / "settings.db").string();
    {
        auto s = plat::SettingsSqlite::open(path, log);
        ASSERT_NE(s, nullptr);
        writeCases(*s);
        s->save();
    }
    auto s = plat::SettingsSqlite::open(path, log);
    ASSERT_NE(s, nullptr);
    expectCases(*s);
    EXPECT_FALSE(s->hasKey("never written"));
    EXPECT_TRUE(log.recorded().empty());
}

TEST_F(SettingsTest, SqliteStoreSavesUnsavedWritesWhenClosed) {
    {
        auto s = open();
        s->setInt("saved", 1);
        s->save();
        // Destroying the store at the end of the scope has to write what save() has not, here the
        // second value of "saved" and the new key.
        s->setInt("saved", 2);
        s->setString("unsaved", "kept on a normal exit");
    }
    auto s = open();
    EXPECT_EQ(s->getInt("saved"), 2);
    EXPECT_EQ(s->getString("unsaved"), "kept on a normal exit");
}

TEST_F(SettingsTest, MissingKeysReadTheCallersDefaultWithoutAWarning) {
    plat::SettingsMemory s(log);
    EXPECT_EQ(s.getInt("nope"), 0);
    EXPECT_EQ(s.getFloat("nope"), 0.f);
    EXPECT_EQ(s.getString("nope"), "");
    EXPECT_EQ(s.getInt("nope", -5), -5);
    EXPECT_EQ(s.getFloat("nope", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("DIFFICULTY", "EASY#EASY"), "EASY#EASY");
    EXPECT_TRUE(log.recorded().empty());
}

TEST_F(SettingsTest, ReadingAnotherTypeGivesTheDefaultAndWarns) {
    struct Row {
        SettingValue written;
        const char* readAs;
        const char* warning;
    };
    const Row rows[] = {
        {1.5f, "int", "Settings key 'X' holds a float, read as int"},
        {std::string("3"), "int", "Settings key 'X' holds a string, read as int"},
        {3, "float", "Settings key 'X' holds an int, read as float"},
        {std::string("3"), "float", "Settings key 'X' holds a string, read as float"},
        {3, "string", "Settings key 'X' holds an int, read as string"},
        {0.f, "string", "Settings key 'X' holds a float, read as string"},
    };
    // Both backends, the file one after a restart, so the stored type is what decides.
    for (bool onDisk : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(onDisk ? "sqlite: " : "memory: ") + r.warning);
            std::unique_ptr<SettingsStore> s = std::make_unique<plat::SettingsMemory>(log);
            if (onDisk) s = open();
            // The file rounds share one settings.db, so X from the row before must go first.
            s->deleteAll();
            if (auto i = std::get_if<int>(&r.written)) s->setInt("X", *i);
            else if (auto f = std::get_if<float>(&r.written)) s->setFloat("X", *f);
            else s->setString("X", std::get<std::string>(r.written));
            // The old store has to be closed before the new one opens; a bare s = open() would
            // open the second while the first still holds unsaved writes.
            if (onDisk) s.reset(), s = open();
            log.clearRecorded();
            // The written values differ from the defaults 77, 7.5 and "dflt", so getting the
            // default shows that no conversion took place: the string "3" is not read as 3.
            if (std::string(r.readAs) == "int") EXPECT_EQ(s->getInt("X", 77), 77);
            else if (std::string(r.readAs) == "float") EXPECT_EQ(s->getFloat("X", 7.5f), 7.5f);
            else EXPECT_EQ(s->getString("X", "dflt"), "dflt");
            ASSERT_EQ(log.recorded().size(), 1u);
            EXPECT_EQ(log.recorded()[0].first, plat::LogKind::Warning);
            EXPECT_EQ(log.recorded()[0].second, r.warning);
            EXPECT_TRUE(s->hasKey("X")) << "a wrong-type read must not remove the key";
        }
    }
}

TEST_F(SettingsTest, AKeyRewrittenWithAnotherTypeTakesTheNewType) {
    auto s = open();
    s->setFloat("HighScore1_EASY", 61.25f);
    s->setString("HighScore1_EASY", "now text");
    s->save();
    s.reset();
    s = open();
    EXPECT_EQ(s->getString("HighScore1_EASY"), "now text");
    log.clearRecorded();
    EXPECT_EQ(s->getFloat("HighScore1_EASY", -1.f), -1.f);
    EXPECT_TRUE(log.contains("holds a string, read as float"));
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllInBothBackends) {
    // restart must stay the last step of check: in the SQLite round it destroys the store that s
    // refers to and opens another, so s is dangling afterwards. The caller goes on with its own
    // pointer.
    auto check = [](SettingsStore& s, const std::function<void()>& restart) {
        s.setInt("a", 1);
        s.setFloat("b", 2.f);
        s.setString("c d#", "3");
        s.save();
        s.deleteKey("b");
        s.deleteKey("not there");
        s.save();
        restart();
    };
    auto expectAfterDeleteKey = [](const SettingsStore& s) {
        EXPECT_TRUE(s.hasKey("a"));
        EXPECT_FALSE(s.hasKey("b"));
        EXPECT_EQ(s.getFloat("b", 9.f), 9.f);
        EXPECT_EQ(s.getString("c d#"), "3");
    };
    auto deleteAllThenWrite = [](SettingsStore& s) {
        s.deleteAll();
        s.setInt("a", 5); // a key written again after deleteAll must come back with its new value only
        // A key written and deleted between two saves must leave nothing behind.
        s.setString("late", "x");
        s.deleteKey("late");
        s.save();
    };
    auto expectAfterDeleteAll = [](const SettingsStore& s) {
        EXPECT_EQ(s.getInt("a"), 5);
        EXPECT_FALSE(s.hasKey("c d#"));
        EXPECT_FALSE(s.hasKey("late"));
    };

    {
        SCOPED_TRACE("memory");
        plat::SettingsMemory s(log);
        check(s, [] {});
        expectAfterDeleteKey(s);
        deleteAllThenWrite(s);
        expectAfterDeleteAll(s);
    }
    {
        SCOPED_TRACE("sqlite");
        auto s = open();
        check(*s, [&] { s.reset(), s = open(); });
        expectAfterDeleteKey(*s);
        deleteAllThenWrite(*s);
        s.reset();
        s = open();
        expectAfterDeleteAll(*s);
        // deleteAll with no write after it has to reach the disk too: a, which was 5, is gone
        // after the reopen.
        s->deleteAll();
        s->save();
        s.reset();
        s = open();
        EXPECT_FALSE(s->hasKey("a"));
    }
}

TEST_F(SettingsTest, OpenRefusesWhatIsNotASettingsDatabase) {
    std::ofstream(dir / "notes.txt") << "a plain file, where a folder is expected";
    std::ofstream garbage(dir / "garbage.db");
    for (int i = 0; i < 200; ++i) garbage << "this is not an SQLite database at all ";
    garbage.close();
    // The first path has a plain file where its folder should be, so nothing can be created there;
    // the second is a file of 7600 bytes of text, with no SQLite header.
    for (const char* name : {"notes.txt/settings.db", "garbage.db"}) {
        SCOPED_TRACE(name);
        log.clearRecorded();
        EXPECT_EQ(plat::SettingsSqlite::open((dir / name).string(), log), nullptr);
        ASSERT_FALSE(log.recorded().empty());
        EXPECT_EQ(log.recorded().back().first, plat::LogKind::Error);
    }
}

// A path that names some other program's database (a slip of --settings) is refused, and the file is left
// byte for byte as it was: no table of ours added, its journal mode not switched. An empty file is a new store.
TEST_F(SettingsTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
    auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Row {
        const char* name;
        const char* sql; // what the other program keeps in it
    };
    // The second database has a table called settings with other columns, so the table's name
    // alone must not make a file pass as a store.
    const Row rows[] = {
        {"notes.db",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('mine')"},
        {"prefs.db", "CREATE TABLE settings (name TEXT, value TEXT); INSERT INTO settings VALUES ('theme', 'dark')"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path path = dir / r.name;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, r.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = bytesOf(path);
        log.clearRecorded();
        EXPECT_TRUE(plat::SettingsSqlite::open(path.string(), log) == nullptr) << "opened as a settings store";
        ASSERT_FALSE(log.recorded().empty());
        EXPECT_EQ(log.recorded().back().first, plat::LogKind::Error);
        EXPECT_EQ(bytesOf(path), before) << "the other program's file was changed";
        // The byte comparison covers the main file; in write-ahead mode SQLite would keep a -wal
        // file beside it.
        EXPECT_FALSE(fs::exists(path.string() + "-wal"));
    }
    std::ofstream(dir / "empty.db").close();
    auto s = open("empty.db");
    ASSERT_NE(s, nullptr);
    s->setInt("a", 1);
    // No save() here: closing the store writes the value.
    s.reset();
    EXPECT_EQ(open("empty.db")->getInt("a"), 1);
}

TEST_F(SettingsTest, DefaultPathFollowsXdgDataHome) {
    // Copies the value, because a later setenv may invalidate the pointer from getenv, and keeps
    // an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    // The environment belongs to the whole process, so both variables are put back at the end for
    // the tests that follow.
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    setenv("HOME", "/home/captain", 1);
    setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(plat::SettingsSqlite::defaultPath(), "/data/here/norvessa/settings.db");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(plat::SettingsSqlite::defaultPath(), "/home/captain/.local/share/norvessa/settings.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(plat::SettingsSqlite::defaultPath(), "/home/captain/.local/share/norvessa/settings.db");
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// ---- crash safety: a child process writes, the test kills it with SIGKILL -----------------------------

struct Child {
    // Stays -1 when the pipe cannot be made, and fork returns -1 on failure too, so callers check
    // for a pid above 0.
    pid_t pid = -1;
    int fd = -1; // read end: one byte per finished step
};

// Forks a child that opens the store at path and runs body with the write end of a pipe, and gives
// the parent the child's pid and the read end. The body reports progress with signalStep; the
// parent waits with awaitSteps and then ends the child with killChild, which also reaps it.
Child spawnWriter(const std::string& path, const std::function<void(SettingsStore&, int fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        plat::Log childLog;
        childLog.setEcho(false);
        auto s = plat::SettingsSqlite::open(path, childLog);
        if (s) body(*s, fds[1]);
        // _exit runs no destructors, so a body that returned would not get the save that closing
        // does, and the test runner's exit handlers do not run in the child.
        _exit(s ? 0 : 3);
    }
    // The parent must give up its copy of the write end. Otherwise read would never see the end of
    // the pipe when the child dies, and awaitSteps would hang.
    close(fds[1]);
    return {pid, fds[0]};
}

void signalStep(int fd) {
    char c = 1;
    if (write(fd, &c, 1) != 1) _exit(4);
}

// Reads `steps` progress bytes; false when the child ended first.
bool awaitSteps(const Child& c, int steps) {
    char buf[64];
    for (int got = 0; got < steps;) {
        // Asks for no more bytes than are still missing, at most 64 at a time. A result of 0 means
        // that the child's end is closed, a negative one an error.
        ssize_t n = read(c.fd, buf, std::min<int>(steps - got, sizeof buf));
        if (n <= 0) return false;
        got += static_cast<int>(n);
    }
    return true;
}

void killChild(Child& c) {
    kill(c.pid, SIGKILL);
    int status = 0;
    // Waiting makes sure that the process is gone, and its file locks with it, before the test
    // opens the database again.
    waitpid(c.pid, &status, 0);
    close(c.fd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before it was killed";
}

TEST_F(SettingsTest, AKilledWriterLeavesTheLastSavedStateWhole) {
    constexpr int kFillers = 40;
    // Several kill points, so that the kill lands at different moments of a save.
    for (int killAfter : {1, 7, 23, 60}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " saves");
        const std::string path = (dir / ("crash" + std::to_string(killAfter) + ".db")).string();
        // A save covers 43 keys: a, 40 fillers, b and f, all derived from the same i. a is written
        // first and b after the fillers, so a save applied in part would leave them at different
        // numbers.
        Child c = spawnWriter(path, [&](SettingsStore& s, int fd) {
            for (int i = 1; i < 1000000; ++i) {
                s.setInt("a", i);
                for (int k = 0; k < kFillers; ++k) s.setString("filler " + std::to_string(k), std::to_string(i));
                s.setInt("b", i);
                s.setFloat("f", static_cast<float>(i) / 3.f);
                s.save();
                signalStep(fd);
            }
        });
        ASSERT_GT(c.pid, 0);
        ASSERT_TRUE(awaitSteps(c, killAfter));
        killChild(c);

        auto s = open(fs::path(path).filename().string());
        ASSERT_NE(s, nullptr);
        int a = s->getInt("a");
        // The child signals after save() returns and does not wait for the test, so it may be
        // further on: after 7 bytes a can be 7, 8 or more, but not less.
        EXPECT_GE(a, killAfter) << "a save that returned was lost";
        EXPECT_EQ(s->getInt("b"), a) << "a save was half applied";
        EXPECT_EQ(s->getFloat("f"), static_cast<float>(a) / 3.f);
        for (int k = 0; k < kFillers; ++k) EXPECT_EQ(s->getString("filler " + std::to_string(k)), std::to_string(a));
        // The reopened store must take new saves as usual.
        s->setInt("a", -1);
        s->save();
        s.reset();
        EXPECT_EQ(open(fs::path(path).filename().string())->getInt("a"), -1);
    }
}

TEST_F(SettingsTest, AKilledWriterLosesOnlyItsUnsavedWrites) {
    const std::string path = (dir / "settings.db").string();
    Child c = spawnWriter(path, [](SettingsStore& s, int fd) {
        s.setInt("a", 1);
        s.setString("name", "saved");
        s.save();
        s.setInt("a", 2);
        s.deleteKey("name");
        s.setInt("new", 5);
        // Signalled after the three unsaved changes, so the kill lands when they have been made
        // and not saved.
        signalStep(fd);
        // Keeps the store open until the kill; returning would end the child early, and killChild
        // would report it.
        for (;;) pause();
    });
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(awaitSteps(c, 1));
    killChild(c);

    auto s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getInt("a"), 1);
    EXPECT_EQ(s->getString("name"), "saved");
    EXPECT_FALSE(s->hasKey("new"));
}

// A store the player may read but not write: its settings and records are still read, nothing is written,
// and one warning says so. Root may write anything, so the reading runs in a child as an ordinary user.
TEST_F(SettingsTest, AReadOnlyStoreIsStillReadWithOneWarning) {
    // In a URI, ? starts the query, # the fragment, and %41 means A, so a path passed on unescaped
    // would name another file.
    const std::string name = "read only ?#%41.db"; // characters a URI would take for its own
    const std::string path = (dir / name).string();
    {
        auto s = open(name);
        s->setString("DIFFICULTY", "HARD#HARD");
        s->setFloat("record", 12.5f);
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // mkdtemp makes the folder for its owner alone; the ordinary user in the child needs to enter
    // it, but gets no right to create files there.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // The child reports by exit code, since a failed EXPECT in a forked process would not reach
    // the parent's results.
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        plat::Log childLog;
        childLog.setEcho(false);
        childLog.setRecording(true);
        auto s = plat::SettingsSqlite::open(path, childLog);
        if (!s) _exit(11);
        if (!s->readOnly() || s->getString("DIFFICULTY") != "HARD#HARD" || s->getFloat("record") != 12.5f) _exit(12);
        s->setString("DIFFICULTY", "EASY#EASY");
        s->save();
        // Closes the store before counting, so that a warning from the write, the save or the
        // close would count as well.
        s.reset();
        if (childLog.recorded().size() != 1 || childLog.recorded()[0].first != plat::LogKind::Warning ||
            childLog.recorded()[0].second.find(path) == std::string::npos)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: not opened, 12: not read, 13: not one warning";
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // The value is still the first one, so the EASY#EASY of the child never reached the file.
    EXPECT_EQ(open(name)->getString("DIFFICULTY"), "HARD#HARD");
}

// The write of one frame is on disk once save() returns: a child killed right after it loses nothing.
TEST_F(SettingsTest, AValueSavedRightBeforeAKillIsThereAfterIt) {
    const std::string path = (dir / "settings.db").string();
    Child c = spawnWriter(path, [](SettingsStore& s, int fd) {
        s.setInt("ShadowLevel#", 2);
        s.save();
        signalStep(fd);
        // The store is never closed in the child, so save() alone must have written the value.
        for (;;) pause();
    });
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(awaitSteps(c, 1));
    killChild(c);
    EXPECT_EQ(open()->getInt("ShadowLevel#", -1), 2);
}

} // namespace
