// GLSL 3.30 sources of the renderer's programs: lit meshes (instanced), sky, streamed quads, shadow depth.
#pragma once

namespace plat::glsl {

/// Fog shared by the mesh and quad programs, chosen when the program is built: FOG_MODE 0 off, 1 linear,
/// 2 exponential, 3 exponential squared (the quad program picks it at run time, it is cheap there).
#define NV_FOG                                                                                                 \
    "uniform int u_fogMode; uniform vec4 u_fogColor; uniform vec3 u_fogParams; uniform vec3 u_cameraPos;\n"  \
    "#ifndef FOG_MODE\n#define FOG_MODE u_fogMode\n#endif\n"                                                 \
    "vec3 applyFog(vec3 c, vec3 world) {\n"                                                                    \
    "  if (FOG_MODE == 0) return c;\n"                                                                         \
    "  float d = length(world - u_cameraPos); float f = 1.0;\n"                                                \
    "  if (FOG_MODE == 1) f = u_fogParams.z > u_fogParams.y ? clamp((u_fogParams.z - d) / (u_fogParams.z - u_fogParams.y), 0.0, 1.0) : (d >= u_fogParams.z ? 0.0 : 1.0);\n" \
    "  else if (FOG_MODE == 2) f = clamp(exp(-u_fogParams.x * d), 0.0, 1.0);\n"                               \
    "  else { float k = u_fogParams.x * d; f = clamp(exp(-k * k), 0.0, 1.0); }\n"                              \
    "  return mix(u_fogColor.rgb, c, f);\n"                                                                    \
    "}\n"

/// The mesh program's vertex stage (after the variant's defines).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
uniform mat4 u_shadowMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWS
out vec4 v_shadow;
#endif
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = model * vec4(a_pos, 1.0);
  v_world = w.xyz;
#ifdef LIT
  // The cofactors of the model's upper 3x3 are its inverse transpose up to the determinant, which only
  // scales the normal (its sign keeps mirrored objects' normals outward).
  vec3 a = i_m0.xyz, b = i_m1.xyz, c = i_m2.xyz;
  mat3 cof = mat3(cross(b, c), cross(c, a), cross(a, b));
  v_normal = cof * a_normal * sign(dot(a, cross(b, c)));
#else
  v_normal = a_normal;
#endif
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_color = i_color;
#ifdef SHADOWS
  v_shadow = u_shadowMatrix * w;
#endif
  gl_Position = u_viewProj * w;
}
)";

/// The mesh program's fragment stage. Defines: LIT, TEXTURED, SHADOWS, POINT_LIGHTS, PLANAR (a global
/// reflection texture sampled in screen space), PROBE (a cube map by smoothness and metallic), FOG_MODE.
inline constexpr const char* kMeshFragment = NV_FOG R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef SHADOWS
in vec4 v_shadow;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
#endif
uniform sampler2D u_tex;
uniform vec3 u_ambient;
uniform int u_dirCount;
uniform vec3 u_dirDir[4];
uniform vec3 u_dirColor[4];
#ifdef POINT_LIGHTS
uniform int u_pointCount;
uniform vec4 u_pointPos[64];   // xyz position, w range
uniform vec4 u_pointColor[64]; // rgb colour times intensity, w: cos of half the spot angle (or -2 for a point light)
uniform vec3 u_spotDir[64];
#endif
uniform float u_smoothness;
uniform float u_shininess; // exp2(1 + 10 smoothness)
uniform float u_metallic;
uniform vec3 u_emission;
#ifdef PLANAR
uniform sampler2D u_reflTex;
uniform float u_reflStrength;
uniform vec4 u_viewport;
#endif
#ifdef PROBE
uniform samplerCube u_probe;
uniform float u_probeIntensity;
#endif
out vec4 o_color;
float attenuate(float d, float range) {
  float x = clamp(d / max(range, 1e-4), 0.0, 1.0);
  float edge = 1.0 - x * x;
  return edge * edge / (1.0 + 25.0 * x * x);
}
#ifdef SHADOWS
float shadowAt() {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  // Outside the box there is no caster; beyond its far side everything in the map is in front.
  if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
  p.z = min(p.z, 1.0) - 0.0005;
  // Four filtered comparisons (each already blends 2x2 texels): a soft edge over about four texels.
  float lit = texture(u_shadowMap, vec3(p.xy + vec2(-0.75, -0.75) * u_shadowTexel, p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(0.75, -0.75) * u_shadowTexel, p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(-0.75, 0.75) * u_shadowTexel, p.z)) +
              texture(u_shadowMap, vec3(p.xy + vec2(0.75, 0.75) * u_shadowTexel, p.z));
  return mix(1.0, lit * 0.25, u_shadowStrength);
}
#endif
void main() {
#ifdef TEXTURED
  vec4 base = texture(u_tex, v_uv) * v_color;
#else
  vec4 base = v_color;
#endif
  vec3 c = base.rgb;
#ifdef LIT
  vec3 n = normalize(v_normal);
  vec3 v = normalize(u_cameraPos - v_world);
  float shininess = u_shininess;
  vec3 diffuse = u_ambient;
  vec3 spec = vec3(0.0);
  vec3 specColor = mix(vec3(0.04), base.rgb, u_metallic) * u_smoothness;
  for (int i = 0; i < u_dirCount; ++i) {
    vec3 l = -u_dirDir[i];
    float nl = max(dot(n, l), 0.0);
#ifdef SHADOWS
    float s = i == 0 ? shadowAt() : 1.0;
#else
    float s = 1.0;
#endif
    diffuse += u_dirColor[i] * nl * s;
    spec += u_dirColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * (nl > 0.0 ? s : 0.0);
  }
#ifdef POINT_LIGHTS
  for (int i = 0; i < u_pointCount; ++i) {
    vec3 toLight = u_pointPos[i].xyz - v_world;
    float d = length(toLight);
    if (d >= u_pointPos[i].w) continue;
    vec3 l = toLight / max(d, 1e-5);
    float a = attenuate(d, u_pointPos[i].w);
    if (u_pointColor[i].w > -1.5) {
      float cosAngle = dot(-l, u_spotDir[i]);
      a *= smoothstep(u_pointColor[i].w, mix(u_pointColor[i].w, 1.0, 0.2), cosAngle);
    }
    float nl = max(dot(n, l), 0.0);
    diffuse += u_pointColor[i].rgb * nl * a;
    spec += u_pointColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * a * (nl > 0.0 ? 1.0 : 0.0);
  }
#endif
  c = base.rgb * diffuse * (1.0 - u_metallic * 0.5) + spec * specColor * 4.0;
#ifdef PROBE
  // What the surroundings show in the mirror direction, stronger on smooth and on metallic surfaces; metals
  // tint it with their own colour.
  vec3 env = texture(u_probe, reflect(-v, n)).rgb * u_probeIntensity;
  float k = u_smoothness * u_smoothness * mix(0.25, 1.0, u_metallic);
  c = mix(c, env * mix(vec3(1.0), base.rgb, u_metallic), k);
#endif
#endif
  c += u_emission;
#ifdef PLANAR
  // A mirror camera's picture comes out mirrored left to right.
  vec2 s = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
  c = mix(c, texture(u_reflTex, vec2(1.0 - s.x, s.y)).rgb, u_reflStrength);
#endif
  o_color = vec4(applyFog(c, v_world), base.a);
}
)";

// Needs no vertex buffer: the corners come from gl_VertexID, where 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3), one triangle that covers the whole clip square. With z equal to w the sky lands at
// depth 1, so a GL_LESS test against a buffer cleared to 1 would reject it, while GL_LEQUAL lets
// it through wherever nothing nearer was drawn. v_near and v_far are passed on before the division
// by w, because only the undivided values are linear over the triangle; the fragment stage has to
// divide.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_invViewProj;
out vec4 v_near;
out vec4 v_far;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  // Both ends of the view ray, unprojected per corner: they vary linearly across the screen.
  v_near = u_invViewProj * vec4(p, -1.0, 1.0);
  v_far = u_invViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view direction is the far point minus the near point, each divided by its own w, so it holds
// for perspective and orthographic matrices alike. In the gradient the square root leaves the
// horizon colour quickly: dir.y 0.25 is already half way to u_zenith. With u_panorama set, +z
// falls on u 0.5, +x on u 0.75 and straight up on v 1, and u_zenith serves as a tint instead. The
// clamp keeps asin defined when rounding pushes dir.y just past 1.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 v_near;
in vec4 v_far;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform float u_exposure;
uniform int u_panorama;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_far.xyz / v_far.w - v_near.xyz / v_near.w);
  vec3 c;
  if (u_panorama != 0) {
    vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    c = texture(u_tex, uv).rgb * u_zenith;
  } else if (dir.y >= 0.0) {
    c = mix(u_horizon, u_zenith, sqrt(dir.y));
  } else {
    c = mix(u_horizon, u_ground, sqrt(-dir.y));
  }
  o_color = vec4(c * u_exposure, 1.0);
}
)";

// Positions arrive finished, without a model matrix, so a_pos also serves as the world position
// for the fog. The canvas drawing uses the same stage with its own matrix in u_viewProj; a_pos is
// then in canvas units and fog must be switched off. a_mode travels per vertex so that differently
// shaded quads can share one draw call. It is interpolated like the rest, so the three corners of
// a triangle must carry the same value.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
  v_world = a_pos;
  v_uv = a_uv;
  v_color = a_color;
  v_mode = a_mode;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

inline constexpr const char* kQuadFragment = "#version 330 core\n" NV_FOG R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_tex;
uniform vec4 u_tint;
out vec4 o_color;
void main() {
  vec4 c;
  if (v_mode > 1.5) {
    float r = length(v_uv - vec2(0.5)) * 2.0;
    c = vec4(1.0, 1.0, 1.0, clamp(1.0 - r * r, 0.0, 1.0)) * v_color;
  } else if (v_mode > 0.5) {
    c = vec4(v_color.rgb, v_color.a * texture(u_tex, v_uv).r);
  } else {
    c = texture(u_tex, v_uv) * v_color;
  }
  c *= u_tint;
  o_color = vec4(applyFog(c.rgb, v_world), c.a);
}
)";

// Reads the position at location 0 and the instance matrix columns at 3 to 6, the same places as
// in kMeshVertex, so both stages can be fed from one vertex layout; normal, uv and instance colour
// are simply not read. Changing a location in one stage means changing it in the other. For the
// shadow lookup in kMeshFragment to line up, u_viewProj here must be the matrix that stage's
// partner receives as u_shadowMatrix.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0); }
)";

// The body is empty because depth is written from gl_Position without any help from the shader. No
// colour output is declared, so a colour buffer attached during this pass would get undefined
// values unless its writes are masked. Nothing is discarded either: a textured surface casts the
// shadow of its full geometry, whatever alpha its texture has.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

#undef NV_FOG

} // namespace plat::glsl
