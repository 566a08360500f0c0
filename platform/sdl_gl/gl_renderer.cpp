#include "platform/sdl_gl/gl_renderer.hpp"

#include "platform/sdl_gl/gl_api.hpp"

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

const char* QUAD_FS = STARHOP_GLSL_VERSION R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 fragColor;
void main() {
    vec4 t = uTextured == 1 ? texture(uTex, vUv) : vec4(1.0);
    fragColor = t * vColor;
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

// Clip-space depth of the background quads: behind every model the camera
// keeps (its far plane is at 1).
constexpr float BACKGROUND_DEPTH = 0.9999f;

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
    for (unsigned& t : textures_) {
        if (t) {
            glDeleteTextures(1, &t);
        }
    }
    textures_.clear();
    opaquePages_.clear();
    glDeleteProgram(meshProgram_);
    glDeleteProgram(quadProgram_);
    meshProgram_ = quadProgram_ = 0;
    for (auto& m : meshes_) {
        m = {};
    }
    quadVao_ = quadVbo_ = 0;
}

bool GlRenderer::Init(std::string& error) {
    meshProgram_ = Link(MESH_VS, MESH_FS, error);
    quadProgram_ = meshProgram_ ? Link(QUAD_VS, QUAD_FS, error) : 0;
    if (!meshProgram_ || !quadProgram_) {
        return false;
    }
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k) {
        MeshData data = BuildPrimitive(static_cast<PrimitiveKind>(k));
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
    textures_.assign(2, 0);
    opaquePages_.assign(2, false);
    glGenTextures(2, textures_.data());
    return true;
}

void GlRenderer::Upload(unsigned texture, int width, int height, const std::vector<uint8_t>& rgba) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of any width (pages are sized to their content).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::SetTexture(int page, int width, int height, const std::vector<uint8_t>& rgba) {
    if (page < 0 || page > 1 || textures_.size() < 2 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return;
    }
    Upload(textures_[static_cast<size_t>(page)], width, height, rgba);
}

int GlRenderer::AddTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    if (textures_.size() < 2 || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return -1;
    }
    size_t page = 2;
    while (page < textures_.size() && textures_[page]) {
        ++page;
    }
    if (page == textures_.size()) {
        textures_.push_back(0);
        opaquePages_.push_back(false);
    }
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4) {
        opaque = rgba[i] == 255;
    }
    opaquePages_[page] = opaque;
    glGenTextures(1, &textures_[page]);
    Upload(textures_[page], width, height, rgba);
    return static_cast<int>(page);
}

void GlRenderer::RemoveTexture(int page) {
    if (page < 2 || static_cast<size_t>(page) >= textures_.size() || !textures_[static_cast<size_t>(page)]) {
        return;
    }
    glDeleteTextures(1, &textures_[static_cast<size_t>(page)]);
    textures_[static_cast<size_t>(page)] = 0;
    opaquePages_[static_cast<size_t>(page)] = false;
}

void GlRenderer::DrawQuads(const std::vector<DrawList::Quad>& quads, int width, int height, float depth) {
    if (quads.empty()) {
        return;
    }
    glUseProgram(quadProgram_);
    glUniform1f(glGetUniformLocation(quadProgram_, "uDepth"), depth);
    glUniform2f(glGetUniformLocation(quadProgram_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(quadProgram_, "uTex"), 0);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Consecutive quads with the same texture go in one draw.
    size_t i = 0;
    while (i < quads.size()) {
        int page = quads[i].texture;
        scratch_.clear();
        size_t j = i;
        for (; j < quads.size() && quads[j].texture == page; ++j) {
            const auto& q = quads[j];
            static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
            for (int k : ORDER) {
                auto c = static_cast<size_t>(k * 2);
                scratch_.insert(scratch_.end(), {q.xy[c], q.xy[c + 1], q.uv[c], q.uv[c + 1], q.color[0], q.color[1],
                                                 q.color[2], q.color[3]});
            }
        }
        bool textured = page >= 0 && static_cast<size_t>(page) < textures_.size() && textures_[static_cast<size_t>(page)];
        bool opaque = textured && static_cast<size_t>(page) < opaquePages_.size() && opaquePages_[static_cast<size_t>(page)];
        for (size_t k = i; k < j && opaque; ++k) {
            opaque = quads[k].color[3] >= 1.0f;
        }
        const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
        if (opaque && blending) {
            glDisable(GL_BLEND);
        }
        glUniform1i(glGetUniformLocation(quadProgram_, "uTextured"), textured ? 1 : 0);
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(page)]);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 8));
        if (opaque && blending) {
            glEnable(GL_BLEND);
        }
        ++drawCalls_;
        i = j;
    }
}

void GlRenderer::DrawMeshes(const DrawList& list, const std::vector<DrawList::Mesh>& meshes, Opacity which) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, list.viewProjection.data());
    glUniform3fv(glGetUniformLocation(meshProgram_, "uLightDir"), 1, list.lightDirection.data());
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k) {
        scratch_.clear();
        int count = 0;
        for (const auto& m : meshes) {
            if (static_cast<int>(m.kind) != k) {
                continue;
            }
            const bool opaque = m.color[3] >= 1.0f;
            if ((which == Opacity::Opaque && !opaque) || (which == Opacity::Translucent && opaque)) {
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
}

void GlRenderer::Draw(const DrawList& list, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(list.clearColor[0], list.clearColor[1], list.clearColor[2], list.clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Opaque models first, without blending: nothing behind them is read.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    DrawMeshes(list, list.meshes, Opacity::Opaque);
    // The background then fills only what they left uncovered: drawn at the
    // far end of the depth range without writing depth, its pixels behind a
    // model fail the depth test instead of being shaded and then painted
    // over (it covers the whole screen, the models much of it).
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawQuads(list.background, width, height, BACKGROUND_DEPTH);
    glDepthMask(GL_TRUE);
    DrawMeshes(list, list.meshes, Opacity::Translucent);
    glDisable(GL_DEPTH_TEST);
    DrawQuads(list.overlay, width, height);
    if (!list.overlayMeshes.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        DrawMeshes(list, list.overlayMeshes, Opacity::All);
        glDisable(GL_DEPTH_TEST);
    }
    DrawQuads(list.topmost, width, height);
    glBindVertexArray(0);
}

} // namespace platform
