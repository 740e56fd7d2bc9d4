// Mesh helpers, the primitive shapes and the OBJ reader.
//
// Sections: checks and normals; primitives; OBJ files.
#include "platform/Mesh.h"

#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace plat {

// ---- checks and normals -------------------------------------------------------------------------------

Bounds Mesh::bounds() const {
    // An empty mesh has no first position to seed the box with, so it gets a default Bounds.
    if (positions.empty()) return {};
    Bounds b{positions[0], positions[0]};
    for (const Vec3& p : positions) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
}

Mesh::SubMesh Mesh::subMesh(std::size_t i) const {
    // A mesh without ranges acts as if it had one covering all its indices, so range 0 can be
    // asked for either way. An index past the end gives a default SubMesh.
    if (subMeshes.empty()) return i == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::recalculateNormals() {
    // Starts from zero sums, so old normals have no influence and the array ends up matching the
    // positions in count.
    normals.assign(positions.size(), Vec3(0.f));
    // Writing the test as i + 2 < size leaves out an incomplete last triple and avoids the
    // unsigned wrap that size - 2 would have on an empty list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles pull harder on the normals of the vertices they share.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n, normals[b] += n, normals[c] += n;
    }
    // Sums shorter than 1e-5 become zero, which includes vertices that no triangle uses.
    for (Vec3& n : normals) n = normalizedOrZero(n);
    markChanged();
}

// Stops at the first broken rule and puts its text in `why` if given; on success `why` is left
// untouched.
bool Mesh::valid(std::string* why) const {
    auto fail = [&](const char* m) {
        if (why) *why = m;
        return false;
    };
    if (indices.size() % 3 != 0) return fail("the index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return fail("an index is out of range");
    // Normals, uvs and bone weights are optional: an empty array means absent, otherwise there
    // must be one entry per position.
    if (!normals.empty() && normals.size() != positions.size()) return fail("normals and positions differ in count");
    if (!uvs.empty() && uvs.size() != positions.size()) return fail("uvs and positions differ in count");
    if (!boneWeights.empty() && boneWeights.size() != positions.size())
        return fail("bone weights and positions differ in count");
    for (const SubMesh& s : subMeshes)
        if (s.first + s.count > indices.size() || s.count % 3 != 0) return fail("an index range is out of range");
    return true;
}

// ---- primitives ---------------------------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265358979f;

/// Builds meshes whose triangles face the given outward direction, whatever order the caller lists them in.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    // Appends to all three arrays together so that they stay equal in length, and returns the
    // index that tri and quad expect.
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m->positions.push_back(p);
        m->normals.push_back(n);
        m->uvs.push_back(uv);
        return static_cast<std::uint32_t>(m->positions.size() - 1);
    }
    // The summed vertex normals say which way is out; if the face's cross product points against
    // them, swapping b and c flips it. The first plane cell has edges (1,0,0) and (1,0,1), whose
    // cross product is (0,-1,0); against the normal sum (0,3,0) the dot is -3, so it is swapped.
    // The three vertices must already have their normals.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = m->positions;
        Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        Vec3 out = m->normals[a] + m->normals[b] + m->normals[c];
        if (glm::dot(face, out) < 0) std::swap(b, c);
        m->indices.insert(m->indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) { tri(a, b, c), tri(a, c, d); }
    /// A grid of (cols+1) x (rows+1) vertices from `at(u, v)` (u, v in [0, 1]) with normals from `normal`.
    template <class P, class N> void grid(int cols, int rows, P at, N normal) {
        // Vertices already in the mesh shift the new ones, so several grids can go into one mesh,
        // as the capsule does.
        auto base = static_cast<std::uint32_t>(m->positions.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                // Columns 0 and `cols` may land on the same position on a closed shape, but they
                // stay separate vertices because their u differs (0 and 1).
                Vec2 uv{static_cast<float>(c) / cols, static_cast<float>(r) / rows};
                vertex(at(uv.x, uv.y), normal(uv.x, uv.y), uv);
            }
        auto idx = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Degenerate triangles at the poles are skipped: they have no face to orient.
                std::uint32_t a = idx(c, r), b = idx(c + 1, r), cc = idx(c + 1, r + 1), d = idx(c, r + 1);
                // This reference stays valid through the calls below because tri appends only to
                // the index list.
                const auto& p = m->positions;
                // In the sphere's first row a and b are both the bottom pole, so a, b, cc has no
                // area and is dropped, while a, cc, d is kept.
                if (glm::length(glm::cross(p[b] - p[a], p[cc] - p[a])) > 1e-12f) tri(a, b, cc);
                if (glm::length(glm::cross(p[cc] - p[a], p[d] - p[a])) > 1e-12f) tri(a, cc, d);
            }
    }
    // A fan around a centre vertex. The rim has segments + 1 vertices, the last repeating the
    // first position, so no index has to wrap round. Since tri orients by `n`, the same loop
    // serves top and bottom caps.
    void disc(float y, float radius, int segments, Vec3 n) {
        std::uint32_t centre = vertex({0.f, y, 0.f}, n, {0.5f, 0.5f});
        std::uint32_t first = 0;
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / segments;
            Vec3 p{std::sin(a) * radius, y, std::cos(a) * radius};
            std::uint32_t v = vertex(p, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
            if (i > 0) tri(centre, v - 1, v);
            else first = v;
        }
        (void)first;
    }
};

} // namespace

std::shared_ptr<Mesh> Mesh::box() {
    Builder b;
    // Each face gets four vertices of its own, 24 in all, because a shared corner could hold only
    // one normal and the edges would look rounded.
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : axes) {
        // `u` must not be parallel to `n`, or the cross product below would be zero; the y faces
        // therefore use x instead of y.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        Vec3 c = n * 0.5f;
        std::uint32_t a = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        std::uint32_t bb = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        std::uint32_t cc = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        std::uint32_t d = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.quad(a, bb, cc, d);
    }
    return b.m;
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    // Smaller counts are raised to the least that still enclose a volume.
    segments = std::max(3, segments), rings = std::max(2, rings);
    Builder b;
    // Gives a unit vector, so it serves as the normal and, halved, as the position on a sphere of
    // diameter 1. v = 0 is the bottom pole, u = 0 faces +z, and u = 0.25, v = 0.5 gives +x.
    auto dir = [](float u, float v) {
        float theta = u * 2 * kPi, phi = v * kPi;
        return Vec3{std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
    };
    b.grid(
        segments, rings, [&](float u, float v) { return dir(u, v) * 0.5f; }, dir);
    return b.m;
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    auto radial = [](float u) { return Vec3{std::sin(u * 2 * kPi), 0.f, std::cos(u * 2 * kPi)}; };
    // The side runs from y = -1 to 1 at radius 0.5. The discs add their own rim vertices with
    // vertical normals, which keeps the edge sharp.
    b.grid(
        segments, 1, [&](float u, float v) { return radial(u) * 0.5f + Vec3(0, v * 2 - 1, 0); },
        [&](float u, float) { return radial(u); });
    b.disc(1.f, 0.5f, segments, kUp);
    b.disc(-1.f, 0.5f, segments, -kUp);
    return b.m;
}

std::shared_ptr<Mesh> Mesh::capsule(int segments, int rings) {
    // `rings` counts the rows of each cap, not of the whole capsule.
    segments = std::max(3, segments), rings = std::max(2, rings);
    Builder b;
    // Lower cap, side, upper cap: v runs from the bottom pole to the top one in three bands.
    auto dir = [](float u, float phi) {
        float theta = u * 2 * kPi;
        return Vec3{std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
    };
    // The bands cover y from -1 to -0.5, -0.5 to 0.5 and 0.5 to 1. They share no vertices, but
    // position and normal agree where they meet, so the joins shade smoothly. Each band runs its
    // own v from 0 to 1.
    b.grid(
        segments, rings, [&](float u, float v) { return dir(u, v * kPi / 2) * 0.5f - Vec3(0, 0.5f, 0); },
        [&](float u, float v) { return dir(u, v * kPi / 2); });
    b.grid(
        segments, 1, [&](float u, float v) { return dir(u, kPi / 2) * 0.5f + Vec3(0, v - 0.5f, 0); },
        [&](float u, float) { return dir(u, kPi / 2); });
    b.grid(
        segments, rings, [&](float u, float v) { return dir(u, kPi / 2 + v * kPi / 2) * 0.5f + Vec3(0, 0.5f, 0); },
        [&](float u, float v) { return dir(u, kPi / 2 + v * kPi / 2); });
    return b.m;
}

std::shared_ptr<Mesh> Mesh::plane() {
    Builder b;
    // Ten cells of one unit each way, 121 vertices, centred on the origin.
    b.grid(
        10, 10,
        [](float u, float v) {
            return Vec3{u * 10 - 5, 0.f, v * 10 - 5};
        },
        [](float, float) { return kUp; });
    return b.m;
}

std::shared_ptr<Mesh> Mesh::quad() {
    Builder b;
    Vec3 n{0, 0, -1};
    // C++ does not fix the order in which these arguments are evaluated, so the storage order of
    // the vertices may vary; each index still reaches its own parameter.
    b.quad(b.vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.vertex({0.5f, -0.5f, 0}, n, {1, 0}),
           b.vertex({0.5f, 0.5f, 0}, n, {1, 1}), b.vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
    return b.m;
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    // Names must match exactly, case included; anything else falls through to null, which callers
    // have to check for.
    if (name == "box" || name == "cube") return box();
    if (name == "sphere") return sphere();
    if (name == "cylinder") return cylinder();
    if (name == "capsule") return capsule();
    if (name == "plane") return plane();
    if (name == "quad") return quad();
    return nullptr;
}

// ---- OBJ files ----------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Mesh::fromObj(const std::string& text, std::string& error) {
    // These lists hold the file's own numbering, where positions, uvs and normals are indexed
    // separately. The mesh has one index per vertex, so `made` maps each distinct combination to
    // one mesh vertex.
    std::vector<Vec3> vs, ns;
    std::vector<Vec2> ts;
    auto m = std::make_shared<Mesh>();
    std::map<std::tuple<int, int, int>, std::uint32_t> made;
    bool anyNormal = false;
    std::uint32_t rangeStart = 0;
    // Ends the current index range at a group or material line. Empty ranges are not stored, so
    // consecutive "o", "g" and "usemtl" lines add nothing.
    auto closeRange = [&] {
        auto n = static_cast<std::uint32_t>(m->indices.size());
        if (n > rangeStart) m->subMeshes.push_back({rangeStart, n - rangeStart});
        rangeStart = n;
    };
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key)) continue;
        if (key == "v" || key == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return bad("expected three numbers");
            // Positions and normals are both mirrored in x so that they keep agreeing; the face
            // loop reverses the corner order to match.
            p.x = -p.x;
            (key == "v" ? vs : ns).push_back(p);
        } else if (key == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) return bad("expected two numbers");
            ts.push_back(t);
        } else if (key == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                // 0 marks a part that was not given, as OBJ numbering starts at 1. "3//7" ends up
                // as 3, 0, 7 and "3/2" as 3, 2, 0.
                int idx[3] = {0, 0, 0};
                std::size_t start = 0;
                for (int part = 0; part < 3 && start <= corner.size(); ++part) {
                    std::size_t slash = corner.find('/', start);
                    std::string piece =
                        corner.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    if (!piece.empty()) {
                        // std::stoi throws on text that is not a number or does not fit an int;
                        // either becomes an ordinary read error.
                        try {
                            idx[part] = std::stoi(piece);
                        } catch (...) { return bad("bad face corner '" + corner + "'"); }
                    }
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                // Positive numbers count from 1, negative ones back from the end of what has been
                // read so far: with four vertices, 4 and -1 both give 3.
                auto resolve = [](int i, std::size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
                int v = resolve(idx[0], vs.size());
                int t = idx[1] ? resolve(idx[1], ts.size()) : -1;
                int nn = idx[2] ? resolve(idx[2], ns.size()) : -1;
                if (idx[0] == 0 || v < 0 || v >= static_cast<int>(vs.size()))
                    return bad("a face names a missing vertex");
                if (t >= static_cast<int>(ts.size()) || nn >= static_cast<int>(ns.size()))
                    return bad("a face names a missing uv or normal");
                // The key uses resolved indices, so different spellings of one corner share a
                // vertex. A position used with two normals gives two vertices, which keeps hard
                // edges.
                auto key3 = std::make_tuple(v, t, nn);
                auto it = made.find(key3);
                if (it == made.end()) {
                    m->positions.push_back(vs[static_cast<std::size_t>(v)]);
                    // Missing uvs and normals are filled with zeros to keep the arrays as long as
                    // the positions, as valid() demands.
                    m->uvs.push_back(t >= 0 ? ts[static_cast<std::size_t>(t)] : Vec2(0.f));
                    m->normals.push_back(nn >= 0 ? ns[static_cast<std::size_t>(nn)] : Vec3(0.f));
                    anyNormal = anyNormal || nn >= 0;
                    it = made.emplace(key3, static_cast<std::uint32_t>(m->positions.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            // Larger faces are split into a fan from the first corner: 0 1 2 3 becomes 0 2 1 and 0
            // 3 2.
            if (face.size() < 3) return bad("a face needs three corners");
            // Mirroring x turns counter-clockwise faces clockwise only if the order is reversed too.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                m->indices.insert(m->indices.end(), {face[0], face[i + 1], face[i]});
        } else if (key == "o" || key == "g" || key == "usemtl") {
            closeRange();
        }
    }
    // The last range has no following marker to end it, so it is closed here.
    closeRange();
    // A single range would span every index, which subMesh(0) already reports for an empty list.
    if (m->subMeshes.size() <= 1) m->subMeshes.clear();
    if (m->indices.empty()) {
        error = "the file has no faces";
        return nullptr;
    }
    // Runs only when no corner named a normal, since it would overwrite those from the file.
    if (!anyNormal) m->recalculateNormals();
    return m;
}

} // namespace plat
