// Skinning on the processor: few skinned meshes are on screen at once, and they are small.
#include "platform/SkinnedMeshRenderer.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

namespace plat {

// Computes world-space vertices on demand by blending up to four bone matrices per vertex, and
// keeps no result between calls. skin does the work; bakeMesh carries its output back into the
// renderer's own frame, and worldBounds takes the box around it, so both cost a full skinning
// pass.
void SkinnedMeshRenderer::describe(ClassBuilder<SkinnedMeshRenderer>& c) {
    c.field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone);
    describeCommon(c);
}

void SkinnedMeshRenderer::skin(std::vector<Vec3>& out, std::vector<Vec3>* normalsOut) const {
    out.clear();
    if (normalsOut) normalsOut->clear();
    if (!sharedMesh) return;
    const Mesh& m = *sharedMesh;
    Mat4 own = transform().localToWorld();
    bool weighted = !m.boneWeights.empty() && !bones.empty();
    if (!weighted) {
        Mat4 at = own;
        if (Transform* r = rootBone.get()) at = r->localToWorld();
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), normal (1, 1, 0) turns to (0.5, 1, 0) before normalizing.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(at)));
        for (const Vec3& p : m.positions) out.push_back(Vec3(at * Vec4(p, 1.f)));
        if (normalsOut)
            for (const Vec3& n : m.normals) normalsOut->push_back(normalizedOrZero(nm * n));
        return;
    }
    std::vector<Mat4> skinning(bones.size());
    for (std::size_t b = 0; b < bones.size(); ++b) {
        Mat4 bone = bones[b] ? bones[b]->localToWorld() : own;
        // The bind pose takes a vertex from mesh space into the bone's space, and the bone's
        // matrix takes it on to the world. A bone beyond the bind pose list uses its bare matrix.
        skinning[b] = b < m.bindPoses.size() ? bone * m.bindPoses[b] : bone;
    }
    out.resize(m.positions.size());
    if (normalsOut) normalsOut->resize(m.normals.size());
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        Mat4 sum(0.f);
        // Indexed by vertex, so a weighted mesh needs an entry here for each position.
        const BoneWeights& w = m.boneWeights[v];
        float total = 0.f;
        for (int k = 0; k < 4; ++k) {
            int b = w.bone[k];
            if (w.weight[k] <= 0.f || b < 0 || b >= static_cast<int>(skinning.size())) continue;
            sum += skinning[static_cast<std::size_t>(b)] * w.weight[k];
            total += w.weight[k];
        }
        // A vertex without a usable weight follows the renderer itself. Otherwise the sum is
        // scaled to a total of 1: weights 0.5 and 0.3 give 0.8, so it is multiplied by 1.25.
        // Unscaled, the vertex would be pulled towards the world origin.
        if (total <= 0.f) sum = own;
        else if (total != 1.f) sum *= 1.f / total;
        out[v] = Vec3(sum * Vec4(m.positions[v], 1.f));
        if (normalsOut && v < m.normals.size()) (*normalsOut)[v] = normalizedOrZero(glm::mat3(sum) * m.normals[v]);
    }
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
    std::vector<Vec3> pos, nrm;
    skin(pos, &nrm);
    Mat4 toLocal = transform().worldToLocal();
    glm::mat3 nToLocal = glm::mat3(toLocal);
    for (Vec3& p : pos) p = Vec3(toLocal * Vec4(p, 1.f));
    for (Vec3& n : nrm) n = normalizedOrZero(nToLocal * n);
    out.positions = std::move(pos);
    out.normals = std::move(nrm);
    out.uvs = sharedMesh ? sharedMesh->uvs : std::vector<Vec2>{};
    out.indices = sharedMesh ? sharedMesh->indices : std::vector<std::uint32_t>{};
    out.subMeshes = sharedMesh ? sharedMesh->subMeshes : std::vector<Mesh::SubMesh>{};
    // The pose is already in the positions, so the baked mesh carries no weights that could bend
    // it again.
    out.boneWeights.clear();
    out.bindPoses.clear();
    out.markChanged();
}

Bounds SkinnedMeshRenderer::worldBounds() const {
    std::vector<Vec3> p;
    skin(p);
    if (p.empty()) return Renderable::worldBounds();
    Bounds b{p[0], p[0]};
    for (const Vec3& v : p) b.min = glm::min(b.min, v), b.max = glm::max(b.max, v);
    return b;
}

} // namespace plat
