// Materials: main colour and texture names, a renderer's own copy against the shared one, property blocks,
// template copies, and material declarations in scene files.
#include "support/TestWorld.h"

#include "platform/Dump.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/detail/SceneFormat.h"

#include <gtest/gtest.h>

using plat::Color;
using plat::Material;
using plat::MeshRenderer;

// Tests materials alone, then on renderers, then as asset declarations. The fixture loads a scene
// in which two renderers and a template start on one red material, so a test can tell whether a
// change reached the shared material, a renderer's own copy or only its property block. The order
// of calls matters in these tests, since asking a renderer for its own material replaces the
// shared one in that slot. The last test loads declarations with one mistake each and looks for
// the telling part in the error.
TEST(Material, MainColourIsBaseColourWhenThereIsOneElseColor) {
    Material m;
    EXPECT_EQ(m.color(), Color::white);
    m.setColor(Color::red);
    EXPECT_TRUE(m.hasColor("_Color"));
    // Once "_BaseColor" exists it is the main colour, so the green set next goes there and
    // "_Color" keeps its red.
    m.setColor("_BaseColor", Color::blue);
    EXPECT_EQ(m.color(), Color::blue);
    m.setColor(Color::green);
    EXPECT_EQ(m.getColor("_BaseColor"), Color::green);
    EXPECT_EQ(m.getColor("_Color"), Color::red);
    // A colour and a texture may share a name, as the wave colour written into "_BaseMap" does.
    m.setColor("_BaseMap", Color{0, 1, 0, 1});
    // The colour stored under this name must not count as a texture, or the main texture name
    // would switch to "_BaseMap".
    EXPECT_FALSE(m.hasTexture("_BaseMap"));
    EXPECT_EQ(m.mainTextureName(), "_MainTex");
}

TEST(Material, FloatsTexturesAndOffsetsByName) {
    Material m("Skybox");
    // The second argument is what comes back while the name has no value.
    EXPECT_FLOAT_EQ(m.getFloat("_Exposure", 1.f), 1.f);
    m.setFloat("_Exposure", 0.29f);
    EXPECT_FLOAT_EQ(m.getFloat("_Exposure"), 0.29f);
    auto tex = plat::Texture::solid(Color::red);
    m.setTexture("_BaseMap", tex);
    // No "_MainTex" is set, so the texture under "_BaseMap" serves as the main one.
    EXPECT_EQ(m.mainTexture(), tex);
    m.setTextureOffset("_BaseMap", {0.25f, 0.5f});
    EXPECT_EQ(m.getTextureOffset("_BaseMap"), plat::Vec2(0.25f, 0.5f));
    // Offsets belong to one name each; a name without one reads as zero.
    EXPECT_EQ(m.getTextureOffset("_MainTex"), plat::Vec2(0.f));
    auto before = m.version();
    m.setFloat("_Metallic", 1.f);
    // Only growth is required, not a step of one.
    EXPECT_GT(m.version(), before);
    auto copy = m.clone();
    copy->setFloat("_Exposure", 2.f);
    EXPECT_FLOAT_EQ(m.getFloat("_Exposure"), 0.29f);
    EXPECT_EQ(copy->getTextureOffset("_BaseMap"), plat::Vec2(0.25f, 0.5f));
}

namespace {

class Renderers : public ::testing::Test {
protected:
    void SetUp() override {
        // The types and decoders have to be in place before the text is loaded, because the scene
        // uses material and mesh assets and the MeshRenderer component.
        plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
        std::string err;
        // "A" lists the material twice, so that one of its slots can get an own copy while the
        // other stays shared.
        ASSERT_TRUE(t.loadText(R"({
          "assets": [
            {"name": "Hull", "type": "material", "color": "#FF0000", "floats": {"_Smoothness": 0.7},
             "textures": {"_MainTex": {"color": "#00FF00"}}, "offsets": {"_MainTex": [0.5, 0]}},
            {"name": "Box", "type": "mesh", "primitive": "box"}],
          "templates": [{"name": "Boat", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "materials": ["Hull"]}}]}],
          "objects": [
            {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "materials": ["Hull", "Hull"]}}]},
            {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "materials": ["Hull"]}}]}]})",
                               &err))
            << err;
    }
    // Neither lookup is checked for null: the name must be an object of the scene above that has a
    // MeshRenderer.
    MeshRenderer& on(const char* name) { return *t.world->find(name)->getComponent<MeshRenderer>(); }
    // The test framework builds a new fixture for each test, so changes to the shared material do
    // not carry over.
    test::TestWorld t;
};

} // namespace

TEST_F(Renderers, OwnCopyIsMadeOnceAndSharedChangesReachEveryUser) {
    MeshRenderer &a = on("A"), &b = on("B");
    auto shared = b.sharedMaterial();
    EXPECT_EQ(a.sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->getFloat("_Smoothness"), 0.7f);
    EXPECT_EQ(shared->getTextureOffset("_MainTex"), plat::Vec2(0.5f, 0.f));

    // The first call copies the material in slot 0 and puts the copy in its place; slot 1 is left
    // alone.
    auto own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own); // the same copy on later calls
    EXPECT_EQ(own->name, "Hull (Instance)");
    EXPECT_TRUE(a.ownsMaterial(0));
    EXPECT_FALSE(a.ownsMaterial(1));
    own->setColor(Color::blue);
    EXPECT_EQ(shared->color(), Color::red);

    shared->setColor(Color::yellow); // every renderer still on the shared material sees it
    EXPECT_EQ(b.displayColor(), Color::yellow);
    EXPECT_EQ(a.materials[1]->color(), Color::yellow);
    EXPECT_EQ(a.displayColor(), Color::blue);

    a.setSharedMaterial(shared); // assigning forgets the own copy
    EXPECT_FALSE(a.ownsMaterial(0));
    EXPECT_NE(a.material(), shared);
    // The call just above made an own copy again, so slot 0 is owned at this point. No setter runs
    // on this write, so ownership has to follow from what the list holds.
    a.materials[0] = shared; // so does writing the list directly
    EXPECT_FALSE(a.ownsMaterial(0));
    EXPECT_NE(a.material(), shared);
    EXPECT_EQ(shared->color(), Color::yellow);
}

TEST_F(Renderers, TemplateCopiesMakeTheirOwnCopyAfresh) {
    auto* boat = t.world->instantiate(*t.world->findTemplate("Boat"));
    auto& r = *boat->getComponent<MeshRenderer>();
    auto first = r.material();
    first->setColor(Color::green);
    // This copies the live object, not the template, so it starts from the green material.
    auto* second = t.world->instantiate(*boat);
    auto& r2 = *second->getComponent<MeshRenderer>();
    // This must be read before material() is called on the copy, which would replace the entry.
    EXPECT_EQ(r2.sharedMaterial(), first); // the copy starts on what the original showed
    EXPECT_NE(r2.material(), first);       // and its own copy is its own
    EXPECT_EQ(r2.material()->color(), Color::green);
}

TEST_F(Renderers, PropertyBlocksOverrideOneRendererOnly) {
    MeshRenderer &a = on("A"), &b = on("B");
    plat::MaterialPropertyBlock block;
    a.getPropertyBlock(block);
    EXPECT_TRUE(block.empty());
    block.setColor("_Color", Color{1, 1, 1, 0.25f});
    block.setFloat("_Exposure", 3.f);
    a.setPropertyBlock(block);
    // The block's colour wins over the material's for display, while the shared material stays
    // red.
    EXPECT_EQ(a.displayColor().a, 0.25f);
    EXPECT_EQ(b.displayColor(), Color::red);
    EXPECT_EQ(a.sharedMaterial()->color(), Color::red);
    plat::MaterialPropertyBlock back;
    a.getPropertyBlock(back);
    EXPECT_FLOAT_EQ(*back.floatValue("_Exposure"), 3.f);
    // An empty block takes the overrides away, and the material's own red shows again.
    a.setPropertyBlock({});
    EXPECT_EQ(a.displayColor(), Color::red);
}

TEST_F(Renderers, DumpShowsMeshMaterialsAndColour) {
    // Gives slot 0 its own copy, so the dump has to show two different material names.
    on("A").material()->setColor(Color::blue);
    auto doc = plat::Json::parse(plat::dumpScene(*t.world));
    const auto& fields = doc["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["mesh"], "Box");
    EXPECT_EQ(fields["materials"][0], "Hull (Instance)");
    EXPECT_EQ(fields["materials"][1], "Hull");
    // Compared as parsed values, so the spacing of the dump does not matter.
    EXPECT_EQ(fields["color"], plat::Json::parse("[0.0, 0.0, 1.0, 1.0]"));
}

TEST(MaterialDecl, BadDeclarationsAreRefusedWithThePlace) {
    struct Case {
        const char* asset;
        const char* message;
    };
    // Each declaration has a single mistake, so the message can come from nothing else. The mesh
    // with indices, for example, has one position, so only index 0 exists and 1 and 2 are out of
    // range.
    const Case cases[] = {
        {R"({"name": "M", "type": "material", "colour": "#FF0000"})", "unknown key 'colour'"},
        {R"({"name": "M", "type": "material", "colors": {"_Color": "red"}})", "colors/_Color"},
        {R"({"name": "M", "type": "material", "blend": "multiply"})", "'blend'"},
        {R"({"name": "M", "type": "material", "textures": {"_MainTex": {"file": "no/such.png"}}})", "no/such.png"},
        {R"({"name": "M", "type": "mesh", "primitive": "torus"})", "'primitive'"},
        {R"({"name": "M", "type": "mesh", "positions": [[0,0,0]], "indices": [0, 1, 2]})", "out of range"},
        {R"({"name": "M", "type": "sprite", "pixelsPerUnit": 0})", "pixelsPerUnit"},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        t.watch.allow("Scene refused");
        plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
        std::string err;
        EXPECT_FALSE(t.loadText(std::string(R"({"assets": [)") + c.asset + "]}", &err)) << c.asset;
        // The text may stand anywhere in the error, which leaves room for the place around it.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
