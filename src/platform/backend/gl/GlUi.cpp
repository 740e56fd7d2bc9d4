// Drawing a canvas: images (plain, filled, rotated), texts in the baked font, pressed buttons a shade darker.
#include "platform/backend/gl/RendererGL.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr float kPi = 3.14159265358979f;

// Turns only the vertices from index `from` on, so elements batched earlier stay put. With y
// pointing up, positive degrees go counterclockwise: (1, 0) about the origin by 90 degrees becomes
// (0, 1).
void rotateAbout(std::vector<QuadVertex>& v, std::size_t from, Vec2 pivot, float degrees) {
    if (degrees == 0.f) return;
    float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    for (std::size_t i = from; i < v.size(); ++i) {
        float x = v[i].x - pivot.x, y = v[i].y - pivot.y;
        v[i].x = pivot.x + x * c - y * s;
        v[i].y = pivot.y + x * s + y * c;
    }
}

void pushRect(std::vector<QuadVertex>& v, UiRect r, Vec4 uv, Color c) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.z, v1 = uv.y + uv.w;
    QuadVertex q[4] = {{x0, y0, 0, u0, v0, c.r, c.g, c.b, c.a, 0}, {x1, y0, 0, u1, v0, c.r, c.g, c.b, c.a, 0},
                       {x1, y1, 0, u1, v1, c.r, c.g, c.b, c.a, 0}, {x0, y1, 0, u0, v1, c.r, c.g, c.b, c.a, 0}};
    for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(q[k]);
}

/// A pie of `fill` of the rectangle, clockwise (or not) from the bottom centre, as triangles from the centre.
void pushRadial(std::vector<QuadVertex>& v, UiRect r, Vec4 uv, Color c, float fill, bool clockwise, int origin) {
    const int steps = 64;
    Vec2 centre = r.center();
    // Each step of `origin` moves the start a quarter turn counterclockwise: 0 is the bottom, 1
    // the right, 2 the top, 3 the left.
    float start = -kPi / 2 + origin * kPi / 2;
    auto point = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        // Stretches the unit direction until it meets the rectangle's edge. In a 200 by 100
        // rectangle, angle 0 gives k 100, and 45 degrees gives about 70.7, the point (50, 50) from
        // the centre on the top edge. The small minimum avoids dividing by a zero width or height.
        float k = 1.f / std::max(std::abs(d.x) / std::max(r.width * 0.5f, 1e-3f), std::abs(d.y) / std::max(r.height * 0.5f, 1e-3f));
        Vec2 p = centre + d * k;
        Vec2 t{(p.x - r.x) / std::max(r.width, 1e-3f), (p.y - r.y) / std::max(r.height, 1e-3f)};
        return QuadVertex{p.x, p.y, 0, uv.x + t.x * uv.z, uv.y + t.y * uv.w, c.r, c.g, c.b, c.a, 0};
    };
    QuadVertex mid{centre.x, centre.y, 0, uv.x + uv.z * 0.5f, uv.y + uv.w * 0.5f, c.r, c.g, c.b, c.a, 0};
    // The number of triangles grows with the fill: 0.25 takes 16, 0.01 takes one, and 0 takes
    // none, so the loop and its division by n are skipped.
    int n = static_cast<int>(std::ceil(steps * fill));
    float sweep = 2 * kPi * fill * (clockwise ? -1.f : 1.f);
    for (int i = 0; i < n; ++i) {
        float a0 = start + sweep * float(i) / float(n), a1 = start + sweep * float(i + 1) / float(n);
        v.push_back(mid), v.push_back(point(a0)), v.push_back(point(a1));
    }
}

} // namespace

// Maps pixels with the origin at the bottom left to clip space: for a width of 800, x 400 lands at
// 0 and x 600 at 0.5. Drawn without a depth test, the layer covers whatever is already in the
// frame.
void RendererGL::drawUi(const UiLayer& layer, int w, int h) {
    Mat4 ortho(1.f);
    ortho[0][0] = 2.f / float(w), ortho[1][1] = 2.f / float(h), ortho[3][0] = -1.f, ortho[3][1] = -1.f;
    drawUiLayer(layer, ortho, frameFbo(), {0, 0, w, h}, false);
}

void RendererGL::drawCameraUi(const UiLayer& layer, const View& cam, GLuint fbo, int tw, int th, int screenW, int screenH) {
    Mat4 toClip(1.f);
    if (layer.world) {
        // One reference pixel per unit of the canvas's own space, centred on its object.
        const Canvas& c = *layer.canvas;
        Mat4 centre = glm::translate(Mat4(1.f), Vec3(-c.referenceResolution.x * 0.5f, -c.referenceResolution.y * 0.5f, 0.f));
        // Applied from right to left: the canvas centre is moved to the origin, then placed by the
        // object's transform, then seen through the camera. With a reference resolution of 800 by
        // 600, the point (400, 300) sits exactly on the object.
        toClip = cam.proj * cam.view * c.transform().localToWorld() * centre;
    } else {
        // Screen pixels on the plane `planeDistance` in front of the camera: its depth there.
        Vec4 clip = cam.proj * Vec4(0.f, 0.f, std::max(layer.canvas->planeDistance, 0.f), 1.f);
        // A perspective matrix gives w 0 at distance 0, hence the check. The clamp keeps a plane
        // outside the near or far limit from being clipped away: beyond the far plane, z is just
        // 1.
        float z = clip.w != 0.f ? std::clamp(clip.z / clip.w, -1.f, 1.f) : 0.f;
        // Scaled by the screen size although the viewport is that of the target, so a layout made
        // for 1920 pixels fills a target 960 wide at half size. The zero z scale below puts every
        // vertex at the one depth z.
        toClip[0][0] = 2.f / float(screenW), toClip[1][1] = 2.f / float(screenH), toClip[3][0] = -1.f, toClip[3][1] = -1.f;
        toClip[2][2] = 0.f, toClip[3][2] = z;
    }
    drawUiLayer(layer, toClip, fbo, {0, 0, tw, th}, true);
}

// Draws the elements strictly in list order, later ones over earlier ones, and starts a new draw
// call only when the texture changes. Sets the framebuffer, viewport and depth test itself, so the
// callers differ only in matrix, target and depthTest.
void RendererGL::drawUiLayer(const UiLayer& layer, const Mat4& toClip, GLuint fbo, glm::ivec4 viewport, bool depthTest) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_SCISSOR_TEST);
    if (depthTest) glEnable(GL_DEPTH_TEST), glDepthFunc(GL_LEQUAL);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quad_.id());
    currentVariant_ = ~0u;
    glUniformMatrix4fv(quad_.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(toClip));
    glUniform4f(quad_.loc("u_tint"), 1.f, 1.f, 1.f, 1.f);
    glUniform1i(quad_.loc("u_tex"), 0);
    // The quad program keeps its uniforms between uses, so the fog mode of an earlier flushQuads
    // would otherwise tint the canvas by distances that mean nothing in its units.
    glUniform1i(quad_.loc("u_fogMode"), 0);

    // Borrows the buffer that flushQuads also draws from. The final flush leaves it empty, so no
    // canvas vertices can slip into a later batch.
    std::vector<QuadVertex>& verts = verts_;
    verts.clear();
    GLuint batchTex = 0;
    auto flush = [&] {
        if (verts.empty()) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTex);
        res_->drawQuads(verts, false);
        verts.clear();
    };
    auto use = [&](GLuint tex) {
        if (!verts.empty() && tex != batchTex) flush();
        batchTex = tex;
    };
    for (const UiElement& e : layer.elements) {
        // Multiplied into both the image and the text of the element. Not being interactable wins
        // over being pressed and also halves the alpha; a disabled Button component has no effect.
        Color shade = Color::white;
        if (auto* b = e.object->getComponent<Button>(); b && b->enabled()) {
            if (!b->interactable) shade = {0.78f, 0.78f, 0.78f, 0.5f};
            else if (b->pressed()) shade = {0.78f, 0.78f, 0.78f, 1.f};
        }
        if (Image* img = e.image) {
            std::shared_ptr<Texture> tex = img->sprite ? img->sprite->texture : nullptr;
            use(res_->texture(tex));
            Vec4 uv = img->sprite ? img->sprite->uvRect : Vec4(0, 0, 1, 1);
            UiRect r = e.rect;
            if (img->preserveAspect && img->sprite) {
                Vec2 s = img->sprite->sizeInPixels();
                float aspect = s.y > 0 ? s.x / s.y : 1.f;
                // Fits the largest rectangle with the sprite's aspect and centres it: a square
                // sprite in 200 by 100 gets 100 by 100, moved 50 to the right.
                float fitW = std::min(r.width, r.height * aspect), fitH = fitW / aspect;
                r = {r.x + (r.width - fitW) * 0.5f, r.y + (r.height - fitH) * 0.5f, fitW, fitH};
            }
            Color c = img->color * shade;
            // Must be read after `use`, which may empty the buffer and make an earlier index
            // wrong.
            std::size_t first = verts.size();
            float fill = clamp01(img->fillAmount);
            if (img->type == ImageType::Filled && img->fillMethod == FillMethod::Radial360) {
                pushRadial(verts, r, uv, c, fill, img->fillClockwise, img->fillOrigin);
            } else if (img->type == ImageType::Filled) {
                bool horizontal = img->fillMethod == FillMethod::Horizontal;
                bool fromEnd = img->fillOrigin == 1;
                if (horizontal) {
                    float w2 = r.width * fill;
                    // The picture is cropped, not squeezed. At fill 0.25 from the far end, a width
                    // of 200 keeps its last 50 and the texture its last quarter. The shift needs
                    // the full uv.z, so it comes before the scaling.
                    if (fromEnd) r.x += r.width - w2, uv.x += uv.z * (1.f - fill);
                    r.width = w2, uv.z *= fill;
                } else {
                    float h2 = r.height * fill;
                    if (fromEnd) r.y += r.height - h2, uv.y += uv.w * (1.f - fill);
                    r.height = h2, uv.w *= fill;
                }
                if (fill > 0.f) pushRect(verts, r, uv, c);
            } else {
                pushRect(verts, r, uv, c);
            }
            rotateAbout(verts, first, e.pivot, e.rotation);
        }
        // Comes after the image, so an element that has both shows its text on top.
        if (Text* t = e.text; t && font_->loaded()) {
            use(font_->texture());
            std::size_t first = verts.size();
            font_->layout(*t, e.rect, e.pixelsPerUnit.y, shade, verts);
            rotateAbout(verts, first, e.pivot, e.rotation);
        }
    }
    flush();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace plat
