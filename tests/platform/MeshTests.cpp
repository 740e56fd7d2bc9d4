// Meshes: every primitive faces outward (clockwise seen from outside), and the OBJ reader mirrors into the
// game's axes and names the line of a bad file.
#include "support/TestWorld.h"

#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/PlatformTypes.h"

#include <gtest/gtest.h>

using plat::Mesh;
using plat::Vec3;

// Checks mesh geometry through the sign of a dot product: the cross product of two triangle edges
// must point the same way as a direction known to be outward. For primitives and parsed OBJ text
// that direction comes from the stored normals, and for the hull file loaded through a scene it
// runs from the bounds' centre to the triangle. Bad OBJ text must give a null mesh and an error
// message.
TEST(Mesh, PrimitivesFaceOutwardAndAreUnitSized) {
    for (const char* name : {"box", "sphere", "cylinder", "capsule", "plane", "quad"}) {
        auto m = Mesh::primitive(name);
        ASSERT_TRUE(m) << name;
        std::string why;
        EXPECT_TRUE(m->valid(&why)) << name << ": " << why;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 c = m->positions[m->indices[i + 2]];
            Vec3 face = glm::cross(b - a, c - a);
            Vec3 n = m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
            ASSERT_GT(glm::dot(face, n), 0.f) << name << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(Mesh::box()->bounds().size(), Vec3(1.f));
    EXPECT_NEAR(Mesh::sphere()->bounds().size().y, 1.f, 1e-5f);
    EXPECT_NEAR(Mesh::capsule()->bounds().size().y, 2.f, 1e-5f);
    EXPECT_NEAR(Mesh::plane()->bounds().size().x, 10.f, 1e-5f);
    EXPECT_EQ(Mesh::primitive("torus"), nullptr);
}

// Mirroring x alone would turn the first triangle inside out: (0,0,0), (-1,0,0), (0,1,0) has the
// edge cross product (0,0,-1) against a normal of (0,0,1). The reader therefore also has to
// reverse the corner order, which the last check proves.
TEST(Mesh, ObjIsMirroredIntoTheGamesAxesKeepingFacesOutward) {
    // One triangle facing +z in the file's right-handed axes, then a quad in a second group.
    std::string err;
    auto m = Mesh::fromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n"
                           "g second\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nf 4 5 6 7\n",
                           err);
    ASSERT_TRUE(m) << err;
    EXPECT_FLOAT_EQ(m->positions[1].x, -1.f);
    // The triangle gives 3 indices and the quad is split into two triangles for 6 more, which all
    // belong to the second group's submesh.
    EXPECT_EQ(m->indices.size(), 9u);
    ASSERT_EQ(m->subMeshCount(), 2u);
    EXPECT_EQ(m->subMesh(1).count, 6u);
    Vec3 a = m->positions[m->indices[0]], b = m->positions[m->indices[1]], c = m->positions[m->indices[2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m->normals[0]), 0.f);
}

TEST(Mesh, BadObjFilesNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"v 0 0\n", "line 1"},
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: a face names a missing vertex"},
        {"v 0 0 0\nf 1 2\n", "line 2"},
        {"# nothing\n", "no faces"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", "line 4"},
    };
    // Messages are matched as substrings, so wording around them may change, but the line number
    // must stay. A file without faces has no single bad line to name.
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(Mesh::fromObj(c.text, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(Mesh, SampleHullFileLoadsFacingOutward) {
    test::TestWorld t;
    plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders());
    std::string err;
    ASSERT_TRUE(t.loadText(R"({"assets": [{"name": "Hull", "type": "mesh", "file": "assets/meshes/hull.obj"}],
      "objects": [{"name": "Liner", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Hull"}}]}]})",
                           &err))
        << err;
    auto m = t.world->find("Liner")->getComponent<plat::MeshRenderer>()->currentMesh();
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->bounds().min.z, -2.f);
    EXPECT_FLOAT_EQ(m->bounds().max.z, 2.f);
    // Stored normals play no part here: each triangle's centroid must lie on the outer side as
    // seen from the bounds' centre. That suits a hull that bulges around its centre, but a deeply
    // concave mesh could fail it with correct winding.
    Vec3 centre = m->bounds().center();
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - centre), 0.f) << "triangle " << i / 3;
    }
}
