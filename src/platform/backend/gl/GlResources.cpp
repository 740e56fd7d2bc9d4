// Shader programs, cached meshes and textures, render targets and streamed quads.
#include "platform/backend/gl/GlResources.h"

#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "platform/backend/gl/ImageFiles.h"

#include <algorithm>
#include <cmath>

namespace plat {

// ---- programs -----------------------------------------------------------------------------------------

GlProgram::~GlProgram() {
    // The id is 0 when build was never called or got no further than a shader, and then no GL call
    // is made.
    if (id_) glDeleteProgram(id_);
}

// Compiles both stages and links them. On failure it returns false, with error saying which step
// failed and the driver's log, cut to what fits the 2048 byte buffer.
bool GlProgram::build(const char* vertex, const char* fragment, std::string& error) {
    auto compile = [&](GLenum kind, const char* src) -> GLuint {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char msg[2048] = {};
            glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
            error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + msg;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) return glDeleteShader(vs), false;
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The linked program keeps what it needs. Deleting the shaders here only gives up our names
    // for them, and GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetProgramInfoLog(id_, sizeof msg, nullptr, msg);
        error = std::string("link: ") + msg;
        // id_ stays set after a failed link, so the destructor still deletes the program.
        return false;
    }
    return true;
}

// Looks a uniform up once and remembers the answer. The -1 for a name that the shader does not use
// is remembered too, and glUniform calls ignore that location, so callers need not check it.
GLint GlProgram::loc(std::string_view name) {
    auto it = locs_.find(name);
    if (it != locs_.end()) return it->second;
    // A string_view need not end in a zero byte, which GL requires; the copy then becomes the key
    // of the map.
    std::string key(name);
    GLint l = glGetUniformLocation(id_, key.c_str());
    locs_.emplace(std::move(key), l);
    return l;
}

// ---- targets ------------------------------------------------------------------------------------------

void GlTarget::resize(int w, int h, int msaa) {
    // The size is clamped before it is compared, so a request for 0x0 finds an existing 1x1 target
    // unchanged instead of building it anew on each call.
    w = std::max(1, w), h = std::max(1, h);
    if (fbo && w == width && h == height && msaa == samples) return;
    // A new size or sample count throws the old contents away. release() also zeroes the size
    // fields, so they must be set after it. The new framebuffer is left bound.
    release();
    width = w, height = h, samples = msaa;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // With multisampling the colour goes into a renderbuffer and color stays 0, so such a target
    // cannot be sampled as a texture.
    if (msaa > 0) {
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        // Storage goes to the renderbuffer bound at the time, and msColor has just taken that
        // place. Both attachments get the same sample count, as GL demands for a complete
        // framebuffer.
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return;
    }
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level. GL's default minifying filter expects mipmaps and would make
    // it unreadable, so the filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
}

void GlTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    // Zeroing the names makes a second release do nothing and lets the next resize allocate again.
    fbo = color = depth = msColor = 0;
    width = height = samples = 0;
}

// ---- resources ----------------------------------------------------------------------------------------

std::vector<std::uint8_t> halveLevel(const std::uint8_t* px, int width, int height, int channels) {
    // Averages blocks of 2x2 pixels into one, with each side at least 1. Of an odd side greater
    // than 1, the last row or column is not read: width 5 gives 2 pixels, from columns 0 to 3.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    // The mean of two bytes with halves rounded up, whichever comes first: 10 and 13 give 10 +
    // (512 >> 8) = 12, and 13 and 10 give 13 + (-256 >> 8) = 12.
    auto blend = [](int p, int q) { return p + (((q - p) * 128 + 128) >> 8); };
    auto at = [&](int x, int y, int c) {
        return int(px[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels) + std::size_t(c)]);
    };
    for (int y = 0; y < h; ++y) {
        // The clamp matters when a side is 1 pixel: both rows are then row 0, and the average runs
        // over the other direction only.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels)];
            for (int c = 0; c < channels; ++c)
                o[c] = std::uint8_t(blend(blend(at(x0, y0, c), at(x1, y0, c)), blend(at(x0, y1, c), at(x1, y1, c))));
        }
    }
    return out;
}

// Fills all levels of the texture bound to GL_TEXTURE_2D, so the caller has to bind it first and
// set the filters itself.
void uploadMipmapped(GLint internalFormat, GLenum format, int width, int height, int channels, const std::uint8_t* px) {
    // The rows are packed without padding. GL's default alignment of 4 would misread, for example,
    // one-channel rows 2 pixels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, px);
    auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    // Sides that are powers of two halve evenly down to 1. For others the work is left to GL, as
    // halveLevel would skip odd rows and columns.
    if (!powerOfTwo(width) || !powerOfTwo(height)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    // Generating them on the GL costs a program build at the first use of each format, far more than this.
    std::vector<std::uint8_t> level;
    const std::uint8_t* src = px;
    // Runs until both sides are 1, because a mipmapping filter needs the full chain: 8x2 is
    // followed by 4x1, 2x1 and 1x1 as levels 1 to 3.
    for (int lv = 1; width > 1 || height > 1; ++lv) {
        // src may point into level itself. That works because halveLevel finishes a new vector
        // before the assignment replaces the old one; src is then pointed at the new data.
        level = halveLevel(src, width, height, channels);
        width = std::max(1, width / 2), height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, lv, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, level.data());
        src = level.data();
    }
}

// Needs a current GL context. The white texture answers for pictures that are missing or fail to
// load, so draws have something to bind.
GlResources::GlResources(Log& log) : log_(log) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    makeSoftDot();
    // The instance buffer has to exist before the first mesh upload, which points the vertex
    // arrays of meshes at it.
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // A QuadVertex is read as 10 floats: position at 0, texture coordinates at 3, colour at 5 and
    // one more value at 9. A change to the struct has to be repeated in these offsets.
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    // The vertex array remembers its index buffer, so drawQuads need only bind the array.
    // Unbinding the array first keeps later index buffer binds from changing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBindVertexArray(0);
}

void GlResources::makeSoftDot() {
    // Alpha (1 - r^2)^2 from the centre, exactly 0 from the inscribed circle outward (the corners).
    constexpr int n = 64;
    std::vector<std::uint8_t> px(std::size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Takes the centre of each pixel to the range -1 to 1: x = 0 gives about -0.98 and x =
            // 63 about 0.98.
            float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
            // Without the lower limit of 0, squaring would turn the negative values outside the
            // circle into visible corners.
            float k = std::max(0.f, 1.f - (dx * dx + dy * dy));
            std::uint8_t* p = &px[(std::size_t(y) * n + std::size_t(x)) * 4];
            // The colour is white throughout and only alpha fades, so filtering does not mix a
            // dark rim into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(k * k * 255.f));
        }
    glGenTextures(1, &softDot_);
    glBindTexture(GL_TEXTURE_2D, softDot_);
    uploadMipmapped(GL_RGBA8, GL_RGBA, n, n, 4, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The GL context has to be current here as well. Names that are still 0 are ignored by the
// glDelete calls.
GlResources::~GlResources() {
    for (auto& [k, e] : meshes_) glDeleteVertexArrays(1, &e.gl.vao), glDeleteBuffers(1, &e.gl.vbo), glDeleteBuffers(1, &e.gl.ibo);
    for (auto& [k, g] : dynamic_) glDeleteVertexArrays(1, &g.vao), glDeleteBuffers(1, &g.vbo), glDeleteBuffers(1, &g.ibo);
    for (auto& [k, e] : textures_)
        if (e.id) glDeleteTextures(1, &e.id);
    for (auto& [k, e] : targets_) e.gl.release();
    for (auto& [k, e] : cubes_)
        if (e.id) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &softDot_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
}

// Without positions this uploads the mesh's own data for keeping; with them it streams the given
// vertices and takes only indices and texture coordinates from the mesh. g.version is left alone,
// as the callers keep it. The instance buffer must already exist.
void GlResources::upload(GlMesh& g, const Mesh& m, const std::vector<Vec3>* positions, const std::vector<Vec3>* normals) {
    const auto& pos = positions ? *positions : m.positions;
    const auto& nrm = normals ? *normals : m.normals;
    std::vector<float> data;
    data.reserve(pos.size() * 8);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        // Arrays shorter than the positions are filled up: a missing normal points up and a
        // missing texture coordinate is 0, so each vertex has its 8 floats.
        Vec3 n = i < nrm.size() ? nrm[i] : Vec3(0.f, 1.f, 0.f);
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0.f);
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    bool fresh = g.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array is bound before the buffers, because the index buffer binding is recorded
    // in whichever array is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 positions ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    // Streamed meshes send their indices only the first time. When the topology changes,
    // dynamicMesh hands over an emptied GlMesh, which counts as fresh again.
    if (fresh || !positions) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                     GL_STATIC_DRAW);
    }
    // The attribute layout is recorded in the vertex array with the buffer names. Later uploads
    // refill the same buffers, so it need not be set again.
    if (fresh) {
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Per instance: the model matrix in four columns, then the colour.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // An instance is 20 floats, 80 bytes. An attribute holds four floats at most, so the
        // matrix takes locations 3 to 6 and the colour 7; divisor 1 makes them advance once an
        // instance instead of once a vertex.
        const GLsizei istride = 20 * sizeof(float);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + c, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(16 * sizeof(float)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
    g.vertexCount = pos.size();
    g.indexCount = m.indices.size();
    // The box starts at the first vertex and not at zero, or a mesh far from its origin would get
    // bounds stretched to the origin. Without vertices it stays the default.
    g.bounds = pos.empty() ? Bounds{} : Bounds{pos[0], pos[0]};
    for (const Vec3& p : pos) g.bounds.min = glm::min(g.bounds.min, p), g.bounds.max = glm::max(g.bounds.max, p);
}

// Makes the next instanced draw start at instance first. OpenGL 3.3 has no base instance argument,
// so the attribute pointers are moved instead: first = 3 starts at byte 240. The vertex array is
// left bound for the draw.
void GlResources::bindInstances(const GlMesh& g, std::size_t first) {
    glBindVertexArray(g.vao);
    // glVertexAttribPointer takes the buffer bound at that moment, so the instance buffer has to
    // be bound even though the vertex array is.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = 20 * sizeof(float);
    const std::uintptr_t base = first * stride;
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
}

GlMesh& GlResources::mesh(const std::shared_ptr<Mesh>& m) {
    // The key is only an address, and a new mesh may be given the address of one that has been
    // freed. The weak owner tells them apart, and buffers of the earlier mesh are deleted before
    // the entry is reused.
    auto& e = meshes_[m.get()];
    if (e.owner.expired() || e.owner.lock() != m) {
        if (e.gl.vao) glDeleteVertexArrays(1, &e.gl.vao), glDeleteBuffers(1, &e.gl.vbo), glDeleteBuffers(1, &e.gl.ibo);
        e = MeshEntry{m, {}};
    }
    // A mesh that has changed is uploaded into its existing buffers. The version is noted after
    // the upload, so an unchanged mesh costs no more than this comparison on later calls.
    if (e.gl.version != m->version()) {
        upload(e.gl, *m, nullptr, nullptr);
        e.gl.version = m->version();
    }
    return e.gl;
}

GlMesh& GlResources::dynamicMesh(const void* owner, const Mesh& topology, const std::vector<Vec3>& positions,
                                 const std::vector<Vec3>& normals) {
    // The owner is used as a key and never read through, so the pointer's type does not matter.
    GlMesh& g = dynamic_[owner];
    // The indices are uploaded again only when the topology changes.
    if (g.version != topology.version() || g.vertexCount != positions.size()) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao), glDeleteBuffers(1, &g.vbo), glDeleteBuffers(1, &g.ibo);
        // An emptied GlMesh has no vertex array, which makes upload create the buffers, send the
        // indices and set the layout again.
        g = GlMesh{};
        g.version = topology.version();
    }
    upload(g, topology, &positions, &normals);
    return g;
}

// Returns null for an owner that has not been uploaded since the last sweep. The entry may be from
// an earlier frame, so the caller compares its frame and version, as drawSkinned does.
GlMesh* GlResources::dynamicMeshOf(const void* owner) {
    auto it = dynamic_.find(owner);
    return it == dynamic_.end() ? nullptr : &it->second;
}

// Returns a texture name that can be bound in any case where loading fails: null, unreadable files
// and too little pixel data all give the white texture.
GLuint GlResources::texture(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    if (t->isRenderTarget()) return target(t).color;
    auto& e = textures_[t.get()];
    // As with meshes, an address may come back with another texture behind it. The new entry also
    // clears the failed mark of the old one.
    if (e.owner.expired() || e.owner.lock() != t) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = TextureEntry{t, 0, 0, false};
    }
    // Checked before the version, so a file that could not be read is tried and logged once, not
    // in every frame.
    if (e.failed) return white_;
    if (e.id && e.version == t->version()) return e.id;
    int w = t->width(), h = t->height();
    std::vector<std::uint8_t> decoded;
    // Points at the texture's own pixels, or at decoded when there is a file. The decoded bytes
    // live only until the end of this call; GL has its copy by then.
    const std::vector<std::uint8_t>* px = &t->pixels();
    if (!t->file().empty()) {
        std::string error;
        if (!readImageFile(t->file(), w, h, decoded, error)) {
            log_.error(error);
            e.failed = true;
            return white_;
        }
        t->setDecodedSize(w, h);
        px = &decoded;
    }
    // Four bytes a pixel are needed, or the copy below would read past the end. No failure is
    // noted here, so pixels supplied later are picked up by the next call.
    if (w <= 0 || h <= 0 || px->size() < static_cast<std::size_t>(w) * h * 4) return white_;
    // Rows are stored from the top; the first row uploaded is the bottom of the picture (v = 0).
    std::vector<std::uint8_t> flipped(px->size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    // With a height of 4, row 3 goes to row 0 and row 0 to row 3.
    for (int y = 0; y < h; ++y) std::copy_n(px->data() + (h - 1 - y) * row, row, flipped.data() + y * row);
    // A changed texture keeps its GL name, and only the contents are replaced.
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    uploadMipmapped(GL_RGBA8, GL_RGBA, w, h, 4, flipped.data());
    bool point = t->filter == TextureFilter::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t->wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t->version();
    return e.id;
}

GLuint GlResources::cube(const std::shared_ptr<Texture>& t) {
    // There is no white cube to fall back on, so 0 means no cube map, and callers have to test for
    // it.
    if (!t || !t->isCube()) return 0;
    auto& e = cubes_[t.get()];
    if (e.owner.expired() || e.owner.lock() != t) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = TextureEntry{t, 0, 0, false};
    }
    if (e.failed) return 0;
    std::uint64_t version = t->version();
    // Mixes the versions of the faces into one number, with 0 for an absent face, so that a change
    // to a single face leads to a new upload. The factor 31 makes the position of a face count as
    // well as its version.
    for (auto& f : t->faces()) version = version * 31 + (f ? f->version() : 0);
    if (e.id && e.version == version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        const std::shared_ptr<Texture>& f = t->faces()[std::size_t(i)];
        int w = 1, h = 1;
        std::vector<std::uint8_t> px = {255, 255, 255, 255};
        if (f && !f->file().empty()) {
            std::string error;
            if (!readImageFile(f->file(), w, h, px, error)) {
                log_.error(error);
                // One unreadable face gives up the whole cube, and later calls return 0 without
                // reading files again. A name generated by then stays in the entry and is deleted
                // with it.
                e.failed = true;
                return 0;
            }
        } else if (f && f->width() > 0 && f->pixels().size() >= std::size_t(f->width()) * f->height() * 4) {
            w = f->width(), h = f->height(), px = f->pixels();
        }
        // Each face as stored, first row first: that is how cube-map pictures are laid out.
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping in all three directions keeps the filter from fetching the opposite edge of a face,
    // which would show as seams.
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
    e.version = version;
    return e.id;
}

GlTarget& GlResources::target(const std::shared_ptr<Texture>& t) {
    auto& e = targets_[t.get()];
    if (e.owner.expired() || e.owner.lock() != t) {
        // For an entry just created all names are 0, so this does nothing; otherwise it frees the
        // target of a texture that is gone.
        e.gl.release();
        e.owner = t;
    }
    // Called each time, so a texture that has changed size gets a new target here. At an unchanged
    // size it returns at once and the contents stay.
    e.gl.resize(t->width(), t->height());
    return e.gl;
}

// Frees targets whose texture no longer exists. Erasing hands back the next iterator, so the loop
// steps forward itself only past entries that stay.
void GlResources::sweepTargets() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        it->second.gl.release();
        it = targets_.erase(it);
    }
}

// Frees the GL objects of meshes, textures, cubes and targets whose owners are gone. Pointers from
// mesh() to such entries and all those from dynamicMesh() end here, so it must not run between
// collecting draws and issuing them.
void GlResources::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        GlMesh& g = it->second.gl;
        if (g.vao) glDeleteVertexArrays(1, &g.vao), glDeleteBuffers(1, &g.vbo), glDeleteBuffers(1, &g.ibo);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = cubes_.begin(); it != cubes_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = cubes_.erase(it);
    }
    sweepTargets();
    // Skinned buffers are keyed by renderer; all are rebuilt on demand, so dropping them is safe.
    for (auto& [k, g] : dynamic_) glDeleteVertexArrays(1, &g.vao), glDeleteBuffers(1, &g.vbo), glDeleteBuffers(1, &g.ibo);
    dynamic_.clear();
}

// Streams the vertices and draws them in one call. With quads, four vertices make a quad, listed
// in order around it; otherwise three make a triangle. Program, textures and blending are the
// caller's to set.
void GlResources::drawQuads(const std::vector<QuadVertex>& verts, bool quads) {
    if (verts.empty()) return;
    glBindVertexArray(quadVao_);
    // The vertex array does not remember the GL_ARRAY_BUFFER binding, so the upload needs it set
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    if (!quads) {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    } else {
        std::size_t n = verts.size() / 4;
        // The indices are the same for all quads, so the buffer only ever grows. It starts with
        // room for 1024 quads (6144 indices), and smaller draws use the front of it; 1500 quads
        // rebuild it with 9000.
        if (quadIndexCount_ < n * 6) {
            std::vector<std::uint32_t> idx;
            std::size_t cap = std::max<std::size_t>(n, 1024);
            idx.reserve(cap * 6);
            // Each quad becomes two triangles that share the diagonal from its first to its third
            // corner: quad 1 gives 4, 5, 6 and 4, 6, 7.
            for (std::uint32_t q = 0; q < cap; ++q)
                idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
            // This reaches quadIbo_ through the vertex array bound above, which recorded it in the
            // constructor.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
            quadIndexCount_ = idx.size();
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

} // namespace plat
