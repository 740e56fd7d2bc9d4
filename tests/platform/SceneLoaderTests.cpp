// Scene files: what a good file builds, and the one clear error of a bad one.
#include "support/TestWorld.h"

#include "platform/Dump.h"
#include "platform/PlatformTypes.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

using plat::GameObject;
using test::Probe;
using test::TestWorld;

TEST(SceneLoader, BuildsObjectsComponentsTemplatesAndReferences) {
    TestWorld t;
    std::string err;
    // The object with the id power refers to l1, which is declared after it, so references can be
    // resolved only once all objects are known. The set entries change one instance: an entry
    // without a path addresses the instance's root, and one with a path addresses the child it
    // names.
    ASSERT_TRUE(t.loadText(R"({
      "fixedStep": 0.01,
      "templates": [{"name": "Light", "tag": "LightsPort", "components": [{"type": "Probe", "fields": {"Value": 1.5}}],
                     "children": [{"name": "Bulb", "components": [{"type": "Probe"}]}]}],
      "objects": [
        {"name": "SINK.point.POWER.OUT", "id": "power", "tag": "Power", "layer": 3, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": 2,
         "components": [{"type": "Probe", "id": "pp", "fields": {"Count": 4, "Label": "x # y",
                          "Targets": ["l1", {"ref": "l1", "path": "Bulb"}, null], "Other": "pp"}}]},
        {"template": "Light", "id": "l1", "name": "Light 1", "position": [0, 1, 0],
         "set": [{"type": "Probe", "fields": {"Value": 3, "Target": "power"}}, {"path": "Bulb", "active": false},
                 {"path": "Bulb", "components": [{"type": "Probe", "fields": {"Label": "extra"}}],
                  "children": [{"name": "Filament", "id": "fil"}]}]},
        {"template": "Light", "name": "Light 2"}
      ]})",
                           &err))
        << err;
    plat::World& w = *t.world;
    EXPECT_DOUBLE_EQ(w.time().fixedStep(), 0.01);
    GameObject* power = w.find("SINK.point.POWER.OUT");
    ASSERT_TRUE(power);
    EXPECT_EQ(power->tag(), "Power");
    EXPECT_EQ(power->layer(), 3);
    EXPECT_NEAR(power->transform().eulerAngles().y, 90.f, 1e-3);
    // A scale given as one number applies to all axes, so z is 2 as well.
    EXPECT_FLOAT_EQ(power->transform().localScale().z, 2.f);
    Probe* pp = power->getComponent<Probe>();
    EXPECT_EQ(pp->Count, 4);
    EXPECT_EQ(pp->Label, "x # y");
    // An id can name a component as well as an object. Here the component refers to itself.
    EXPECT_EQ(pp->Other.get(), pp);
    // The null entry keeps its slot, so the list has three elements and the positions of the
    // others do not shift.
    ASSERT_EQ(pp->Targets.size(), 3u);
    GameObject* l1 = w.find("Light 1");
    ASSERT_TRUE(l1);
    EXPECT_EQ(pp->Targets[0].get(), l1);
    // The form with ref and path starts at the object with that id and walks down to the named
    // child, here the Bulb of this particular instance.
    EXPECT_EQ(pp->Targets[1].get(), &l1->transform().child(0).gameObject());
    EXPECT_FALSE(pp->Targets[2]);
    EXPECT_EQ(l1->tag(), "LightsPort");
    // The override's 3 replaces the template's 1.5.
    EXPECT_FLOAT_EQ(l1->getComponent<Probe>()->Value, 3.f);
    EXPECT_EQ(l1->getComponent<Probe>()->Target.get(), power);
    GameObject& bulb = l1->transform().child(0).gameObject();
    EXPECT_FALSE(bulb.activeSelf());
    // Components listed in an override are added behind those of the template. The template's
    // Probe stays at index 0 and the one labelled "extra" comes at index 1.
    ASSERT_EQ(bulb.getComponents<Probe>().size(), 2u);
    EXPECT_EQ(bulb.getComponents<Probe>()[1]->Label, "extra");
    ASSERT_TRUE(bulb.transform().find("Filament"));
    // The second instance has no overrides and still reads 1.5, so changing Light 1 did not touch
    // the shared template.
    EXPECT_FLOAT_EQ(w.find("Light 2")->getComponent<Probe>()->Value, 1.5f);
    // The tag comes from the template, and the count is 2, not 3: the template itself is not among
    // the world's objects, though it can still be looked up by name below.
    EXPECT_EQ(w.findAllWithTag("LightsPort").size(), 2u);
    ASSERT_TRUE(w.findTemplate("Light"));
}

// The texts are all literals here, so plain pointers are enough. The label becomes the test name,
// reduced to letters, digits and underscores.
struct BadScene {
    const char* label;
    const char* json;
    const char* message; // part of the error
};

class SceneLoaderRefuses : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneLoaderRefuses, WithOneErrorNamingTheFileAndThePlace) {
    TestWorld t;
    t.watch.allow("Scene refused");
    // Some cases use Button and Animator components. Those types must be registered before the
    // load, or the scene would be refused for an unknown component and not for the fault being
    // tested.
    plat::registerPlatformTypes(t.types, t.world->sceneLibrary().decoders());
    // A good scene goes in first, so that there is something a failed load could destroy. If this
    // load fails, the checks on the old scene mean nothing, hence the assertion.
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Before", "components": [{"type": "Probe"}]}]})", nullptr, "Good"));
    // The good scene has a Probe too. Its lines are dropped here so that a "create" line found
    // later can come only from the bad scene.
    t.log.clearRecorded();
    std::string err;
    EXPECT_FALSE(t.loadText(GetParam().json, &err, "Bad"));
    EXPECT_NE(err.find("Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    // Nothing half-loaded ran, and the old scene stays.
    EXPECT_TRUE(t.lines("create").empty());
    // The old object and the old scene name must both survive, so a refused file may not clear the
    // world or change the active scene before its checks are done.
    EXPECT_NE(t.world->find("Before"), nullptr);
    EXPECT_EQ(t.world->activeSceneName(), "Good");
    EXPECT_EQ(t.lines("Scene refused").size(), 1u);
}

// clickTargets and clickOperations are paired by index: "Bump" at 0 is accepted and "Bmup" at 1 is
// refused, so the place ends in /1. The template case has no objects at all, which shows that
// bindings are checked in templates that are never instantiated. In the instance with two unknown
// keys, 'positon' is the one reported although 'zz' is written first. The animation case has one
// event that Probe can receive, "Bump", and one it cannot, "Wave", and the error must name the
// second.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderRefuses,
    ::testing::Values(
        BadScene{"malformed", "{\"objects\": [\n {\"name\": \"A\",, }]}", "line 2"},
        BadScene{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/objects/0/components/0/type: unknown component 'Nope'"},
        BadScene{"unknown field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Cnt": 1}}]}]})",
                 "/objects/0/components/0/fields/Cnt: Probe has no field 'Cnt'"},
        BadScene{"wrong type",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Count": "x"}}]}]})",
                 "fields/Count: expected a whole number"},
        BadScene{"fraction for int",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Count": 1.5}}]}]})",
                 "expected a whole number"},
        BadScene{"dangling reference",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Target": "ghost"}}]}]})",
                 "fields/Target: no object or component has the id 'ghost'"},
        BadScene{"bad list element",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Targets": [5]}}]}]})",
                 "fields/Targets/0: expected a reference"},
        BadScene{"unknown key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "unknown key 'positon'"},
        BadScene{"overrides without a template", R"({"objects": [{"name": "A", "set": []}]})",
                 "/objects/0: unknown key 'set'"},
        BadScene{"unknown key of an instance",
                 R"({"templates": [{"name": "T"}], "objects": [{"template": "T", "zz": 1, "positon": [0, 0, 0]}]})",
                 "/objects/0: unknown key 'positon'"},
        BadScene{"unknown key of a component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Probe", "field": {}}]}]})",
                 "/objects/0/components/0: unknown key 'field'"},
        BadScene{
            "field read after a list",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Targets": [null], "Value": "x"}}]}]})",
            "/objects/0/components/0/fields/Value: expected a number"},
        BadScene{
            "dangling reference in a list",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"Targets": [null, "ghost"]}}]}]})",
            "/objects/0/components/0/fields/Targets/1: no object or component has the id 'ghost'"},
        BadScene{"unknown template", R"({"objects": [{"template": "Ghost"}]})", "unknown template 'Ghost'"},
        BadScene{"self-containing template",
                 R"({"templates": [{"name": "T", "children": [{"template": "T"}]}], "objects": []})",
                 "templates contain themselves: T -> T"},
        BadScene{"duplicate id", R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "id": "a"}]})", "used twice"},
        // A step that short would have each frame run millions of physics steps.
        BadScene{"physics step too short", R"({"fixedStep": 1e-9, "objects": []})", "/fixedStep: "},
        BadScene{"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer"},
        BadScene{"missing file include", R"({"include": ["nothere.json"], "objects": []})", "/include/0: cannot read"},
        BadScene{"button operation unknown",
                 R"({"objects": [{"name": "P", "components": [{"type": "Probe", "id": "p"}]},
                                 {"name": "Go", "components": [{"type": "Button", "fields": {
                                   "clickTargets": ["p", "p"], "clickOperations": ["Bump", "Bmup"]}}]}]})",
                 "/objects/1/components/0/fields/clickOperations/1: Probe on 'P' has no operation 'Bmup'"},
        BadScene{"button operation unknown in a template",
                 R"({"templates": [{"name": "T", "components": [{"type": "Probe", "id": "p"},
                     {"type": "Button", "fields": {"clickTargets": ["p"], "clickOperations": ["Nope"]}}]}],
                     "objects": []})",
                 "/templates/0/components/1/fields/clickOperations/0: Probe on 'T' has no operation 'Nope'"},
        BadScene{"button binding without a name",
                 R"({"objects": [{"name": "Go", "id": "go", "components": [{"type": "Button", "fields": {
                                   "clickTargets": ["go"], "clickOperations": [""]}}]}]})",
                 "clickOperations/0: binding 0 names no operation"},
        BadScene{"animation event without a receiver",
                 R"({"assets": [{"name": "Wave", "type": "animation", "length": 1, "curves": [],
                                 "events": [{"time": 0.5, "op": "Bump"}, {"time": 0.7, "op": "Wave"}]}],
                     "objects": [{"name": "Flag", "components": [{"type": "Probe"},
                                  {"type": "Animator", "fields": {"clips": ["Wave"]}}]}]})",
                 "/objects/0/components/1: the event 'Wave' of the clip 'Wave' has no receiver on 'Flag'"}),
    [](const auto& c) {
        // The label is turned into a valid GoogleTest name, for example "fraction for int" into
        // fraction_for_int, and has to stay unique within the suite.
        std::string n = c.param.label;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SceneLoader, MissingFileIsRefused) {
    TestWorld t;
    t.watch.allow("Scene refused");
    std::string err;
    // The path goes straight to loadScene, without the text helper, so the failure is that of
    // reading the file and not of its content.
    EXPECT_FALSE(t.world->loadScene("/nonexistent/Nowhere.json", &err));
    EXPECT_NE(err.find("Nowhere.json"), std::string::npos);
}

TEST(SceneDump, ListsObjectsInSceneOrderWithRegisteredFieldsAndReferencePaths) {
    TestWorld t;
    // Kid is inactive and its component disabled, to show that the dump lists such objects too and
    // records both states.
    ASSERT_TRUE(t.loadText(R"({"objects": [
        {"name": "Root", "id": "r", "children": [{"name": "Kid", "active": false, "id": "k",
           "components": [{"type": "Probe", "enabled": false, "fields": {"Target": "r", "Value": 0.5}}]}]},
        {"name": "Second"}]})"));
    t.frames(3);
    auto doc = plat::Json::parse(plat::dumpScene(*t.world));
    // TestScene is the name loadText uses when it is given none.
    EXPECT_EQ(doc["scene"], "TestScene");
    // Three frames at a sixtieth of a second each make 0.05 seconds. The tolerance absorbs
    // floating-point rounding in the sum.
    EXPECT_NEAR(doc["time"].get<double>(), 0.05, 1e-9);
    ASSERT_EQ(doc["objects"].size(), 3u);
    // The list is flat and goes depth first: Root at 0, its child Kid at 1, then Second at 2.
    auto& kid = doc["objects"][1];
    EXPECT_EQ(kid["path"], "Root/Kid");
    EXPECT_EQ(kid["active"], false);
    auto& comp = kid["components"][0];
    EXPECT_EQ(comp["type"], "Probe");
    EXPECT_EQ(comp["enabled"], false);
    // A reference is written as the path of its target, "Root", not as the id "r" from the scene
    // text. One that was never set is written as null.
    EXPECT_EQ(comp["fields"]["Target"], "Root");
    EXPECT_EQ(comp["fields"]["Other"], nullptr);
    // 0.5 is exact in binary, so plain equality holds even after the value has passed through a
    // float field.
    EXPECT_EQ(comp["fields"]["Value"], 0.5);
    EXPECT_EQ(doc["objects"][2]["path"], "Second");
}

TEST(SceneLoader, AnOverrideRemovesATemplatesComponentBeforeAnyHookRuns) {
    TestWorld t;
    std::string err;
    // The template has two Probes, and the override names just the type. It removes the first
    // match, the one labelled "ctl", to which the second one refers through Other.
    ASSERT_TRUE(t.loadText(R"({
      "templates": [{"name": "Ship", "components": [{"type": "Probe", "id": "ctl", "fields": {"Label": "ctl"}},
                                                   {"type": "Probe", "fields": {"Label": "keep", "Other": "ctl"}}]}],
      "objects": [{"template": "Ship", "name": "Prop", "set": [{"type": "Probe", "remove": true}]},
                  {"template": "Ship", "name": "Real"}]})",
                           &err))
        << err;
    // Running a frame gives the hooks a chance to run, so the log checked below would show a
    // removed component that had come to life.
    t.frames(1);
    auto props = t.world->find("Prop")->getComponents<Probe>();
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]->Label, "keep");
    EXPECT_FALSE(props[0]->Other); // the reference to the removed component reads absent
    // Removal affects the one instance that asks for it. The other keeps both components of the
    // template.
    EXPECT_EQ(t.world->find("Real")->getComponents<Probe>().size(), 2u);
    // The removed component never ran: only the kept one and the real ship's two were created.
    EXPECT_EQ(t.lines("create Prop").size(), 1u);

    // Two faulty removals: remove must be a boolean, so the number 1 is refused, and an entry that
    // removes a component may not set its fields at the same time.
    for (const char* bad : {R"({"templates": [{"name": "S", "components": [{"type": "Probe"}]}],
                               "objects": [{"template": "S", "set": [{"type": "Probe", "remove": 1}]}]})",
                            R"({"templates": [{"name": "S", "components": [{"type": "Probe"}]}],
                               "objects": [{"template": "S", "set": [{"type": "Probe", "remove": true, "fields": {"Count": 1}}]}]})"}) {
        TestWorld u;
        u.watch.allow("Scene refused");
        std::string e;
        // The text is added to the failure output because both cases run through the same line.
        EXPECT_FALSE(u.loadText(bad, &e)) << bad;
    }
}
