// Drawing one camera: clear or sky, the sun's shadow map, opaque meshes in instanced batches, then
// transparent things back to front (sprites, lines, trails, particles, see-through meshes).
//
// Sections: camera; lights and fog; sky; shadows; opaque; transparent.
#include "platform/backend/gl/RendererGL.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/World.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace plat {

namespace {

bool litShader(const Material* m) {
    if (!m) return true;
    const std::string& s = m->shader;
    return !(s == "Unlit" || s == "Sprite" || s == "UI" || s == "Particle" || s == "Line" || s == "Skybox");
}

template <class V> bool onLayer(const V& cam, const Component& c) {
    return (static_cast<unsigned>(cam.cullingMask) >> static_cast<unsigned>(c.gameObject().layer())) & 1u;
}

/// A renderer's main colour for a material slot: its property block's, else the material's.
Color slotColor(const Renderable& r, const Material* m) {
    if (auto c = r.propertyBlock().color("_BaseColor")) return *c;
    if (auto c = r.propertyBlock().color("_Color")) return *c;
    return m ? m->color() : Color::white;
}

std::shared_ptr<Texture> slotTexture(const Renderable& r, const Material* m) {
    if (auto t = r.propertyBlock().texture("_BaseMap")) return t;
    if (auto t = r.propertyBlock().texture("_MainTex")) return t;
    return m ? m->mainTexture() : nullptr;
}

void pushInstance(std::vector<float>& out, const Mat4& model, Color c) {
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

void setBlend(BlendMode b) {
    if (b == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

// ---- camera -------------------------------------------------------------------------------------------

RendererGL::View RendererGL::View::of(const Camera& c) {
    View v;
    v.view = c.worldToCameraMatrix(), v.proj = c.projectionMatrix();
    const Transform& t = c.transform();
    v.eye = t.position(), v.forward = t.forward(), v.right = t.right(), v.up = t.up();
    v.rect = c.rect, v.clear = c.clearFlags, v.background = c.backgroundColor, v.cullingMask = c.cullingMask;
    v.sky = c.skyMaterial, v.target = c.targetTexture, v.invertCulling = c.invertCulling, v.far = c.farClipPlane;
    return v;
}

void RendererGL::drawCamera(World& world, const View& cam, const Lists& lists, GLuint fbo, int tw, int th) {
    Vec4 r = cam.rect;
    float x0 = clamp01(r.x), y0 = clamp01(r.y), x1 = clamp01(r.x + r.z), y1 = clamp01(r.y + r.w);
    int vx = int(std::lround(x0 * tw)), vy = int(std::lround(y0 * th));
    int vw = int(std::lround((x1 - x0) * tw)), vh = int(std::lround((y1 - y0) * th));
    if (vw <= 0 || vh <= 0) return;

    Mat4 viewProj = cam.proj * cam.view;
    Mat4 shadowMatrix(1.f);
    bool shadowsOn = false;
    float shadowStrength = 1.f;
    drawShadowMap(cam, lists, shadowMatrix, shadowsOn, shadowStrength);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam.clear) {
    case CameraClear::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSky(cam, viewProj);
        break;
    case CameraClear::SolidColor:
        glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    glUseProgram(mesh_.id());
    glUniform4f(mesh_.loc("u_viewport"), float(vx), float(vy), float(vw), float(vh));
    glUniformMatrix4fv(mesh_.loc("u_shadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1i(mesh_.loc("u_shadowOn"), shadowsOn ? 1 : 0);
    glUniform1f(mesh_.loc("u_shadowStrength"), shadowStrength);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    drawOpaque(world, cam, lists, viewProj);
    drawTransparent(world, cam, lists, viewProj);
    glDisable(GL_SCISSOR_TEST);
}

// ---- lights and fog -----------------------------------------------------------------------------------

void RendererGL::setFogUniforms(World&, GlProgram& p, Vec3 cameraPos, bool on) {
    RenderSettings& rs = settings();
    int mode = !on || !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
    glUniform1i(p.loc("u_fogMode"), mode);
    glUniform4f(p.loc("u_fogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, 1.f);
    glUniform3f(p.loc("u_fogParams"), rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
    glUniform3f(p.loc("u_cameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
}

void RendererGL::setLightUniforms(const View& cam, const Lists& lists) {
    Color amb = settings().ambient();
    glUniform3f(mesh_.loc("u_ambient"), amb.r, amb.g, amb.b);
    std::vector<Light*> dirs, points;
    for (Light* l : lists.lights) (l->type == LightType::Directional ? dirs : points).push_back(l);
    // The sun with shadows first, so that the shader's first light is the one its shadow map belongs to.
    std::stable_sort(dirs.begin(), dirs.end(), [](Light* a, Light* b) { return (a->shadows != LightShadows::None) > (b->shadows != LightShadows::None); });
    int nd = std::min<int>(4, int(dirs.size()));
    float dd[12], dc[12];
    for (int i = 0; i < nd; ++i) {
        Vec3 f = dirs[std::size_t(i)]->transform().forward();
        Color c = dirs[std::size_t(i)]->color * dirs[std::size_t(i)]->intensity;
        dd[i * 3] = f.x, dd[i * 3 + 1] = f.y, dd[i * 3 + 2] = f.z;
        dc[i * 3] = c.r, dc[i * 3 + 1] = c.g, dc[i * 3 + 2] = c.b;
    }
    glUniform1i(mesh_.loc("u_dirCount"), nd);
    if (nd) glUniform3fv(mesh_.loc("u_dirDir"), nd, dd), glUniform3fv(mesh_.loc("u_dirColor"), nd, dc);
    // The 64 lights nearest the camera, counting their reach.
    Vec3 eye = cam.eye;
    if (points.size() > 64)
        std::partial_sort(points.begin(), points.begin() + 64, points.end(), [&](Light* a, Light* b) {
            return distance(a->transform().position(), eye) - a->range < distance(b->transform().position(), eye) - b->range;
        });
    int np = std::min<int>(64, int(points.size()));
    std::vector<float> pos(std::size_t(np) * 4), col(std::size_t(np) * 4), spot(std::size_t(np) * 3);
    for (int i = 0; i < np; ++i) {
        const Light& l = *points[std::size_t(i)];
        Vec3 p = l.transform().position(), f = l.transform().forward();
        Color c = l.color * l.intensity;
        std::size_t k = std::size_t(i);
        pos[k * 4] = p.x, pos[k * 4 + 1] = p.y, pos[k * 4 + 2] = p.z, pos[k * 4 + 3] = l.range;
        col[k * 4] = c.r, col[k * 4 + 1] = c.g, col[k * 4 + 2] = c.b;
        col[k * 4 + 3] = l.type == LightType::Spot ? std::cos(glm::radians(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f)) : -2.f;
        spot[k * 3] = f.x, spot[k * 3 + 1] = f.y, spot[k * 3 + 2] = f.z;
    }
    glUniform1i(mesh_.loc("u_pointCount"), np);
    if (np) {
        glUniform4fv(mesh_.loc("u_pointPos"), np, pos.data());
        glUniform4fv(mesh_.loc("u_pointColor"), np, col.data());
        glUniform3fv(mesh_.loc("u_spotDir"), np, spot.data());
    }
}

// ---- sky ----------------------------------------------------------------------------------------------

void RendererGL::drawSky(const View& cam, const Mat4& viewProj) {
    RenderSettings& rs = settings();
    std::shared_ptr<Material> sky = cam.sky ? cam.sky : rs.skybox;
    Color zenith{0.32f, 0.52f, 0.86f, 1.f}, horizon{0.74f, 0.82f, 0.9f, 1.f}, ground{0.36f, 0.34f, 0.32f, 1.f};
    float exposure = 1.f;
    std::shared_ptr<Texture> panorama;
    if (sky) {
        zenith = sky->hasColor("_Tint") ? sky->getColor("_Tint") : sky->getColor("_Color", zenith);
        horizon = sky->getColor("_HorizonColor", horizon);
        ground = sky->getColor("_GroundColor", ground);
        exposure = sky->getFloat("_Exposure", 1.f);
        panorama = sky->getTexture("_MainTex");
        if (panorama && !sky->hasColor("_Tint") && !sky->hasColor("_Color")) zenith = Color::white;
    }
    glUseProgram(sky_.id());
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.loc("u_invViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(sky_.loc("u_zenith"), zenith.r, zenith.g, zenith.b);
    glUniform3f(sky_.loc("u_horizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(sky_.loc("u_ground"), ground.r, ground.g, ground.b);
    glUniform1f(sky_.loc("u_exposure"), exposure);
    glUniform1i(sky_.loc("u_panorama"), panorama ? 1 : 0);
    glUniform1i(sky_.loc("u_tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, res_->texture(panorama));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// ---- shadows ------------------------------------------------------------------------------------------

void RendererGL::drawShadowMap(const View& cam, const Lists& lists, Mat4& shadowMatrix, bool& on, float& strength) {
    on = false;
    ShadowQuality q = quality().shadows;
    if (q == ShadowQuality::Disable) return;
    Light* sun = nullptr;
    for (Light* l : lists.lights)
        if (l->type == LightType::Directional && l->shadows != LightShadows::None &&
            (q == ShadowQuality::All || l->shadows == LightShadows::Hard)) {
            sun = l;
            break;
        }
    if (!sun) return;
    // A box around the part of the view within the shadow distance, seen from the sun.
    float reach = std::max(1e-3f, std::min(quality().shadowDistance, cam.far));
    Vec3 centre = cam.eye + cam.forward * (reach * 0.5f);
    float radius = reach * 0.6f;
    Vec3 dir = sun->transform().forward();
    Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    Mat4 lightRot = glm::mat4_cast(lookRotation(dir, up));
    lightRot[3] = Vec4(centre - dir * (radius * 2.f), 1.f);
    Mat4 view = glm::inverse(lightRot);
    Mat4 proj(0.f);
    proj[0][0] = 1.f / radius, proj[1][1] = 1.f / radius;
    proj[2][2] = 2.f / (radius * 4.f), proj[3][2] = -1.f, proj[3][3] = 1.f;
    shadowMatrix = proj * view;

    std::map<const GlMesh*, std::vector<float>> batches;
    std::map<const GlMesh*, std::uint32_t> counts;
    for (Renderable* r : lists.renderables) {
        if (!r->castShadows) continue;
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue;
        auto m = mr->currentMesh();
        if (!m || m->indices.empty()) continue;
        auto mat = r->sharedMaterial();
        if (mat && mat->transparent()) continue;
        GlMesh& g = res_->mesh(m);
        pushInstance(batches[&g], r->transform().localToWorld(), Color::white);
        counts[&g] = static_cast<std::uint32_t>(m->indices.size());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depth_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    for (auto& [g, inst] : batches) {
        glBindBuffer(GL_ARRAY_BUFFER, res_->instanceBuffer());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(float)), inst.data(), GL_STREAM_DRAW);
        glBindVertexArray(g->vao);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(counts[g]), GL_UNSIGNED_INT, nullptr, GLsizei(inst.size() / 20));
    }
    glBindVertexArray(0);
    on = true;
    strength = clamp01(sun->shadowStrength);
}

// ---- opaque -------------------------------------------------------------------------------------------

void RendererGL::drawOpaque(World& world, const View& cam, const Lists& lists, const Mat4& viewProj) {
    struct Key {
        const GlMesh* mesh;
        std::uint32_t first, count;
        const Material* material;
        GLuint texture;
        bool operator<(const Key& o) const {
            return std::tie(mesh, first, count, material, texture) < std::tie(o.mesh, o.first, o.count, o.material, o.texture);
        }
    };
    struct Batch {
        std::shared_ptr<Material> material;
        std::vector<float> instances;
    };
    std::map<Key, Batch> batches;
    struct Skinned {
        SkinnedMeshRenderer* r;
    };
    std::vector<Skinned> skinned;
    // Nearest first, so that the depth test spares the pixels hidden behind them.
    std::vector<std::pair<float, Renderable*>> order;
    order.reserve(lists.renderables.size());
    for (Renderable* r : lists.renderables)
        if (onLayer(cam, *r)) order.emplace_back(glm::dot(r->transform().position() - cam.eye, cam.forward), r);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, r] : order) {
        if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            skinned.push_back({s});
            continue;
        }
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue;
        auto m = mr->currentMesh();
        if (!m || m->indices.empty()) continue;
        GlMesh& g = res_->mesh(m);
        Mat4 model = r->transform().localToWorld();
        for (std::size_t i = 0; i < m->subMeshCount(); ++i) {
            auto mat = r->materials.empty() ? nullptr : r->materials[std::min(i, r->materials.size() - 1)];
            if (mat && mat->transparent()) continue;
            Mesh::SubMesh sm = m->subMesh(i);
            GLuint tex = res_->texture(slotTexture(*r, mat.get()));
            Batch& b = batches[Key{&g, sm.first, sm.count, mat.get(), tex}];
            b.material = mat;
            pushInstance(b.instances, model, slotColor(*r, mat.get()));
        }
    }

    glUseProgram(mesh_.id());
    glUniformMatrix4fv(mesh_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(mesh_.loc("u_tex"), 0);
    glUniform1i(mesh_.loc("u_shadowMap"), 1);
    glUniform1i(mesh_.loc("u_reflTex"), 2);
    setLightUniforms(cam, lists);
    setFogUniforms(world, mesh_, cam.eye, true);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);

    auto useMaterial = [&](const Material* m, GLuint tex) {
        glUniform1i(mesh_.loc("u_lit"), litShader(m) ? 1 : 0);
        Vec2 scale{1.f}, offset{0.f};
        float smooth = 0.5f, metal = 0.f;
        Color emission = Color::black;
        int refl = 0;
        float reflStrength = 0.5f;
        if (m) {
            std::string_view main = m->mainTextureName();
            scale = m->getTextureScale(main), offset = m->getTextureOffset(main);
            smooth = m->getFloat("_Smoothness", m->getFloat("_Glossiness", 0.5f));
            metal = m->getFloat("_Metallic", 0.f);
            emission = m->getColor("_EmissionColor", Color::black);
            refl = static_cast<int>(m->getFloat("_ReflectionSlot", 0.f));
            reflStrength = m->getFloat("_ReflectionStrength", 0.5f);
        }
        glUniform4f(mesh_.loc("u_uvTransform"), scale.x, scale.y, offset.x, offset.y);
        glUniform1f(mesh_.loc("u_smoothness"), clamp01(smooth));
        glUniform1f(mesh_.loc("u_metallic"), clamp01(metal));
        glUniform3f(mesh_.loc("u_emission"), emission.r, emission.g, emission.b);
        std::shared_ptr<Texture> reflection = refl > 0 ? globalTexture("_PlanarReflectionsTex" + std::to_string(refl)) : nullptr;
        glUniform1i(mesh_.loc("u_reflOn"), reflection ? 1 : 0);
        glUniform1f(mesh_.loc("u_reflStrength"), clamp01(reflStrength));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, reflection ? res_->texture(reflection) : res_->white());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
    };

    for (auto& [key, b] : batches) {
        useMaterial(b.material.get(), key.texture);
        glBindBuffer(GL_ARRAY_BUFFER, res_->instanceBuffer());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(float)), b.instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(key.mesh->vao);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(key.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::uintptr_t(key.first) * sizeof(std::uint32_t)),
                                GLsizei(b.instances.size() / 20));
    }
    // Skinned meshes are bent on the processor and drawn one by one, already in world space.
    std::vector<Vec3> pos, nrm;
    for (const Skinned& s : skinned) {
        auto m = s.r->sharedMesh;
        if (!m || m->indices.empty()) continue;
        s.r->skin(pos, &nrm);
        GlMesh& g = res_->dynamicMesh(s.r, *m, pos, nrm);
        std::vector<float> inst;
        for (std::size_t i = 0; i < m->subMeshCount(); ++i) {
            auto mat = s.r->materials.empty() ? nullptr : s.r->materials[std::min(i, s.r->materials.size() - 1)];
            if (mat && mat->transparent()) continue;
            Mesh::SubMesh sm = m->subMesh(i);
            inst.clear();
            pushInstance(inst, Mat4(1.f), slotColor(*s.r, mat.get()));
            useMaterial(mat.get(), res_->texture(slotTexture(*s.r, mat.get())));
            glBindBuffer(GL_ARRAY_BUFFER, res_->instanceBuffer());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(float)), inst.data(), GL_STREAM_DRAW);
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(std::uintptr_t(sm.first) * sizeof(std::uint32_t)), 1);
        }
    }
    glBindVertexArray(0);
}

// ---- transparent --------------------------------------------------------------------------------------

void RendererGL::drawTransparent(World& world, const View& cam, const Lists& lists, const Mat4& viewProj) {
    struct Item {
        int queue, order;
        float depth;
        Renderable* r;
        std::size_t sub;
        const Billboard* b;
    };
    Vec3 eye = cam.eye, fwd = cam.forward;
    auto depthOf = [&](Vec3 p) { return glm::dot(p - eye, fwd); };
    std::vector<Item> items;
    for (Renderable* r : lists.renderables) {
        if (!onLayer(cam, *r)) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            auto m = mr->currentMesh();
            if (!m) continue;
            for (std::size_t i = 0; i < m->subMeshCount(); ++i) {
                auto mat = r->materials.empty() ? nullptr : r->materials[std::min(i, r->materials.size() - 1)];
                if (mat && mat->transparent()) items.push_back({mat->renderQueue, r->sortingOrder, depthOf(r->worldBounds().center()), r, i, nullptr});
            }
        } else if (dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<LineRenderer*>(r) || dynamic_cast<TrailRenderer*>(r)) {
            auto mat = r->sharedMaterial();
            items.push_back({mat ? std::max(mat->renderQueue, 2500) : 3000, r->sortingOrder, depthOf(r->worldBounds().center()), r, 0, nullptr});
        }
    }
    for (const Billboard& b : billboards()) {
        int queue = b.material ? std::max(b.material->renderQueue, 2500) : 3000;
        items.push_back({queue, 0, depthOf(b.position), nullptr, 0, &b});
    }
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Vec3 camRight = cam.right, camUp = cam.up;

    std::vector<QuadVertex> verts;
    GLuint batchTex = 0;
    BlendMode batchBlend = BlendMode::Alpha;
    auto flush = [&] {
        if (verts.empty()) return;
        glUseProgram(quad_.id());
        glUniformMatrix4fv(quad_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform4f(quad_.loc("u_tint"), 1.f, 1.f, 1.f, 1.f);
        glUniform1i(quad_.loc("u_tex"), 0);
        setFogUniforms(world, quad_, eye, true);
        setBlend(batchBlend);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTex);
        res_->drawQuads(verts, false);
        verts.clear();
    };
    auto begin = [&](GLuint tex, BlendMode blend) {
        if (blend == BlendMode::Opaque) blend = BlendMode::Alpha;
        if (!verts.empty() && (tex != batchTex || blend != batchBlend)) flush();
        batchTex = tex, batchBlend = blend;
    };
    auto quad = [&](const Vec3 p[4], const Vec2 uv[4], Color c0, Color c1, float mode) {
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            Color c = (k == 0 || k == 3) ? c0 : c1;
            verts.push_back({p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a, mode});
        }
    };
    // A camera-facing ribbon through points with a width and colour each.
    auto ribbon = [&](const std::vector<Vec3>& pts, const std::vector<float>& widths, const std::vector<Color>& colors) {
        std::size_t n = pts.size();
        if (n < 2) return;
        std::vector<Vec3> side(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 t = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
            Vec3 s = normalizedOrZero(glm::cross(t, eye - pts[i]));
            side[i] = s * (widths[i] * 0.5f);
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
            Vec3 p[4] = {pts[i] - side[i], pts[i + 1] - side[i + 1], pts[i + 1] + side[i + 1], pts[i] + side[i]};
            Vec2 uv[4] = {{u0, 0.f}, {u1, 0.f}, {u1, 1.f}, {u0, 1.f}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                Color c = (k == 0 || k == 3) ? colors[i] : colors[i + 1];
                verts.push_back({p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a, 0.f});
            }
        }
    };

    for (const Item& it : items) {
        if (it.b) {
            const Billboard& b = *it.b;
            Material* m = b.material.get();
            begin(m ? res_->texture(m->mainTexture()) : res_->white(), m ? m->blend : BlendMode::Alpha);
            float a = glm::radians(b.rotation), ca = std::cos(a), sa = std::sin(a);
            Vec3 rx = (camRight * ca + camUp * sa) * (b.size.x * 0.5f), ry = (camUp * ca - camRight * sa) * (b.size.y * 0.5f);
            Vec3 p[4] = {b.position - rx - ry, b.position + rx - ry, b.position + rx + ry, b.position - rx + ry};
            Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Color c = b.color * (m ? m->color() : Color::white);
            quad(p, uv, c, c, m ? 0.f : 2.f);
            continue;
        }
        Renderable* r = it.r;
        auto mat = r->materials.empty() ? nullptr : r->materials[std::min(it.sub, r->materials.size() - 1)];
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            std::shared_ptr<Texture> tex = sr->sprite ? sr->sprite->texture : nullptr;
            begin(res_->texture(tex), mat ? mat->blend : BlendMode::Alpha);
            Vec3 p[4];
            sr->corners(p);
            Vec4 uvr = sr->sprite ? sr->sprite->uvRect : Vec4(0, 0, 1, 1);
            float u0 = uvr.x, u1 = uvr.x + uvr.z, v0 = uvr.y, v1 = uvr.y + uvr.w;
            if (sr->flipX) std::swap(u0, u1);
            if (sr->flipY) std::swap(v0, v1);
            Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            Color c = sr->color * (mat ? mat->color() : Color::white);
            quad(p, uv, c, c, 0.f);
        } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
            begin(res_->texture(mat ? mat->mainTexture() : nullptr), mat ? mat->blend : BlendMode::Alpha);
            std::vector<Vec3> pts;
            for (int i = 0; i < lr->positionCount(); ++i) pts.push_back(lr->worldPosition(i));
            if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
            std::vector<float> w;
            std::vector<Color> c;
            Color tint = mat ? mat->color() : Color::white;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                float t = pts.size() > 1 ? float(i) / float(pts.size() - 1) : 0.f;
                w.push_back(lr->widthAt(t));
                c.push_back(lr->colorAt(t) * tint);
            }
            ribbon(pts, w, c);
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
            begin(res_->texture(mat ? mat->mainTexture() : nullptr), mat ? mat->blend : BlendMode::Alpha);
            std::vector<Vec3> pts;
            std::vector<float> w;
            std::vector<Color> c;
            Color tint = mat ? mat->color() : Color::white;
            for (auto p = tr->points().rbegin(); p != tr->points().rend(); ++p) {
                float age = tr->ageOf(*p);
                pts.push_back(p->position), w.push_back(tr->widthAt(age)), c.push_back(tr->colorAt(age) * tint);
            }
            ribbon(pts, w, c);
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            flush();
            auto m = mr->currentMesh();
            GlMesh& g = res_->mesh(m);
            Mesh::SubMesh sm = m->subMesh(it.sub);
            glUseProgram(mesh_.id());
            glUniformMatrix4fv(mesh_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            setLightUniforms(cam, lists);
            setFogUniforms(world, mesh_, eye, true);
            glUniform1i(mesh_.loc("u_lit"), litShader(mat.get()) ? 1 : 0);
            Vec2 scale = mat->getTextureScale(mat->mainTextureName()), offset = mat->getTextureOffset(mat->mainTextureName());
            glUniform4f(mesh_.loc("u_uvTransform"), scale.x, scale.y, offset.x, offset.y);
            glUniform1f(mesh_.loc("u_smoothness"), clamp01(mat->getFloat("_Smoothness", 0.5f)));
            glUniform1f(mesh_.loc("u_metallic"), clamp01(mat->getFloat("_Metallic", 0.f)));
            Color e = mat->getColor("_EmissionColor", Color::black);
            glUniform3f(mesh_.loc("u_emission"), e.r, e.g, e.b);
            glUniform1i(mesh_.loc("u_reflOn"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, res_->texture(slotTexture(*r, mat.get())));
            std::vector<float> inst;
            pushInstance(inst, r->transform().localToWorld(), slotColor(*r, mat.get()));
            glBindBuffer(GL_ARRAY_BUFFER, res_->instanceBuffer());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(float)), inst.data(), GL_STREAM_DRAW);
            setBlend(mat->blend);
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.count), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(std::uintptr_t(sm.first) * sizeof(std::uint32_t)), 1);
            glBindVertexArray(0);
        }
    }
    flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace plat
