// The OpenGL backend. Everything here stays inside the common subset of GL 3.3 core and GLES 3.0, and the
// shaders get their #version line at run time, so the same code can serve a phone or a browser later.
//
// A frame: shadow map (quality 3+: a window of the kept map of unmoving casters, then the moving ones) ->
// opaque meshes (front to back) + sky (behind them, so covered pixels fail the depth test before shading)
// + blended meshes + particles -> 2D list, straight into the window. At quality 4 the scene goes into a
// multisampled target first, is resolved into the frame target, and the frame target is copied to the
// window; so it is with the optimisations off. At a render scale under 1 the scene goes into a smaller
// frame target, which is stretched over the window before the 2D list is drawn into the window. A
// screenshot reads the frame target at any time, or the window's back buffer during the next frame,
// before its swap.
#include "platform/render/GLApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace {

// ---------------------------------------------------------------------------------------------- shaders

const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
// Per instance, when uInstanced is 1: the model matrix's columns, the normal matrix's, the colour.
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
layout(location = 11) in vec4 aTint;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUVTransform;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalBias;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
#if SHADOW_MODE > 0
out vec4 vShadowPos;
#endif
flat out vec4 vTint;
void main() {
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
    vTint = vec4(1.0);
    if (uInstanced == 1) {
        model = mat4(aModel0, aModel1, aModel2, aModel3);
        normalMatrix = mat3(aNormal0, aNormal1, aNormal2);
        vTint = aTint;
    }
    vec4 world = model * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(normalMatrix * aNormal);
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vColor = aColor;
#if SHADOW_MODE > 0
    vShadowPos = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalBias, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Base colour is uColor times the instance tint, vertex colour and texture. Lit surfaces add
// ambient light, blended from ground to sky by how far the normal points up, then sunlight and
// highlight, both scaled by the shadow term. Fog comes after the tone mapping, so full fog gives
// exactly uFogColor, as in the sky shader's haze. Fog is linear: with a start of 50 and an end of
// 150, a point at distance 100 is half fogged. Unlit surfaces skip all of this, fog included.
const char* kMeshFS = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
#if SHADOW_MODE > 0
in vec4 vShadowPos;
#endif
flat in vec4 vTint;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uUseVertexColor;
uniform int uUnlit;
uniform float uSmoothness;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uReceiveShadows;

// SHADOW_MODE, one program each: 0 none, 1 medium, 2 soft. The software rasteriser runs both sides of a
// branch, even on a uniform, so a filter left out of the program costs nothing where a skipped one would.
#if SHADOW_MODE > 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowBias;

float ShadowTerm() {
    if (uReceiveShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float ref = p.z - uShadowBias;
    vec2 uv = p.xy;
    vec2 t = vec2(uShadowTexel);
    float lit;
    // Every lookup already filters 2x2 texels in the sampler. Medium: a 2x2 box of lookups (two on a
    // diagonal make the same ramp across an axis-aligned edge, but a lumpy one across others, for no
    // time measured). High: a 3x3 grid spaced 1.7 texels spreads as wide as a 4x4 one spaced 1.25 (four
    // on a rotated grid do too, but leave a speckle in the shadows of fine parts).
#if SHADOW_MODE == 1
    lit = (texture(uShadowMap, vec3(uv + vec2(-0.5, -0.5) * t, ref)) +
           texture(uShadowMap, vec3(uv + vec2(0.5, -0.5) * t, ref)) +
           texture(uShadowMap, vec3(uv + vec2(-0.5, 0.5) * t, ref)) +
           texture(uShadowMap, vec3(uv + vec2(0.5, 0.5) * t, ref))) * 0.25;
#else
    lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(uv + vec2(float(x), float(y)) * 1.7 * t, ref));
    lit *= 1.0 / 9.0;
#endif
    // Fade out towards the edge of the shadowed area instead of a hard border.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}
#endif

// Lit colours keep their value up to a knee and roll off above it towards just under white, so a bright
// surface in full sun reads as bright paint instead of clipping to a flat white patch. The roll-off is
// a rational fit of (top - knee) * (1 - exp(-over / (top - knee))) within half an 8-bit step, without
// the three exponentials.
vec3 ToneMap(vec3 c) {
    const float knee = 0.8, top = 0.97;
    vec3 x = max(c - knee, 0.0) * (1.0 / (top - knee));
    vec3 q = x * (1.0 + x * (0.52 + 0.29 * x));
    return min(c, vec3(knee)) + (top - knee) * q / (1.0 + q);
}

void main() {
    vec4 base = uColor * vTint;
    if (uUseVertexColor == 1) base *= vColor;
    if (uUseTex == 1) base *= texture(uTex, vUV);
    vec3 color = base.rgb;
    float dist = length(vWorldPos - uCameraPos);
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uLightDir), 0.0);
#if SHADOW_MODE > 0
        // Only ever multiplies ndl, so a face turned away needs no test of its own.
        float shadow = ShadowTerm();
#else
        const float shadow = 1.0;
#endif
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uLightColor * (ndl * shadow));
        // Matte surfaces (most of them) skip the highlight; the branch is on a uniform.
        if (uSmoothness > 0.0) {
            vec3 v = (uCameraPos - vWorldPos) / max(dist, 1e-4);
            vec3 h = normalize(uLightDir + v);
            float gloss = mix(8.0, 128.0, uSmoothness);
            color += uLightColor * (pow(max(dot(n, h), 0.0), gloss) * uSmoothness * ndl * shadow);
        }
        color = ToneMap(color);
        float fog = clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, fog * uFogParams.z);
    }
    fragColor = vec4(color, base.a);
}
)";

// Takes the position at location 0 and the instance matrix at locations 4 to 7, the same slots as
// the mesh shader, so one vertex array per mesh serves both passes. A single caster gets one
// ready-made product from the CPU and costs one matrix multiply per vertex.
const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
// Per instance, when uInstanced is 1: the model matrix's columns.
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform int uInstanced;
uniform mat4 uMVP;       // one caster: the light's view-projection times its model matrix
uniform mat4 uViewProj;  // instanced: the light's view-projection
void main() {
    if (uInstanced == 1)
        gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
    else
        gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// The map has no colour attachment: depth only.
const char* kDepthFS = R"(
void main() {}
)";

// A triangle covering the screen at the far plane, drawn after the opaque meshes: the depth test leaves
// only the pixels nothing covers, each of which looks up the sky colour for its view direction.
const char* kSkyVS = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel's point on the far plane into the world and takes the direction to it from
// the camera. Below the horizon the gradient reaches uBottom already at y = -1/3, because y is
// scaled by 3. The haze fades fast with height: at y = 0.1 it is exp(-1.4), about a quarter of
// uFogAmount. The sun is two powers of the same cosine, a tight disc and a wide glow around it.
const char* kSkyFS = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogAmount;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(uHorizon, uBottom, pow(clamp(-y * 3.0, 0.0, 1.0), 0.5));
    // Haze on the horizon so fogged ground meets the sky without a seam.
    float haze = exp(-abs(y) * 14.0) * uFogAmount;
    c = mix(c, uFogColor, haze);
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 40.0) * 0.25);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, as DrawParticles has already turned each sprite towards the
// camera, so there is no model matrix.
const char* kParticleVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUV = aUV;
    vColor = aColor;
    vWorldPos = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Additive sprites fade to black in fog, since adding the fog colour would brighten the picture;
// blended ones turn towards the fog colour instead. The additive branch also multiplies by alpha
// here, because its blend function in DrawParticles takes the source colour at full weight.
const char* kParticleFS = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    float dist = length(vWorldPos - uCameraPos);
    float fog = clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0) * uFogParams.z;
    if (uAdditive == 1) c.rgb *= (1.0 - fog) * c.a;
    else c.rgb = mix(c.rgb, uFogColor, fog);
    fragColor = c;
}
)";

// Maps pixels to clip space with the origin at the bottom left: on an 800 by 600 window, (0, 0)
// lands on (-1, -1) and (400, 300) on the centre. There is no flip, so y grows upwards.
const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Has no switch for untextured batches: TextureId gives those the white texel, which leaves the
// vertex colour as it is.
const char* kUiFS = R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// ---------------------------------------------------------------------------------------------- helpers

GLuint Compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    // GL copies the text during this call, so the string need not outlive it. The null length
    // array means the text is zero-terminated.
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // Zero is no valid shader name, so Build can test the result as a flag. The driver's message
    // is cut at 2048 bytes.
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Owns one linked GL program and deletes it at the end. Copying is off because two owners would
// delete the same id. An id of 0 means nothing was built.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (id_) glDeleteProgram(id_);
    }
    // The header goes in front of both sources, since #version has to come before any other code.
    // Both stages are compiled before either is checked, so errors in the two show up in one run,
    // and the one that did compile is deleted when the other fails.
    bool Build(const std::string& header, const char* vs, const char* fs) {
        GLuint v = Compile(GL_VERTEX_SHADER, header + vs), f = Compile(GL_FRAGMENT_SHADER, header + fs);
        if (!v || !f) {
            if (v) glDeleteShader(v);
            if (f) glDeleteShader(f);
            return false;
        }
        id_ = glCreateProgram();
        glAttachShader(id_, v);
        glAttachShader(id_, f);
        glLinkProgram(id_);
        // An attached shader is just marked for deletion here; GL frees it together with the
        // program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            Log::Error(std::string("Shader program does not link: ") + log);
            glDeleteProgram(id_);
            id_ = 0;
            return false;
        }
        return true;
    }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // Gives -1 for a name the program does not have, or that the compiler dropped as unused, and
    // glUniform calls ignore location -1. This lets the same setup code run on all three mesh
    // programs, though the one without shadows lacks the shadow uniforms.
    GLint Loc(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// The scale multiplies the three channels, for light intensity and ambient strength; the colour's
// alpha is not passed on.
void SetColor3(GLint loc, const Color& c, float scale = 1.0f) { glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale); }
void SetVec3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }

// A vao of 0 means the GL objects do not exist yet, which UploadMesh takes as the sign to create
// them. indexCount counts indices, three per triangle.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Vertex colours as 8-bit channels, as a framebuffer holds them: a quarter less for every vertex the
// driver keeps, at a rounding no pixel shows.
struct MeshVertex {
    // Eight floats and four bytes make 36 bytes without padding. The attribute offsets in
    // UploadMesh are written for this order, so a change here needs the same change there.
    float px, py, pz, nx, ny, nz, u, v;
    uint8_t rgba[4];
};

uint8_t ColorByte(float c) {
    // Clamped before scaling, as a value over 1 would wrap around in a byte: 1.2 gives 255, and
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Packs the mesh's separate arrays into interleaved vertices and fills the vertex and index
// buffers. Existing GL objects are refilled under the same ids, so a changed mesh can come through
// here again. It reads the CPU arrays, so it has to run before they are released. Indices are used
// as they are and must be below the vertex count.
void UploadMesh(const Mesh& mesh, GpuMesh& gpu) {
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& tris = mesh.triangles();
    // A mesh without normals still shades: smooth normals from its triangles.
    std::vector<Vector3> computed;
    const std::vector<Vector3>* normals = &nrm;
    // Any count other than one normal per vertex counts as having none. The computed normals go to
    // the GPU copy and the mesh itself is left unchanged.
    if (nrm.size() != pos.size()) {
        computed.assign(pos.size(), Vector3::zero);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The cross product is not normalised, so its length, twice the triangle's area,
            // weighs the sum: a triangle with legs 2 and 1 counts double one with legs 1 and 1.
            // Vertices shared between triangles come out smooth.
            Vector3 f = Vector3::Cross(pos[tris[i + 1]] - pos[tris[i]], pos[tris[i + 2]] - pos[tris[i]]);
            for (int k = 0; k < 3; ++k) computed[tris[i + k]] += f;
        }
        for (auto& n : computed) n = n.normalized();
        normals = &computed;
    }
    std::vector<MeshVertex> verts(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3& n = (*normals)[i];
        // Missing UVs become (0, 0) and missing colours white, so short arrays are fine and a
        // material with vertex colours on shows an uncoloured mesh unchanged.
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
        Color c = i < col.size() ? col[i] : Color::white;
        verts[i] = {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, t.x, t.y,
                    {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}};
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while gpu.vao is
    // bound. Drawing then needs nothing but the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)), tris.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    // GL_TRUE turns the bytes 0 to 255 back into 0 to 1 for the shader. The offset is the eight
    // floats before them, 32 bytes.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(tris.size());
}

void ReleaseMesh(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Zeroing the ids lets the same entry be uploaded again as if new, and makes a second release
    // do nothing.
    gpu = {};
}

// Creates the texture on first use and refills it afterwards under the same id. Filter, wrap and
// mipmap settings are read from the texture each time, so they take effect with an upload. It
// binds to whichever texture unit is active; the drawing code leaves unit 0 active.
void UploadTexture(const Texture& tex, GLuint& id) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A texture without pixels is uploaded as one white texel, so whatever uses it draws in its
    // plain colour.
    const bool empty = tex.width() <= 0 || tex.height() <= 0;
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : tex.width(), empty ? 1 : tex.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, empty ? white : tex.pixels().data());
    const bool linear = tex.filter == TextureFilter::Bilinear;
    const bool mips = tex.mipmaps && !empty;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    // The minifying filter may ask for mipmaps only where they were made: a texture lacking the
    // levels its filter needs is incomplete and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = tex.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Takes the id by reference and zeroes it, so the next upload makes a new texture.
void ReleaseTexture(GLuint& id) {
    if (id) glDeleteTextures(1, &id);
    id = 0;
}

// A soft round sprite: full in the middle, fading to nothing at the rim.
std::shared_ptr<Texture> MakeSoftSprite() {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n, Color::clear);
    t->name = "ParticleSoft";
    t->wrap = TextureWrap::Clamp;
    uint8_t* px = t->data();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres mapped to -1..1 on both axes: of 64 columns, column 0 lands on about
            // -0.98 and column 31 on about -0.016, so the sprite is symmetric about its middle.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = Mathf::Clamp01(1.0f - d);
            // Smoothstep, which flattens the ramp at both ends: 0.5 stays 0.5 but 0.25 drops to
            // about 0.16. The corners lie further than 1 from the middle and were clamped to 0.
            a = a * a * (3 - 2 * a);
            uint8_t* p = px + (y * n + x) * 4;
            // White even where alpha is 0, so that filtering near the rim does not mix in a dark
            // fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    t->MarkChanged();
    return t;
}

// Colour texture + depth renderbuffer (optionally multisampled renderbuffers for both).
struct RenderTarget {
    // Either colorTex or colorRb is set, depending on samples; depthRb goes with both. With
    // everything zero the target does not exist, which is what the size checks in DrawFrame look
    // for.
    GLuint fbo = 0, colorTex = 0, colorRb = 0, depthRb = 0;
    int width = 0, height = 0, samples = 0;

    // Releases what it held first, so calling it again is how a target is resized. If the
    // framebuffer is incomplete it releases everything and the size falls back to 0, so the next
    // frame that wants the target tries again. The window's framebuffer is bound on return.
    bool Create(int w, int h, int msaa) {
        Release();
        width = w;
        height = h;
        samples = msaa;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (msaa > 0) {
            // A multisampled target is a renderbuffer, which no shader can sample; its contents
            // leave through the resolving blit in DrawFrame. Colour and depth need the same sample
            // count for the framebuffer to be complete.
            glGenRenderbuffers(1, &colorRb);
            glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        } else {
            glGenTextures(1, &colorTex);
            glBindTexture(GL_TEXTURE_2D, colorTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // No mipmaps are allocated, and GL's default minifying filter expects them, so a
            // filter has to be set for the texture to be complete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        }
        glGenRenderbuffers(1, &depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        if (msaa > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) Release();
        return ok;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorTex) glDeleteTextures(1, &colorTex);
        if (colorRb) glDeleteRenderbuffers(1, &colorRb);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        fbo = colorTex = colorRb = depthRb = 0;
        width = height = samples = 0;
    }
};

// A square depth texture with a framebuffer around it, used both for the frame's shadow map and
// for the kept map of unmoving casters. A size of 0 means there is none.
struct ShadowTarget {
    GLuint fbo = 0, depthTex = 0;
    int size = 0;
    bool Create(int s) {
        Release();
        size = s;
        glGenTextures(1, &depthTex);
        glBindTexture(GL_TEXTURE_2D, depthTex);
        // 16 bits: a step is millimetres over the map's depth range, far under the bias, at half the memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of a comparison rather than the depth: 1 where the
        // reference is at most the stored depth, so lit, and 0 behind a caster. With linear
        // filtering the sampler averages four such results, which gives the soft step the mesh
        // shader builds on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
        GLenum none = GL_NONE;
        // Without a colour attachment the draw and read buffers must be set to none, or GL 3.3
        // counts the framebuffer as incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The size returns to 0 here too, so DrawFrame sees the mismatch and tries again next
        // frame.
        if (!ok) Release();
        return ok;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depthTex) glDeleteTextures(1, &depthTex);
        fbo = depthTex = 0;
        size = 0;
    }
};

// Nine packed floats: world position, UV, colour. DrawParticles sets its attribute offsets to 0, 3
// and 5 floats to match.
struct ParticleVertex {
    float x, y, z, u, v, r, g, b, a;
};

static_assert(sizeof(DrawVertex2D) == 8 * sizeof(float), "2D vertices upload as 8 packed floats");

// ---------------------------------------------------------------------------------------------- renderer

class GLRenderer final : public Renderer {
public:
    // Builds the programs and the GL objects that last as long as the renderer. It needs a current
    // context. The first program that fails to build ends it with false, and MakeGLRenderer then
    // drops the renderer.
    bool Init(bool gles) {
        const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                          "precision highp sampler2DShadow;\n"
                                        : "#version 330 core\n";
        // One mesh program per shadow mode, with the index equal to SHADOW_MODE. The define goes
        // between the #version line and the source, as both shader stages test it.
        for (int mode = 0; mode < 3; ++mode)
            if (!meshPrograms_[mode].Build(header + "#define SHADOW_MODE " + std::to_string(mode) + "\n", kMeshVS, kMeshFS))
                return false;
        if (!depth_.Build(header, kDepthVS, kDepthFS) ||
            !sky_.Build(header, kSkyVS, kSkyFS) || !particle_.Build(header, kParticleVS, kParticleFS) ||
            !ui_.Build(header, kUiVS, kUiFS))
            return false;
        // The core profile refuses to draw without a vertex array bound, even when the shader
        // reads no attributes, as the sky's does not. This one stays empty for that purpose.
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &dynVao_);
        glGenBuffers(1, &dynVbo_);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        white_ = std::make_shared<Texture>(1, 1, Color::white);
        white_->mipmaps = false;
        // Untextured meshes sample it too (the software rasteriser does not skip the lookup): one texel
        // fetched is the cheapest lookup, and the same white.
        white_->filter = TextureFilter::Point;
        soft_ = MakeSoftSprite();
        // Sampler units are stored in the program, so setting them once is enough: colour textures
        // on unit 0, the shadow map on unit 1. The program without shadows has no uShadowMap, and
        // that call does nothing.
        for (const Program& p : meshPrograms_) {
            p.Use();
            glUniform1i(p.Loc("uTex"), 0);
            glUniform1i(p.Loc("uShadowMap"), 1);
        }
        particle_.Use();
        glUniform1i(particle_.Loc("uTex"), 0);
        ui_.Use();
        glUniform1i(ui_.Loc("uTex"), 0);
        return true;
    }

    ~GLRenderer() override {
        // Without the context the objects went with it; deleting would hit no context.
        if (!Window::Get()) return;
        // Cached objects go through the release functions that Sweep also uses; the targets and
        // buffers below are held by this class directly.
        meshes_.ReleaseAll(ReleaseMesh);
        textures_.ReleaseAll(ReleaseTexture);
        scene_.Release();
        frame_.Release();
        shadow_.Release();
        keptShadow_.Release();
        if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
        if (dynVao_) glDeleteVertexArrays(1, &dynVao_);
        if (dynVbo_) glDeleteBuffers(1, &dynVbo_);
        if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
        if (casterVbo_) glDeleteBuffers(1, &casterVbo_);
    }

    bool headless() const override { return false; }

    // Writes the picture at once when the frame target still holds it, and otherwise leaves the
    // path for the next frame. For a postponed shot, true says that it was noted, not that a file
    // was written. A second request before that frame replaces the first path.
    bool RequestScreenshot(const std::string& path) override {
        // A window's buffer is undefined after the swap: a frame drawn straight into it is written by the
        // next frame, before its swap.
        if (!hasFrame_ || lastDirect_) {
            // Nothing drawn yet: write it after the next frame.
            pendingShot_ = path;
            return true;
        }
        return WriteScreenshot(path);
    }

protected:
    // Draws one whole frame. It settles sizes and targets, draws the shadow map, then the scene,
    // resolves and scales that into the window or frame target, draws the 2D list on top, writes a
    // pending screenshot and swaps. The mesh pass samples the shadow map, so that comes first; the
    // screenshot may read the back buffer, so it comes before the swap.
    void DrawFrame(FrameData& f) override {
        Window* window = Window::Get();
        if (!window) return;
        // At least one pixel each way, since a window reporting a size of zero would ask for
        // targets of no size.
        const int w = std::max(1, window->width()), h = std::max(1, window->height());
        // The scene's own size: the window's, or less at a render scale under 1.
        const int sw = ScaledSize(w, renderScale), sh = ScaledSize(h, renderScale);
        const bool scaled = sw != w || sh != h;
        const RenderQuality q = RenderQuality::ForLevel(f.quality);
        // The quality level's sample count, held to what the driver allows. A result of 0 turns
        // multisampling off and frees its target below.
        const int samples = std::min(q.msaaSamples, static_cast<int>(maxSamples_));
        // Made again when size or sample count changed, or when there is none, which includes an
        // earlier failure. If it fails now, fbo is 0 and the frame is drawn without multisampling.
        if (samples > 0 && (scene_.width != sw || scene_.height != sh || scene_.samples != samples || !scene_.fbo))
            scene_.Create(sw, sh, samples);
        if (samples == 0 && scene_.fbo) scene_.Release();
        const bool msaa = scene_.fbo != 0;
        // Without multisampling or scaling nothing needs the frame target: drawing into the window saves a
        // full copy.
        const bool direct = !msaa && !scaled && optimisations.directToWindow;
        if (direct && frame_.fbo) frame_.Release();
        // Single-sampled, because it is what the multisampled scene is resolved into and what a
        // screenshot reads with glReadPixels.
        if (!direct && (frame_.width != sw || frame_.height != sh || !frame_.fbo)) frame_.Create(sw, sh, 0);
        const GLuint target = direct ? 0 : frame_.fbo;

        // Clockwise triangles are the front faces, the opposite of GL's default. The mesh shader's
        // gl_FrontFacing test follows this setting too, so changing it would turn the lighting
        // inside out as well as the culling.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        const ShadowPlan& sp = f.shadow;
        bool shadows = false;
        if (sp.on) {
            if (shadow_.size != sp.mapSize) shadow_.Create(sp.mapSize);
            // Starts true when the plan uses no kept map, so just a plan that wants one can fail
            // here. The kept map is created again when its size differs from the plan's.
            bool keptReady = !sp.kept;
            if (sp.kept && (keptShadow_.size == sp.keptSize || keptShadow_.Create(sp.keptSize))) keptReady = true;
            if (!keptReady && !keptFailed_) {
                // Without the kept map the frame would lose the unmoving casters: draw them all each frame.
                keptFailed_ = true;
                optimisations.staticShadows = false;
                Log::Warning("No room for the kept shadow map: every shadow caster is drawn each frame");
            }
            // A failed Create leaves fbo at 0, and the frame is then drawn with the shadowless
            // program.
            if (shadow_.fbo && keptReady) {
                DrawShadowMap(f);
                shadows = true;
            }
        } else {
            shadow_.Release();
        }
        // Frees the kept map's memory as soon as a plan does without it.
        if (!sp.kept) keptShadow_.Release();
        stats_.msaaSamples = msaa ? samples : 0;

        glBindFramebuffer(GL_FRAMEBUFFER, msaa ? scene_.fbo : target);
        glViewport(0, 0, sw, sh);
        // glClear obeys both the scissor box and the depth mask, so a leftover of either would
        // leave parts of the target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        if (f.camera) {
            // The camera's rectangle is in fractions of the target, from the bottom left: x 0.5
            // and width 0.5 on a target 1280 wide give a viewport from 640 that is 640 wide. Sizes
            // are held to at least one pixel.
            const Rect& r = f.camera->rect;
            int vx = static_cast<int>(r.x * sw), vy = static_cast<int>(r.y * sh);
            int vw = std::max(1, static_cast<int>(r.width * sw)), vh = std::max(1, static_cast<int>(r.height * sh));
            glViewport(vx, vy, vw, vh);
            // The viewport does not limit glClear, so the scissor box keeps a camera with a
            // partial rectangle from clearing outside it.
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
            switch (f.camera->clearFlags) {
                // Colour is not cleared, as the sky covers every pixel in the viewport that the
                // opaque meshes leave free.
                case CameraClearFlags::Skybox:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::SolidColor: {
                    const Color& c = f.camera->backgroundColor;
                    glClearColor(c.r, c.g, c.b, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    break;
                }
                case CameraClearFlags::Depth:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::Nothing:
                    break;
            }
            glDisable(GL_SCISSOR_TEST);
            const bool sky = f.camera->clearFlags == CameraClearFlags::Skybox;
            // Picks the program: 0 without a shadow map, 1 for the medium filter, 2 for the soft
            // one. The sky is handed in as a step to run after the opaque meshes.
            DrawMeshes(f, shadows ? (sp.soft ? 2 : 1) : 0, sp.viewProj, [&] {
                if (sky) DrawSky(f);
            });
            DrawParticles(f);
        }

        if (msaa) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
            // Averages the samples into the frame target. A multisampled blit cannot change the
            // size, so the stretch to the window has to be a second blit.
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (scaled) {
            // The scene stretched over the window; the 2D list then goes straight into the window at its
            // full size, so the finished picture is the window's, as when drawing into it directly.
            glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        const bool inWindow = direct || scaled;  // the finished picture is drawn in the window
        // In the one remaining case, multisampled or with the direct path off, the scene was not
        // scaled, so the frame target has the window's size and the viewport below fits it.
        glBindFramebuffer(GL_FRAMEBUFFER, inWindow ? 0 : target);
        glViewport(0, 0, w, h);
        DrawList(w, h);

        // After the last draw of the frame, so that everything the frame used has already been
        // acquired.
        meshes_.Sweep(ReleaseMesh);
        textures_.Sweep(ReleaseTexture);
        stats_.meshUploads = meshes_.uploads();
        stats_.textureUploads = textures_.uploads();
        stats_.residentMeshes = static_cast<int>(meshes_.size());
        stats_.residentTextures = static_cast<int>(textures_.size());

        // Set before the pending shot is written: WriteScreenshot reads these fields to choose the
        // buffer and the size.
        lastDirect_ = inWindow;
        lastWidth_ = w;
        lastHeight_ = h;
        hasFrame_ = true;
        if (!pendingShot_.empty()) {
            std::string path;
            // Empties the request before writing, so a shot that fails is not tried again every
            // frame.
            path.swap(pendingShot_);
            WriteScreenshot(path);
        }

        if (!inWindow) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Equal sizes, so a plain copy. The frame target keeps the picture, which is why a
            // later screenshot can still read it.
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        window->SwapBuffers();
    }

private:
    // Reads back the last finished frame, from the window's back buffer or the frame target, and
    // saves it as PNG. From the window it is right only between drawing and swapping, which
    // RequestScreenshot sees to by postponing. Reading pixels waits for the GPU to finish.
    bool WriteScreenshot(const std::string& path) {
        if (!hasFrame_ || (!lastDirect_ && !frame_.fbo)) {
            Log::Error("Screenshot " + path + ": nothing has been drawn");
            return false;
        }
        const int w = lastWidth_, h = lastHeight_;
        // Widened before multiplying, so the byte count is not computed in int. A 1920 by 1080
        // frame takes 8,294,400 bytes.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, lastDirect_ ? 0 : frame_.fbo);
        if (lastDirect_) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Alpha is every fourth byte, starting at 3. It is made opaque because whatever the
        // target's alpha holds would otherwise show up as transparency in the file.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        // GL returns the bottom row first, while a PNG starts at the top.
        Screenshot::FlipRows(px, w, h);
        return Screenshot::WritePng(path, w, h, px);
    }

    // The GPU copy of a mesh; a mesh only drawing reads gives up its arrays once copied.
    const GpuMesh& AcquireMesh(const std::shared_ptr<Mesh>& mesh) {
        // Has to come before the release below, as UploadMesh reads the arrays that ReleaseArrays
        // gives up.
        const GpuMesh& gm = meshes_.Acquire(mesh, UploadMesh);
        if (mesh->gpuOnly && !mesh->arraysReleased()) mesh->ReleaseArrays();
        return gm;
    }

    GLuint TextureId(const std::shared_ptr<Texture>& t) {
        // The white texel stands in for a missing texture, so every draw has something bound that
        // multiplies to no change.
        return textures_.Acquire(t ? t : white_, UploadTexture);
    }

    // Draws the listed items into whichever depth target is bound, with the depth program already
    // in use. Neighbours that share a mesh become one instanced draw, so the list has to keep
    // equal meshes together to gain from it. For meshes A A B C C C, five matrices are uploaded: A
    // draws two from offset 0, B draws alone through uMVP, and C draws three from offset 2.
    void DrawCasters(const FrameData& f, const std::vector<uint32_t>& casters, const Matrix4& lightViewProj) {
        const GLint mvp = depth_.Loc("uMVP"), locInstanced = depth_.Loc("uInstanced");
        glUniformMatrix4fv(depth_.Loc("uViewProj"), 1, GL_FALSE, lightViewProj.data());
        glUniform1i(locInstanced, 0);
        // The model matrices of every run of one mesh, in one upload.
        const bool instanced = f.shadow.instanced;
        casterData_.clear();
        if (instanced) {
            for (size_t a = 0; a < casters.size();) {
                size_t b = a + 1;
                while (b < casters.size() && f.items[casters[b]].mesh == f.items[casters[a]].mesh) ++b;
                // A run of one is left out of the upload. The drawing loop splits the runs by the
                // same test, and its offset is right only as long as the two agree.
                if (b - a > 1)
                    for (size_t k = a; k < b; ++k) {
                        const Matrix4& m = f.items[casters[k]].model;
                        casterData_.insert(casterData_.end(), m.m, m.m + 16);
                    }
                a = b;
            }
            if (!casterData_.empty()) {
                if (!casterVbo_) glGenBuffers(1, &casterVbo_);
                glBindBuffer(GL_ARRAY_BUFFER, casterVbo_);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterData_.size() * sizeof(float)),
                             casterData_.data(), GL_STREAM_DRAW);
            }
        }
        size_t offset = 0;  // matrices into casterData_
        for (size_t a = 0; a < casters.size();) {
            const DrawItem& item = f.items[casters[a]];
            size_t b = a + 1;
            while (instanced && b < casters.size() && f.items[casters[b]].mesh == item.mesh) ++b;
            const GpuMesh& gm = AcquireMesh(item.mesh);
            glBindVertexArray(gm.vao);
            if (b - a == 1) {
                Matrix4 m = lightViewProj * item.model;
                glUniformMatrix4fv(mvp, 1, GL_FALSE, m.data());
                glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
            } else {
                // Bound for this draw only, as in the camera pass.
                glBindBuffer(GL_ARRAY_BUFFER, casterVbo_);
                // A matrix attribute takes four slots, one per column. In a run starting at offset
                // 2, column 1 begins at (2 * 16 + 4) * 4 = 144 bytes. Divisor 1 moves on once per
                // instance instead of once per vertex.
                for (GLuint c = 0; c < 4; ++c) {
                    glEnableVertexAttribArray(4 + c);
                    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                          reinterpret_cast<void*>((offset * 16 + c * 4) * sizeof(float)));
                    glVertexAttribDivisor(4 + c, 1);
                }
                glUniform1i(locInstanced, 1);
                glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(b - a));
                glUniform1i(locInstanced, 0);
                // These settings live in the mesh's own vertex array, so they would stay behind
                // and make its later single draws fetch from a buffer meant for this run.
                for (GLuint c = 0; c < 4; ++c) {
                    glVertexAttribDivisor(4 + c, 0);
                    glDisableVertexAttribArray(4 + c);
                }
                // Moves on for instanced runs alone, as single casters have no matrix in the
                // buffer.
                offset += b - a;
            }
            a = b;
        }
    }

    // Fills the frame's shadow map. With a kept map, the unmoving casters are drawn into it only
    // when the plan asks, a window of it is copied, and the casters in sp.casters are drawn over
    // the copy. Without one, the map is cleared and sp.casters are drawn into it directly. The
    // scissor test is off because it would clip the clears and the copy.
    void DrawShadowMap(const FrameData& f) {
        const ShadowPlan& sp = f.shadow;
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Open models (roofs, leaves) cast from both sides.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on slanted faces, so that a lit
        // surface does not shadow itself in stripes. It works together with the two biases set in
        // DrawMeshes.
        glPolygonOffset(1.5f, 3.0f);
        depth_.Use();
        if (sp.kept) {
            if (sp.redrawKept) {
                glBindFramebuffer(GL_FRAMEBUFFER, keptShadow_.fbo);
                glViewport(0, 0, keptShadow_.size, keptShadow_.size);
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawCasters(f, sp.keptCasters, sp.keptViewProj);
            }
            // Same texel size and depth range: the frame's map is a plain copy of a window of the kept one.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, keptShadow_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_.fbo);
            const int x0 = sp.keptOffsetX, y0 = sp.keptOffsetY, n = shadow_.size;
            // The copy overwrites the whole frame map, so no clear is needed. With an offset of
            // (100, 40) and n = 1024 it takes columns 100 to 1124 and rows 40 to 1064 of the kept
            // map. Depth can be copied only with GL_NEAREST and between equal formats, which
            // ShadowTarget gives both maps.
            glBlitFramebuffer(x0, y0, x0 + n, y0 + n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
            glViewport(0, 0, n, n);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
            glViewport(0, 0, shadow_.size, shadow_.size);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The depth test merges these with what was copied: at each texel the caster nearest the
        // light stays.
        DrawCasters(f, sp.casters, sp.viewProj);
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Fills the pixels the opaque meshes left free. It switches culling off and changes the
    // program, so DrawMeshes sets its own state again before the blended draws.
    void DrawSky(const FrameData& f) {
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1, the same as the cleared buffer, so GL_LESS would reject all of
        // it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky_.Use();
        Matrix4 inv = f.viewProjection.inverse();
        glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, inv.data());
        SetVec3(sky_.Loc("uCameraPos"), f.cameraPosition);
        SetColor3(sky_.Loc("uTop"), RenderSettings::skyTop);
        SetColor3(sky_.Loc("uHorizon"), RenderSettings::skyHorizon);
        SetColor3(sky_.Loc("uBottom"), RenderSettings::skyBottom);
        // lightDirection is the way the light travels; the sun is seen the opposite way.
        SetVec3(sky_.Loc("uSunDir"), -f.lightDirection);
        SetColor3(sky_.Loc("uSunColor"), f.lightColor, f.lightIntensity);
        SetColor3(sky_.Loc("uFogColor"), RenderSettings::fogColor);
        glUniform1f(sky_.Loc("uFogAmount"), RenderSettings::fog ? 0.8f : 0.0f);
        glBindVertexArray(emptyVao_);
        // The shader makes the corners from the vertex number: (-1, -1), (3, -1) and (-1, 3), one
        // triangle that contains the whole screen.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // afterOpaque runs between the opaque and the blended draws (the sky goes there).
    template <typename AfterOpaque>
    void DrawMeshes(FrameData& f, int shadowMode, const Matrix4& shadowMatrix, AfterOpaque afterOpaque) {
        // Sets everything that holds for the whole pass once, uploads the data of all instanced
        // draws together, then goes through f.draws in order. Opaque draws must come first in that
        // list: the first blended one switches the state for all that follow.
        const Program& prog = meshPrograms_[shadowMode];
        prog.Use();
        glUniformMatrix4fv(prog.Loc("uViewProj"), 1, GL_FALSE, f.viewProjection.data());
        glUniformMatrix4fv(prog.Loc("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.data());
        // The width of one texel in UV units, which spaces the shader's lookups: 1/2048 for a map
        // of 2048.
        glUniform1f(prog.Loc("uShadowTexel"), shadow_.size > 0 ? 1.0f / shadow_.size : 0.0f);
        // Looks the shadow up from a point one and a half texels off the surface along its normal,
        // which keeps faces at a grazing angle from shadowing themselves. It scales with the
        // texel, as coarser maps need more.
        glUniform1f(prog.Loc("uShadowNormalBias"), shadowMode ? f.shadow.texelWorld * 1.5f : 0.0f);
        glUniform1f(prog.Loc("uShadowBias"), f.shadow.depthBias);
        SetVec3(prog.Loc("uLightDir"), -f.lightDirection);
        SetColor3(prog.Loc("uLightColor"), f.lightColor, f.lightIntensity);
        const Color& amb = RenderSettings::ambientLight;
        // The ambient colour goes a quarter of the way to the sky's top for faces looking up, and
        // 0.35 of the way to its bottom colour for faces looking down. The two factors make upper
        // sides slightly brighter and undersides darker, so shapes still read in the shade.
        SetColor3(prog.Loc("uAmbientSky"), Color::Lerp(amb, RenderSettings::skyTop, 0.25f), 1.05f);
        SetColor3(prog.Loc("uAmbientGround"), Color::Lerp(amb, RenderSettings::skyBottom, 0.35f), 0.7f);
        SetVec3(prog.Loc("uCameraPos"), f.cameraPosition);
        SetColor3(prog.Loc("uFogColor"), RenderSettings::fogColor);
        glUniform3f(prog.Loc("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                    RenderSettings::fog ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMode ? shadow_.depthTex : 0);
        // Back to unit 0, because the texture uploads and bindings from here on do not choose a
        // unit themselves.
        glActiveTexture(GL_TEXTURE0);

        const GLint locModel = prog.Loc("uModel"), locNormal = prog.Loc("uNormalMatrix"),
                    locUV = prog.Loc("uUVTransform"), locColor = prog.Loc("uColor"), locTex = prog.Loc("uUseTex"),
                    locVC = prog.Loc("uUseVertexColor"), locUnlit = prog.Loc("uUnlit"),
                    locSmooth = prog.Loc("uSmoothness"), locRecv = prog.Loc("uReceiveShadows");
        static const Material kDefault;

        // Every instanced draw's per-instance data in one upload.
        instanceData_.clear();
        // Filled in the order of f.draws, which the drawing loop follows too, so a running offset
        // is enough to find each draw's part. One instance is 16 + 9 + 4 = 29 floats, or 116
        // bytes.
        for (const DrawKey& k : f.draws) {
            for (uint32_t i = 0; i < k.instances; ++i) {
                const DrawItem& it = f.items[f.instanceItems[k.firstInstance + i]];
                instanceData_.insert(instanceData_.end(), it.model.m, it.model.m + 16);
                instanceData_.insert(instanceData_.end(), it.normalMatrix, it.normalMatrix + 9);
                const float c[4] = {it.color.r, it.color.g, it.color.b, it.color.a};
                instanceData_.insert(instanceData_.end(), c, c + 4);
            }
        }
        if (!instanceData_.empty()) {
            if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                         instanceData_.data(), GL_STREAM_DRAW);
        }
        const GLint locInstanced = prog.Loc("uInstanced");
        glUniform1i(locInstanced, 0);
        size_t instanceOffset = 0;  // floats into instanceData_

        // Draws one entry, single or instanced. An instanced entry takes mesh, material, UV offset
        // and shadow receiving from the item k.item, so every instance in it has to agree on
        // those; the pose, the normal matrix and the colour are its own.
        auto draw = [&](const DrawKey& k) {
            const DrawItem& item = f.items[k.item];
            const Material& m = item.material ? *item.material : kDefault;
            const GpuMesh& gm = AcquireMesh(item.mesh);
            glUniformMatrix4fv(locModel, 1, GL_FALSE, item.model.data());
            glUniformMatrix3fv(locNormal, 1, GL_FALSE, item.normalMatrix);
            glUniform4f(locUV, m.textureScale.x, m.textureScale.y, item.uvOffset.x, item.uvOffset.y);
            // An instanced draw brings each colour as vTint, which the shader multiplies by
            // uColor, so uColor has to be white or the colour would count twice.
            if (k.instances)
                glUniform4f(locColor, 1, 1, 1, 1);
            else
                glUniform4f(locColor, item.color.r, item.color.g, item.color.b, item.color.a);
            glUniform1i(locTex, m.texture ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
            glUniform1i(locVC, m.vertexColors ? 1 : 0);
            glUniform1i(locUnlit, m.unlit ? 1 : 0);
            glUniform1f(locSmooth, m.smoothness);
            glUniform1i(locRecv, item.receiveShadows ? 1 : 0);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glBindVertexArray(gm.vao);
            if (!k.instances) {
                glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
                return;
            }
            // The instance attributes are bound for this draw only, so the mesh's own draws elsewhere
            // (shadow map, single draws) never read them.
            constexpr GLsizei kStride = kInstanceFloats * sizeof(float);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            auto attrib = [&](GLuint loc, GLint size, size_t floatOffset) {
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, kStride,
                                      reinterpret_cast<void*>((instanceOffset + floatOffset) * sizeof(float)));
                glVertexAttribDivisor(loc, 1);
            };
            // The columns of the model matrix go to locations 4 to 7, those of the normal matrix
            // to 8 to 10 at floats 16, 19 and 22, and the colour to 11 at float 25. This is the
            // order the data was gathered in above.
            for (GLuint c = 0; c < 4; ++c) attrib(4 + c, 4, c * 4);
            for (GLuint c = 0; c < 3; ++c) attrib(8 + c, 3, 16 + c * 3);
            attrib(11, 4, 25);
            glUniform1i(locInstanced, 1);
            glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(k.instances));
            glUniform1i(locInstanced, 0);
            // Undone for the same reason as in the shadow pass: the vertex array belongs to the
            // mesh and would carry these settings into its single draws.
            for (GLuint loc = 4; loc <= 11; ++loc) {
                glVertexAttribDivisor(loc, 0);
                glDisableVertexAttribArray(loc);
            }
            instanceOffset += static_cast<size_t>(k.instances) * kInstanceFloats;
        };

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        bool blending = false;
        for (const DrawKey& k : f.draws) {
            // Entered once, at the first blended draw. The sky has to be in place by then, so that
            // glass and the like blend over it and not over the cleared colour.
            if (k.blended() && !blending) {
                blending = true;
                afterOpaque();
                // afterOpaque may have changed the program and the depth function, so both are set
                // again.
                prog.Use();
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                glEnable(GL_BLEND);
                // Alpha has its own factors, so drawing over an opaque pixel leaves it opaque: 0.5
                // over 1 gives 0.5 + 1 * 0.5 = 1. Blending alpha like the colour would give 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still tested against the opaque ones but write no depth, so
                // one does not cut out another drawn after it.
                glDepthMask(GL_FALSE);
            }
            draw(k);
        }
        // With no blended draw the loop never reached the switch, and the sky is still to be
        // drawn.
        if (!blending) afterOpaque();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
    }

    // Builds a camera-facing quad for each live particle on the CPU and draws each system with one
    // call. It runs after the meshes, so opaque surfaces hide sprites through the depth test,
    // while sprites write no depth themselves.
    void DrawParticles(FrameData& f) {
        if (f.particleSystems.empty()) return;
        auto& systems = f.particleSystems;
        // Farthest first, measured along the view direction from the camera to each system's
        // object. This orders whole systems; particles within one are drawn in the order they are
        // stored.
        std::sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
            return Vector3::Dot(a->transform()->position() - f.cameraPosition, f.cameraForward) >
                   Vector3::Dot(b->transform()->position() - f.cameraPosition, f.cameraForward);
        });
        particle_.Use();
        glUniformMatrix4fv(particle_.Loc("uViewProj"), 1, GL_FALSE, f.viewProjection.data());
        SetVec3(particle_.Loc("uCameraPos"), f.cameraPosition);
        SetColor3(particle_.Loc("uFogColor"), RenderSettings::fogColor);
        glUniform3f(particle_.Loc("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                    RenderSettings::fog ? 1.0f : 0.0f);
        const GLint locAdd = particle_.Loc("uAdditive");
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        const GLsizei stride = sizeof(ParticleVertex);
        // The vertex array and buffer are shared with DrawList, whose vertices are laid out
        // differently, so each of the two sets all three attributes again before drawing.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glDisableVertexAttribArray(3);

        const Vector3 camRight = f.cameraRight, camUp = f.cameraUp;
        for (ParticleSystem* ps : systems) {
            particleVerts_.clear();
            particleVerts_.reserve(ps->particles().size() * 6);
            const bool local = ps->simulationSpace == ParticleSpace::Local;
            Transform* t = ps->transform();
            for (const Particle& p : ps->particles()) {
                Vector3 c = ps->WorldPosition(p);
                float size = ps->SizeOf(p);
                if (size <= 0.0f) continue;
                Color col = ps->ColorOf(p);
                // About half an 8-bit step, so the sprite would not show; skipping it saves its
                // vertices and the pixels it would cover.
                if (col.a <= 0.002f) continue;
                Vector3 ax, ay;
                if (ps->velocityStretch > 0.0f) {
                    // Streak along the motion as seen on screen (rain, sparks).
                    Vector3 vel = local ? t->TransformVector(p.velocity) : p.velocity;
                    Vector3 toCam = (f.cameraPosition - c).normalized();
                    Vector3 along = Vector3::ProjectOnPlane(vel, toCam);
                    float len = along.magnitude();
                    // Flying straight at the camera or standing still leaves no direction to
                    // stretch along, so the sprite falls back to an upright square.
                    if (len < 1e-4f) {
                        ax = camRight * (size * 0.5f);
                        ay = camUp * (size * 0.5f);
                    } else {
                        Vector3 dir = along / len;
                        ax = Vector3::Cross(toCam, dir).normalized() * (size * 0.5f);
                        // The length is the size plus the distance covered in velocityStretch
                        // seconds: size 0.05, speed 24 across the view and stretch 0.05 give a
                        // streak 1.25 long and 0.05 wide. Rotation is not used for streaks.
                        ay = dir * ((size + len * ps->velocityStretch) * 0.5f);
                    }
                } else {
                    // Turns the camera's right and up axes by the particle's angle, so the sprite
                    // spins within the plane facing the viewer.
                    float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
                    ax = (camRight * cs + camUp * sn) * (size * 0.5f);
                    ay = (camUp * cs - camRight * sn) * (size * 0.5f);
                }
                Vector3 q0 = c - ax - ay, q1 = c + ax - ay, q2 = c + ax + ay, q3 = c - ax + ay;
                auto v = [&](const Vector3& pos, float u, float vv) {
                    particleVerts_.push_back({pos.x, pos.y, pos.z, u, vv, col.r, col.g, col.b, col.a});
                };
                // Two triangles that share the diagonal from q0 to q2. There is no index buffer,
                // hence six vertices per particle, the number used for the reserve and the
                // statistics.
                v(q0, 0, 0), v(q1, 1, 0), v(q2, 1, 1), v(q0, 0, 0), v(q2, 1, 1), v(q3, 0, 1);
            }
            if (particleVerts_.empty()) continue;
            stats_.particles += static_cast<int>(particleVerts_.size() / 6);
            // The shader has already multiplied the additive colour by alpha, so it is added at
            // full weight, and the alpha factors leave the target's alpha as it was.
            if (ps->blend == ParticleBlend::Additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1i(locAdd, ps->blend == ParticleBlend::Additive ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, TextureId(ps->texture ? ps->texture : soft_));
            glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
            // Each system gives the buffer a new store, so the driver need not wait for the
            // previous system's draw to finish reading.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(ParticleVertex)),
                         particleVerts_.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size()));
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }

    // Draws the 2D list over the finished scene, at the window's full size. Depth testing is off,
    // so batches cover each other in list order. The vertices are uploaded once and each batch is
    // a range of them.
    void DrawList(int w, int h) {
        const DrawList2D& list = DrawList2D::Main();
        if (list.batches().empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui_.Use();
        glUniform2f(ui_.Loc("uScreen"), static_cast<float>(w), static_cast<float>(h));
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex2D)),
                     list.vertices().data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(DrawVertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        for (const auto& b : list.batches()) {
            // A clip without width or height means the batch is not clipped. Clips use the same
            // pixels from the bottom left as the vertices, so they go to glScissor without a flip.
            if (b.clip.width > 0.0f && b.clip.height > 0.0f) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                          static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        // Left on, the last clip would also cut the copy to the window that may follow, since
        // blits obey the scissor test.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    Program meshPrograms_[3];  // by shadow mode: none, medium, soft
    Program depth_, sky_, particle_, ui_;
    GpuCache<Mesh, GpuMesh> meshes_;
    GpuCache<Texture, GLuint> textures_;
    // scene_ is the multisampled target and exists only while multisampling is on; frame_ is the
    // single-sampled one and is absent when drawing goes straight into the window.
    RenderTarget frame_, scene_;
    ShadowTarget shadow_, keptShadow_;
    // Stays set for the renderer's life, so the warning about the kept map is logged once.
    bool keptFailed_ = false;
    // dynVao_ and dynVbo_ carry both the particles and the 2D list, refilled before each use;
    // emptyVao_ is for the sky.
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0;
    GLint maxSamples_ = 0;
    // white_ takes the place of a missing texture, soft_ is the sprite of particle systems without
    // one.
    std::shared_ptr<Texture> white_, soft_;
    std::vector<ParticleVertex> particleVerts_;
    // Empty: no screenshot is waiting.
    std::string pendingShot_;
    // Has to match what DrawMeshes gathers per instance and the offsets it binds; a new
    // per-instance value needs a change in all three.
    static constexpr size_t kInstanceFloats = 16 + 9 + 4;  // model, normal matrix, colour
    std::vector<float> instanceData_;
    GLuint instanceVbo_ = 0;
    std::vector<float> casterData_;  // model matrices of the shadow pass's instanced draws
    GLuint casterVbo_ = 0;
    bool hasFrame_ = false;    // a frame has been drawn since start
    bool lastDirect_ = false;  // the last frame was finished in the window (drawn straight or scaled into it)
    // The window's size at the last frame, not the scene's scaled one, as a screenshot shows the
    // finished picture.
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace

// Gives null without a window or when a shader does not build, so the caller has to check the
// result. A renderer that failed halfway is destroyed here, and its unused ids are still 0 and are
// skipped.
std::unique_ptr<Renderer> MakeGLRenderer() {
    Window* w = Window::Get();
    if (!w) return nullptr;
    auto r = std::make_unique<GLRenderer>();
    if (!r->Init(w->isGLES())) {
        Log::Error("The GL renderer could not start");
        return nullptr;
    }
    return r;
}
