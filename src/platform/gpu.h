// The GPU device layer: the operations the drawing back end calls, in its own
// terms (vertex buffers mapped with discard / no-overwrite, textures and
// render-target views, depth-stencil, blend / depth-stencil / rasterizer /
// sampler state objects, programs and input layouts, draws by primitive type,
// viewport, scissor, read-back).
//
// Three back ends: GL (OpenGL 3.3 core through SDL), null (chosen when GL
// cannot start: every call succeeds, nothing is drawn) and recording (keeps
// every draw with its state and vertex bytes, for exact headless tests).
//
// Conventions every back end keeps, so callers never flip anything:
//   - texture row 0 is the top row; NDC y = +1 is the top of a target;
//   - viewports, scissors and read-back rectangles are top-left based;
//   - depth runs 0..1 in NDC; front faces are clockwise on the screen;
//   - colour words are 0xAABBGGRR (bytes R, G, B, A in memory);
//   - primitive types, blend factors, comparisons and stencil operations use
//     the numbering of the render-state tables (1 point list .. 6 fan;
//     1 zero .. 15 inverse blend factor; 1 never .. 8 always; 1 keep ..
//     8 decrement).
// The GL back end gets there with GL_ARB_clip_control (upper-left origin,
// 0..1 depth); a context without it is a creation failure.
//
// Objects are named by handles; 0 is "none". Releasing 0 or a released handle
// does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu {

using Handle = uint32_t;

// The feature level every back end reports (11_0): the size and mip rules of
// the back end are written for it.
constexpr uint32_t kFeatureLevel11_0 = 0xB000;
constexpr int kTextureStages = 8;
constexpr int kColourTargets = 4;

enum class MapMode { Discard, NoOverwrite };

enum class TextureFormat : uint32_t {
    RGBA8 = 0,   // colour words, red in the low byte
    Depth24Stencil8,
    RGB565,      // 16-bit words: blue in bits 0-4, green 5-10, red 11-15
    R16F,        // one half float
    R32F,        // one float
};
// Bytes per pixel of an upload in `format` (0 for the depth format).
int32_t TextureBytesPerPixel(TextureFormat format);

struct BlendDesc {
    bool enable = false;
    uint32_t srcColour = 2, destColour = 1;  // one, zero
    uint32_t srcAlpha = 2, destAlpha = 1;
    uint32_t writeMask = 15;  // bit 0 red .. bit 3 alpha
    bool operator==(const BlendDesc&) const = default;
};

struct StencilFaceDesc {
    uint32_t fail = 1, depthFail = 1, pass = 1;  // keep
    uint32_t func = 8;                           // always
    bool operator==(const StencilFaceDesc&) const = default;
};

struct DepthStencilDesc {
    bool depthEnable = false;
    bool depthWrite = false;
    uint32_t depthFunc = 8;  // always
    bool stencilEnable = false;
    uint8_t readMask = 0xFF, writeMask = 0xFF;
    StencilFaceDesc front, back;
    bool operator==(const DepthStencilDesc&) const = default;
};

enum class FillMode : uint32_t { Solid = 0, Wireframe = 1 };
enum class CullMode : uint32_t { None = 0, Front = 1, Back = 2 };

struct RasterizerDesc {
    FillMode fill = FillMode::Solid;
    CullMode cull = CullMode::None;  // front faces are the clockwise ones
    bool scissorEnable = true;
    bool operator==(const RasterizerDesc&) const = default;
};

enum class SamplerFilter : uint32_t {
    // Bit 0x1 linear mip, 0x4 linear magnification, 0x10 linear minification;
    // Anisotropic stands alone.
    Point = 0,
    Anisotropic = 0x55,
};
enum class AddressMode : uint32_t { Wrap = 0, Clamp = 1 };

struct SamplerDesc {
    uint32_t filter = 0;  // the bits above, or SamplerFilter::Anisotropic
    AddressMode addressU = AddressMode::Clamp, addressV = AddressMode::Clamp;
    float lodBias = 0.0f;
    uint32_t maxAnisotropy = 16;
    float minLod = 0.0f, maxLod = 16.0f;
    bool operator==(const SamplerDesc&) const = default;
};

// Vertex attributes by semantic (usage code) and semantic index. A program
// of the GL back end names its attributes a_<SEMANTIC><index> (a_POSITION0,
// a_COLOR0, a_TEXCOORD1, ...), and a layout element feeds the attribute of
// its semantic and index.
enum class VertexUsage : uint32_t {
    Position = 1, Colour = 2, Normal = 3, TexCoord = 4, BlendWeight = 5, BlendIndices = 6, PointSize = 7,
    Tangent = 8, Binormal = 9, TessFactor = 10, PositionT = 11, Fog = 12, Depth = 13, Sample = 14,
};
// The semantic name of a usage code ("INVALID" outside 1-14).
const char* SemanticName(uint32_t usage);
// The usage code of a semantic name, compared without case: POSITION 1 ..
// FOG 12; any other name counts as TEXCOORD (4).
uint32_t SemanticCode(const char* name);

// UByte4Norm: four bytes read as 0..1 floats (colours); UByte4: four bytes
// read as unsigned integers.
enum class VertexType : uint32_t { Float1 = 1, Float2 = 2, Float3 = 3, Float4 = 4, UByte4Norm = 5, UByte4 = 6 };

struct VertexElement {
    VertexUsage usage;
    VertexType type;
    uint32_t offset;
    uint32_t semanticIndex = 0;
};

struct InputLayoutDesc {
    static constexpr int kMaxElements = 16;
    VertexElement elements[kMaxElements];
    int count = 0;
    uint32_t stride = 0;
    uint32_t formatCode = 0;  // the vertex format the layout was made for (records)
};

// The built-in programs: colour (position, colour), textured (and a texture
// coordinate, sampled from stage 0), and the 3-D pair reading position,
// normal, colour and texture coordinate, the lit one lighting the colour.
// All read the built-in constant buffers below.
enum class BuiltinProgram : uint32_t { Colour = 1, Textured = 2, Unlit3D = 3, Lit3D = 4 };

// Constant buffers are bound per stage and slot; a binding point joins both
// (vertex slot s is point s, pixel slot s is point 14 + s).
enum class ShaderStage : uint32_t { Vertex = 0, Pixel = 1 };
constexpr int kConstantSlotsPerStage = 14;
constexpr int kConstantBindingPoints = 2 * kConstantSlotsPerStage;
inline int ConstantBindingPoint(ShaderStage stage, int slot)
{
    return (stage == ShaderStage::Pixel ? kConstantSlotsPerStage : 0) + slot;
}

// What a linked game program reads, as GL reflects it. Uniform blocks get
// binding points by stage and order (the vertex stage's first, at slots 0,
// 1, ...; blocks only the pixel stage reads at pixel slots 0, 1, ...);
// samplers get texture units in order, a "kv_BaseTexture" one first.
// Uniforms outside every block form one more block, last, with slot -1: its
// bytes go to the program with SetProgramUniforms. In it each uniform starts
// on a 16-byte boundary and array elements are 16 bytes apart (a 4 x 4
// matrix 64, rows as stored); matrices are row by row.
struct ProgramReflection {
    struct Block {
        std::string name;
        ShaderStage stage = ShaderStage::Vertex;
        int slot = 0;
        uint32_t size = 0;
    };
    struct Uniform {
        std::string name;   // without a trailing "[0]"
        int block = -1;     // index into blocks; -1: outside every block
        uint32_t offset = 0;
        uint32_t size = 0;  // bytes it spans in its block
        uint32_t classCode = 0;  // 0 scalar, 1 vector, 5 matrix
        uint32_t columns = 0, rows = 0;
        uint32_t elements = 0;  // array length; 0 when not an array
    };
    struct Sampler {
        std::string name;
        int unit = 0;
        ShaderStage stage = ShaderStage::Pixel;
    };
    struct Attribute {
        uint32_t usage = 0;
        uint32_t index = 0;
    };
    std::vector<Block> blocks;
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
    std::vector<Attribute> attributes;
};

// Topology by primitive-type code: 2 line list, 3 line strip, 4 triangle
// list, 5 triangle strip, 7 a quad list (below), anything else a point list.
// A quad list: four corners a quad, a, b, c, d, drawn as the triangles
// (a, b, c) and (c, d, a) in that order; at most kMaxQuadListVertices.
constexpr uint32_t kQuadList = 7;
constexpr uint32_t kMaxQuadListVertices = 65536;
struct Viewport {
    int32_t x = 0, y = 0, width = 0, height = 0;
    float minDepth = 0.0f, maxDepth = 1.0f;
    bool operator==(const Viewport&) const = default;
};
struct Rect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class Device {
public:
    virtual ~Device() = default;
    virtual const char* Name() const = 0;
    // What draws: the GL renderer's name, or the back end's.
    virtual std::string Renderer() const { return Name(); }
    virtual uint32_t FeatureLevel() const { return kFeatureLevel11_0; }
    virtual bool SupportsAnisotropy() const { return true; }
    virtual int32_t MaxTextureSize() const { return 16384; }

    // Vertex buffers. A dynamic buffer is written with Map/Unmap, a static one
    // with Update. Map gives the whole range [offset, offset + bytes).
    virtual Handle CreateVertexBuffer(size_t bytes, bool dynamic) = 0;
    virtual void* Map(Handle buffer, size_t offset, size_t bytes, MapMode mode) = 0;
    virtual void Unmap(Handle buffer) = 0;
    virtual void UpdateBuffer(Handle buffer, const void* data, size_t bytes) = 0;

    // Textures: `pixels` (rows top first, `pitch` bytes apart) may be null.
    // A render-target texture can be bound as a colour target.
    virtual Handle CreateTexture(int32_t width, int32_t height, TextureFormat format, bool renderTarget,
                                 const void* pixels, size_t pitch) = 0;
    virtual void UpdateTexture(Handle texture, int32_t x, int32_t y, int32_t width, int32_t height,
                               const void* pixels, size_t pitch) = 0;
    virtual void SetTexture(int stage, Handle texture) = 0;
    // Mip level `level` (1 and up) of an RGBA8 texture, `width` x `height`;
    // the texture then samples levels 0 to `level`.
    virtual void UploadTextureLevel(Handle, int /*level*/, int32_t /*width*/, int32_t /*height*/,
                                    const void* /*pixels*/, size_t /*pitch*/) {}
    // Copies a rectangle of an RGBA8 texture (level 0) into `out` (rows top
    // first, width * 4 bytes each); false when it is out of range.
    virtual bool ReadTexturePixels(Handle, int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/,
                                   void* /*out*/) { return false; }

    // Copies all of RGBA8 texture `from` into RGBA8 texture `to` of the same
    // size, pixel for pixel and whatever is bound; false (nothing copied) when
    // the back end cannot or the two do not match.
    virtual bool CopyTexture(Handle /*from*/, Handle /*to*/) { return false; }

    // Render targets: up to four colour textures and one depth-stencil texture
    // (0 for none). Clears apply to what is bound.
    virtual void SetRenderTargets(const Handle colour[kColourTargets], Handle depthStencil) = 0;
    virtual void ClearColour(int target, const float rgba[4]) = 0;
    virtual void ClearDepthStencil(bool depth, float depthValue, bool stencil, uint8_t stencilValue) = 0;
    // Copies a rectangle of colour target 0 into `out` (RGBA8, rows top first,
    // width * 4 bytes each); false when nothing is bound or it is out of range.
    virtual bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* out) = 0;

    // State objects, created once per description and bound by handle.
    virtual Handle CreateBlendState(const BlendDesc& desc) = 0;
    virtual Handle CreateDepthStencilState(const DepthStencilDesc& desc) = 0;
    virtual Handle CreateRasterizerState(const RasterizerDesc& desc) = 0;
    virtual Handle CreateSamplerState(const SamplerDesc& desc) = 0;
    virtual void SetBlendState(Handle state, const float blendFactor[4]) = 0;
    virtual void SetDepthStencilState(Handle state, uint32_t stencilRef) = 0;
    virtual void SetRasterizerState(Handle state) = 0;
    virtual void SetSamplers(int firstStage, int count, const Handle* samplers) = 0;

    // Programs and input layouts.
    virtual Handle CreateBuiltinProgram(BuiltinProgram which) = 0;
    virtual Handle CreateInputLayout(const InputLayoutDesc& desc, Handle program) = 0;
    // A game program from its two GLSL texts. 0 on failure, with *failedStage
    // 0 when the vertex text does not compile, 1 when the pixel text does not
    // compile or the two do not link, and the compiler's log in *log.
    virtual Handle CreateProgram(const char* vertexText, const char* pixelText, ProgramReflection* reflection,
                                 int* failedStage, std::string* log) = 0;
    virtual void SetProgram(Handle program) = 0;
    // The bytes of the program's block of loose uniforms (see ProgramReflection).
    virtual void SetProgramUniforms(Handle program, const void* data, size_t bytes) = 0;
    virtual void SetInputLayout(Handle layout) = 0;

    // Constant buffers: `bytes` of zeros, replaced whole by Update, bound at a
    // stage's slot (0-13); handle 0 unbinds the slot.
    virtual Handle CreateConstantBuffer(size_t bytes) = 0;
    virtual void UpdateConstantBuffer(Handle buffer, const void* data, size_t bytes) = 0;
    virtual void SetConstantBuffer(ShaderStage stage, int slot, Handle buffer) = 0;

    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual void SetScissor(const Rect& rect) = 0;

    // One draw of `count` vertices from `buffer` starting at byte `offset`.
    virtual void Draw(uint32_t primitiveType, uint32_t count, Handle buffer, uint32_t stride, uint32_t offset) = 0;

    // Any object made by the Create calls.
    virtual void Release(Handle object) = 0;
    // Shows colour texture `texture` in the window (rows flipped for the
    // window's bottom-up framebuffer) after `syncInterval` vertical blanks (0:
    // at once; above 1 counts as 1); the null and recording devices show
    // nothing. A status code below (kStatusOk when shown).
    virtual uint32_t Present(Handle texture, int syncInterval) = 0;
    // The sample counts colour and depth targets both support: bit n set for
    // n samples (2, 4, 8, 16).
    virtual uint32_t SupportedSampleCounts() const { return 0; }
    // Copies a rectangle of what the window shows (rows top first, RGBA8);
    // false without a window or out of range.
    virtual bool ReadWindowPixels(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/,
                                  void* /*out*/) { return false; }
};

// Status codes of the device layer, shown in failure reports.
constexpr uint32_t kStatusOk = 0;
constexpr uint32_t kStatusInvalidCall = 0x8A000001;   // the swap chain does not fit the window
constexpr uint32_t kStatusDeviceRemoved = 0x8A000005;
constexpr uint32_t kStatusDeviceReset = 0x8A000007;
constexpr uint32_t kStatusUnavailable = 0x8A000022;   // no device could be made
constexpr uint32_t kStatusDriverFault = 0x8A000020;   // a removal reason: the driver failed

// Fault injection: the next Present of any back end answers `status`
// instead of presenting (kStatusOk clears it), and a removal reports
// `reason`. Device loss is reachable no other way.
void InjectPresentFault(uint32_t status, uint32_t reason = kStatusDriverFault);
// The injected status, consumed; kStatusOk when none is pending.
uint32_t TakePresentFault();
// Why the device was removed: the injected reason, kStatusOk when it was not.
uint32_t DeviceRemovedReason();

// The GL back end on `window` (an SDL_Window*, or null for a hidden window
// of its own). Null with `*error` set when it cannot start: no video, no
// 3.3 core context, or a context without GL_ARB_clip_control.
std::unique_ptr<Device> CreateGLDevice(void* window, std::string* error);
std::unique_ptr<Device> CreateNullDevice();

}  // namespace gpu
