// Gathering what a frame draws and drawing the opaque meshes: culled against the view, sorted by program,
// material, texture and mesh (nearest first inside each run), one instanced draw per run, with the instance
// data of a whole pass uploaded at once. Mesh programs are variants built from #defines, so that a pixel
// pays only for what its material uses.
#include "platform/backend/gl/RendererGL.h"

#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/ReflectionProbe.h"
#include "platform/RenderSettings.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/TrailRenderer.h"
#include "platform/Volume.h"
#include "platform/World.h"
#include "platform/backend/gl/GlCulling.h"
#include "platform/backend/gl/GlDraw.h"
#include "platform/backend/gl/GlShaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

namespace plat {

using namespace gldraw;

namespace {

/// "_PlanarReflectionsTex0" to "_PlanarReflectionsTex4", made once.
const std::string& planarName(int slot) {
    // The names are built on the first call and kept until the program ends, so the returned
    // reference stays valid. The slot is clamped to 0 to 4: slot 7 gives the name ending in 4
    // instead of reading past the array.
    static const std::array<std::string, 5> names = [] {
        std::array<std::string, 5> n;
        for (int i = 0; i < 5; ++i) n[std::size_t(i)] = "_PlanarReflectionsTex" + std::to_string(i);
        return n;
    }();
    return names[std::size_t(std::clamp(slot, 0, 4))];
}

// Turns the bits of a variant number into the head of a shader source. Bits 0 to 5 switch one
// #define apiece, and bits 6 and 7 hold the fog mode: 75 = 64 + 8 + 2 + 1 gives LIT, TEXTURED,
// POINT_LIGHTS and FOG_MODE 1. GLSL wants the #version line first, and the bits have to agree with
// the flags that variantFor sets.
std::string variantDefines(unsigned v) {
    std::string s = "#version 330 core\n";
    if (v & 1u) s += "#define LIT\n";
    if (v & 2u) s += "#define TEXTURED\n";
    if (v & 4u) s += "#define SHADOWS\n";
    if (v & 8u) s += "#define POINT_LIGHTS\n";
    if (v & 16u) s += "#define PLANAR\n";
    if (v & 32u) s += "#define PROBE\n";
    s += "#define FOG_MODE " + std::to_string((v >> 6) & 3u) + "\n";
    return s;
}

} // namespace

// ---- gathering ----------------------------------------------------------------------------------------

void RendererGL::gather(World& world, Lists& out) {
    // The lists hold plain pointers to components, meshes and cached GL meshes. They are good only
    // while the world and the mesh cache keep those alive, so gather again rather than hold on to
    // them.
    out.clear();
    for (GameObject* o : world.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled() || c->destroyed()) continue;
            // A light, volume or probe goes into its own list and is done with. Only what remains
            // is tested as a Renderable, so a component lands in at most one list.
            if (auto* l = dynamic_cast<Light*>(c.get())) {
                out.lights.push_back(l);
                continue;
            }
            if (auto* v = dynamic_cast<Volume*>(c.get())) {
                out.volumes.push_back(v);
                continue;
            }
            if (auto* p = dynamic_cast<ReflectionProbe*>(c.get())) {
                out.probes.push_back(p);
                continue;
            }
            auto* r = dynamic_cast<Renderable*>(c.get());
            if (!r) continue;
            Drawable d;
            d.r = r;
            // Skinned renderers get no mesh, GL mesh or matrix here: drawSkinned takes the mesh
            // from the renderer itself, and prepareVariants goes by the number of materials where
            // d.mesh is null.
            if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) {
                d.kind = Kind::Skinned;
                d.bounds = s->worldBounds();
            } else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
                auto m = mr->currentMesh();
                if (!m || m->indices.empty()) continue;
                d.kind = Kind::Mesh;
                d.mesh = m.get();
                // This uploads the mesh if it is new or has changed, so the draw passes find its
                // buffers ready. The upload also measures the bounds in mesh space, which is why
                // it has to come before they are moved to world space.
                d.gl = &res_->mesh(m);
                d.model = r->transform().localToWorld();
                d.bounds = transformBounds(d.gl->bounds, d.model);
            } else {
                if (dynamic_cast<SpriteRenderer*>(r)) d.kind = Kind::Sprite;
                else if (dynamic_cast<LineRenderer*>(r)) d.kind = Kind::Line;
                else if (dynamic_cast<TrailRenderer*>(r)) d.kind = Kind::Trail;
                else continue;
                d.bounds = r->worldBounds();
            }
            out.drawables.push_back(d);
        }
    }
}

// ---- programs -----------------------------------------------------------------------------------------

GlProgram* RendererGL::meshProgram(unsigned variant) {
    // A variant is compiled at its first use and found in the map from then on. A failed build is
    // kept as a null entry, so its error is logged once and later calls return null without
    // compiling again.
    auto it = meshPrograms_.find(variant);
    if (it != meshPrograms_.end()) return it->second.get();
    auto p = std::make_unique<GlProgram>();
    std::string head = variantDefines(variant), error;
    std::string vs = head + glsl::kMeshVertex, fs = head + glsl::kMeshFragment;
    if (!p->build(vs.c_str(), fs.c_str(), error)) {
        log_.error("Mesh program variant " + std::to_string(variant) + " does not build: " + error);
        p.reset();
    } else {
        // Sampler units stay with the program, so setting them once is enough. Code that binds
        // textures for a mesh pass has to keep to the same numbers, as applyMaterial does with
        // units 0 and 2.
        glUseProgram(p->id());
        glUniform1i(p->loc("u_tex"), 0);
        glUniform1i(p->loc("u_shadowMap"), 1);
        glUniform1i(p->loc("u_reflTex"), 2);
        glUniform1i(p->loc("u_probe"), 3);
        // The build has put another program in use without useMeshProgram knowing. No variant
        // equals ~0u, so the next call there binds its program again.
        currentVariant_ = ~0u;
    }
    return meshPrograms_.emplace(variant, std::move(p)).first->second.get();
}

GlProgram* RendererGL::useMeshProgram(unsigned variant) {
    // This has to come before the comparison with currentVariant_, because compiling a new variant
    // resets that field.
    GlProgram* p = meshProgram(variant);
    if (!p) return nullptr;
    // Camera, fog, shadow and light uniforms are sent only when the variant changes. After a
    // change to camState_ or lightSet_, or once another program has been put in use,
    // currentVariant_ must be ~0u, or the draws go on with the old values.
    if (variant == currentVariant_) return p;
    currentVariant_ = variant;
    const CameraState& cs = camState_;
    glUseProgram(p->id());
    glUniformMatrix4fv(p->loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(cs.viewProj));
    glUniform3f(p->loc("u_cameraPos"), cs.eye.x, cs.eye.y, cs.eye.z);
    if (cs.fogMode) setFogUniforms(*p, cs.eye, cs.fogMode);
    if (variant & kShadows) {
        glUniformMatrix4fv(p->loc("u_shadowMatrix"), 1, GL_FALSE, glm::value_ptr(cs.shadowMatrix));
        glUniform1f(p->loc("u_shadowStrength"), cs.shadowStrength);
        // The size of one shadow map texel in texture coordinates, for example 1/2048 for a map
        // 2048 texels wide.
        glUniform2f(p->loc("u_shadowTexel"), 1.f / float(shadowSize_), 1.f / float(shadowSize_));
    }
    if (variant & kPlanar) glUniform4f(p->loc("u_viewport"), cs.viewport.x, cs.viewport.y, cs.viewport.z, cs.viewport.w);
    if (variant & kProbe) glUniform1f(p->loc("u_probeIntensity"), cs.probeIntensity);
    if (variant & kLit) {
        const LightSet& ls = lightSet_;
        Color amb = settings().ambient();
        glUniform3f(p->loc("u_ambient"), amb.r, amb.g, amb.b);
        glUniform1i(p->loc("u_dirCount"), ls.dirCount);
        if (ls.dirCount) glUniform3fv(p->loc("u_dirDir"), ls.dirCount, ls.dirDir), glUniform3fv(p->loc("u_dirColor"), ls.dirCount, ls.dirColor);
        if (variant & kPoints) {
            glUniform1i(p->loc("u_pointCount"), ls.pointCount);
            glUniform4fv(p->loc("u_pointPos"), ls.pointCount, ls.pointPos.data());
            glUniform4fv(p->loc("u_pointColor"), ls.pointCount, ls.pointColor.data());
            glUniform3fv(p->loc("u_spotDir"), ls.pointCount, ls.spotDir.data());
        }
    }
    return p;
}

// The result depends on camState_ and lightSet_ as much as on the arguments, so both must be
// filled in for the camera before this is called.
unsigned RendererGL::variantFor(const Renderable& r, const Material* m, GLuint texture) const {
    unsigned v = unsigned(camState_.fogMode) << kFogShift;
    // GlResources::texture answers a missing or unreadable picture with the white texture, so
    // comparing with it finds the draws that need no texture lookup.
    if (texture != res_->white()) v |= kTextured;
    if (m) {
        // The cast cuts off the fraction, so 2.7 means slot 2. The default 0 means no reflection,
        // and slots 1 to 4 count only while their global texture is set.
        int slot = static_cast<int>(m->getFloat("_ReflectionSlot", 0.f));
        if (slot >= 1 && slot <= 4 && globalTexture(planarName(slot))) v |= kPlanar;
    }
    // An unlit material leaves with its fog, texture and planar bits. The bits below only concern
    // lighting and would multiply its variants for nothing.
    if (!litShader(m)) return v;
    v |= kLit;
    if (camState_.shadowsOn && r.receiveShadows) v |= kShadows;
    if (lightSet_.pointCount > 0) v |= kPoints;
    if (camState_.probe) v |= kProbe;
    return v;
}

// Sends what differs between materials. The program p must be in use, currentVariant_ must be its
// variant, and texture unit 0 must be active on entry. With a null m the defaults below are sent.
void RendererGL::applyMaterial(GlProgram& p, const Material* m, GLuint texture) {
    Vec2 scale{1.f}, offset{0.f};
    float smooth = 0.5f, metal = 0.f, reflStrength = 0.5f;
    Color emission = Color::black;
    int refl = 0;
    if (m) {
        std::string_view main = m->mainTextureName();
        scale = m->getTextureScale(main), offset = m->getTextureOffset(main);
        // _Smoothness wins if the material has it, then _Glossiness, then 0.5.
        smooth = m->getFloat("_Smoothness", m->getFloat("_Glossiness", 0.5f));
        metal = m->getFloat("_Metallic", 0.f);
        emission = m->getColor("_EmissionColor", Color::black);
        refl = static_cast<int>(m->getFloat("_ReflectionSlot", 0.f));
        reflStrength = m->getFloat("_ReflectionStrength", 0.5f);
    }
    glUniform4f(p.loc("u_uvTransform"), scale.x, scale.y, offset.x, offset.y);
    glUniform1f(p.loc("u_smoothness"), clamp01(smooth));
    // The exponent doubles with every tenth of smoothness: 0 gives 2, 0.5 gives 64 and 1 gives
    // 2048.
    glUniform1f(p.loc("u_shininess"), std::exp2(1.f + 10.f * clamp01(smooth)));
    glUniform1f(p.loc("u_metallic"), clamp01(metal));
    glUniform3f(p.loc("u_emission"), emission.r, emission.g, emission.b);
    // The planar bit comes from variantFor, which has checked that the slot is 1 to 4 and has a
    // texture. Unit 0 is made active again at the end because the last bind of this method goes to
    // whichever unit is active.
    if (currentVariant_ & kPlanar) {
        glUniform1f(p.loc("u_reflStrength"), clamp01(reflStrength));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, res_->texture(globalTexture(planarName(refl))));
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

void RendererGL::prepareVariants(const Lists& lists) {
    // Once per scene (and again when it grows by half): every lit variant with and without shadows.
    const std::string& scene = lastSceneName_;
    // With 100 drawables at the last preparation, 150 in the same scene still return here and 151
    // prepare again.
    if (scene == preparedScene_ && lists.drawables.size() <= preparedCount_ + preparedCount_ / 2) return;
    preparedScene_ = scene, preparedCount_ = lists.drawables.size();
    // variantFor reads the camera state and the point light count, so both are overwritten for the
    // loop with the richest case the scene can need and put back at the end.
    CameraState saved = camState_;
    int savedPoints = lightSet_.pointCount;
    RenderSettings& rs = settings();
    camState_.fogMode = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
    camState_.shadowsOn = true;
    // Only zero or not zero matters to variantFor; the 1 is replaced by the saved value before
    // anything is drawn.
    camState_.probe = lists.probes.empty() ? 0 : 1;
    lightSet_.pointCount = std::any_of(lists.lights.begin(), lists.lights.end(), [](Light* l) { return l->type != LightType::Directional; }) ? 1 : 0;
    for (const Drawable& d : lists.drawables) {
        if (d.kind != Kind::Mesh && d.kind != Kind::Skinned) continue;
        // Skinned drawables carry no mesh pointer, so their material slots are counted instead,
        // and at least one is tried so that a renderer without materials is prepared too.
        std::size_t subs = d.mesh ? d.mesh->subMeshCount() : std::max<std::size_t>(1, d.r->materials.size());
        for (std::size_t i = 0; i < subs; ++i) {
            const Material* m = slotMaterial(*d.r, i);
            // Looking up the texture also uploads it, so that cost is paid here as well and not in
            // the middle of a pass.
            unsigned v = variantFor(*d.r, m, res_->texture(slotTexture(*d.r, m)));
            meshProgram(v);
            if (v & kShadows) meshProgram(v & ~unsigned(kShadows));
        }
    }
    lightSet_.pointCount = savedPoints;
    camState_ = saved;
}

void RendererGL::uploadInstances() {
    // The new data replaces the whole buffer. Each pass therefore uploads all its instances before
    // its first draw, and cannot rely on those of an earlier pass.
    glBindBuffer(GL_ARRAY_BUFFER, res_->instanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(), GL_STREAM_DRAW);
}

// ---- opaque -------------------------------------------------------------------------------------------

void RendererGL::drawOpaque(const View& cam, const Lists& lists) {
    Frustum view = Frustum::of(camState_.viewProj);
    opaque_.clear();
    for (std::uint32_t i = 0; i < lists.drawables.size(); ++i) {
        const Drawable& d = lists.drawables[i];
        if (d.kind != Kind::Mesh || !onLayer(cam, *d.r) || !view.sees(d.bounds)) continue;
        // Distance of the object's origin (the fourth column of its matrix) along the view
        // direction, not the straight distance to the eye. It only orders draws, so the origin is
        // exact enough.
        float depth = glm::dot(Vec3(d.model[3]) - cam.eye, cam.forward);
        for (std::size_t s = 0; s < d.mesh->subMeshCount(); ++s) {
            const Material* m = slotMaterial(*d.r, s);
            if (m && m->transparent()) continue;
            Mesh::SubMesh sm = d.mesh->subMesh(s);
            GLuint tex = res_->texture(slotTexture(*d.r, m));
            opaque_.push_back({variantFor(*d.r, m, tex), m, tex, d.gl, sm.first, sm.count, depth, i, slotColor(*d.r, m)});
        }
    }
    // Everything that must match within an instanced draw comes first in the key, so that equal
    // items end up side by side. Depth comes last and only orders the items of one run.
    std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
        return std::tie(a.variant, a.material, a.texture, a.gl, a.first, a.count, a.depth) <
               std::tie(b.variant, b.material, b.texture, b.gl, b.first, b.count, b.depth);
    });
    instances_.clear();
    // Instances are written in sorted order, so instance k belongs to opaque_[k]. The draw loop
    // relies on this when it passes i as the first instance.
    for (const OpaqueItem& it : opaque_) pushInstance(instances_, lists.drawables[it.drawable].model, it.color);
    if (!opaque_.empty()) uploadInstances();

    // The whole state is set again because other passes, such as the bloom and composite ones,
    // switch off depth testing, depth writes and culling.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face the camera; a camera that mirrors the picture turns the winding
    // round.
    glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);
    const Material* lastMaterial = nullptr;
    GLuint lastTexture = 0;
    GlProgram* p = nullptr;
    for (std::size_t i = 0; i < opaque_.size();) {
        const OpaqueItem& a = opaque_[i];
        std::size_t j = i + 1;
        // Extends the run while only depth, matrix and colour differ, as the last two are instance
        // data. For items A A A B the first draw takes three instances from 0, the second takes
        // one from 3.
        while (j < opaque_.size() && opaque_[j].variant == a.variant && opaque_[j].material == a.material &&
               opaque_[j].texture == a.texture && opaque_[j].gl == a.gl && opaque_[j].first == a.first && opaque_[j].count == a.count)
            ++j;
        // Must be read before useMeshProgram updates currentVariant_. Uniforms belong to a
        // program, so after a switch the material has to be sent again even if it is the same one.
        bool switched = a.variant != currentVariant_;
        p = useMeshProgram(a.variant);
        // A variant that did not build loses its run, and the loop still moves on to the next.
        if (p) {
            if (switched || a.material != lastMaterial || a.texture != lastTexture) applyMaterial(*p, a.material, a.texture);
            lastMaterial = a.material, lastTexture = a.texture;
            res_->bindInstances(*a.gl, i);
            // GL wants the start in bytes: a submesh whose first index is 36 starts at byte 144.
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(a.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(std::uintptr_t(a.first) * sizeof(std::uint32_t)), GLsizei(j - i));
        }
        i = j;
    }
    glBindVertexArray(0);
}

// Skinned meshes are bent on the processor and drawn one by one, already in world space. All are bent and
// their ranges' instances written first, so that the instances go up in one upload.
void RendererGL::drawSkinned(const View& cam, const Lists& lists) {
    Frustum view = Frustum::of(camState_.viewProj);
    // Depth, blend and cull state are not set in this method, so they must already be as
    // drawOpaque sets them.
    skinnedDraws_.clear();
    instances_.clear();
    for (const Drawable& d : lists.drawables) {
        if (d.kind != Kind::Skinned || !onLayer(cam, *d.r) || !view.sees(d.bounds)) continue;
        auto* s = static_cast<SkinnedMeshRenderer*>(d.r);
        auto m = s->sharedMesh;
        if (!m || m->indices.empty()) continue;
        // Skinned once a frame, however many cameras (a mirror, say) draw it.
        GlMesh* cached = res_->dynamicMeshOf(s);
        if (!cached || cached->skinnedFrame != framesRendered() || cached->version != m->version()) {
            s->skin(skinPos_, &skinNrm_);
            cached = &res_->dynamicMesh(s, *m, skinPos_, skinNrm_);
            // Stamped after dynamicMesh, which may have replaced the whole entry and does not set
            // the frame itself.
            cached->skinnedFrame = framesRendered();
        }
        for (std::size_t i = 0; i < m->subMeshCount(); ++i) {
            const Material* mat = slotMaterial(*s, i);
            if (mat && mat->transparent()) continue;
            Mesh::SubMesh sm = m->subMesh(i);
            // The matrix is the identity because the vertices need no further transform. One
            // instance is pushed for each entry of skinnedDraws_, so the index k below serves for
            // both.
            pushInstance(instances_, Mat4(1.f), slotColor(*s, mat));
            skinnedDraws_.push_back({s, mat, cached, sm.first, sm.count});
        }
    }
    if (skinnedDraws_.empty()) return;
    uploadInstances();
    for (std::size_t k = 0; k < skinnedDraws_.size(); ++k) {
        const SkinnedDraw& it = skinnedDraws_[k];
        GLuint tex = res_->texture(slotTexture(*it.r, it.material));
        GlProgram* p = useMeshProgram(variantFor(*it.r, it.material, tex));
        if (!p) continue;
        applyMaterial(*p, it.material, tex);
        res_->bindInstances(*it.gl, k);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::uintptr_t(it.first) * sizeof(std::uint32_t)), 1);
    }
    glBindVertexArray(0);
}

// ---- shadow casters -----------------------------------------------------------------------------------

void RendererGL::drawCasters(const Lists& lists, const Mat4& shadowMatrix) {
    // The light's matrix both culls and projects, so a caster outside its box is left out of the
    // shadow map.
    Frustum box = Frustum::of(shadowMatrix);
    casters_.clear();
    for (std::uint32_t i = 0; i < lists.drawables.size(); ++i) {
        const Drawable& d = lists.drawables[i];
        if (d.kind != Kind::Mesh || !d.r->castShadows) continue;
        // The material of slot 0 decides for the whole mesh, since all its submeshes are drawn in
        // one call.
        const Material* m = slotMaterial(*d.r, 0);
        if (m && m->transparent()) continue;
        if (!box.sees(d.bounds)) continue;
        casters_.emplace_back(d.gl, i);
    }
    // Pairs sort by mesh first, which puts the copies of one mesh side by side for instancing.
    std::sort(casters_.begin(), casters_.end());
    instances_.clear();
    for (auto& [g, i] : casters_) pushInstance(instances_, lists.drawables[i].model, Color::white);
    if (casters_.empty()) return;
    uploadInstances();
    glUseProgram(depth_.id());
    // The depth program is not a mesh variant, so the next useMeshProgram has to bind its own
    // again.
    currentVariant_ = ~0u;
    glUniformMatrix4fv(depth_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    for (std::size_t i = 0; i < casters_.size();) {
        std::size_t j = i + 1;
        while (j < casters_.size() && casters_[j].first == casters_[i].first) ++j;
        const GlMesh& g = *casters_[i].first;
        res_->bindInstances(g, i);
        // Offset null with the full index count draws all submeshes at once.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(g.indexCount), GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
        i = j;
    }
    glBindVertexArray(0);
}

} // namespace plat
