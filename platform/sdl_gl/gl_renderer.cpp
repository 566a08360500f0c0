#include "platform/sdl_gl/gl_renderer.hpp"

#include "platform/sdl_gl/gl_api.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

const char* MESH_VS = STARHOP_GLSL_VERSION R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = normalize(mat3(aModel) * aNormal);
    vColor = aColor;
    gl_Position = uViewProj * aModel * vec4(aPos, 1.0);
}
)";

const char* MESH_FS = STARHOP_GLSL_VERSION R"(in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), -normalize(uLightDir)), 0.0);
    // Three soft steps and a generous ambient: a toon look without harsh shadows.
    float stepLight = d > 0.6 ? 1.0 : (d > 0.2 ? 0.8 : 0.62);
    fragColor = vec4(vColor.rgb * stepLight, vColor.a);
}
)";

const char* QUAD_VS = STARHOP_GLSL_VERSION R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, uDepth, 1.0);
}
)";

// One quad program per kind of run rather than one with a branch: the
// software rasteriser runs a plain "texture", "texture times colour" or
// "colour" shader much faster than one switching between them, and every
// varying it need not interpolate saves work on each pixel.
const char* QUAD_TINTED_FS = STARHOP_GLSL_VERSION R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

const char* QUAD_PLAIN_VS = STARHOP_GLSL_VERSION R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, uDepth, 1.0);
}
)";

const char* QUAD_PLAIN_FS = STARHOP_GLSL_VERSION R"(in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

const char* QUAD_FLAT_FS = STARHOP_GLSL_VERSION R"(in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

unsigned Compile(unsigned type, const char* src, std::string& error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) {
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A picture drawn within this share of its own size shows each texel on
// about one pixel: sampling the nearest texel looks the same as blending
// four, and saves the software rasteriser about a third of its work on the
// backdrop, most of the screen. A backdrop's soft art takes a little
// stretch (540 texels over 552 pixels) without a visible seam; sharp UI
// pictures only a rounding's worth.
constexpr float NEAREST_SCALE_SLACK_BACKDROP = 0.03f;
constexpr float NEAREST_SCALE_SLACK = 0.005f;

// Round shapes with this many sides stray from the true circle by
// 1 - cos(pi / 12), 3.4 % of their radius: under half a pixel up to a
// radius of COARSE_MAX_RADIUS pixels, where a quarter of the triangles do.
constexpr int COARSE_SEGMENTS = 12;
constexpr float COARSE_MAX_RADIUS = 14.0f;

bool AxisAligned(const DrawList::Quad& q) {
    return q.xy[1] == q.xy[3] && q.xy[5] == q.xy[7] && q.xy[0] == q.xy[6] && q.xy[2] == q.xy[4] &&
           q.uv[1] == q.uv[3] && q.uv[5] == q.uv[7] && q.uv[0] == q.uv[6] && q.uv[2] == q.uv[4];
}

// Whether the quad shows its texels about one to one on screen.
bool OneToOne(const DrawList::Quad& q, int pageWidth, int pageHeight, float slack) {
    if (!AxisAligned(q)) {
        return false;
    }
    const float pixelsX = std::fabs(q.xy[2] - q.xy[0]), pixelsY = std::fabs(q.xy[5] - q.xy[1]);
    const float texelsX = std::fabs(q.uv[2] - q.uv[0]) * static_cast<float>(pageWidth);
    const float texelsY = std::fabs(q.uv[5] - q.uv[1]) * static_cast<float>(pageHeight);
    if (texelsX < 1.0f || texelsY < 1.0f) {
        return false;
    }
    return std::fabs(pixelsX / texelsX - 1.0f) <= slack && std::fabs(pixelsY / texelsY - 1.0f) <= slack;
}

} // namespace

GlRenderer::~GlRenderer() { Shutdown(); }

void GlRenderer::Shutdown() {
    if (!meshProgram_) {
        return;
    }
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instances);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    ReleaseKept();
    for (Page& p : pages_) {
        if (p.texture) {
            glDeleteTextures(1, &p.texture);
        }
    }
    pages_.clear();
    ReleaseStill();
    glDeleteProgram(meshProgram_);
    for (QuadProgram& q : quadPrograms_) {
        glDeleteProgram(q.program);
        q = {};
    }
    meshProgram_ = 0;
    for (auto& m : meshes_) {
        m = {};
    }
    quadVao_ = quadVbo_ = 0;
}

bool GlRenderer::Init(std::string& error) {
    meshProgram_ = Link(MESH_VS, MESH_FS, error);
    if (!meshProgram_) {
        return false;
    }
    const char* const QUAD_SHADERS[QUAD_PROGRAMS][2] = {
        {QUAD_VS, QUAD_FLAT_FS}, {QUAD_VS, QUAD_TINTED_FS}, {QUAD_PLAIN_VS, QUAD_PLAIN_FS}};
    for (int k = 0; k < QUAD_PROGRAMS; ++k) {
        QuadProgram& q = quadPrograms_[k];
        q.program = Link(QUAD_SHADERS[k][0], QUAD_SHADERS[k][1], error);
        if (!q.program) {
            return false;
        }
        q.screen = glGetUniformLocation(q.program, "uScreen");
        q.depth = glGetUniformLocation(q.program, "uDepth");
        if (k != FLAT) {
            glUseProgram(q.program);
            glUniform1i(glGetUniformLocation(q.program, "uTex"), 0);
        }
    }
    glUseProgram(0);
    viewProjLocation_ = glGetUniformLocation(meshProgram_, "uViewProj");
    lightDirLocation_ = glGetUniformLocation(meshProgram_, "uLightDir");
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count) * DETAILS; ++k) {
        const auto kind = static_cast<PrimitiveKind>(k / DETAILS);
        MeshData data = k % DETAILS == 0 ? BuildPrimitive(kind) : BuildPrimitive(kind, COARSE_SEGMENTS);
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(data.indices.size());
        // Per-instance model matrix (4 columns) and colour.
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        const GLsizei stride = 20 * sizeof(float);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
            glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(c) * 4 * sizeof(float)));
            glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16 * sizeof(float)));
        glVertexAttribDivisor(6, 1);
    }
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const GLsizei qstride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, qstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qstride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, qstride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    pages_.assign(2, Page{});
    for (Page& p : pages_) {
        glGenTextures(1, &p.texture);
    }
    return true;
}

void GlRenderer::Upload(Page& page, int width, int height, const std::vector<uint8_t>& rgba) {
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // A page whose colour is grey everywhere (the glyph page: white text
    // with soft edges) keeps only what differs per pixel, and the sampler's
    // swizzle puts the rest back. Filtering works per channel, so what the
    // shaders read is the same as from the full four channels; the driver
    // holds a half or a quarter of the bytes.
#ifdef GL_TEXTURE_SWIZZLE_RGBA
    bool grey = true, white = true;
#else
    // WebGL has no swizzle to put the missing channels back, so the browser
    // keeps every page in four channels.
    bool grey = false, white = false;
#endif
    for (size_t i = 0; i + 3 < rgba.size() && grey; i += 4) {
        grey = rgba[i] == rgba[i + 1] && rgba[i] == rgba[i + 2];
        white = white && rgba[i] == 255;
    }
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    if (grey) {
        const size_t pixels = rgba.size() / 4;
        const size_t channels = white ? 1 : 2;
        std::vector<uint8_t> packed(pixels * channels);
        for (size_t i = 0; i < pixels; ++i) {
            if (white) {
                packed[i] = rgba[i * 4 + 3];
            } else {
                packed[i * 2] = rgba[i * 4];
                packed[i * 2 + 1] = rgba[i * 4 + 3];
            }
        }
        // Rows of one or two bytes a pixel need not start on four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (white) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, packed.data());
            swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE;
            swizzle[3] = GL_RED;
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, packed.data());
            swizzle[0] = swizzle[1] = swizzle[2] = GL_RED;
            swizzle[3] = GL_GREEN;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else {
        // Rows of any width (pages are sized to their content).
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
#ifdef GL_TEXTURE_SWIZZLE_RGBA
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#else
    static_cast<void>(swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++picturesVersion_;
    page.width = width;
    page.height = height;
    page.nearest = false;
    page.opaque = true;
    for (size_t i = 3; i < rgba.size() && page.opaque; i += 4) {
        page.opaque = rgba[i] == 255;
    }
}

void GlRenderer::SetTexture(int page, int width, int height, const std::vector<uint8_t>& rgba) {
    if (page < 0 || page > 1 || pages_.size() < 2 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return;
    }
    Upload(pages_[static_cast<size_t>(page)], width, height, rgba);
}

int GlRenderer::AddTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    if (pages_.size() < 2 || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return -1;
    }
    size_t page = 2;
    while (page < pages_.size() && pages_[page].texture) {
        ++page;
    }
    if (page == pages_.size()) {
        pages_.emplace_back();
    }
    pages_[page] = Page{};
    glGenTextures(1, &pages_[page].texture);
    Upload(pages_[page], width, height, rgba);
    return static_cast<int>(page);
}

void GlRenderer::RemoveTexture(int page) {
    if (page < 2 || static_cast<size_t>(page) >= pages_.size() || !pages_[static_cast<size_t>(page)].texture) {
        return;
    }
    glDeleteTextures(1, &pages_[static_cast<size_t>(page)].texture);
    pages_[static_cast<size_t>(page)] = Page{};
    ++picturesVersion_;
}

void GlRenderer::DrawQuads(const std::vector<DrawList::Quad>& quads, int width, int height, float depth) {
    if (quads.empty()) {
        return;
    }
    for (const QuadProgram& q : quadPrograms_) {
        glUseProgram(q.program);
        glUniform1f(q.depth, depth);
        glUniform2f(q.screen, static_cast<float>(width), static_cast<float>(height));
    }
    int programInUse = QUAD_PROGRAMS - 1;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    bool blending = true;
    // Consecutive quads with the same texture go in one draw.
    size_t i = 0;
    while (i < quads.size()) {
        const int pageNumber = quads[i].texture;
        Page* page = pageNumber >= 0 && static_cast<size_t>(pageNumber) < pages_.size() &&
                             pages_[static_cast<size_t>(pageNumber)].texture
                         ? &pages_[static_cast<size_t>(pageNumber)]
                         : nullptr;
        // A run of fully opaque pixels (flat colours or an opaque page under
        // an opaque tint) needs no blending: the result is the same, and the
        // rasteriser skips reading what lies behind. An untinted run needs
        // no colour; one shown one to one, no filtering.
        bool opaque = !page || page->opaque, white = page != nullptr, oneToOne = page != nullptr;
        scratch_.clear();
        size_t j = i;
        for (; j < quads.size() && quads[j].texture == pageNumber; ++j) {
            const auto& q = quads[j];
            opaque = opaque && q.color[3] >= 1.0f;
            white = white && q.color[0] >= 1.0f && q.color[1] >= 1.0f && q.color[2] >= 1.0f && q.color[3] >= 1.0f;
            oneToOne = oneToOne && OneToOne(q, page->width, page->height,
                                            page->opaque ? NEAREST_SCALE_SLACK_BACKDROP : NEAREST_SCALE_SLACK);
            static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
            for (int k : ORDER) {
                auto c = static_cast<size_t>(k * 2);
                scratch_.insert(scratch_.end(), {q.xy[c], q.xy[c + 1], q.uv[c], q.uv[c + 1], q.color[0], q.color[1],
                                                 q.color[2], q.color[3]});
            }
        }
        if (opaque == blending) {
            blending = !opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        const int program = !page ? FLAT : white ? PLAIN : TINTED;
        if (program != programInUse) {
            glUseProgram(quadPrograms_[program].program);
            programInUse = program;
        }
        if (page) {
            glBindTexture(GL_TEXTURE_2D, page->texture);
            if (page->nearest != oneToOne) {
                page->nearest = oneToOne;
                const GLint filter = oneToOne ? GL_NEAREST : GL_LINEAR;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 8));
        ++drawCalls_;
        i = j;
    }
    glEnable(GL_BLEND);
}

void GlRenderer::DrawMeshes(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, Opacity which) {
    glUseProgram(meshProgram_);
    // A see-through model shows its near side only: its far side would be
    // tinted in or dropped by the depth test as its triangles come. The
    // shapes wind clockwise on screen as seen from outside (the side GL
    // calls its back), so the far side is the one GL calls front.
    const bool nearSideOnly = which == Opacity::Translucent;
    if (nearSideOnly) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    }
    glUniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, list.viewProjection.data());
    glUniform3fv(lightDirLocation_, 1, list.lightDirection.data());
    const auto& vp = list.viewProjection;
    // Clip-space x per world unit (the camera's right row): with the clip w
    // at a model's centre, how many pixels a world unit spans there.
    const float unitX = std::sqrt(vp[0] * vp[0] + vp[4] * vp[4] + vp[8] * vp[8]) * 0.5f *
                        static_cast<float>(viewportWidth_);
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count) * DETAILS; ++k) {
        const auto kind = static_cast<PrimitiveKind>(k / DETAILS);
        const bool coarse = k % DETAILS == 1;
        scratch_.clear();
        int count = 0;
        for (const auto& m : meshes) {
            if (m.kind != kind) {
                continue;
            }
            const bool opaque = m.color[3] >= 1.0f;
            if ((which == Opacity::Opaque && !opaque) || (which == Opacity::Translucent && opaque)) {
                continue;
            }
            if (kind != PrimitiveKind::Box && kind != PrimitiveKind::Quad) {
                // The round sides' radius on screen, from the widest of the
                // model's axes across (half a unit each).
                const float w = vp[3] * m.model[12] + vp[7] * m.model[13] + vp[11] * m.model[14] + vp[15];
                float across = 0.0f;
                for (int c : {0, 1, 2}) {
                    const auto i = static_cast<size_t>(c * 4);
                    across = std::max(across, std::sqrt(m.model[i] * m.model[i] + m.model[i + 1] * m.model[i + 1] +
                                                        m.model[i + 2] * m.model[i + 2]));
                }
                const bool small = w > 1.0e-4f && 0.5f * across * unitX / w <= COARSE_MAX_RADIUS;
                if (small != coarse) {
                    continue;
                }
            } else if (coarse) {
                continue;
            }
            scratch_.insert(scratch_.end(), m.model.begin(), m.model.end());
            scratch_.insert(scratch_.end(), m.color.begin(), m.color.end());
            ++count;
        }
        if (count == 0) {
            continue;
        }
        GpuMesh& g = meshes_[k];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++drawCalls_;
    }
    if (nearSideOnly) {
        glDisable(GL_CULL_FACE);
    }
}

bool GlRenderer::CoversScreen(const DrawList::Quad& q, int width, int height) const {
    const bool opaquePage = q.texture >= 0 && static_cast<size_t>(q.texture) < pages_.size() &&
                            pages_[static_cast<size_t>(q.texture)].texture && pages_[static_cast<size_t>(q.texture)].opaque;
    return opaquePage && q.color[3] >= 1.0f && AxisAligned(q) && std::min(q.xy[0], q.xy[2]) <= 0.0f &&
           std::max(q.xy[0], q.xy[2]) >= static_cast<float>(width) && std::min(q.xy[1], q.xy[5]) <= 0.0f &&
           std::max(q.xy[1], q.xy[5]) >= static_cast<float>(height);
}

void GlRenderer::DrawBackground(const DrawList& list, int width, int height) {
    drawCalls_ = 0;
    viewportWidth_ = width;
    glViewport(0, 0, width, height);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // An opaque backdrop over the whole screen repaints every pixel: clearing
    // the colour first would be a full-screen pass for nothing.
    if (!list.background.empty() && CoversScreen(list.background.front(), width, height)) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(list.clearColor[0], list.clearColor[1], list.clearColor[2], list.clearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The background first, with no depth test: the models come over it.
    // (Drawing it after the opaque models, only where they left the screen
    // uncovered, saves less than the depth test costs on every pixel.)
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawQuads(list.background, width, height, 0.0f);
}

void GlRenderer::DrawAbove(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, int width, int height) {
    // Opaque models without blending: nothing behind them is read.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    DrawMeshes(list, meshes, Opacity::Opaque);
    glEnable(GL_BLEND);
    DrawMeshes(list, meshes, Opacity::Translucent);
    glDisable(GL_DEPTH_TEST);
    DrawQuads(list.overlay, width, height, 0.0f);
    if (!list.overlayMeshes.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Opaque first, as in the room: a model drawn in one go with the
        // see-through ones could land behind a glass already drawn (the
        // small, coarse shapes go after the smooth ones) and vanish, like
        // the eyes behind the shop preview's helmet.
        glDisable(GL_BLEND);
        DrawMeshes(list, list.overlayMeshes, Opacity::Opaque);
        glEnable(GL_BLEND);
        DrawMeshes(list, list.overlayMeshes, Opacity::Translucent);
        glDisable(GL_DEPTH_TEST);
    }
    DrawQuads(list.topmost, width, height, 0.0f);
    glBindVertexArray(0);
}

void GlRenderer::Draw(const DrawList& list, int width, int height, const ScreenRect* region) {
    if (region) {
        // GL counts rows from the bottom.
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x, height - region->y - region->height, region->width, region->height);
    }
    DrawBackground(list, width, height);
    DrawAbove(list, list.meshes, width, height);
    if (region) {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GlRenderer::DrawKept(const DrawList& list, int width, int height, const ScreenRect* region) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The kept copy lives in the still layer's pixels: one buffer the size
    // of the window serves still screens and levels in turn, and its copy
    // to the window is a plain one.
    if (!stillUnavailable_) {
        const bool holdsScreen = keptInLayer_ && stillFramebuffer_ && stillWidth_ == width && stillHeight_ == height;
        if (MakeStillLayer(width, height)) {
            DrawKeptInLayer(list, width, height, holdsScreen ? region : nullptr);
            return true;
        }
        stillUnavailable_ = true;
    }
    if (!keptFramebuffer_ || keptWidth_ != width || keptHeight_ != height) {
        ReleaseKept();
        // The colour is a texture, shown on the window as a quad drawn one
        // texel to a pixel: the very draw of an opaque backdrop, which the
        // driver has ready. A framebuffer blit between the two would make
        // it build a shader of its own (the window's rows run the other
        // way), a few megabytes of compiler code and data for the rest of
        // the run.
        glGenFramebuffers(1, &keptFramebuffer_);
        glGenTextures(1, &keptColour_);
        glBindTexture(GL_TEXTURE_2D, keptColour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Depth as precise as the window's, so that models meeting each
        // other draw the same pixels through the copy as straight to the
        // window.
        GLint windowDepthBits = 24, windowDepthType = GL_UNSIGNED_NORMALIZED;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &windowDepthBits);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                              &windowDepthType);
        GLenum depthFormat = windowDepthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
        if (windowDepthBits > 24) {
#ifdef GL_DEPTH_COMPONENT32
            depthFormat = windowDepthType == GL_FLOAT ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT32;
#else
            depthFormat = GL_DEPTH_COMPONENT32F;
#endif
        }
        glGenRenderbuffers(1, &keptDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, keptDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptColour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            ReleaseKept();
            return false;
        }
        // A page of its own, opaque: drawn without blending.
        size_t page = 2;
        while (page < pages_.size() && pages_[page].texture) {
            ++page;
        }
        if (page == pages_.size()) {
            pages_.emplace_back();
        }
        pages_[page] = Page{keptColour_, width, height, true, true};
        keptPage_ = static_cast<int>(page);
        keptWidth_ = width;
        keptHeight_ = height;
        region = nullptr; // nothing in it yet
    }
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    Draw(list, width, height, region);
    const int calls = drawCalls_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Texture rows run from the bottom, the screen's from the top.
    keptQuad_.assign(1, DrawList::Quad::Rect(0, 0, static_cast<float>(width), static_cast<float>(height),
                                             {1, 1, 1, 1}, keptPage_, 0, 1, 1, 0));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    DrawQuads(keptQuad_, width, height, 0.0f);
    glBindVertexArray(0);
    drawCalls_ = calls + 1;
    return true;
}

void GlRenderer::DrawKeptInLayer(const DrawList& list, int width, int height, const ScreenRect* region) {
    // What the layer held of a level is gone.
    still_.Forget();
    keptInLayer_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
    TurnClipOrigin(true);
    // The layer's rows run from the top: so does the region's scissor.
    ScreenRect turned;
    if (region) {
        turned = {region->x, height - region->y - region->height, region->width, region->height};
    }
    Draw(list, width, height, region ? &turned : nullptr);
    TurnClipOrigin(false);
    const int calls = drawCalls_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawCalls_ = calls + 1;
}

void GlRenderer::TurnClipOrigin(bool fromTop) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(fromTop); // never asked for: the browser makes no still layer
#else
    glClipControl(fromTop ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
#endif
}

void GlRenderer::ReleaseKept() {
    // In the still layer the pixels stay, for the level that follows.
    keptInLayer_ = false;
    if (keptFramebuffer_) {
        glDeleteFramebuffers(1, &keptFramebuffer_);
        glDeleteTextures(1, &keptColour_);
        glDeleteRenderbuffers(1, &keptDepth_);
        if (keptPage_ >= 2 && static_cast<size_t>(keptPage_) < pages_.size()) {
            pages_[static_cast<size_t>(keptPage_)] = Page{};
        }
    }
    keptFramebuffer_ = 0;
    keptColour_ = keptDepth_ = 0;
    keptPage_ = -1;
    keptWidth_ = keptHeight_ = 0;
}

bool GlRenderer::MakeStillLayer(int width, int height) {
#ifdef __EMSCRIPTEN__
    // WebGL has no clip control to draw the layer the window's way up: the
    // browser draws each frame whole, and keeps still screens in a copy of
    // their own.
    static_cast<void>(width);
    static_cast<void>(height);
    return false;
#else
    if (stillFramebuffer_ && stillWidth_ == width && stillHeight_ == height) {
        return true;
    }
    FreeStillLayer();
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) {
        return false;
    }
    // A copy of depth needs the same depth format on both sides: the
    // window's, as its driver reports it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0, stencilBits = 0, depthType = GL_UNSIGNED_NORMALIZED;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                          &depthType);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    const bool floatDepth = depthType == GL_FLOAT;
    GLenum depthFormat = 0;
    if (stencilBits > 0) {
        depthFormat = floatDepth ? GL_DEPTH32F_STENCIL8 : depthBits == 24 ? GL_DEPTH24_STENCIL8 : 0;
    } else if (floatDepth) {
        depthFormat = depthBits == 32 ? GL_DEPTH_COMPONENT32F : 0;
    } else {
        depthFormat = depthBits == 16   ? GL_DEPTH_COMPONENT16
                      : depthBits == 24 ? GL_DEPTH_COMPONENT24
                      : depthBits == 32 ? GL_DEPTH_COMPONENT32
                                        : 0;
    }
    if (depthFormat == 0) {
        return false;
    }
    glGenFramebuffers(1, &stillFramebuffer_);
    glGenTextures(1, &stillColour_);
    glGenRenderbuffers(1, &stillDepth_);
    // Blue, green, red, alpha: the byte order of the software driver's
    // window, so that the copy to the window moves whole rows rather than
    // running a shader over every pixel. (An unsized format lets the driver
    // pick the one that matches the data given.)
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stillColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, stillDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stillColour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, stillDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
        FreeStillLayer();
        return false;
    }
    stillWidth_ = width;
    stillHeight_ = height;
    stillCopyMask_ = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0u);
    return true;
#endif
}

void GlRenderer::DrawOverStill(const DrawList& list, int width, int height) {
    stillModels_ = 0;
    stillBuilt_ = false;
    if (stillUnavailable_ || width <= 0 || height <= 0) {
        Draw(list, width, height);
        return;
    }
    // Whatever the layer holds from here on is the level's.
    keptInLayer_ = false;
    const StillLayer::Action action = still_.Plan(list, width, height, picturesVersion_);
    if (action == StillLayer::Action::DrawAll) {
        Draw(list, width, height);
        return;
    }
    if (action == StillLayer::Action::Build) {
        if (!MakeStillLayer(width, height)) {
            stillUnavailable_ = true;
            ReleaseStill();
            Draw(list, width, height);
            return;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        // The layer is drawn upside down, top row first as the window keeps
        // its rows, so that the copy to the window is a straight one; the
        // clip origin turns the picture, and the pixels are the same.
        glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
        TurnClipOrigin(true);
        DrawBackground(list, width, height);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        DrawMeshes(list, still_.kept(), Opacity::Opaque);
        glEnable(GL_BLEND);
        glBindVertexArray(0);
        TurnClipOrigin(false);
        stillBuilt_ = true;
    } else {
        drawCalls_ = 0;
        viewportWidth_ = width;
        glViewport(0, 0, width, height);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Copied turned back the right way up: rows as they lie in memory.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, stillCopyMask_, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (action == StillLayer::Action::Build && glGetError() != GL_NO_ERROR) {
        // The driver refused the copy: draw every frame as a whole.
        stillUnavailable_ = true;
        ReleaseStill();
        Draw(list, width, height);
        return;
    }
    ++drawCalls_;
    stillModels_ = static_cast<int>(still_.kept().size());
    DrawAbove(list, still_.rest(), width, height);
}

void GlRenderer::FreeStillLayer() {
    if (stillFramebuffer_) {
        glDeleteFramebuffers(1, &stillFramebuffer_);
        glDeleteTextures(1, &stillColour_);
        glDeleteRenderbuffers(1, &stillDepth_);
    }
    stillFramebuffer_ = stillColour_ = stillDepth_ = 0;
    stillWidth_ = stillHeight_ = 0;
    keptInLayer_ = false;
}

void GlRenderer::ReleaseStill() {
    FreeStillLayer();
    still_.Forget();
}

} // namespace platform
