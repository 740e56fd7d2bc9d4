// Bounded reads: only regular files up to their limit are read; devices, FIFOs, folders and huge files are
// refused at once with the path and the reason.
#include "platform/FileRead.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Puts real files in a scratch folder and runs the two bounded file calls on them. The first test
// expects the reading call and the checking call to refuse the same list of paths; the second
// reads a file that is exactly as long as its limit, then lowers the limit by one byte. Old links
// and pipes are removed and files truncated first, so what an earlier run left behind does not
// matter.
fs::path scratch() { return test::scratchFolder("fileread"); }

TEST(FileRead, RefusesWhatIsNotASmallRegularFile) {
    fs::path dir = scratch();
    fs::path fifo = dir / "pipe";
    fs::remove(fifo);
    // Opening a pipe that has no writer normally blocks, so a reader that opened it before looking
    // at its type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::path big = dir / "big.json";
    std::ofstream(big, std::ios::trunc) << "x";
    fs::resize_file(big, plat::kTextFileLimit + 1); // sparse: costs no disk
    fs::path zeroLink = dir / "zero.json";
    fs::remove(zeroLink);
    fs::create_symlink("/dev/zero", zeroLink);

    struct Case {
        fs::path path;
        const char* reason;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{zeroLink, "not a regular file"}, Case{dir, "not a regular file"},
                          Case{big, "larger than 4194304 bytes"}, Case{dir / "missing", "cannot be read"}}) {
        std::string text, error;
        EXPECT_FALSE(plat::readFileLimited(c.path.string(), plat::kTextFileLimit, text, error)) << c.path;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the path and the reason; more may follow.
        EXPECT_EQ(error.rfind(c.path.string() + ": " + c.reason, 0), 0u) << error;
        std::string checkError;
        EXPECT_FALSE(plat::checkFileLimited(c.path.string(), plat::kTextFileLimit, checkError)) << c.path;
    }
}

TEST(FileRead, ReadsARegularFileUpToItsLimit) {
    fs::path file = scratch() / "ok.txt";
    // 1000 letters, one zero byte and "tail" make 1005 bytes; text cut at the zero byte would have
    // only 1000.
    std::ofstream(file, std::ios::trunc | std::ios::binary) << std::string(1000, 'a') << '\0' << "tail";
    std::string text, error;
    ASSERT_TRUE(plat::readFileLimited(file.string(), 1005, text, error)) << error;
    EXPECT_EQ(text.size(), 1005u);
    EXPECT_EQ(text.substr(1001), "tail");
    EXPECT_FALSE(plat::readFileLimited(file.string(), 1004, text, error));
    EXPECT_NE(error.find("larger than 1004 bytes"), std::string::npos) << error;
}

} // namespace
