// The GL back end: OpenGL 3.3 core through SDL. The context lives on the
// window it is given, or on a hidden window of its own (tests, and runs
// before a main window exists).
//
// The device keeps the top-left conventions of gpu.h with
// glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE): NDC y = +1 lands on memory row
// 0, which is texture row 0 and read-back row 0, and viewport and scissor y
// count memory rows. Only Present, blitting into the window's bottom-up
// default framebuffer, flips rows. Everything else draws into textures
// through one framebuffer object.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpu.h"
#include "platform/gpu_gl_functions.h"
#include "platform/gpu_gl_programs.h"

namespace gpu {
namespace {

constexpr GLenum kMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)
// Textures are made and written on a unit no stage samples, so the stages'
// bindings stay as SetTexture left them.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + kTextureStages;
// The longest triangle list drawn indexed: every 16-bit index.
constexpr uint32_t kIdentityIndexCount = 65536;

enum class Kind { Buffer, Texture, Blend, DepthStencil, Rasterizer, Sampler, Program, Layout, ConstantBuffer };

// An attribute of a linked program: its semantic, index and location.
struct ProgramAttribute {
    uint32_t usage = 0;
    uint32_t index = 0;
    GLuint location = 0;
    bool operator==(const ProgramAttribute&) const = default;
};

// A uniform outside every block: where it lives in the program's loose
// block and how GL takes it.
struct LooseUniform {
    GLint location = -1;
    uint32_t offset = 0;
    uint32_t count = 1;       // array elements
    uint32_t stride = 16;     // bytes between elements
    uint32_t components = 1;  // values per element (a matrix's n x n)
    uint32_t matrix = 0;      // n of an n x n matrix, else 0
    bool integer = false;
};

// A layout element bound to the attribute location it feeds.
struct BoundElement {
    VertexElement element;
    GLuint location = 0;
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    Kind kind;
    GLuint name = 0;
    size_t size = 0;
    int32_t width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    int maxLevel = 0;  // the last mip level a texture samples
    // What a depth-stencil texture holds everywhere, when a whole clear set
    // it and no draw that could write there came since.
    bool depthKnown = false, stencilKnown = false;
    float depthValue = 0.0f;
    uint8_t stencilValue = 0;
    BlendDesc blend;
    DepthStencilDesc depthStencil;
    RasterizerDesc rasterizer;
    InputLayoutDesc layout;
    std::vector<ProgramAttribute> attributes;  // programs
    // A built-in program's variant for a material block with the alpha test
    // and fog off (0: none), and whether a constant buffer's bytes are such
    // a block's.
    GLuint plainName = 0;
    bool plainMaterial = true;
    std::vector<BoundElement> bound;           // layouts
    std::vector<LooseUniform> loose;           // game programs
    uint32_t looseSize = 0;
};

// "a_TEXCOORD1" -> semantic TEXCOORD, index 1 (an unknown semantic is TEXCOORD).
uint32_t SemanticOfAttribute(const char* name)
{
    std::string semantic = std::strncmp(name, "a_", 2) == 0 ? name + 2 : name;
    while (!semantic.empty() && std::isdigit(static_cast<unsigned char>(semantic.back()))) semantic.pop_back();
    return SemanticCode(semantic.c_str());
}

uint32_t IndexOfAttribute(const char* name)
{
    const size_t length = std::strlen(name);
    size_t digits = length;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    uint32_t index = 0;
    for (size_t i = digits; i < length && index < 1000; ++i) index = index * 10 + static_cast<uint32_t>(name[i] - '0');
    return index;
}

bool IsSamplerType(GLenum type)
{
    switch (type) {
    case GL_SAMPLER_1D: case GL_SAMPLER_2D: case GL_SAMPLER_3D: case GL_SAMPLER_CUBE: case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY: case GL_SAMPLER_2D_RECT: case GL_INT_SAMPLER_2D: case GL_UNSIGNED_INT_SAMPLER_2D:
        return true;
    default: return false;
    }
}

GLenum BlendFactor(uint32_t f)
{
    switch (f) {
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 14: return GL_CONSTANT_COLOR;
    case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ZERO;
    }
}

GLenum Comparison(uint32_t f)
{
    static constexpr GLenum kFuncs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f >= 1 && f <= 8 ? kFuncs[f - 1] : GL_ALWAYS;
}

// Saturating increment and decrement are GL's plain ones; the wrapping ones
// are GL's _WRAP forms.
GLenum StencilOp(uint32_t op)
{
    static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 1 && op <= 8 ? kOps[op - 1] : GL_KEEP;
}

GLenum Topology(uint32_t type)
{
    switch (type) {
    case 2: return GL_LINES;
    case 3: return GL_LINE_STRIP;
    case 4: return GL_TRIANGLES;
    case 5: return GL_TRIANGLE_STRIP;
    default: return GL_POINTS;
    }
}

class GLDevice final : public Device {
public:
    ~GLDevice() override;
    bool Start(void* window, std::string* error);

    const char* Name() const override { return "gl"; }
    bool SupportsAnisotropy() const override { return anisotropy_; }
    int32_t MaxTextureSize() const override { return maxTextureSize_; }

    Handle CreateVertexBuffer(size_t bytes, bool dynamic) override;
    void* Map(Handle buffer, size_t offset, size_t bytes, MapMode mode) override;
    void Unmap(Handle buffer) override;
    void UpdateBuffer(Handle buffer, const void* data, size_t bytes) override;
    Handle CreateTexture(int32_t width, int32_t height, TextureFormat format, bool renderTarget, const void* pixels,
                         size_t pitch) override;
    void UpdateTexture(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                       size_t pitch) override;
    void SetTexture(int stage, Handle texture) override;
    void UploadTextureLevel(Handle texture, int level, int32_t width, int32_t height, const void* pixels,
                            size_t pitch) override;
    bool ReadTexturePixels(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;
    bool CopyTexture(Handle from, Handle to) override;
    void SetRenderTargets(const Handle colour[kColourTargets], Handle depthStencil) override;
    void ClearColour(int target, const float rgba[4]) override;
    void ClearDepthStencil(bool depth, float depthValue, bool stencil, uint8_t stencilValue) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;
    Handle CreateBlendState(const BlendDesc& desc) override;
    Handle CreateDepthStencilState(const DepthStencilDesc& desc) override;
    Handle CreateRasterizerState(const RasterizerDesc& desc) override;
    Handle CreateSamplerState(const SamplerDesc& desc) override;
    void SetBlendState(Handle state, const float blendFactor[4]) override;
    void SetDepthStencilState(Handle state, uint32_t stencilRef) override;
    void SetRasterizerState(Handle state) override;
    void SetSamplers(int firstStage, int count, const Handle* samplers) override;
    Handle CreateBuiltinProgram(BuiltinProgram which) override;
    Handle CreateInputLayout(const InputLayoutDesc& desc, Handle program) override;
    Handle CreateProgram(const char* vertexText, const char* pixelText, ProgramReflection* reflection,
                         int* failedStage, std::string* log) override;
    void SetProgram(Handle program) override;
    void SetProgramUniforms(Handle program, const void* data, size_t bytes) override;
    void SetInputLayout(Handle layout) override { layout_ = layout; }
    Handle CreateConstantBuffer(size_t bytes) override;
    void UpdateConstantBuffer(Handle buffer, const void* data, size_t bytes) override;
    void SetConstantBuffer(ShaderStage stage, int slot, Handle buffer) override;
    void SetViewport(const Viewport& viewport) override;
    void SetScissor(const Rect& rect) override;
    void Draw(uint32_t primitiveType, uint32_t count, Handle buffer, uint32_t stride, uint32_t offset) override;
    void Release(Handle object) override;
    uint32_t Present(Handle texture, int syncInterval) override;
    uint32_t SupportedSampleCounts() const override { return sampleCounts_; }
    std::string Renderer() const override
    {
        const auto* name = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
        return name ? name : "";
    }
    bool ReadWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) override;

private:
    Object* Find(Handle h, Kind kind)
    {
        auto it = objects_.find(h);
        return it != objects_.end() && it->second.kind == kind ? &it->second : nullptr;
    }
    Handle Add(Object object)
    {
        const Handle h = ++next_;
        objects_.emplace(h, std::move(object));
        return h;
    }
    template <class Desc>
    Handle AddDescribed(Kind kind, Desc Object::*field, const Desc& desc)
    {
        Object o(kind);
        o.*field = desc;
        return Add(o);
    }
    GLuint Compile(GLenum stage, const char* const* sources, int count, std::string* log = nullptr);
    void Reflect(Object& program, ProgramReflection* out);
    // Links vs and ps with every attribute bound to a location by its name.
    bool Link(Object& program, GLuint vs, GLuint ps, std::string* log = nullptr);
    void DeleteObject(Object& o);

    GLFunctions gl_;
    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    bool videoStarted_ = false;
    SDL_GLContext context_ = nullptr;
    GLuint vao_ = 0, fbo_ = 0, readFbo_ = 0;
    // Indices 0, 1, 2, ... for drawing triangle lists indexed, then those of
    // quad lists (see Draw).
    GLuint identityIndices_ = 0;
    bool anisotropy_ = false;
    uint32_t sampleCounts_ = 0;
    int swapInterval_ = -1;
    int32_t maxTextureSize_ = 0;
    Handle next_ = 0;
    std::unordered_map<Handle, Object> objects_;
    Handle layout_ = 0;
    Handle colourTargets_[kColourTargets] = {};
    Handle depthTarget_ = 0;
    // One framebuffer object per set of attachments, made on first use and
    // deleted with any texture it holds; fbo_ (no attachments) when none is set.
    struct CachedFramebuffer {
        Handle colour[kColourTargets] = {};
        Handle depth = 0;
        GLuint name = 0;
    };
    std::vector<CachedFramebuffer> framebuffers_;
    GLuint currentFbo_ = 0;
    GLuint FramebufferFor(const Handle colour[kColourTargets], Handle depth);
    // The last colour clear, not yet sent: one that a copy over the whole
    // texture replaces before anything draws on it or reads it never reaches
    // GL (each frame's screen clear under the application surface's copy,
    // a full-screen fill a software rasteriser is spared). Every call that
    // draws, reads or writes texels sends it first.
    struct PendingClear {
        Handle texture = 0;  // 0: none
        GLuint fbo = 0;
        int target = 0;
        float rgba[4] = {};
    };
    PendingClear pendingClear_;
    void SendPendingClear();
    // The last copy of a whole texture, not yet made: until something writes
    // either texture or reads `to`, `to` stands for `from`. A frame's copy of
    // the application surface to the screen texture is shown from the surface
    // itself, and when the surface is next cleared whole the two textures
    // trade their storage instead (the screen texture keeps the old pixels,
    // the surface gets a store the clear replaces anyway), so the copy of a
    // full surface a software rasteriser does on the CPU is never made.
    struct PendingCopy {
        Handle from = 0, to = 0;  // 0: none
    };
    PendingCopy pendingCopy_;
    void MakePendingCopy();
    // Makes the pending copy before `texture` is read (as `to`) or written in part.
    void SettleCopyOf(Handle texture)
    {
        if (texture != 0 && (texture == pendingCopy_.from || texture == pendingCopy_.to)) MakePendingCopy();
    }
    // Before a draw: one that writes either texture or samples `to`.
    void SettleCopyForDraw();
    // Gives `a` the storage of `b` and `b` that of `a`.
    void TradeStorage(Handle a, Handle b);
    void BlitWhole(const Object& from, const Object& to);
    // The texture bound at each stage (SetTexture).
    Handle stageTextures_[kTextureStages] = {};
    Handle blendBound_ = 0, depthStencilBound_ = 0;
    // Vertices drawn since the last flush (see CountForFlush).
    static constexpr uint32_t kFlushVertices = 4096;
    uint32_t verticesSinceFlush_ = 0;
    void CountForFlush(uint32_t vertices);
    // Before a draw: what the bound depth-stencil state lets it write in the
    // depth target is no longer known (see Object::depthKnown).
    void ForgetDepthStencilWrites()
    {
        Object* o = depthTarget_ != 0 ? Find(depthTarget_, Kind::Texture) : nullptr;
        if (o == nullptr) return;
        // Without a bound state (one released) GL keeps the last one's switches.
        const Object* ds = Find(depthStencilBound_, Kind::DepthStencil);
        if (ds == nullptr || (ds->depthStencil.depthEnable && ds->depthStencil.depthWrite)) o->depthKnown = false;
        if (ds == nullptr || (ds->depthStencil.stencilEnable && ds->depthStencil.writeMask != 0))
            o->stencilKnown = false;
    }
    void DrawQuadRuns(uint32_t quads);
    // The program SetProgram bound, and the constant buffer at pixel slot 0.
    Handle program_ = 0, pixelMaterial_ = 0;
    // Before a draw: a built-in program's plain variant where its material
    // block has the alpha test and fog off (the same pixels, less work).
    void UseProgramForDraw();
};

bool GLDevice::Start(void* window, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    window_ = static_cast<SDL_Window*>(window);
    if (window_ == nullptr) {
        window_ = SDL_CreateWindow("korvelt", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            *error = std::string("no window for a GL context: ") + SDL_GetError();
            return false;
        }
        ownsWindow_ = true;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
#define KV_GL_LOAD(type, name)                                                        \
    gl_.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
    if (gl_.name == nullptr) {                                                        \
        *error = "the OpenGL context has no gl" #name;                                \
        return false;                                                                 \
    }
    KV_GL_FUNCTIONS(KV_GL_LOAD)
#undef KV_GL_LOAD
    GLint major = 0, minor = 0;
    gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        *error = "the OpenGL context is below version 3.3";
        return false;
    }
    // Clip control is core from 4.5.
    if (!SDL_GL_ExtensionSupported("GL_ARB_clip_control") && major * 10 + minor < 45) {
        *error = "the OpenGL context lacks GL_ARB_clip_control";
        return false;
    }
    anisotropy_ = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
                  SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic");
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // A sample count both colour and depth-stencil targets take.
    GLint colourSamples = 0, depthSamples = 0;
    gl_.GetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colourSamples);
    gl_.GetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depthSamples);
    for (GLint n = 2; n <= 16; n *= 2)
        if (n <= colourSamples && n <= depthSamples) sampleCounts_ |= 1u << n;
    gl_.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // The upper-left origin keeps GL's winding as seen on the screen, so the
    // front faces (clockwise on the screen) are GL's clockwise ones.
    gl_.FrontFace(GL_CW);
    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    {
        // Then, from kIdentityIndexCount on, a quad list's: 0 1 2, 2 3 0, 4 5 6, ...
        std::vector<uint16_t> identity(kIdentityIndexCount + kMaxQuadListVertices / 4 * 6);
        for (size_t i = 0; i < kIdentityIndexCount; ++i) identity[i] = static_cast<uint16_t>(i);
        uint16_t* quad = identity.data() + kIdentityIndexCount;
        for (uint32_t q = 0; q < kMaxQuadListVertices; q += 4, quad += 6) {
            const auto a = static_cast<uint16_t>(q);
            quad[0] = a, quad[1] = static_cast<uint16_t>(a + 1), quad[2] = static_cast<uint16_t>(a + 2);
            quad[3] = static_cast<uint16_t>(a + 2), quad[4] = static_cast<uint16_t>(a + 3), quad[5] = a;
        }
        gl_.GenBuffers(1, &identityIndices_);
        // The element binding is the vertex array's, which is always vao_.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, identityIndices_);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(identity.size() * sizeof(uint16_t)),
                       identity.data(), GL_STATIC_DRAW);
    }
    gl_.GenFramebuffers(1, &fbo_);
    gl_.GenFramebuffers(1, &readFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    currentFbo_ = fbo_;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.BlendEquation(GL_FUNC_ADD);
    return true;
}

GLDevice::~GLDevice()
{
    if (context_) {
        for (auto& [h, o] : objects_) DeleteObject(o);
        objects_.clear();
        if (vao_) gl_.DeleteVertexArrays(1, &vao_);
        if (identityIndices_) gl_.DeleteBuffers(1, &identityIndices_);
        if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
        for (const CachedFramebuffer& f : framebuffers_) gl_.DeleteFramebuffers(1, &f.name);
        if (readFbo_) gl_.DeleteFramebuffers(1, &readFbo_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLDevice::DeleteObject(Object& o)
{
    switch (o.kind) {
    case Kind::Buffer:
    case Kind::ConstantBuffer: gl_.DeleteBuffers(1, &o.name); break;
    case Kind::Texture: gl_.DeleteTextures(1, &o.name); break;
    case Kind::Sampler: gl_.DeleteSamplers(1, &o.name); break;
    case Kind::Program:
        gl_.DeleteProgram(o.name);
        if (o.plainName) gl_.DeleteProgram(o.plainName);
        break;
    default: break;
    }
}

Handle GLDevice::CreateVertexBuffer(size_t bytes, bool dynamic)
{
    Object o(Kind::Buffer);
    gl_.GenBuffers(1, &o.name);
    gl_.BindBuffer(GL_ARRAY_BUFFER, o.name);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    o.size = bytes;
    return Add(o);
}

void* GLDevice::Map(Handle buffer, size_t offset, size_t bytes, MapMode mode)
{
    Object* o = Find(buffer, Kind::Buffer);
    if (o == nullptr || bytes == 0 || offset + bytes > o->size) return nullptr;
    gl_.BindBuffer(GL_ARRAY_BUFFER, o->name);
    // Discard hands back a fresh store; no-overwrite promises not to touch
    // what earlier draws read, so no wait is needed.
    const GLbitfield access =
        GL_MAP_WRITE_BIT | (mode == MapMode::Discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT);
    return gl_.MapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), access);
}

void GLDevice::Unmap(Handle buffer)
{
    if (Object* o = Find(buffer, Kind::Buffer)) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, o->name);
        gl_.UnmapBuffer(GL_ARRAY_BUFFER);
    }
}

void GLDevice::UpdateBuffer(Handle buffer, const void* data, size_t bytes)
{
    Object* o = Find(buffer, Kind::Buffer);
    if (o == nullptr) return;
    gl_.BindBuffer(GL_ARRAY_BUFFER, o->name);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes < o->size ? bytes : o->size), data);
}

namespace {
// Internal format, pixel format and type of an uploadable format.
struct GLTextureFormat {
    GLenum internal, format, type;
};
GLTextureFormat GLFormatOf(TextureFormat format)
{
    switch (format) {
    case TextureFormat::RGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case TextureFormat::R16F: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case TextureFormat::R32F: return {GL_R32F, GL_RED, GL_FLOAT};
    default: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}
}  // namespace

Handle GLDevice::CreateTexture(int32_t width, int32_t height, TextureFormat format, bool, const void* pixels,
                               size_t pitch)
{
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return 0;
    Object o(Kind::Texture);
    o.width = width;
    o.height = height;
    o.format = format;
    gl_.GenTextures(1, &o.name);
    gl_.ActiveTexture(kScratchUnit);
    gl_.BindTexture(GL_TEXTURE_2D, o.name);
    // One level until mip levels are uploaded: any mip filter then samples it.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (format == TextureFormat::Depth24Stencil8) {
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                       GL_UNSIGNED_INT_24_8, nullptr);
    } else {
        const GLTextureFormat f = GLFormatOf(format);
        const size_t bpp = static_cast<size_t>(TextureBytesPerPixel(format));
        gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, pixels ? static_cast<GLint>(pitch / bpp) : 0);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), width, height, 0, f.format, f.type, pixels);
        gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    return Add(o);
}

void GLDevice::UpdateTexture(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels,
                             size_t pitch)
{
    SendPendingClear();
    SettleCopyOf(texture);
    Object* o = Find(texture, Kind::Texture);
    if (o == nullptr || o->format == TextureFormat::Depth24Stencil8 || x < 0 || y < 0 || width <= 0 ||
        height <= 0 || x + width > o->width || y + height > o->height)
        return;
    const GLTextureFormat f = GLFormatOf(o->format);
    const size_t bpp = static_cast<size_t>(TextureBytesPerPixel(o->format));
    gl_.ActiveTexture(kScratchUnit);
    gl_.BindTexture(GL_TEXTURE_2D, o->name);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / bpp));
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, f.format, f.type, pixels);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GLDevice::UploadTextureLevel(Handle texture, int level, int32_t width, int32_t height, const void* pixels,
                                  size_t pitch)
{
    SendPendingClear();
    SettleCopyOf(texture);
    Object* o = Find(texture, Kind::Texture);
    if (o == nullptr || o->format != TextureFormat::RGBA8 || level < 1 || width <= 0 || height <= 0) return;
    gl_.ActiveTexture(kScratchUnit);
    gl_.BindTexture(GL_TEXTURE_2D, o->name);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / 4));
    gl_.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    o->maxLevel = level;
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

bool GLDevice::ReadTexturePixels(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height, void* out)
{
    SendPendingClear();
    if (texture != 0 && texture == pendingCopy_.to) MakePendingCopy();
    const Object* o = Find(texture, Kind::Texture);
    if (o == nullptr || o->format != TextureFormat::RGBA8 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > o->width || y + height > o->height)
        return false;
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->name, 0);
    gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl_.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    return gl_.GetError() == GL_NO_ERROR;
}

bool GLDevice::CopyTexture(Handle from, Handle to)
{
    const Object* a = Find(from, Kind::Texture);
    const Object* b = Find(to, Kind::Texture);
    if (a == nullptr || b == nullptr || a == b || a->format != TextureFormat::RGBA8 ||
        b->format != TextureFormat::RGBA8 || a->width != b->width || a->height != b->height)
        return false;
    // The copy replaces every texel of `to`: a clear still pending there is moot.
    if (pendingClear_.texture == to)
        pendingClear_.texture = 0;
    else
        SendPendingClear();
    // So is a copy still pending into it; any other is made first, in order.
    if (pendingCopy_.to == to)
        pendingCopy_ = {};
    else
        MakePendingCopy();
    pendingCopy_ = {from, to};
    return true;
}

void GLDevice::BlitWhole(const Object& from, const Object& to)
{
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from.name, 0);
    // Of the fragment operations only the scissor test acts on a blit.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BlitFramebuffer(0, 0, from.width, from.height, 0, 0, to.width, to.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

void GLDevice::MakePendingCopy()
{
    const PendingCopy c = pendingCopy_;
    pendingCopy_ = {};
    const Object* a = Find(c.from, Kind::Texture);
    const Object* b = Find(c.to, Kind::Texture);
    if (a == nullptr || b == nullptr) return;
    const Handle colour[kColourTargets] = {c.to, 0, 0, 0};
    const GLuint draw = FramebufferFor(colour, 0);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    BlitWhole(*a, *b);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
}

void GLDevice::SettleCopyForDraw()
{
    for (const Handle t : colourTargets_) SettleCopyOf(t);
    if (pendingCopy_.to == 0) return;
    for (const Handle t : stageTextures_)
        if (t == pendingCopy_.to) MakePendingCopy();
}

void GLDevice::TradeStorage(Handle a, Handle b)
{
    Object* x = Find(a, Kind::Texture);
    Object* y = Find(b, Kind::Texture);
    if (x == nullptr || y == nullptr) return;
    std::swap(x->name, y->name);
    // Framebuffers and stages hold storage, not handles: each holding either
    // texture gets its handle's new storage.
    for (const CachedFramebuffer& f : framebuffers_) {
        for (int i = 0; i < kColourTargets; ++i) {
            if (f.colour[i] != a && f.colour[i] != b) continue;
            gl_.BindFramebuffer(GL_FRAMEBUFFER, f.name);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                                     f.colour[i] == a ? x->name : y->name, 0);
        }
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    for (int stage = 0; stage < kTextureStages; ++stage) {
        if (stageTextures_[stage] != a && stageTextures_[stage] != b) continue;
        gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        gl_.BindTexture(GL_TEXTURE_2D, stageTextures_[stage] == a ? x->name : y->name);
    }
}

void GLDevice::SetTexture(int stage, Handle texture)
{
    if (stage < 0 || stage >= kTextureStages) return;
    const Object* o = Find(texture, Kind::Texture);
    stageTextures_[stage] = o ? texture : 0;
    gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    gl_.BindTexture(GL_TEXTURE_2D, o ? o->name : 0);
}

GLuint GLDevice::FramebufferFor(const Handle colour[kColourTargets], Handle depth)
{
    bool any = depth != 0;
    for (int i = 0; i < kColourTargets; ++i) any = any || colour[i] != 0;
    if (!any) return fbo_;
    for (const CachedFramebuffer& f : framebuffers_)
        if (f.depth == depth && std::equal(f.colour, f.colour + kColourTargets, colour)) return f.name;
    CachedFramebuffer f;
    gl_.GenFramebuffers(1, &f.name);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, f.name);
    GLenum drawBuffers[kColourTargets];
    for (int i = 0; i < kColourTargets; ++i) {
        f.colour[i] = colour[i];
        const Object* o = Find(colour[i], Kind::Texture);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                                 o ? o->name : 0, 0);
        drawBuffers[i] = o ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GL_NONE;
    }
    gl_.DrawBuffers(kColourTargets, drawBuffers);
    f.depth = depth;
    const Object* d = Find(depth, Kind::Texture);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, d ? d->name : 0, 0);
    framebuffers_.push_back(f);
    return f.name;
}

void GLDevice::SetRenderTargets(const Handle colour[kColourTargets], Handle depthStencil)
{
    for (int i = 0; i < kColourTargets; ++i) colourTargets_[i] = Find(colour[i], Kind::Texture) ? colour[i] : 0;
    depthTarget_ = Find(depthStencil, Kind::Texture) ? depthStencil : 0;
    currentFbo_ = FramebufferFor(colourTargets_, depthTarget_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
}

void GLDevice::ClearColour(int target, const float rgba[4])
{
    if (target < 0 || target >= kColourTargets || colourTargets_[target] == 0) return;
    SendPendingClear();
    pendingClear_.texture = colourTargets_[target];
    pendingClear_.fbo = currentFbo_;
    pendingClear_.target = target;
    std::copy(rgba, rgba + 4, pendingClear_.rgba);
}

// Clears ignore the scissor and the write masks, as clears of a view do.
void GLDevice::SendPendingClear()
{
    PendingClear& c = pendingClear_;
    if (c.texture == 0) return;
    const Handle cleared = c.texture;
    c.texture = 0;
    // The clear replaces every texel: a copy pending into the texture is moot,
    // and one pending from it can take the texture's storage as it is.
    if (cleared == pendingCopy_.to) {
        pendingCopy_ = {};
    } else if (cleared == pendingCopy_.from) {
        const Object* a = Find(pendingCopy_.from, Kind::Texture);
        const Object* b = Find(pendingCopy_.to, Kind::Texture);
        if (a && b && a->maxLevel == 0 && b->maxLevel == 0) {
            TradeStorage(pendingCopy_.from, pendingCopy_.to);
            pendingCopy_ = {};
        } else {
            MakePendingCopy();
        }
    }
    if (c.fbo != currentFbo_) gl_.BindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.ClearBufferfv(GL_COLOR, c.target, c.rgba);
    gl_.Enable(GL_SCISSOR_TEST);
    if (const Object* b = Find(blendBound_, Kind::Blend)) {
        const uint32_t m = b->blend.writeMask;
        gl_.ColorMask(m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1);
    }
    if (c.fbo != currentFbo_) gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
}

void GLDevice::ClearDepthStencil(bool depth, float depthValue, bool stencil, uint8_t stencilValue)
{
    Object* o = Find(depthTarget_, Kind::Texture);
    if (o == nullptr) return;
    // A clear to what the texture holds already changes nothing: a frame's
    // clear of a depth buffer no draw wrote spares a software rasteriser a
    // full-screen fill.
    const float clamped = std::clamp(depthValue, 0.0f, 1.0f);
    const bool depthMoot = !depth || (o->depthKnown && o->depthValue == clamped);
    const bool stencilMoot = !stencil || (o->stencilKnown && o->stencilValue == stencilValue);
    if (depthMoot && stencilMoot) return;
    gl_.Disable(GL_SCISSOR_TEST);
    if (depth) {
        gl_.DepthMask(GL_TRUE);
        gl_.ClearBufferfv(GL_DEPTH, 0, &depthValue);
        o->depthKnown = true;
        o->depthValue = clamped;
    }
    if (stencil) {
        gl_.StencilMask(0xFF);
        const GLint value = stencilValue;
        gl_.ClearBufferiv(GL_STENCIL, 0, &value);
        o->stencilKnown = true;
        o->stencilValue = stencilValue;
    }
    gl_.Enable(GL_SCISSOR_TEST);
    if (const Object* ds = Find(depthStencilBound_, Kind::DepthStencil)) {
        gl_.DepthMask(ds->depthStencil.depthWrite ? GL_TRUE : GL_FALSE);
        gl_.StencilMask(ds->depthStencil.writeMask);
    }
}

bool GLDevice::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out)
{
    SendPendingClear();
    if (colourTargets_[0] != 0 && colourTargets_[0] == pendingCopy_.to) MakePendingCopy();
    const Object* o = Find(colourTargets_[0], Kind::Texture);
    if (o == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > o->width || y + height > o->height)
        return false;
    // Only this read's own errors decide the answer.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, currentFbo_);
    gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl_.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return gl_.GetError() == GL_NO_ERROR;
}

// Blend, depth-stencil and rasterizer states are their descriptions, applied
// when bound.
Handle GLDevice::CreateBlendState(const BlendDesc& desc) { return AddDescribed(Kind::Blend, &Object::blend, desc); }
Handle GLDevice::CreateDepthStencilState(const DepthStencilDesc& desc)
{
    return AddDescribed(Kind::DepthStencil, &Object::depthStencil, desc);
}
Handle GLDevice::CreateRasterizerState(const RasterizerDesc& desc)
{
    return AddDescribed(Kind::Rasterizer, &Object::rasterizer, desc);
}

Handle GLDevice::CreateSamplerState(const SamplerDesc& desc)
{
    Object o(Kind::Sampler);
    gl_.GenSamplers(1, &o.name);
    const GLuint s = o.name;
    const bool aniso = desc.filter == static_cast<uint32_t>(SamplerFilter::Anisotropic);
    const bool mag = aniso || (desc.filter & 0x4), min = aniso || (desc.filter & 0x10), mip = aniso || (desc.filter & 0x1);
    gl_.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag ? GL_LINEAR : GL_NEAREST);
    gl_.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                          min ? (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                              : (mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST));
    // Without the anisotropic extension an anisotropic sampler is linear.
    if (aniso && anisotropy_)
        gl_.SamplerParameterf(s, kMaxAnisotropy, static_cast<float>(desc.maxAnisotropy < 1 ? 1 : desc.maxAnisotropy));
    gl_.SamplerParameteri(s, GL_TEXTURE_WRAP_S, desc.addressU == AddressMode::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl_.SamplerParameteri(s, GL_TEXTURE_WRAP_T, desc.addressV == AddressMode::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl_.SamplerParameteri(s, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    gl_.SamplerParameterf(s, GL_TEXTURE_LOD_BIAS, desc.lodBias);
    gl_.SamplerParameterf(s, GL_TEXTURE_MIN_LOD, desc.minLod);
    gl_.SamplerParameterf(s, GL_TEXTURE_MAX_LOD, desc.maxLod);
    return Add(o);
}

void GLDevice::SetBlendState(Handle state, const float blendFactor[4])
{
    const Object* o = Find(state, Kind::Blend);
    if (o == nullptr) return;
    blendBound_ = state;
    const BlendDesc& d = o->blend;
    if (d.enable)
        gl_.Enable(GL_BLEND);
    else
        gl_.Disable(GL_BLEND);
    gl_.BlendFuncSeparate(BlendFactor(d.srcColour), BlendFactor(d.destColour), BlendFactor(d.srcAlpha),
                          BlendFactor(d.destAlpha));
    gl_.BlendColor(blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]);
    gl_.ColorMask(d.writeMask & 1, (d.writeMask >> 1) & 1, (d.writeMask >> 2) & 1, (d.writeMask >> 3) & 1);
}

void GLDevice::SetDepthStencilState(Handle state, uint32_t stencilRef)
{
    const Object* o = Find(state, Kind::DepthStencil);
    if (o == nullptr) return;
    depthStencilBound_ = state;
    const DepthStencilDesc& d = o->depthStencil;
    if (d.depthEnable)
        gl_.Enable(GL_DEPTH_TEST);
    else
        gl_.Disable(GL_DEPTH_TEST);
    gl_.DepthFunc(Comparison(d.depthFunc));
    gl_.DepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    if (d.stencilEnable)
        gl_.Enable(GL_STENCIL_TEST);
    else
        gl_.Disable(GL_STENCIL_TEST);
    const GLint ref = static_cast<GLint>(stencilRef & 0xFF);
    gl_.StencilFuncSeparate(GL_FRONT, Comparison(d.front.func), ref, d.readMask);
    gl_.StencilFuncSeparate(GL_BACK, Comparison(d.back.func), ref, d.readMask);
    gl_.StencilOpSeparate(GL_FRONT, StencilOp(d.front.fail), StencilOp(d.front.depthFail), StencilOp(d.front.pass));
    gl_.StencilOpSeparate(GL_BACK, StencilOp(d.back.fail), StencilOp(d.back.depthFail), StencilOp(d.back.pass));
    gl_.StencilMask(d.writeMask);
}

void GLDevice::SetRasterizerState(Handle state)
{
    const Object* o = Find(state, Kind::Rasterizer);
    if (o == nullptr) return;
    const RasterizerDesc& d = o->rasterizer;
    gl_.PolygonMode(GL_FRONT_AND_BACK, d.fill == FillMode::Wireframe ? GL_LINE : GL_FILL);
    if (d.cull == CullMode::None) {
        gl_.Disable(GL_CULL_FACE);
    } else {
        gl_.Enable(GL_CULL_FACE);
        gl_.CullFace(d.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    if (d.scissorEnable)
        gl_.Enable(GL_SCISSOR_TEST);
    else
        gl_.Disable(GL_SCISSOR_TEST);
}

void GLDevice::SetSamplers(int firstStage, int count, const Handle* samplers)
{
    for (int i = 0; i < count; ++i) {
        const int stage = firstStage + i;
        if (stage < 0 || stage >= kTextureStages) continue;
        const Object* o = Find(samplers[i], Kind::Sampler);
        gl_.BindSampler(static_cast<GLuint>(stage), o ? o->name : 0);
    }
}

GLuint GLDevice::Compile(GLenum stage, const char* const* sources, int count, std::string* log)
{
    const GLuint shader = gl_.CreateShader(stage);
    gl_.ShaderSource(shader, count, sources, nullptr);
    gl_.CompileShader(shader);
    GLint ok = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (log) {
            char text[4096] = {};
            gl_.GetShaderInfoLog(shader, sizeof(text), nullptr, text);
            *log = text;
        }
        gl_.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLDevice::Link(Object& o, GLuint vs, GLuint ps, std::string* log)
{
    o.name = gl_.CreateProgram();
    gl_.AttachShader(o.name, vs);
    gl_.AttachShader(o.name, ps);
    gl_.LinkProgram(o.name);
    GLint ok = 0;
    gl_.GetProgramiv(o.name, GL_LINK_STATUS, &ok);
    if (ok) {
        // The attributes the program reads, named a_<SEMANTIC><index>, get
        // locations 0, 1, ... in the order GL lists them; then link again.
        GLint count = 0;
        gl_.GetProgramiv(o.name, GL_ACTIVE_ATTRIBUTES, &count);
        for (GLint i = 0; i < count && i < InputLayoutDesc::kMaxElements; ++i) {
            char name[64] = {};
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            gl_.GetActiveAttrib(o.name, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
            if (std::strncmp(name, "gl_", 3) == 0) continue;
            const ProgramAttribute a{SemanticOfAttribute(name), IndexOfAttribute(name),
                                     static_cast<GLuint>(o.attributes.size())};
            gl_.BindAttribLocation(o.name, a.location, name);
            o.attributes.push_back(a);
        }
        gl_.LinkProgram(o.name);
        gl_.GetProgramiv(o.name, GL_LINK_STATUS, &ok);
    }
    gl_.DeleteShader(vs);
    gl_.DeleteShader(ps);
    if (!ok) {
        if (log) {
            char text[4096] = {};
            gl_.GetProgramInfoLog(o.name, sizeof(text), nullptr, text);
            *log = text;
        }
        gl_.DeleteProgram(o.name);
        o.name = 0;
        return false;
    }
    // The built-in blocks at their binding points, the texture at unit 0.
    static constexpr struct {
        const char* name;
        GLuint binding;
    } kBlocks[] = {{"ModelViewProjectionConstantBuffer", 0}, {"VertexMaterialConstantBuffer", 1},
                   {"LightingConstantBuffer", 2}, {"MaterialConstantBuffer", kConstantSlotsPerStage}};
    for (const auto& b : kBlocks) {
        const GLuint index = gl_.GetUniformBlockIndex(o.name, b.name);
        if (index != GL_INVALID_INDEX) gl_.UniformBlockBinding(o.name, index, b.binding);
    }
    const GLint sampler = gl_.GetUniformLocation(o.name, "simpleTexture");
    if (sampler >= 0) {
        gl_.UseProgram(o.name);
        gl_.Uniform1i(sampler, 0);
    }
    return true;
}

Handle GLDevice::CreateBuiltinProgram(BuiltinProgram which)
{
    const char* vertexInput = "";
    const char* vertexMain = glsl::kColourVertexMain;
    const char* pixelMain = glsl::kTexturedPixelMain;
    switch (which) {
    case BuiltinProgram::Colour: pixelMain = glsl::kColourPixelMain; break;
    case BuiltinProgram::Textured: vertexMain = glsl::kTexturedVertexMain; break;
    case BuiltinProgram::Unlit3D:
        vertexInput = glsl::kNormalInput;
        vertexMain = glsl::kTexturedVertexMain;
        break;
    case BuiltinProgram::Lit3D: vertexMain = glsl::kLit3DVertexMain; break;
    default: return 0;
    }
    const char* vertex[] = {glsl::kVertexCommon, vertexInput, vertexMain};
    Object o(Kind::Program);
    for (const char* common : {glsl::kPixelCommon, glsl::kPixelCommonPlain}) {
        const char* pixel[] = {common, pixelMain};
        const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, 3);
        const GLuint ps = Compile(GL_FRAGMENT_SHADER, pixel, 2);
        if (vs == 0 || ps == 0) {
            if (vs) gl_.DeleteShader(vs);
            if (ps) gl_.DeleteShader(ps);
            break;
        }
        if (common == glsl::kPixelCommon) {
            if (!Link(o, vs, ps)) return 0;
            continue;
        }
        // The variant stands in only where it reads its attributes where the
        // program does (the input layouts are the program's).
        Object plain(Kind::Program);
        if (Link(plain, vs, ps) && plain.attributes == o.attributes)
            o.plainName = plain.name;
        else if (plain.name)
            gl_.DeleteProgram(plain.name);
    }
    if (o.name == 0) return 0;
    return Add(std::move(o));
}

Handle GLDevice::CreateProgram(const char* vertexText, const char* pixelText, ProgramReflection* reflection,
                               int* failedStage, std::string* log)
{
    std::string ignored;
    if (log == nullptr) log = &ignored;
    int stage = 0;
    const GLuint vs = vertexText ? Compile(GL_VERTEX_SHADER, &vertexText, 1, log) : 0;
    GLuint ps = 0;
    if (vs != 0) {
        stage = 1;
        ps = pixelText ? Compile(GL_FRAGMENT_SHADER, &pixelText, 1, log) : 0;
    }
    Object o(Kind::Program);
    if (vs == 0 || ps == 0) {
        if (vs) gl_.DeleteShader(vs);
    } else if (Link(o, vs, ps, log)) {
        if (reflection) {
            Reflect(o, reflection);
            for (const ProgramAttribute& a : o.attributes) reflection->attributes.push_back({a.usage, a.index});
        }
        return Add(std::move(o));
    }
    if (failedStage) *failedStage = stage;
    return 0;
}

void GLDevice::Reflect(Object& o, ProgramReflection* out)
{
    const GLuint program = o.name;
    *out = ProgramReflection{};
    GLint count = 0;
    gl_.GetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    int slots[2] = {0, 0};
    for (GLint b = 0; b < count; ++b) {
        ProgramReflection::Block block;
        char name[256] = {};
        gl_.GetActiveUniformBlockName(program, static_cast<GLuint>(b), sizeof(name), nullptr, name);
        block.name = name;
        GLint size = 0, byVertex = 0;
        gl_.GetActiveUniformBlockiv(program, static_cast<GLuint>(b), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        gl_.GetActiveUniformBlockiv(program, static_cast<GLuint>(b), GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER,
                                    &byVertex);
        block.stage = byVertex ? ShaderStage::Vertex : ShaderStage::Pixel;
        block.size = static_cast<uint32_t>(size > 0 ? size : 0);
        block.slot = slots[static_cast<int>(block.stage)]++;
        if (block.slot < kConstantSlotsPerStage)
            gl_.UniformBlockBinding(program, static_cast<GLuint>(b),
                                    static_cast<GLuint>(ConstantBindingPoint(block.stage, block.slot)));
        out->blocks.push_back(block);
    }
    gl_.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<ProgramReflection::Sampler> samplers;
    gl_.UseProgram(program);
    for (GLint u = 0; u < count; ++u) {
        const GLuint index = static_cast<GLuint>(u);
        char name[256] = {};
        GLint arraySize = 0;
        GLenum type = 0;
        gl_.GetActiveUniform(program, index, sizeof(name), nullptr, &arraySize, &type, name);
        std::string text = name;
        const bool array = text.size() > 3 && text.compare(text.size() - 3, 3, "[0]") == 0;
        if (array) text.resize(text.size() - 3);
        GLint block = -1, offset = 0, arrayStride = 0, matrixStride = 0;
        gl_.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
        gl_.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
        gl_.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &arrayStride);
        gl_.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_MATRIX_STRIDE, &matrixStride);
        if (IsSamplerType(type) && block < 0) {
            samplers.push_back({text, 0, ShaderStage::Pixel});
            continue;
        }
        ProgramReflection::Uniform r;
        r.name = text;
        r.block = block;
        const bool integer = type == GL_INT || type == GL_BOOL || type == GL_UNSIGNED_INT ||
                             (type >= GL_INT_VEC2 && type <= GL_BOOL_VEC4);
        r.offset = static_cast<uint32_t>(offset > 0 ? offset : 0);
        r.elements = array ? static_cast<uint32_t>(arraySize) : 0;
        switch (type) {
        case GL_FLOAT: case GL_INT: case GL_BOOL: case GL_UNSIGNED_INT: r.columns = 1; r.rows = 1; break;
        case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_BOOL_VEC2: r.columns = 2; r.rows = 1; r.classCode = 1; break;
        case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_BOOL_VEC3: r.columns = 3; r.rows = 1; r.classCode = 1; break;
        case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_BOOL_VEC4: r.columns = 4; r.rows = 1; r.classCode = 1; break;
        case GL_FLOAT_MAT2: r.columns = 2; r.rows = 2; r.classCode = 5; break;
        case GL_FLOAT_MAT3: r.columns = 3; r.rows = 3; r.classCode = 5; break;
        case GL_FLOAT_MAT4: r.columns = 4; r.rows = 4; r.classCode = 5; break;
        default: r.columns = 1; r.rows = 1; break;
        }
        // The bytes one element spans, then the whole array with its stride.
        const uint32_t element = r.rows > 1 ? static_cast<uint32_t>(matrixStride) * r.columns : r.columns * 4;
        const uint32_t n = array && arraySize > 0 ? static_cast<uint32_t>(arraySize) : 1;
        r.size = (n - 1) * static_cast<uint32_t>(arrayStride > 0 ? arrayStride : 0) + element;
        if (block < 0) {
            // Into the loose block: 16-byte aligned, 16-byte elements (whole
            // rows of floats for a matrix).
            LooseUniform l;
            l.location = gl_.GetUniformLocation(program, name);
            l.offset = (o.looseSize + 15) & ~15u;
            l.count = n;
            l.matrix = r.rows > 1 ? r.rows : 0;
            l.components = l.matrix ? l.matrix * l.matrix : r.columns;
            l.integer = integer;
            const uint32_t elementBytes = l.components * 4;
            l.stride = (elementBytes + 15) & ~15u;
            r.offset = l.offset;
            r.size = (n - 1) * l.stride + elementBytes;
            r.block = static_cast<int>(out->blocks.size());  // the loose block, added below
            o.looseSize = r.offset + r.size;
            o.loose.push_back(l);
        }
        out->uniforms.push_back(r);
    }
    if (!o.loose.empty()) out->blocks.push_back({"", ShaderStage::Vertex, -1, o.looseSize});
    // Texture units in order, the base texture's first.
    std::stable_partition(samplers.begin(), samplers.end(), [](const ProgramReflection::Sampler& s) {
        return s.name == "kv_BaseTexture" || s.name == "sampler__kv_BaseTexture";
    });
    for (size_t i = 0; i < samplers.size(); ++i) {
        samplers[i].unit = static_cast<int>(i);
        gl_.Uniform1i(gl_.GetUniformLocation(program, samplers[i].name.c_str()), static_cast<GLint>(i));
    }
    out->samplers = std::move(samplers);
}

void GLDevice::SetProgramUniforms(Handle program, const void* data, size_t bytes)
{
    const Object* o = Find(program, Kind::Program);
    if (o == nullptr || data == nullptr) return;
    const auto* in = static_cast<const uint8_t*>(data);
    gl_.UseProgram(o->name);
    std::vector<uint32_t> values;
    for (const LooseUniform& l : o->loose) {
        values.assign(static_cast<size_t>(l.count) * l.components, 0);
        for (uint32_t k = 0; k < l.count; ++k) {
            const size_t at = l.offset + static_cast<size_t>(k) * l.stride;
            const size_t want = l.components * 4;
            if (at >= bytes) break;
            std::memcpy(&values[static_cast<size_t>(k) * l.components], in + at, std::min(want, bytes - at));
        }
        const auto count = static_cast<GLsizei>(l.count);
        const auto* f = reinterpret_cast<const GLfloat*>(values.data());
        const auto* i = reinterpret_cast<const GLint*>(values.data());
        // Matrices are stored row by row: GL transposes them into its columns.
        switch (l.matrix) {
        case 2: gl_.UniformMatrix2fv(l.location, count, GL_TRUE, f); continue;
        case 3: gl_.UniformMatrix3fv(l.location, count, GL_TRUE, f); continue;
        case 4: gl_.UniformMatrix4fv(l.location, count, GL_TRUE, f); continue;
        default: break;
        }
        switch (l.components * 2 + (l.integer ? 1 : 0)) {
        case 2: gl_.Uniform1fv(l.location, count, f); break;
        case 3: gl_.Uniform1iv(l.location, count, i); break;
        case 4: gl_.Uniform2fv(l.location, count, f); break;
        case 5: gl_.Uniform2iv(l.location, count, i); break;
        case 6: gl_.Uniform3fv(l.location, count, f); break;
        case 7: gl_.Uniform3iv(l.location, count, i); break;
        case 8: gl_.Uniform4fv(l.location, count, f); break;
        default: gl_.Uniform4iv(l.location, count, i); break;
        }
    }
}

Handle GLDevice::CreateInputLayout(const InputLayoutDesc& desc, Handle program)
{
    if (desc.count <= 0 || desc.count > InputLayoutDesc::kMaxElements) return 0;
    const Object* p = Find(program, Kind::Program);
    if (p == nullptr) return 0;
    Object o(Kind::Layout);
    o.layout = desc;
    // Each element feeds the program's attribute of its semantic and index;
    // elements the program does not read are left out.
    for (int i = 0; i < desc.count; ++i) {
        const VertexElement& e = desc.elements[i];
        for (const ProgramAttribute& a : p->attributes)
            if (a.usage == static_cast<uint32_t>(e.usage) && a.index == e.semanticIndex) o.bound.push_back({e, a.location});
    }
    return Add(std::move(o));
}

Handle GLDevice::CreateConstantBuffer(size_t bytes)
{
    Object o(Kind::ConstantBuffer);
    gl_.GenBuffers(1, &o.name);
    gl_.BindBuffer(GL_UNIFORM_BUFFER, o.name);
    std::vector<uint8_t> zeros(bytes);
    gl_.BufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes), zeros.data(), GL_DYNAMIC_DRAW);
    o.size = bytes;
    return Add(std::move(o));
}

void GLDevice::UpdateConstantBuffer(Handle buffer, const void* data, size_t bytes)
{
    Object* o = Find(buffer, Kind::ConstantBuffer);
    if (o == nullptr || data == nullptr) return;
    // The material block's fogenable (byte 0) and alphatestenable (byte 16).
    int32_t fog = 0, alphaTest = 0;
    const size_t kept = bytes < o->size ? bytes : o->size;
    if (kept >= 4) std::memcpy(&fog, data, 4);
    if (kept >= 20) std::memcpy(&alphaTest, static_cast<const uint8_t*>(data) + 16, 4);
    o->plainMaterial = fog == 0 && alphaTest == 0;
    gl_.BindBuffer(GL_UNIFORM_BUFFER, o->name);
    gl_.BufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes < o->size ? bytes : o->size), data);
}

void GLDevice::SetConstantBuffer(ShaderStage stage, int slot, Handle buffer)
{
    if (slot < 0 || slot >= kConstantSlotsPerStage) return;
    const Object* o = Find(buffer, Kind::ConstantBuffer);
    if (stage == ShaderStage::Pixel && slot == 0) pixelMaterial_ = o ? buffer : 0;
    gl_.BindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(ConstantBindingPoint(stage, slot)), o ? o->name : 0);
}

void GLDevice::SetProgram(Handle program)
{
    const Object* o = Find(program, Kind::Program);
    program_ = o ? program : 0;
    gl_.UseProgram(o ? o->name : 0);
}

void GLDevice::UseProgramForDraw()
{
    const Object* p = Find(program_, Kind::Program);
    if (p == nullptr || p->plainName == 0) return;
    const Object* m = Find(pixelMaterial_, Kind::ConstantBuffer);
    gl_.UseProgram(m != nullptr && m->plainMaterial ? p->plainName : p->name);
}

void GLDevice::SetViewport(const Viewport& v)
{
    gl_.Viewport(v.x, v.y, v.width, v.height);
    gl_.DepthRange(v.minDepth, v.maxDepth);
}

void GLDevice::SetScissor(const Rect& r) { gl_.Scissor(r.x, r.y, r.width, r.height); }

void GLDevice::Draw(uint32_t primitiveType, uint32_t count, Handle buffer, uint32_t stride, uint32_t offset)
{
    SendPendingClear();
    if (pendingCopy_.to != 0) SettleCopyForDraw();
    ForgetDepthStencilWrites();
    UseProgramForDraw();
    const Object* b = Find(buffer, Kind::Buffer);
    const Object* l = Find(layout_, Kind::Layout);
    if (b == nullptr || l == nullptr || count == 0) return;
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b->name);
    bool used[InputLayoutDesc::kMaxElements] = {};
    for (const BoundElement& b : l->bound) {
        const VertexElement& e = b.element;
        used[b.location] = true;
        const auto at = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) + e.offset);
        const auto s = static_cast<GLsizei>(stride);
        gl_.EnableVertexAttribArray(b.location);
        if (e.type == VertexType::UByte4Norm)
            gl_.VertexAttribPointer(b.location, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, at);
        else if (e.type == VertexType::UByte4)
            gl_.VertexAttribIPointer(b.location, 4, GL_UNSIGNED_BYTE, s, at);
        else
            gl_.VertexAttribPointer(b.location, static_cast<GLint>(e.type), GL_FLOAT, GL_FALSE, s, at);
    }
    for (GLuint location = 0; location < InputLayoutDesc::kMaxElements; ++location) {
        if (used[location]) continue;
        gl_.DisableVertexAttribArray(location);
        // An attribute the layout does not feed reads as opaque white.
        gl_.VertexAttrib4f(location, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    // Triangle lists go through the identity indices: the same triangles in
    // the same order, but Mesa's software vertex pipeline takes an indexed
    // draw in short runs, where a long unindexed one costs it time growing
    // faster than its length (a third of a 20,000-sprite frame's main thread).
    // A quad list shares each quad's two corners between its triangles, and
    // the vertex stage shades them once.
    if (primitiveType == kQuadList) {
        if (count > kMaxQuadListVertices) return;
        DrawQuadRuns(count / 4);
        return;
    }
    if (primitiveType == 4 && count <= kIdentityIndexCount)
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, nullptr);
    else
        gl_.DrawArrays(Topology(primitiveType), 0, static_cast<GLsizei>(count));
    CountForFlush(count);
}

// Mesa's software rasteriser starts on queued draws only at a flush: a frame
// of draws flushed at its present leaves its threads idle while the frame is
// built, then the present waits for all of them. A flush every few thousand
// vertices lets them draw while the rest of the frame is built (a third off a
// 20,000-sprite frame, a sixth off 5,000); a hardware driver submits its
// command buffer as often on its own.
void GLDevice::CountForFlush(uint32_t vertices)
{
    verticesSinceFlush_ += vertices;
    if (verticesSinceFlush_ < kFlushVertices) return;
    gl_.Flush();
    verticesSinceFlush_ = 0;
}

// A quad list as indexed triangles, in runs that end where a flush is due:
// the same triangles in the same order, drawn by the same state.
void GLDevice::DrawQuadRuns(uint32_t quads)
{
    for (uint32_t first = 0; first < quads;) {
        const uint32_t room = std::max<uint32_t>((kFlushVertices - verticesSinceFlush_) / 4, 1);
        const uint32_t run = std::min(quads - first, room);
        const auto at = reinterpret_cast<const void*>(
            (static_cast<uintptr_t>(kIdentityIndexCount) + static_cast<uintptr_t>(first) * 6) * sizeof(uint16_t));
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(run * 6), GL_UNSIGNED_SHORT, at);
        CountForFlush(run * 4);
        first += run;
    }
}

void GLDevice::Release(Handle object)
{
    auto it = objects_.find(object);
    if (it == objects_.end()) return;
    // Its framebuffers go with it, so a clear pending on another texture is sent first.
    if (pendingClear_.texture == object)
        pendingClear_.texture = 0;
    else
        SendPendingClear();
    // A copy pending into it goes with it; one pending from it is made first.
    if (object == pendingCopy_.to)
        pendingCopy_ = {};
    else if (object == pendingCopy_.from)
        MakePendingCopy();
    for (Handle& t : stageTextures_)
        if (t == object) t = 0;
    DeleteObject(it->second);
    objects_.erase(it);
    for (Handle& t : colourTargets_)
        if (t == object) t = 0;
    if (depthTarget_ == object) depthTarget_ = 0;
    // Framebuffers holding the texture go with it; the bound one is remade at
    // once for what is left of its set, as GL would have detached the texture.
    bool lostCurrent = false;
    for (size_t i = framebuffers_.size(); i-- > 0;) {
        const CachedFramebuffer& f = framebuffers_[i];
        if (f.depth != object && std::find(f.colour, f.colour + kColourTargets, object) == f.colour + kColourTargets)
            continue;
        if (f.name == currentFbo_) {
            lostCurrent = true;
            currentFbo_ = fbo_;
            gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        }
        gl_.DeleteFramebuffers(1, &f.name);
        framebuffers_.erase(framebuffers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (lostCurrent) {
        currentFbo_ = FramebufferFor(colourTargets_, depthTarget_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    }
    if (blendBound_ == object) blendBound_ = 0;
    if (depthStencilBound_ == object) depthStencilBound_ = 0;
    if (layout_ == object) layout_ = 0;
}

uint32_t GLDevice::Present(Handle texture, int syncInterval)
{
    SendPendingClear();
    const uint32_t fault = TakePresentFault();
    if (fault != kStatusOk) return fault;
    // A texture a copy is pending into shows what it stands for.
    const Object* o = Find(texture != 0 && texture == pendingCopy_.to ? pendingCopy_.from : texture, Kind::Texture);
    if (o == nullptr || window_ == nullptr) return kStatusOk;
    // One blank at most: longer waits are paced by sleeping.
    const int interval = syncInterval > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->name, 0);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.Disable(GL_SCISSOR_TEST);
    // Texture row 0 is the top; the window's row 0 is the bottom.
    gl_.BlitFramebuffer(0, 0, o->width, o->height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl_.Enable(GL_SCISSOR_TEST);
    SDL_GL_SwapWindow(window_);
    verticesSinceFlush_ = 0;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    return kStatusOk;
}

bool GLDevice::ReadWindowPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out)
{
    if (window_ == nullptr || out == nullptr || width <= 0 || height <= 0) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (x < 0 || y < 0 || x > w - width || y > h - height) return false;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.ReadPixels(x, h - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, currentFbo_);
    // The window's rows run bottom-up.
    const size_t pitch = static_cast<size_t>(width) * 4;
    auto* dest = static_cast<uint8_t*>(out);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(dest + static_cast<size_t>(row) * pitch,
                    rows.data() + static_cast<size_t>(height - 1 - row) * pitch, pitch);
    return true;
}

}  // namespace

std::unique_ptr<Device> CreateGLDevice(void* window, std::string* error)
{
    auto device = std::make_unique<GLDevice>();
    std::string reason;
    if (!device->Start(window, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return device;
}

}  // namespace gpu
