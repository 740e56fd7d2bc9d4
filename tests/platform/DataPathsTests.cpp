// Data and font lookup: the data root above the program or the working directory, and the font search.
#include "platform/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root = fs::temp_directory_path() / ("nv-paths-" + std::to_string(::getpid()));
    Tree() {
        fs::remove_all(root);
        fs::create_directories(root / "game/scenes");
        fs::create_directories(root / "game/assets");
        fs::create_directories(root / "game/build/bin");
        fs::create_directories(root / "half/scenes"); // no assets: not a data root
        fs::create_directories(root / "half/build");
        fs::create_directories(root / "fonts");
        std::ofstream(root / "fonts/A.ttf") << "x";
        std::ofstream(root / "fonts/B.ttf") << "x";
    }
    ~Tree() { fs::remove_all(root); }
    std::string at(const char* p) const { return (root / p).string(); }
};

} // namespace

TEST(DataPaths, TheDataRootIsTheFirstFolderAtOrAboveAStartHoldingScenesAndAssets) {
    Tree t;
    EXPECT_EQ(t.root / "game", fs::path(plat::findDataRoot({t.at("game/build/bin")})));
    EXPECT_EQ(t.root / "game", fs::path(plat::findDataRoot({t.at("game")})));
    // A start without data above it gives way to the next one.
    EXPECT_EQ(t.root / "game", fs::path(plat::findDataRoot({"", t.at("half/build"), t.at("game/build")})));
    EXPECT_EQ(plat::findDataRoot({t.at("half/build"), t.at("fonts")}), "");
    EXPECT_EQ(plat::findDataRoot({t.at("no/such/folder")}), "");
}

TEST(DataPaths, TheRunningProgramFindsTheProjectsData) {
    EXPECT_EQ(fs::canonical(plat::dataRoot()), fs::canonical(NV_SOURCE_DIR));
    EXPECT_FALSE(plat::dataFile("assets/sounds/bell.wav").empty());
    EXPECT_EQ(plat::dataFile("assets/sounds/none.wav"), "");
}

TEST(DataPaths, TheFontIsTheOverrideElseTheFirstCandidateThatExists) {
    Tree t;
    std::vector<std::string> candidates = {t.at("fonts/missing.ttf"), t.at("fonts/B.ttf"), t.at("fonts/A.ttf")};
    EXPECT_EQ(plat::findFont("", candidates), t.at("fonts/B.ttf"));
    EXPECT_EQ(plat::findFont(t.at("fonts/A.ttf"), candidates), t.at("fonts/A.ttf"));
    // An override that names no file is not silently replaced by another font.
    EXPECT_EQ(plat::findFont(t.at("fonts/missing.ttf"), candidates), "");
    EXPECT_EQ(plat::findFont("", {t.at("fonts/missing.ttf")}), "");
    for (const std::string& c : plat::fontCandidates()) EXPECT_TRUE(fs::path(c).is_absolute()) << c;
}
