// Drawing one camera: clear, the sun's shadow map, opaque meshes (GlOpaque.cpp), the sky where nothing
// opaque stands, then transparent things back to front (GlTransparent.cpp).
//
// Sections: camera; lights and fog; sky; shadows.
#include "platform/backend/gl/RendererGL.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/ReflectionProbe.h"
#include "platform/RenderSettings.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "platform/backend/gl/GlCulling.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace plat {

// ---- camera -------------------------------------------------------------------------------------------

RendererGL::View RendererGL::View::of(const Camera& c) {
    View v;
    v.view = c.worldToCameraMatrix(), v.proj = c.projectionMatrix();
    const Transform& t = c.transform();
    v.eye = t.position(), v.forward = t.forward(), v.right = t.right(), v.up = t.up();
    v.rect = c.rect, v.clear = c.clearFlags, v.background = c.backgroundColor, v.cullingMask = c.cullingMask;
    v.sky = c.skyMaterial, v.target = c.targetTexture, v.invertCulling = c.invertCulling, v.far = c.farClipPlane;
    v.mirror = c.cameraType == CameraType::Reflection;
    return v;
}

void RendererGL::drawCamera(World&, const View& cam, const Lists& lists, GLuint fbo, int tw, int th) {
    Vec4 r = cam.rect;
    float x0 = clamp01(r.x), y0 = clamp01(r.y), x1 = clamp01(r.x + r.z), y1 = clamp01(r.y + r.w);
    int vx = int(std::lround(x0 * tw)), vy = int(std::lround(y0 * th));
    int vw = int(std::lround((x1 - x0) * tw)), vh = int(std::lround((y1 - y0) * th));
    if (vw <= 0 || vh <= 0) return;

    CameraState& cs = camState_;
    cs = CameraState{};
    cs.eye = cam.eye;
    cs.viewProj = cam.proj * cam.view;
    cs.viewport = Vec4(float(vx), float(vy), float(vw), float(vh));
    RenderSettings& rs = settings();
    cs.fogMode = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
    chooseProbe(cam, cs);
    drawShadowMap(cam, lists, cs.shadowMatrix, cs.shadowsOn, cs.shadowStrength);
    gatherLights(cam, lists);
    currentVariant_ = ~0u;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam.clear) {
    case CameraClear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::SolidColor:
        glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cs.probe);
    glActiveTexture(GL_TEXTURE0);
    drawOpaque(cam, lists);
    drawSkinned(cam, lists);
    // The sky only where nothing opaque was drawn (its depth is the far plane).
    if (cam.clear == CameraClear::Sky) drawSky(cam, cs.viewProj);
    drawTransparent(cam, lists);
    glDisable(GL_SCISSOR_TEST);
}

void RendererGL::chooseProbe(const View& cam, CameraState& cs) {
    cs.probe = 0;
    const ReflectionProbe* best = nullptr;
    for (const ReflectionProbe* p : frameLists_.probes)
        if (!best || p->importance > best->importance) best = p;
    if (!best) return;
    std::shared_ptr<Texture> cube = best->customBakedTexture;
    if (!cube || !cube->isCube()) {
        // The sky the camera shows, made into a cube map again only when the sky material changes.
        std::shared_ptr<Material> sky = cam.sky ? cam.sky : settings().skybox;
        std::uint64_t version = sky ? sky->version() : 0;
        if (!skyCube_ || skyCubeOf_.lock() != sky || skyCubeVersion_ != version) {
            skyCube_ = ReflectionProbe::cubeFromSky(sky);
            skyCubeOf_ = sky, skyCubeVersion_ = version;
        }
        cube = skyCube_;
    }
    cs.probe = res_->cube(cube);
    cs.probeIntensity = std::max(0.f, best->intensity);
}

// ---- lights and fog -----------------------------------------------------------------------------------

void RendererGL::setFogUniforms(GlProgram& p, Vec3 cameraPos, int fogMode) {
    RenderSettings& rs = settings();
    glUniform1i(p.loc("u_fogMode"), fogMode);
    glUniform4f(p.loc("u_fogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, 1.f);
    glUniform3f(p.loc("u_fogParams"), rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
    glUniform3f(p.loc("u_cameraPos"), cameraPos.x, cameraPos.y, cameraPos.z);
}

void RendererGL::gatherLights(const View& cam, const Lists& lists) {
    LightSet& ls = lightSet_;
    ls.dirs.clear(), ls.points.clear();
    Frustum view = Frustum::of(camState_.viewProj);
    for (Light* l : lists.lights) {
        if (l->type == LightType::Directional) {
            ls.dirs.push_back(l);
            continue;
        }
        // A lamp whose reach lies wholly outside the view lights nothing the camera sees.
        Vec3 p = l->transform().position();
        if (view.sees(Bounds{p - Vec3(l->range), p + Vec3(l->range)})) ls.points.push_back(l);
    }
    // The sun with shadows first, so that the shader's first light is the one its shadow map belongs to.
    std::stable_sort(ls.dirs.begin(), ls.dirs.end(),
                     [](Light* a, Light* b) { return (a->shadows != LightShadows::None) > (b->shadows != LightShadows::None); });
    ls.dirCount = std::min<int>(4, int(ls.dirs.size()));
    for (int i = 0; i < ls.dirCount; ++i) {
        Vec3 f = ls.dirs[std::size_t(i)]->transform().forward();
        Color c = ls.dirs[std::size_t(i)]->color * ls.dirs[std::size_t(i)]->intensity;
        ls.dirDir[i * 3] = f.x, ls.dirDir[i * 3 + 1] = f.y, ls.dirDir[i * 3 + 2] = f.z;
        ls.dirColor[i * 3] = c.r, ls.dirColor[i * 3 + 1] = c.g, ls.dirColor[i * 3 + 2] = c.b;
    }
    // The 64 lights nearest the camera, counting their reach.
    Vec3 eye = cam.eye;
    if (ls.points.size() > 64)
        std::partial_sort(ls.points.begin(), ls.points.begin() + 64, ls.points.end(), [&](Light* a, Light* b) {
            return distance(a->transform().position(), eye) - a->range < distance(b->transform().position(), eye) - b->range;
        });
    int np = ls.pointCount = std::min<int>(64, int(ls.points.size()));
    ls.pointPos.resize(std::size_t(np) * 4), ls.pointColor.resize(std::size_t(np) * 4), ls.spotDir.resize(std::size_t(np) * 3);
    for (int i = 0; i < np; ++i) {
        const Light& l = *ls.points[std::size_t(i)];
        Vec3 p = l.transform().position(), f = l.transform().forward();
        Color c = l.color * l.intensity;
        std::size_t k = std::size_t(i);
        ls.pointPos[k * 4] = p.x, ls.pointPos[k * 4 + 1] = p.y, ls.pointPos[k * 4 + 2] = p.z, ls.pointPos[k * 4 + 3] = l.range;
        ls.pointColor[k * 4] = c.r, ls.pointColor[k * 4 + 1] = c.g, ls.pointColor[k * 4 + 2] = c.b;
        ls.pointColor[k * 4 + 3] = l.type == LightType::Spot ? std::cos(glm::radians(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f)) : -2.f;
        ls.spotDir[k * 3] = f.x, ls.spotDir[k * 3 + 1] = f.y, ls.spotDir[k * 3 + 2] = f.z;
    }
}

/// One triangle over the whole screen with the bound program (the vertex stage makes its corners), then depth
/// writes on again.
void RendererGL::drawScreenTriangle() {
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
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
    currentVariant_ = ~0u;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    drawScreenTriangle();
}

// ---- shadows ------------------------------------------------------------------------------------------

void RendererGL::drawShadowMap(const View& cam, const Lists& lists, Mat4& shadowMatrix, bool& on, float& strength) {
    on = false;
    ShadowQuality q = quality().shadows;
    // A mirror image is small and blurred on the water; a shadow map of its own would cost as much again.
    if (q == ShadowQuality::Disable || cam.mirror) return;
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
    // The box shrinks to the casters inside it, so that small things get the map's texels and depth.
    Vec3 lo{radius, radius, radius * 4.f}, hi{-radius, -radius, 0.f};
    Bounds reachBox{centre - Vec3(radius), centre + Vec3(radius)};
    for (const Drawable& d : lists.drawables) {
        if (d.kind != Kind::Mesh || !d.r->castShadows) continue;
        Bounds b{glm::max(d.bounds.min, reachBox.min), glm::min(d.bounds.max, reachBox.max)};
        if (b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z) continue;
        Bounds l = transformBounds(b, view);
        lo = glm::min(lo, l.min), hi = glm::max(hi, l.max);
    }
    lo = glm::max(lo, Vec3(-radius, -radius, 0.f)), hi = glm::min(hi, Vec3(radius, radius, radius * 4.f));
    if (hi.x <= lo.x || hi.y <= lo.y || hi.z <= lo.z) return;
    Vec3 pad = (hi - lo) * 0.02f + Vec3(1e-3f);
    lo -= pad, hi += pad;
    Mat4 proj(1.f);
    proj[0][0] = 2.f / (hi.x - lo.x), proj[3][0] = -(hi.x + lo.x) / (hi.x - lo.x);
    proj[1][1] = 2.f / (hi.y - lo.y), proj[3][1] = -(hi.y + lo.y) / (hi.y - lo.y);
    proj[2][2] = 2.f / (hi.z - lo.z), proj[3][2] = -(hi.z + lo.z) / (hi.z - lo.z);
    shadowMatrix = proj * view;
    int size = quality().shadowResolution == ShadowResolution::Low ? 1024 : 2048;
    if (size != shadowSize_) resizeShadowMap(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Sloped surfaces push their depth back a little more than flat ones, against shadow acne.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    drawCasters(lists, shadowMatrix);
    glDisable(GL_POLYGON_OFFSET_FILL);
    on = true;
    strength = clamp01(sun->shadowStrength);
}

} // namespace plat
