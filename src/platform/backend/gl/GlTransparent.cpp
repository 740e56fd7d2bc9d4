// Transparent things back to front by queue and sorting order: sprites, lines, trails, camera-facing quads
// (particles: soft round sprites when their material gives no texture) and see-through meshes.
#include "platform/backend/gl/RendererGL.h"

#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/MeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/TrailRenderer.h"
#include "platform/backend/gl/GlCulling.h"
#include "platform/backend/gl/GlDraw.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace plat {

using namespace gldraw;


// Gathers what the camera has to blend into transparent_: one entry per transparent submesh, one
// per sprite, line or trail, and one per billboard, each with a queue, a sorting order and a depth
// along the view direction. drawTransparent then walks the list as it stands, so the sort at the
// end alone decides what covers what. The entries refer to `lists` by index, so `lists` must stay
// unchanged until the drawing is done.
void RendererGL::collectTransparent(const View& cam, const Lists& lists) {
    Vec3 eye = cam.eye, fwd = cam.forward;
    auto depthOf = [&](Vec3 p) { return glm::dot(p - eye, fwd); };
    // Taken from camState_, not from `cam`, so camState_ must already be set up for this camera.
    Frustum view = Frustum::of(camState_.viewProj);
    transparent_.clear();
    for (std::uint32_t i = 0; i < lists.drawables.size(); ++i) {
        const Drawable& d = lists.drawables[i];
        if (!onLayer(cam, *d.r) || d.kind == Kind::Skinned) continue;
        if (d.kind == Kind::Mesh) {
            if (!view.sees(d.bounds)) continue;
            // Submeshes are listed one by one because their materials may differ in queue. They
            // all share the depth of the whole mesh's centre, so within equal queues they keep
            // their slot order.
            for (std::size_t s = 0; s < d.mesh->subMeshCount(); ++s) {
                const Material* m = slotMaterial(*d.r, s);
                if (m && m->transparent()) transparent_.push_back({m->renderQueue, d.r->sortingOrder, depthOf(d.bounds.center()), i, s, nullptr});
            }
            continue;
        }
        const Material* m = slotMaterial(*d.r, 0);
        // These kinds always blend, so a material queue below 2500 is raised to it: 2000 becomes
        // 2500, 3100 stays. Without a material the queue is 3000. Unlike meshes, they are not
        // tested against the frustum here.
        transparent_.push_back({m ? std::max(m->renderQueue, 2500) : 3000, d.r->sortingOrder, depthOf(d.bounds.center()), i, 0, nullptr});
    }
    for (const Billboard& b : billboards()) {
        // Half the longer side times a little over the square root of 2 encloses the quad at any
        // rotation: a 2 by 1 billboard gets 1.4143, while its half diagonal is about 1.12. The
        // absolute values allow for negative sizes.
        float radius = 0.5f * std::max(std::abs(b.size.x), std::abs(b.size.y)) * 1.4143f;
        if (!view.sees(Bounds{b.position - Vec3(radius), b.position + Vec3(radius)})) continue;
        int queue = b.material ? std::max(b.material->renderQueue, 2500) : 3000;
        // A non-null pointer marks the entry as a billboard, and the zero indices are then
        // ignored. It points into the billboard list, which must not change before drawTransparent
        // is through.
        transparent_.push_back({queue, 0, depthOf(b.position), 0, 0, &b});
    }
    // Lower queues and orders go first, then the larger depth: an item at depth 5 is drawn before
    // one at depth 2. The stable sort keeps full ties in the order they were collected, so they do
    // not swap from frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

// Draws the collected vertices with the texture and blend mode of the batch and leaves verts_
// empty. Both must still be the ones the vertices were pushed under, which is why beginQuads
// flushes before it replaces them.
void RendererGL::flushQuads() {
    if (verts_.empty()) return;
    glUseProgram(quad_.id());
    // The quad program has just replaced whatever mesh program was bound, so no variant may count
    // as current any more.
    currentVariant_ = ~0u;
    glUniformMatrix4fv(quad_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(camState_.viewProj));
    glUniform4f(quad_.loc("u_tint"), 1.f, 1.f, 1.f, 1.f);
    glUniform1i(quad_.loc("u_tex"), 0);
    setFogUniforms(quad_, camState_.eye, camState_.fogMode);
    setBlend(quadBlend_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, quadTexture_);
    res_->drawQuads(verts_, false);
    verts_.clear();
}

// Has to run before the vertices of an item are pushed. Neighbours in the sorted list with equal
// texture and blend mode share a draw call. Opaque is turned into Alpha before the comparison, so
// the two do not split a batch.
void RendererGL::beginQuads(GLuint texture, BlendMode blend) {
    if (blend == BlendMode::Opaque) blend = BlendMode::Alpha;
    if (!verts_.empty() && (texture != quadTexture_ || blend != quadBlend_)) flushQuads();
    quadTexture_ = texture, quadBlend_ = blend;
}

// Expects the corners in order around the quad and splits it into triangles 0-1-2 and 0-2-3.
// Corners 0 and 3 take c0, corners 1 and 2 take c1, which gives a ribbon segment its gradient from
// start to end.
void RendererGL::pushQuad(const Vec3 p[4], const Vec2 uv[4], Color c0, Color c1) {
    for (int k : {0, 1, 2, 0, 2, 3}) {
        Color c = (k == 0 || k == 3) ? c0 : c1;
        verts_.push_back({p[k].x, p[k].y, p[k].z, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a, 0.f});
    }
}

// A camera-facing ribbon through the points in ribbonPts_, with ribbonWidths_ and ribbonColors_.
void RendererGL::pushRibbon(Vec3 eye) {
    std::size_t n = ribbonPts_.size();
    if (n < 2) return;
    ribbonSide_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its predecessor to its successor, and at the two ends
        // along the single segment there. Both segments that meet at a point use the same side
        // vector, so the ribbon has no gaps at bends.
        Vec3 t = ribbonPts_[std::min(i + 1, n - 1)] - ribbonPts_[i > 0 ? i - 1 : 0];
        // Where the points coincide or the ribbon heads straight at the eye, the cross product is
        // zero and the ribbon narrows to nothing there instead of yielding NaN.
        ribbonSide_[i] = normalizedOrZero(glm::cross(t, eye - ribbonPts_[i])) * (ribbonWidths_[i] * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The texture is spread by point index, not by length: with 5 points each segment takes a
        // quarter of it, however long it is.
        float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        Vec3 p[4] = {ribbonPts_[i] - ribbonSide_[i], ribbonPts_[i + 1] - ribbonSide_[i + 1], ribbonPts_[i + 1] + ribbonSide_[i + 1],
                     ribbonPts_[i] + ribbonSide_[i]};
        Vec2 uv[4] = {{u0, 0.f}, {u1, 0.f}, {u1, 1.f}, {u0, 1.f}};
        pushQuad(p, uv, ribbonColors_[i], ribbonColors_[i + 1]);
    }
}

// Flushes first, since the quads collected so far belong behind this mesh and would otherwise be
// drawn after it.
void RendererGL::drawTransparentMesh(const View& cam, const Drawable& d, std::size_t sub) {
    flushQuads();
    const Material* mat = slotMaterial(*d.r, sub);
    Mesh::SubMesh sm = d.mesh->subMesh(sub);
    GLuint tex = res_->texture(slotTexture(*d.r, mat));
    GlProgram* p = useMeshProgram(variantFor(*d.r, mat, tex));
    if (!p) return;
    applyMaterial(*p, mat, tex);
    instances_.clear();
    pushInstance(instances_, d.model, slotColor(*d.r, mat));
    uploadInstances();
    // `mat` cannot be null here, because collectTransparent lists a mesh slot only when it has a
    // transparent material.
    setBlend(mat->blend);
    glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);
    res_->bindInstances(*d.gl, 0);
    // The offset is in bytes, not indices: a submesh starting at index 300 begins at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(sm.first) * sizeof(std::uint32_t)), 1);
    glBindVertexArray(0);
}

void RendererGL::drawTransparent(const View& cam, const Lists& lists) {
    collectTransparent(cam, lists);
    if (transparent_.empty()) return;
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Transparent things are still hidden by nearer opaque ones, but write no depth, so they
    // cannot cut holes into each other. The mask must be turned on again at the end, because
    // glClear obeys it too.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Vec3 camRight = cam.right, camUp = cam.up, eye = cam.eye;
    verts_.clear();
    quadTexture_ = 0, quadBlend_ = BlendMode::Alpha;
    for (const TransparentItem& it : transparent_) {
        if (it.b) {
            const Billboard& b = *it.b;
            Material* m = b.material.get();
            GLuint tex = res_->softDot();
            if (m)
                if (auto t = m->mainTexture()) tex = res_->texture(t);
            beginQuads(tex, m ? m->blend : BlendMode::Alpha);
            float a = glm::radians(b.rotation), ca = std::cos(a), sa = std::sin(a);
            // The rotation turns the camera's own axes within the screen plane, counterclockwise
            // for positive angles: at 90 degrees the quad's right side points along the camera's
            // up.
            Vec3 rx = (camRight * ca + camUp * sa) * (b.size.x * 0.5f), ry = (camUp * ca - camRight * sa) * (b.size.y * 0.5f);
            Vec3 p[4] = {b.position - rx - ry, b.position + rx - ry, b.position + rx + ry, b.position - rx + ry};
            Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Color c = b.color * (m ? m->color() : Color::white);
            pushQuad(p, uv, c, c);
            continue;
        }
        const Drawable& d = lists.drawables[it.drawable];
        const Material* mat = slotMaterial(*d.r, it.sub);
        Color tint = mat ? mat->color() : Color::white;
        BlendMode blend = mat ? mat->blend : BlendMode::Alpha;
        switch (d.kind) {
        case Kind::Sprite: {
            auto* sr = static_cast<SpriteRenderer*>(d.r);
            std::shared_ptr<Texture> tex = sr->sprite ? sr->sprite->texture : nullptr;
            beginQuads(res_->texture(tex), blend);
            Vec3 p[4];
            sr->corners(p);
            Vec4 uvr = sr->sprite ? sr->sprite->uvRect : Vec4(0, 0, 1, 1);
            // uvRect holds an offset and a size, so (0.5, 0, 0.25, 1) runs from u 0.5 to 0.75.
            // Flipping swaps the texture ends and leaves the corners in place.
            float u0 = uvr.x, u1 = uvr.x + uvr.z, v0 = uvr.y, v1 = uvr.y + uvr.w;
            if (sr->flipX) std::swap(u0, u1);
            if (sr->flipY) std::swap(v0, v1);
            Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            Color c = sr->color * tint;
            pushQuad(p, uv, c, c);
            break;
        }
        case Kind::Line: {
            auto* lr = static_cast<LineRenderer*>(d.r);
            beginQuads(res_->texture(mat ? mat->mainTexture() : nullptr), blend);
            ribbonPts_.clear(), ribbonWidths_.clear(), ribbonColors_.clear();
            for (int i = 0; i < lr->positionCount(); ++i) ribbonPts_.push_back(lr->worldPosition(i));
            // A loop is closed by repeating the first point, so width, colour and texture also run
            // along the closing segment: 4 points become 5, with t in steps of 0.25.
            if (lr->loop && ribbonPts_.size() > 2) ribbonPts_.push_back(ribbonPts_.front());
            for (std::size_t i = 0; i < ribbonPts_.size(); ++i) {
                float t = ribbonPts_.size() > 1 ? float(i) / float(ribbonPts_.size() - 1) : 0.f;
                ribbonWidths_.push_back(lr->widthAt(t));
                ribbonColors_.push_back(lr->colorAt(t) * tint);
            }
            pushRibbon(eye);
            break;
        }
        case Kind::Trail: {
            auto* tr = static_cast<TrailRenderer*>(d.r);
            beginQuads(res_->texture(mat ? mat->mainTexture() : nullptr), blend);
            ribbonPts_.clear(), ribbonWidths_.clear(), ribbonColors_.clear();
            // Walked from the last stored point to the first. Width and colour follow the age of
            // each point, not its place in the list.
            for (auto p = tr->points().rbegin(); p != tr->points().rend(); ++p) {
                float age = tr->ageOf(*p);
                ribbonPts_.push_back(p->position), ribbonWidths_.push_back(tr->widthAt(age)), ribbonColors_.push_back(tr->colorAt(age) * tint);
            }
            pushRibbon(eye);
            break;
        }
        case Kind::Mesh: drawTransparentMesh(cam, d, it.sub); break;
        case Kind::Skinned: break;
        }
    }
    // The last batch is still pending and needs the blend and depth state set above, so it goes
    // out before that state is undone.
    flushQuads();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace plat
