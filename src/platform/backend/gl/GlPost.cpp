// After the scene: the 3D image (drawn at the render scale) is brought to the screen in one full-screen
// pass that upscales it and applies the post-processing volumes (bloom from a small downsampled chain,
// post exposure, hue shift, saturation).
#include "platform/backend/gl/RendererGL.h"

#include "platform/Volume.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace glsl {

// One triangle larger than the screen, made from gl_VertexID without a vertex buffer. Vertices 0,
// 1 and 2 lie at (-1,-1), (3,-1) and (-1,3), so the part inside the screen has v_uv from 0 to 1
// and there is no diagonal seam as with two triangles.
inline constexpr const char* kPostVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Four bilinear taps around the pixel (a 4x4 box of the source); with THRESHOLD only what is brighter than
// the threshold passes, by how much brighter it is.
inline constexpr const char* kDownFragment = R"(
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_texel;
uniform float u_threshold;
out vec4 o_color;
void main() {
  vec3 c = 0.25 * (texture(u_src, v_uv + u_texel * vec2(-1.0, -1.0)).rgb + texture(u_src, v_uv + u_texel * vec2(1.0, -1.0)).rgb +
                   texture(u_src, v_uv + u_texel * vec2(-1.0, 1.0)).rgb + texture(u_src, v_uv + u_texel * vec2(1.0, 1.0)).rgb);
#ifdef THRESHOLD
  float b = max(c.r, max(c.g, c.b));
  c *= max(b - u_threshold, 0.0) / max(b, 1e-4);
#endif
  o_color = vec4(c, 1.0);
}
)";

// The finished frame onto the window, texel for texel (cheaper to start than the GL's own copy).
inline constexpr const char* kCopyFragment = R"(#version 330 core
uniform sampler2D u_src;
out vec4 o_color;
void main() { o_color = texelFetch(u_src, ivec2(gl_FragCoord.xy), 0); }
)";

// The order of the steps matters: the scene is smoothed first, bloom is added to it, and grading
// works on the sum, with exposure before hue and saturation. Negative colours are cut to 0 before
// the HSV conversion and after saturation. The #version line and the SMOOTH, BLOOM and GRADE
// switches are put in front by buildPostPrograms.
inline constexpr const char* kCompositeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec4 u_uvRect;
uniform sampler2D u_bloom0;
uniform sampler2D u_bloom1;
uniform sampler2D u_bloom2;
uniform float u_bloomIntensity;
uniform float u_exposure;
uniform float u_saturation;
uniform float u_hueShift;
uniform vec2 u_texel;
out vec4 o_color;
vec3 rgb2hsv(vec3 c) {
  vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
  vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
  vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
  float d = q.x - min(q.w, q.y);
  return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 hsv2rgb(vec3 c) {
  vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
  return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}
#ifdef SMOOTH
// Edges found by the brightness of the four diagonal neighbours, blurred along the edge only.
vec3 smoothed(vec2 uv) {
  const vec3 W = vec3(0.299, 0.587, 0.114);
  vec3 m = texture(u_scene, uv).rgb;
  float nw = dot(texture(u_scene, uv + vec2(-1.0, -1.0) * u_texel).rgb, W), ne = dot(texture(u_scene, uv + vec2(1.0, -1.0) * u_texel).rgb, W);
  float sw = dot(texture(u_scene, uv + vec2(-1.0, 1.0) * u_texel).rgb, W), se = dot(texture(u_scene, uv + vec2(1.0, 1.0) * u_texel).rgb, W);
  float lm = dot(m, W);
  float lo = min(lm, min(min(nw, ne), min(sw, se))), hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) return m;
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_scene, uv - dir / 6.0).rgb + texture(u_scene, uv + dir / 6.0).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
  float lb = dot(b, W);
  return (lb < lo || lb > hi) ? a : b;
}
#endif
void main() {
  vec2 uv = u_uvRect.xy + v_uv * u_uvRect.zw;
#ifdef SMOOTH
  vec3 c = smoothed(uv);
#else
  vec3 c = texture(u_scene, uv).rgb;
#endif
#ifdef BLOOM
  c += (texture(u_bloom0, uv).rgb + texture(u_bloom1, uv).rgb + texture(u_bloom2, uv).rgb) * u_bloomIntensity;
#endif
#ifdef GRADE
  c *= u_exposure;
  vec3 hsv = rgb2hsv(max(c, vec3(0.0)));
  hsv.x = fract(hsv.x + u_hueShift);
  c = hsv2rgb(hsv);
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = max(vec3(luma) + (c - vec3(luma)) * u_saturation, vec3(0.0));
#endif
  o_color = vec4(c, 1.0);
}
)";

} // namespace glsl

bool RendererGL::buildPostPrograms(std::string& error) {
    std::string v = glsl::kPostVertex, head = "#version 330 core\n";
    // The same fragment source gives two programs: with THRESHOLD for the first bloom step,
    // without it for the later ones.
    std::string bright = head + "#define THRESHOLD\n" + glsl::kDownFragment, down = head + glsl::kDownFragment;
    if (!postBright_.build(v.c_str(), bright.c_str(), error) || !postDown_.build(v.c_str(), down.c_str(), error)) return false;
    if (!copy_.build(v.c_str(), glsl::kCopyFragment, error)) return false;
    // The index is a set of bits: 1 for bloom, 2 for grading, 4 for smoothing. Program 5, for
    // example, has BLOOM and SMOOTH. composite picks its program by the same sum, so both must
    // change together.
    for (int i = 0; i < 8; ++i) {
        std::string defines = std::string(i & 1 ? "#define BLOOM\n" : "") + (i & 2 ? "#define GRADE\n" : "") + (i & 4 ? "#define SMOOTH\n" : "");
        std::string f = head + defines + glsl::kCompositeFragment;
        if (!postComposite_[i].build(v.c_str(), f.c_str(), error)) return false;
        // glUniform acts on the program in use, hence the bind. The units are those composite
        // fills: the scene on 0 and the three bloom levels on 1 to 3.
        glUseProgram(postComposite_[i].id());
        glUniform1i(postComposite_[i].loc("u_scene"), 0);
        glUniform1i(postComposite_[i].loc("u_bloom0"), 1);
        glUniform1i(postComposite_[i].loc("u_bloom1"), 2);
        glUniform1i(postComposite_[i].loc("u_bloom2"), 3);
    }
    return true;
}

// Fills bloom_[0] to bloom_[2], each from the one before. src needs a colour texture, which a
// GlTarget has only without multisampling. The framebuffer, viewport and program are left changed,
// so the caller has to set its own afterwards.
void RendererGL::drawBloomChain(const GlTarget& src, float threshold) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The core profile draws nothing without a bound vertex array, even though the vertex shader
    // reads no attributes.
    glBindVertexArray(skyVao_);
    const GlTarget* from = &src;
    for (int i = 0; i < 3; ++i) {
        GlTarget& to = bloom_[i];
        // Each level is half the one before, and at least 1 pixel: 1280x720 gives 640x360, 320x180
        // and 160x90. Nothing is allocated while the size stays the same.
        to.resize(std::max(1, from->width / 2), std::max(1, from->height / 2));
        glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
        glViewport(0, 0, to.width, to.height);
        // The threshold is applied once, to the scene itself; applied again to the smaller levels
        // it would darken the glow at each step.
        GlProgram& p = i == 0 ? postBright_ : postDown_;
        glUseProgram(p.id());
        glUniform1i(p.loc("u_src"), 0);
        // The texel size is that of the source and not of the target, because the four taps are
        // spaced in source pixels.
        glUniform2f(p.loc("u_texel"), 1.f / float(from->width), 1.f / float(from->height));
        glUniform1f(p.loc("u_threshold"), threshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, from->color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        from = &to;
    }
}

void RendererGL::composite(const GlTarget& src, Vec4 rect, int frameW, int frameH, const PostEffects& fx, bool smooth) {
    bool bloom = fx.bloomIntensity > 0.f;
    bool grade = fx.postExposure != 0.f || fx.saturation != 0.f || fx.hueShift != 0.f;
    // This has to run before the frame is bound below, since the chain binds its own framebuffers
    // and viewports.
    if (bloom) drawBloomChain(src, clamp01(fx.bloomThreshold));
    // rect is x, y, width and height as fractions of the frame. Both edges are clamped, not the
    // size: x -0.25 with width 0.75 leaves 0 to 0.5, which is 960 pixels of a 1920 wide frame.
    float x0 = clamp01(rect.x), y0 = clamp01(rect.y), x1 = clamp01(rect.x + rect.z), y1 = clamp01(rect.y + rect.w);
    int vx = int(std::lround(x0 * frameW)), vy = int(std::lround(y0 * frameH));
    int vw = int(std::lround((x1 - x0) * frameW)), vh = int(std::lround((y1 - y0) * frameH));
    if (vw <= 0 || vh <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo());
    glViewport(vx, vy, vw, vh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    GlProgram& p = postComposite_[(bloom ? 1 : 0) + (grade ? 2 : 0) + (smooth ? 4 : 0)];
    glUseProgram(p.id());
    currentVariant_ = ~0u;
    glUniform2f(p.loc("u_texel"), 1.f / float(src.width), 1.f / float(src.height));
    // The shader reads the same fraction of src that the viewport covers in the frame, so src has
    // to hold the picture of the full frame at its own scale, not just the rectangle.
    glUniform4f(p.loc("u_uvRect"), x0, y0, x1 - x0, y1 - y0);
    glUniform1f(p.loc("u_bloomIntensity"), fx.bloomIntensity);
    // Exposure is in stops: 1 doubles the brightness and -1 halves it.
    glUniform1f(p.loc("u_exposure"), std::exp2(fx.postExposure));
    // Saturation runs in percent around 0: -100 gives a factor of 0 (grey), 0 leaves the colour
    // alone and 100 gives 2. The hue shift goes from degrees to turns, so 180 becomes 0.5.
    glUniform1f(p.loc("u_saturation"), 1.f + fx.saturation / 100.f);
    glUniform1f(p.loc("u_hueShift"), fx.hueShift / 360.f);
    // Units 1 to 3 are also the ones mesh programs use for the shadow map, planar reflection and
    // probe, so those have to be bound again before the next lit draw.
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE1 + i));
        glBindTexture(GL_TEXTURE_2D, bloom ? bloom_[i].color : res_->white());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.color);
    drawScreenTriangle();
}

// Without copy the surface is shown as it is. With it, frame_ is first drawn into the window's own
// framebuffer 0. The shader fetches by pixel position without scaling, so frame_ has to be at
// least width by height and must not be multisampled.
void RendererGL::present(int width, int height, bool copy) {
    if (!copy) {
        surface_->present();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(copy_.id());
    currentVariant_ = ~0u;
    glUniform1i(copy_.loc("u_src"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.color);
    drawScreenTriangle();
    surface_->present();
}

} // namespace plat
