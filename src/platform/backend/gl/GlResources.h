// OpenGL objects the renderer keeps: shader programs, meshes and textures cached by asset, render targets,
// and a streaming buffer of quads.
#pragma once

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class Log;
class Mesh;
class Texture;

/// A linked program with its uniform locations looked up once each.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// Compiles and links; false with the compiler's message.
    bool build(const char* vertex, const char* fragment, std::string& error);
    GLuint id() const { return id_; }
    GLint loc(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint, Hash, std::equal_to<>> locs_;
};

/// Vertex layout of the mesh program: position, normal, uv.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::size_t vertexCount = 0;
    std::int64_t skinnedFrame = -1; // dynamic meshes: the frame whose pose they hold
    std::size_t indexCount = 0;
    Bounds bounds; ///< of the uploaded positions, in the mesh's own space
};

/// A framebuffer with a colour texture and a depth buffer; with samples, multisampled colour and depth
/// buffers instead (resolved into a plain target by a blit).
struct GlTarget {
    GLuint fbo = 0, color = 0, depth = 0, msColor = 0;
    int width = 0, height = 0, samples = 0;
    void resize(int w, int h, int samples = 0);
    void release();
};

/// One vertex of streamed quads and ribbons: world or screen position, uv, colour and a mode
/// (0 texture times colour, 1 texture's red channel as coverage (text), 2 a soft round dot).
struct QuadVertex {
    float x, y, z, u, v, r, g, b, a, mode;
};

/// The next mipmap level of an 8-bit picture of `channels` bytes a texel: half the size (at least 1), each
/// texel the mean of its two-by-two block, taken as the GL takes it here (across, then down, each pair
/// blended half and half in eight-bit steps), so that levels made here equal the generated ones.
std::vector<std::uint8_t> halveLevel(const std::uint8_t* px, int width, int height, int channels);

/// Uploads an 8-bit picture into the bound 2D texture with all its mipmap levels. Power-of-two pictures
/// get their smaller levels from `halveLevel` (no GL work beyond the uploads); others are left to the GL.
void uploadMipmapped(GLint internalFormat, GLenum format, int width, int height, int channels, const std::uint8_t* px);

class GlResources {
public:
    explicit GlResources(Log& log);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// The uploaded mesh (re-uploaded when the mesh's version changed).
    GlMesh& mesh(const std::shared_ptr<Mesh>& m);
    /// A buffer for vertices written every frame (skinned meshes), keyed by its owner.
    GlMesh& dynamicMesh(const void* owner, const Mesh& topology, const std::vector<Vec3>& positions, const std::vector<Vec3>& normals);
    /// The dynamic mesh last uploaded for `owner`, or nullptr.
    GlMesh* dynamicMeshOf(const void* owner);
    /// The texture to sample (white when absent or unreadable; a render target's colour).
    GLuint texture(const std::shared_ptr<Texture>& t);
    GLuint white() const { return white_; }
    /// A white round sprite whose alpha falls off softly to nothing at its edge (particles without a texture).
    GLuint softDot() const { return softDot_; }
    /// The cube map of a cube texture (0 when it is none or its faces cannot be read).
    GLuint cube(const std::shared_ptr<Texture>& t);
    /// The framebuffer of a render-target texture, sized to it.
    GlTarget& target(const std::shared_ptr<Texture>& t);
    /// Frees what belongs to assets that no longer exist.
    void sweep();
    /// Frees the frame buffers of render textures that no longer exist (cheap: run every frame).
    void sweepTargets();
    /// Render textures with frame buffers (tests).
    std::size_t targetCount() const { return targets_.size(); }

    /// The per-instance buffer of the mesh program (model matrix and colour, 20 floats an instance).
    GLuint instanceBuffer() const { return instances_; }
    /// Binds `g` for drawing with its instances starting at instance `first` of the instance buffer.
    void bindInstances(const GlMesh& g, std::size_t first);
    /// Streams `verts` as triangles (every three vertices) or as quads (every four, when `quads`).
    void drawQuads(const std::vector<QuadVertex>& verts, bool quads);

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        GlMesh gl;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        std::uint64_t version = 0;
        bool failed = false;
    };
    struct TargetEntry {
        std::weak_ptr<Texture> owner;
        GlTarget gl;
    };
    void makeSoftDot();
    void upload(GlMesh& g, const Mesh& m, const std::vector<Vec3>* positions, const std::vector<Vec3>* normals);
    Log& log_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const void*, GlMesh> dynamic_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Texture*, TargetEntry> targets_;
    std::unordered_map<const Texture*, TextureEntry> cubes_;
    GLuint white_ = 0, softDot_ = 0, instances_ = 0, quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    std::size_t quadIndexCount_ = 0;
};

} // namespace plat
