// Triangle meshes: the primitive shapes the sample scenes are built from, and a small OBJ reader for the rest.
#pragma once

#include "platform/Asset.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

/// An axis-aligned box.
struct Bounds {
    Vec3 min{0.f}, max{0.f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

/// Four bone influences of one vertex (weights sum to 1).
struct BoneWeights {
    std::array<int, 4> bone{0, 0, 0, 0};
    std::array<float, 4> weight{1.f, 0.f, 0.f, 0.f};
};

/// Triangles in the game's axes (x right, y up, z forward), listed clockwise as seen from outside.
class Mesh : public Asset {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          ///< one per position, or empty (then computed flat by recalculateNormals)
    std::vector<Vec2> uvs;              ///< one per position, or empty
    std::vector<std::uint32_t> indices; ///< three per triangle
    /// Index ranges drawn with the renderer's materials 0, 1, ...; empty means one range of all indices.
    struct SubMesh {
        std::uint32_t first = 0, count = 0;
    };
    std::vector<SubMesh> subMeshes;
    /// Skinning: per-vertex bone influences and the inverse bind pose of each bone (mesh space to bone space).
    std::vector<BoneWeights> boneWeights;
    std::vector<Mat4> bindPoses;

    /// The box around every position.
    Bounds bounds() const;
    /// Number of index ranges (at least 1 when there are indices).
    std::size_t subMeshCount() const { return subMeshes.empty() ? (indices.empty() ? 0 : 1) : subMeshes.size(); }
    /// Index range i (empty when out of range).
    SubMesh subMesh(std::size_t i) const;
    /// Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    /// Call after editing the arrays, so that backends upload them again.
    void markChanged() { ++version_; }
    /// Changes with markChanged (backends upload again).
    std::uint64_t version() const { return version_; }
    /// Indices in range, normals and uvs either empty or one per position, weights likewise.
    bool valid(std::string* why = nullptr) const;

    // ---- primitives (unit size, centred on the origin unless said otherwise) ---------------------------
    /// A 1x1x1 cube.
    static std::shared_ptr<Mesh> box();
    /// A sphere of diameter 1.
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
    /// A cylinder of diameter 1 and height 2 along y.
    static std::shared_ptr<Mesh> cylinder(int segments = 24);
    /// A capsule of diameter 1 and height 2 along y.
    static std::shared_ptr<Mesh> capsule(int segments = 24, int rings = 8);
    /// A 10x10 plane in x and z facing up, 10 quads a side.
    static std::shared_ptr<Mesh> plane();
    /// A 1x1 quad in x and y facing -z (toward a camera that looks along +z).
    static std::shared_ptr<Mesh> quad();
    /// One of "box", "sphere", "cylinder", "capsule", "plane", "quad"; nullptr for another name.
    static std::shared_ptr<Mesh> primitive(const std::string& name);

    /// Reads the text of an OBJ file (v, vt, vn, f and o/g/usemtl, which start new index ranges). OBJ files
    /// are right-handed with counter-clockwise faces; x is mirrored to reach the game's axes. nullptr and a
    /// message naming the line on a bad file.
    static std::shared_ptr<Mesh> fromObj(const std::string& text, std::string& error);

private:
    std::uint64_t version_ = 1;
};

} // namespace plat
