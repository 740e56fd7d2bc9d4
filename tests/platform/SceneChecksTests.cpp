// Hostile scene files: cycles, nesting, object bombs, numbers out of range, device files and errors inside
// included files are each refused with one message naming the file and the place; nothing of them is built.
#include "support/GameWorld.h"

#include "platform/SceneChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Puts depth opening brackets and then depth closing ones in the children value, so nested(2)
// gives [[]]. The brackets always balance, so a refusal comes from the depth and not from broken
// syntax.
std::string nested(int depth) {
    return R"({"templates": [{"name": "D", "children": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

// Builds depth objects, each the single child of the one before, with Top innermost. Every level
// adds two JSON levels, an object and its children array. objectTower(80) therefore reaches about
// 163 JSON levels, which stays under the limit of 256, and it is the object limit of 64 that
// refuses it.
std::string objectTower(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    s += R"({"name": "Top"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// T0 holds one object; each next template holds `copies` instances of the one before.
std::string templateChain(int length, int copies) {
    // A template refers to nothing but its predecessor, so the chain has no cycle and must be
    // refused for depth or count. With one copy, templateChain(70, 1) is 71 objects deep although
    // its JSON is shallow. With two, the template at step n holds 2^(n+1) - 1 objects: T1 has 3,
    // T2 has 7 and T30 has 2147483647, from a text of a few kilobytes.
    std::string s = R"({"templates": [{"name": "T0"})";
    for (int i = 1; i <= length; ++i) {
        s += R"(, {"name": "T)" + std::to_string(i) + R"(", "children": [)";
        for (int c = 0; c < copies; ++c)
            s += (c ? ", " : "") + std::string(R"({"template": "T)") + std::to_string(i - 1) + "\"}";
        s += "]}";
    }
    // A single instance of the last template is placed in the scene, which pulls in the whole
    // chain.
    return s + R"(], "objects": [{"template": "T)" + std::to_string(length) + "\"}]}";
}

// The argument is pasted in as raw JSON, so it must be a complete object with its braces, such as
// {"Count": 1e30}. The value ends up at /objects/0/components/0/fields.
std::string withProbe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": )" + fields + "}]}]}";
}

// The text is an owned std::string because several cases come from the helpers above, which return
// temporaries. A plain pointer into those would dangle by the time the test runs.
struct Hostile {
    const char* label;
    std::string json;
    const char* message; // part of the error, after the file name
};

class HostileScenes : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileScenes, AreRefusedNamingTheFileAndThePlaceBeforeAnythingIsBuilt) {
    test::GameWorld t;
    // The refusal is logged as well as returned, as the count further down checks, so that message
    // is allowed before the load.
    t.watch.allow("Scene refused");
    std::string err;
    EXPECT_FALSE(t.loadText(GetParam().json, &err, "Hostile"));
    // The scene name passed to loadText comes back as the file name in the error. The file and the
    // message are looked for separately, so a case can state just the part of the place it cares
    // about.
    EXPECT_NE(err.find("Hostile.json: "), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    // Three separate signs that the check came first: no creation was logged, the refusal was
    // logged exactly once, and the world still has no root object.
    EXPECT_TRUE(t.lines("create").empty());
    EXPECT_EQ(t.lines("Scene refused").size(), 1u);
    EXPECT_EQ(t.world->roots().size(), 0u);
}

// The numbers sit just past one limit at a time. 3000000000 exceeds the int maximum of 2147483647.
// 1e39 fits a double but not a float, which ends near 3.4e38, while 91e398 does not even fit a
// double and so fails as malformed JSON. A layer of 4294967296 is 2^32, which would become 0 if
// cut to 32 bits, so it has to be caught before narrowing. The first case hides its cycle in the
// children of an override, so the search has to follow those as well as plain children.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScenes,
    ::testing::Values(
        Hostile{
            "cycle through an override's children",
            R"({"templates": [{"name": "B"}, {"name": "L", "template": "B", "set": [{"children": [{"template": "L"}]}]}],
                    "objects": [{"template": "L"}]})",
            "at /templates/1: templates contain themselves: L -> L"},
        Hostile{"cycle of two templates", R"({"templates": [{"name": "A", "children": [{"template": "B"}]},
                                                           {"name": "B", "children": [{"name": "x", "children": [{"template": "A"}]}]}]})",
                "templates contain themselves: A -> B -> A"},
        Hostile{"template built on itself", R"({"templates": [{"name": "S", "template": "S"}]})", "S -> S"},
        Hostile{"arrays nested far too deep", nested(50000), "nested more than 256 levels deep"},
        Hostile{"objects nested too deep", objectTower(80), "/objects/0: objects nested more than 64 deep"},
        Hostile{"templates chained too deep", templateChain(70, 1), "objects nested more than 64 deep"},
        Hostile{"a billion objects from thirty templates", templateChain(30, 2), "more than 200000 objects"},
        Hostile{"int field of 1e30", withProbe(R"({"Count": 1e30})"),
                "fields/Count: a whole number out of the int range"},
        Hostile{"int field beyond 32 bits", withProbe(R"({"Count": 3000000000})"),
                "fields/Count: a whole number out of the int range"},
        Hostile{"float field above the float range", withProbe(R"({"Value": 1e39})"),
                "fields/Value: a number is out of the float range"},
        Hostile{
            "vector element above the float range",
            R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, -4e38, 1]}}]}]})",
            "fields/size: a number is out of the float range"},
        Hostile{"position above the float range", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                "at /objects/0/position/1: a number is out of the float range"},
        Hostile{"scale as one huge number", R"({"objects": [{"name": "A", "scale": -1e300}]})", "/objects/0/scale"},
        Hostile{"number too large for a double", R"({"objects": [{"name": "A", "position": [91e398, 0, 0]}]})",
                "malformed JSON"},
        Hostile{"silent sound of 1e30 seconds", R"({"assets": [{"name": "S", "type": "sound", "length": 1e30}]})",
                "at /assets/0: 'length' is at most 3600 seconds"},
        Hostile{"silent sound beyond the float range",
                R"({"assets": [{"name": "S", "type": "sound", "length": 1e39}]})",
                "at /assets/0: 'length' expects a number within the float range"},
        Hostile{"silent sound of 16 GB", R"({"assets": [{"name": "S", "type": "sound", "length": 1e6}]})",
                "at /assets/0: 'length' is at most 3600 seconds"},
        Hostile{"render target of 1e30 pixels",
                R"({"assets": [{"name": "T", "type": "texture", "renderTarget": [1e30, 1e30]}]})",
                "at /assets/0: renderTarget: "},
        Hostile{"render target too large",
                R"({"assets": [{"name": "T", "type": "texture", "renderTarget": [100000, 8]}]})",
                "each side is from 1 to 8192 pixels"},
        Hostile{"sprite width as text",
                R"({"assets": [{"name": "S", "type": "sprite", "color": "#FFFFFF", "width": "wide"}]})",
                "at /assets/0: width: expected a whole number"},
        Hostile{"override index as text", R"({"templates": [{"name": "T", "components": [{"type": "Probe"}]}],
                                             "objects": [{"template": "T", "set": [{"type": "Probe", "index": "x"}]}]})",
                "at /objects/0/set/0/index: expected a whole number"},
        Hostile{"animation event time above the float range",
                R"({"assets": [{"name": "A", "type": "animation", "events": [{"time": 1e39, "op": "Bump"}]}]})",
                "at /assets/0: events/0: 'time' is out of the float range"},
        Hostile{"layer of 2^32", R"({"objects": [{"name": "A", "layer": 4294967296}]})", "at /objects/0/layer"},
        Hostile{"mesh read from a device", R"({"assets": [{"name": "M", "type": "mesh", "file": "/dev/zero"}]})",
                "/dev/zero: not a regular file"},
        Hostile{"sound read from a device", R"({"assets": [{"name": "S", "type": "sound", "file": "/dev/zero"}]})",
                "/dev/zero: not a regular file"},
        Hostile{"texture read from a device", R"({"assets": [{"name": "T", "type": "texture", "file": "/dev/zero"}]})",
                "/dev/zero: not a regular file"}),
    [](const auto& caseInfo) {
        // GoogleTest accepts just letters, digits and underscores in a parameter name, so "cycle
        // of two templates" becomes cycle_of_two_templates. Labels must remain distinct after this
        // replacement, because duplicate names within a suite are rejected.
        std::string n = caseInfo.param.label;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Errors inside an included file name that file and the place in it, not the scene that included it.
struct IncludedCase {
    const char* label;
    // Written to Inc.json unchanged. Each text names a template FromInclude, the one Main.json
    // instantiates, so a missing template is not what the case is about.
    const char* included;
    const char* message; // part of the error after "Inc.json: "
};

class ErrorsInIncludes : public ::testing::TestWithParam<IncludedCase> {};

TEST_P(ErrorsInIncludes, NameTheIncludedFileAndThePlace) {
    test::GameWorld t;
    t.watch.allow("Scene refused");
    fs::path dir = fs::path(t.tempDir()) / "includes";
    fs::create_directories(dir / "sub");
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete on disk before loadScene reads it.
    std::ofstream(dir / "sub" / "Inc.json", std::ios::trunc) << GetParam().included;
    // Main.json is valid in itself. Its include path is relative, and the error expected below
    // shows that it is resolved against the folder of Main.json.
    std::ofstream(dir / "Main.json", std::ios::trunc)
        << R"({"include": ["sub/Inc.json"], "objects": [{"template": "FromInclude"}]})";
    std::string err;
    EXPECT_FALSE(t.world->loadScene((dir / "Main.json").string(), &err));
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test. The error must open with the included file's full path, with no mention of
    // Main.json ahead of it.
    EXPECT_EQ(err.rfind((dir / "sub" / "Inc.json").string() + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorsInIncludes,
    ::testing::Values(
        IncludedCase{"malformed", "{\"templates\": [\n  {\"name\": \"FromInclude\",, }]}", "malformed JSON at line 2"},
        IncludedCase{
            "bad field in a template",
            R"({"templates": [{"name": "FromInclude", "components": [{"type": "Probe", "fields": {"Count": "many"}}]}]})",
            "at /templates/0/components/0/fields/Count: expected a whole number"},
        IncludedCase{"bad asset", R"({"assets": [{"name": "S", "type": "sound", "length": "long"}],
                                      "templates": [{"name": "FromInclude"}]})",
                     "at /assets/0: 'length' expects a number"},
        IncludedCase{"cycle", R"({"templates": [{"name": "FromInclude", "children": [{"template": "FromInclude"}]}]})",
                     "at /templates/0: templates contain themselves"},
        IncludedCase{"unknown key", R"({"templates": [{"name": "FromInclude"}], "objects": []})",
                     "unknown key 'objects'"}),
    [](const auto& caseInfo) {
        // Same naming rule as above: "bad asset" becomes bad_asset.
        std::string n = caseInfo.param.label;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(SceneChecks, ShippedScenesPassAndObjectCountsFollowTheTemplates) {
    // With no templates known, the measure has to count the written tree alone: A, B, C and D make
    // 4.
    std::map<std::string, const plat::Json*> none;
    plat::SceneMeasure plain(none);
    std::uint64_t n = 0;
    plat::Json tree =
        plat::Json::parse(R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "children": [{"name": "D"}]}]})");
    ASSERT_TRUE(plain.measure(tree, n));
    EXPECT_EQ(n, 4u);

    plat::Json t0 = plat::Json::parse(R"({"name": "T0", "children": [{"name": "x"}]})");
    plat::Json t1 = plat::Json::parse(R"({"name": "T1", "children": [{"template": "T0"}, {"template": "T0"}]})");
    // The map holds plain pointers and owns nothing, so t0 and t1 must stay alive as long as it is
    // used.
    std::map<std::string, const plat::Json*> templates{{"T0", &t0}, {"T1", &t1}};
    plat::SceneMeasure measure(templates);
    plat::Json instance = plat::Json::parse(
        R"({"template": "T1", "set": [{"children": [{"template": "T0"}]}], "children": [{"name": "extra"}]})");
    // n still holds 4 from the first measure. Expecting 8 and not 12 shows that the result is
    // overwritten, not added to. The instance is not counted on top of T1, since it stands for
    // T1's own root.
    ASSERT_TRUE(measure.measure(instance, n));
    EXPECT_EQ(n, 5u + 2u + 1u); // T1 (1 + 2 * 2), the override's T0 (2), the extra child (1)
    // T1 uses T0 twice, but repeated use is not a cycle, so the returned description is empty.
    EXPECT_TRUE(plat::findTemplateCycle(templates).empty());

    // Each scene gets a fresh world, and a failed expectation does not stop the loop, so one bad
    // scene does not hide another.
    for (const char* scene : {"MenuMain", "NorvessaSINK", "NorvessaICE1", "NorvessaICE2pack", "MainVolcano"}) {
        test::GameWorld t;
        std::string err;
        EXPECT_TRUE(plat::checkSceneFile(*t.world, scene, &err)) << scene << ": " << err;
    }
}

} // namespace
