#include "app/Renderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/GlHeaders.h"
#include "app/Lighting.h"
#include "app/PrimitiveMeshes.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Scene.h"

namespace magicshop::app {
namespace {

// A buffer of three-float vectors, bound to vertex attribute `attribute` of the bound vertex array.
GLuint UploadVectors(const std::vector<float>& floats, GLuint attribute) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    return buffer;
}

// Flat shading, lit once a face: the last vertex of each triangle carries the face's normal (see
// MeshData), taken into the world by the cofactors of the model's axes (right under uneven
// scales; only its direction counts) and turned to face the camera, so the far side of an open
// disc is lit as its near side. The colour is then handed to every pixel of the face unchanged.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 model0;
layout(location = 2) in vec4 model1;
layout(location = 3) in vec4 model2;
layout(location = 4) in vec4 model3;
layout(location = 5) in vec4 color;
layout(location = 6) in vec3 faceNormal;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform vec3 toLight;
uniform float ambient;
uniform float diffuse;
uniform int lit;
flat out vec4 faceColor;
void main() {
    vec4 world = mat4(model0, model1, model2, model3) * vec4(position, 1.0);
    gl_Position = viewProjection * world;
    float light = 1.0;
    if (lit != 0) {
        mat3 normalMatrix = mat3(cross(model1.xyz, model2.xyz), cross(model2.xyz, model0.xyz),
                                 cross(model0.xyz, model1.xyz));
        vec3 n = normalize(normalMatrix * faceNormal);
        if (dot(n, cameraPosition - world.xyz) < 0.0) n = -n;
        light = ambient + diffuse * max(dot(n, toLight), 0.0);
    }
    faceColor = vec4(min(color.rgb * light, vec3(1.0)), color.a);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
flat in vec4 faceColor;
out vec4 fragColor;
void main() {
    fragColor = faceColor;
}
)";

bool Compile(unsigned shader, const char* source, std::string& error) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = std::string("shader did not compile: ") + log;
    return false;
}

}  // namespace

Renderer::~Renderer() {
    Release();
}

bool Renderer::Init(std::string& error) {
    unsigned vs = glCreateShader(GL_VERTEX_SHADER);
    unsigned fs = glCreateShader(GL_FRAGMENT_SHADER);
    bool compiled = Compile(vs, kVertexShader, error) && Compile(fs, kFragmentShader, error);
    if (compiled) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
            error = std::string("shader did not link: ") + log;
            compiled = false;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!compiled) return false;

    viewProjection_ = glGetUniformLocation(program_, "viewProjection");
    cameraPosition_ = glGetUniformLocation(program_, "cameraPosition");
    toLight_ = glGetUniformLocation(program_, "toLight");
    ambient_ = glGetUniformLocation(program_, "ambient");
    diffuse_ = glGetUniformLocation(program_, "diffuse");
    lit_ = glGetUniformLocation(program_, "lit");

    glGenBuffers(1, &instanceBuffer_);
    for (int s = 0; s < engine::kPrimitiveShapeCount; ++s)
        for (int level = 0; level < kDetailLevels; ++level) {
            MeshData data = BuildPrimitiveMesh(static_cast<engine::PrimitiveShape>(s),
                                               kDetailSegments[static_cast<size_t>(level)]);
            GpuMesh& mesh = meshes_[static_cast<size_t>(s)][static_cast<size_t>(level)];
            glGenVertexArrays(1, &mesh.vao);
            glBindVertexArray(mesh.vao);
            mesh.vertices = UploadVectors(data.positions, 0);
            mesh.normals = UploadVectors(data.normals, 6);
            glGenBuffers(1, &mesh.indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            mesh.indexCount = static_cast<int>(data.indices.size());

            // Per-instance model matrix (four columns) and colour, all from the one instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const GLsizei stride = sizeof(ShapeInstance);
            for (int column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(static_cast<GLuint>(1 + column));
                glVertexAttribPointer(
                    static_cast<GLuint>(1 + column), 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<const void*>(offsetof(ShapeInstance, model) + column * 4 * sizeof(float)));
                glVertexAttribDivisor(static_cast<GLuint>(1 + column), 1);
            }
            glEnableVertexAttribArray(5);
            glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ShapeInstance, color)));
            glVertexAttribDivisor(5, 1);
        }
    glBindVertexArray(0);
    // The face's own vertex is its last (the default convention, stated here as the meshes rely on it).
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(status) + " while preparing the meshes";
        return false;
    }
    return true;
}

void Renderer::Release() {
    for (auto& levels : meshes_)
        for (GpuMesh& mesh : levels) {
            if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
            if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
            if (mesh.normals) glDeleteBuffers(1, &mesh.normals);
            if (mesh.indices) glDeleteBuffers(1, &mesh.indices);
            mesh = {};
        }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (program_) glDeleteProgram(program_);
    instanceBuffer_ = program_ = 0;
}

void Renderer::DrawNearFaces(RenderPass pass) {
    for (int s = 0; s < engine::kPrimitiveShapeCount; ++s) {
        const auto shape = static_cast<engine::PrimitiveShape>(s);
        if (shape == engine::PrimitiveShape::Disc)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        DrawBatches(pass, shape);
    }
}

void Renderer::DrawBatches(RenderPass pass, engine::PrimitiveShape shape) {
    for (int level = 0; level < kDetailLevels; ++level)
        DrawBatch(meshes_[static_cast<size_t>(shape)][static_cast<size_t>(level)],
                  list_.DetailBatch(pass, shape, level));
}

void Renderer::DrawBatch(const GpuMesh& mesh, std::span<const ShapeInstance> instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store per batch: the driver need not wait for the previous batch to finish reading.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

void Renderer::Draw(const engine::Scene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = engine::Camera::MainOf(scene);
    if (camera == nullptr || program_ == 0) return;

    glm::mat4 view = glm::make_mat4(camera->ViewMatrix().data());
    glm::mat4 projection = glm::make_mat4(camera->ProjectionMatrix().data());
    glm::mat4 viewProjection = projection * view;
    std::array<float, 16> cullBy;
    std::copy(glm::value_ptr(viewProjection), glm::value_ptr(viewProjection) + 16, cullBy.begin());
    list_.Build(scene, &cullBy, static_cast<float>(height));
    engine::Vector3 eye = camera->GetTransform().Position();
    engine::Vector3 toLight = Lighting::ToLight();

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(cameraPosition_, eye.x, eye.y, eye.z);
    glUniform3f(toLight_, toLight.x, toLight.y, toLight.z);
    glUniform1f(ambient_, Lighting::kAmbient);
    glUniform1f(diffuse_, Lighting::kDiffuse);

    // Solid shapes are closed, so the faces turned away from the camera are hidden behind the
    // near ones and are not drawn. The camera's frame is left-handed, so the winding of a face
    // that looks at the camera depends on the handedness of the view-projection (mirrored models
    // were turned back by the render list). The flat disc is open and keeps both faces.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUniform1i(lit_, 1);
    glFrontFace(glm::determinant(viewProjection) > 0 ? GL_CW : GL_CCW);
    DrawNearFaces(RenderPass::Opaque);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1i(lit_, 0);
    // Particles (closed spheres) show their near faces only, their alpha made up for it by the
    // render list; the shadows are open discs.
    DrawNearFaces(RenderPass::Unlit);
    // See-through shapes show their far side through the near one.
    glDisable(GL_CULL_FACE);
    glUniform1i(lit_, 1);
    for (int s = 0; s < engine::kPrimitiveShapeCount; ++s)
        DrawBatches(RenderPass::Transparent, static_cast<engine::PrimitiveShape>(s));

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace magicshop::app
