/*
 * Turns the two GLSL texts of a shader record into device objects and keeps them in one table.
 * PrepareShaderRecord picks the texts, parses the optional blobs, and lets CreateShader build and
 * append an entry; the record then holds only that entry's index, which ShaderOf turns back into a
 * pointer. The texts stay in the entry, so ReleaseAllShaders followed by CreateAllShaders can
 * rebuild the entries in place under the same indices. Failures are written into the record and go
 * no further until RaiseShaderError is called.
 */
#include "gfx/game_shaders.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/console.h"
#include "gfx/dialog_prepare.h"
#include "gfx/gpu_device.h"
#include "vm/runtime_error.h"

// Entries are only appended or all cleared together, so an index stays good until FreeAllShaders.
// Each is held by pointer, so the address of its DeviceShader does not move when the vector grows;
// g_CurrentGameShader and the results of ShaderOf depend on that.
std::vector<std::unique_ptr<GameShader>> g_GameShaders;

namespace {

// Makes the device objects of `s` from its texts; 0, -1 or -2.
int32_t MakeDeviceObjects(GameShader& s, bool keepBuffers)
{
    gpu::Device* device = Graphics::Device();
    // Having no device gives the same -1 as a vertex failure, and PrepareShaderRecord reports it
    // as one.
    if (device == nullptr) return -1;
    gpu::ProgramReflection r;
    int stage = 0;
    std::string log;
    const gpu::Handle program = device->CreateProgram(s.vertexText.c_str(), s.pixelText.c_str(), &r, &stage, &log);
    if (program == 0) {
        if (!log.empty()) DebugConsole->Output("%s\n", log.c_str());
        return stage == 0 ? -1 : -2;
    }
    DeviceShader& d = s.device;
    d.program = program;
    // Blocks become the constant buffers, the vertex stage's first.
    std::vector<int> bufferOf(r.blocks.size(), -1);
    // On a rebuild the old buffers stay, because their cpu bytes hold the uniform values set so
    // far. They are matched to the new blocks purely by position, so the order in which blocks are
    // visited must not change.
    if (!keepBuffers) d.buffers.clear();
    size_t made = 0;
    // Pass 0 takes the blocks of stage 0 and pass 1 those of stage 1. With block stages {1, 0, 1},
    // bufferOf ends as {1, 0, 2}. A block of another stage would keep -1, and its uniforms are
    // skipped below.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t b = 0; b < r.blocks.size(); ++b) {
            const gpu::ProgramReflection::Block& block = r.blocks[b];
            if (static_cast<int>(block.stage) != pass) continue;
            if (!keepBuffers || made >= d.buffers.size()) {
                ShaderConstantBuffer cb;
                cb.slot = block.slot;
                cb.size = block.size;
                cb.stage = static_cast<uint32_t>(block.stage);
                cb.cpu.assign(block.size, 0);
                d.buffers.push_back(std::move(cb));
            }
            ShaderConstantBuffer& cb = d.buffers[made];
            // The loose uniforms (slot -1) go to the program itself.
            cb.buffer = cb.slot < 0 ? 0 : device->CreateConstantBuffer(cb.cpu.size());
            // The device buffer is new and has not received the cpu bytes, so they must be sent
            // even when no uniform has changed.
            cb.dirty = true;
            bufferOf[b] = static_cast<int>(made++);
        }
    d.uniforms.clear();
    for (const gpu::ProgramReflection::Uniform& u : r.uniforms) {
        if (u.block < 0 || static_cast<size_t>(u.block) >= bufferOf.size() || bufferOf[u.block] < 0) continue;
        // The uniform refers to its block by position in d.buffers, not by the reflection's own
        // block number.
        d.uniforms.push_back({u.name, static_cast<uint32_t>(bufferOf[u.block]), u.offset, u.size, u.classCode,
                              u.columns, u.rows, u.elements});
    }
    d.samplers.clear();
    for (const gpu::ProgramReflection::Sampler& sm : r.samplers)
        d.samplers.push_back({sm.name, sm.unit, static_cast<uint32_t>(sm.stage)});
    d.attributes.clear();
    for (const gpu::ProgramReflection::Attribute& a : r.attributes) d.attributes.push_back({a.usage, a.index});
    // Looked up again on each build, once the uniform table has been refilled, since a position in
    // the old table may no longer fit.
    d.matricesIndex = Graphics::GetUniformIndex(&d, "kv_Matrices");
    return 0;
}

// Zeroes each handle after releasing it, so a second call releases nothing twice. The buffers
// themselves stay in the list with their cpu bytes for MakeDeviceObjects to reuse. It must run
// while the device that made the handles is still installed.
void ReleaseDeviceObjects(DeviceShader& d)
{
    gpu::Device* device = Graphics::Device();
    if (device) {
        if (d.program) device->Release(d.program);
        for (ShaderConstantBuffer& cb : d.buffers)
            if (cb.buffer) device->Release(cb.buffer);
    }
    d.program = 0;
    for (ShaderConstantBuffer& cb : d.buffers) cb.buffer = 0;
    d.samplers.clear();
    d.uniforms.clear();
    d.attributes.clear();
    Graphics::ReleaseInputLayoutCache(d.layouts);
}

// True when `text` starts, after white space and comments, with a #version
// line of desktop GLSL 330 or later (no "es" profile).
bool IsDesktopGLSL(const char* text)
{
    if (text == nullptr) return false;
    const char* p = text;
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            // A block comment that never closes leaves no place for a version line.
            if (end == nullptr) return false;
            p = end + 2;
        } else {
            break;
        }
    }
    if (std::strncmp(p, "#version", 8) != 0) return false;
    p += 8;
    if (*p != ' ' && *p != '\t') return false;
    while (*p == ' ' || *p == '\t') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    // The digit loop stops once the value reaches 100000, so a very long number cannot overflow.
    long version = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)) && version < 100000) version = version * 10 + (*p++ - '0');
    if (version < 330) return false;
    while (*p == ' ' || *p == '\t') ++p;
    // "330 core" passes and "330 es" does not. The character after "es" is tested so that a longer
    // word beginning with those letters is not taken for the profile.
    return !(p[0] == 'e' && p[1] == 's' && !std::isalnum(static_cast<unsigned char>(p[2])));
}

// A data-file entry: the presence rule on its two device programs, then the
// first GLSL pair of its program texts. False with the record's error set
// when there is nothing to build from.
bool ChooseProgramTexts(ShaderRecord& record)
{
    const char* v = record.storedVertexProgram;
    const char* f = record.storedPixelProgram;
    // The caller makes sure at least one of the two is set, so errorText is never given null. With
    // only the vertex program present, its text becomes the error and the stage is 0.
    if (v == nullptr || f == nullptr) {
        record.hasError = true;
        record.errorText = v ? v : f;
        record.errorStage = v ? 0 : 1;
        return false;
    }
    // Even entries are vertex texts and odd ones pixel texts. Both halves must pass together; a
    // good vertex text is never joined to the pixel text of another pair.
    for (int pair = 0; pair < 3; ++pair) {
        const char* vertex = record.programTexts[2 * pair];
        const char* pixel = record.programTexts[2 * pair + 1];
        if (IsDesktopGLSL(vertex) && IsDesktopGLSL(pixel)) {
            record.vertexProgram = vertex;
            record.pixelProgram = pixel;
            return true;
        }
    }
    record.hasError = true;
    record.errorText = "Vertex shader not compatible with this device";
    record.errorStage = 0;
    return false;
}

}  // namespace

namespace Graphics {

bool IsDesktopGLSLText(const char* text) { return IsDesktopGLSL(text); }

int32_t CreateShader(const char* vertexText, const char* pixelText, const ShaderBlob* vertexBlob,
                     const ShaderBlob* pixelBlob)
{
    auto s = std::make_unique<GameShader>();
    s->vertexText = vertexText ? vertexText : "";
    s->pixelText = pixelText ? pixelText : "";
    if (vertexBlob) s->vertexBlob = *vertexBlob;
    if (pixelBlob) s->pixelBlob = *pixelBlob;
    // Built before it joins the table, so a failed shader uses up neither an index nor a serial.
    const int32_t result = MakeDeviceObjects(*s, false);
    if (result != 0) {
        ReleaseDeviceObjects(s->device);
        return result;
    }
    // Serials start at 1 and go on rising after FreeAllShaders, so unlike indices they are not
    // used again for a later shader.
    static uint64_t lastSerial = 0;
    s->device.serial = ++lastSerial;
    g_GameShaders.push_back(std::move(s));
    return static_cast<int32_t>(g_GameShaders.size()) - 1;
}

bool PrepareShaderRecord(ShaderRecord& record)
{
    // Set first, so that every failing return below leaves a record for which ShaderOf gives null.
    record.backendShader = -1;
    if ((record.storedVertexProgram || record.storedPixelProgram) && !ChooseProgramTexts(record)) return false;
    // With both texts missing, hasError becomes false and the text empty: the shader is unusable,
    // but RaiseShaderError stays silent.
    if (record.vertexProgram == nullptr || record.pixelProgram == nullptr) {
        // The one present holds the build tools' message.
        record.hasError = record.vertexProgram != nullptr || record.pixelProgram != nullptr;
        record.errorText = record.vertexProgram ? record.vertexProgram : record.pixelProgram ? record.pixelProgram : "";
        record.errorStage = record.vertexProgram ? 0 : 1;
        return false;
    }
    // A blob that does not fit makes the shader incompatible.
    ShaderBlob vertexBlob, pixelBlob;
    int32_t result = 0;
    // The first failure decides the message: a bad vertex blob gives -1, and then neither the
    // pixel blob is parsed nor the device asked.
    if (record.vertexBlob && !vertexBlob.Parse(record.vertexBlob, record.vertexBlobSize)) result = -1;
    if (result == 0 && record.pixelBlob && !pixelBlob.Parse(record.pixelBlob, record.pixelBlobSize)) result = -2;
    if (result == 0)
        result = CreateShader(record.vertexProgram, record.pixelProgram, record.vertexBlob ? &vertexBlob : nullptr,
                              record.pixelBlob ? &pixelBlob : nullptr);
    if (result < 0) {
        record.hasError = true;
        record.errorText = result == -1 ? "Vertex shader not compatible with this device"
                                        : "Pixel shader not compatible with this device";
        record.errorStage = result == -1 ? 0 : 1;
        return false;
    }
    // Must come before the lookups below, which reach the device shader through this index.
    record.backendShader = result;
    record.baseTextureSampler = GetSamplerIndex(&record, "kv_BaseTexture");
    static constexpr const char* kNames[6] = {"kv_Matrices",      "kv_Lights_Direction", "kv_Lights_PosRange",
                                              "kv_Lights_Colour", "kv_AmbientColour",    "kv_LightingEnabled"};
    for (int i = 0; i < 6; ++i) record.uniformIndices[i] = GetUniformIndex(&record, kNames[i]);
    return true;
}

DeviceShader* ShaderOf(const ShaderRecord* record)
{
    if (record == nullptr || record->backendShader < 0) return nullptr;
    if (static_cast<size_t>(record->backendShader) >= g_GameShaders.size()) return nullptr;
    return &g_GameShaders[record->backendShader]->device;
}

int32_t GetSamplerIndex(const ShaderRecord* record, const char* name)
{
    // ShaderOf returns a DeviceShader pointer, so this calls the other overload and not itself.
    // That overload receives null when the record has no shader.
    return GetSamplerIndex(ShaderOf(record), name);
}

int32_t GetUniformIndex(const ShaderRecord* record, const char* name)
{
    return GetUniformIndex(ShaderOf(record), name);
}

void ReleaseAllShaders()
{
    for (auto& s : g_GameShaders) ReleaseDeviceObjects(s->device);
}

// Run it after ReleaseAllShaders, since MakeDeviceObjects overwrites the old handles without
// releasing them. A shader that fails to build keeps its entry with program 0, so the indices held
// by other records do not shift.
void CreateAllShaders()
{
    for (auto& s : g_GameShaders)
        if (MakeDeviceObjects(*s, true) != 0) ReleaseDeviceObjects(s->device);
}

void RaiseShaderError(const ShaderRecord& record)
{
    if (!record.hasError) return;
    CurrentShaderName = record.name;
    CurrentShaderIsFragment = record.errorStage != 0;
    // Passed through "%s" because the text may itself contain percent signs.
    RaiseRuntimeError("%s", record.errorText.c_str());
}

void FreeAllShaders()
{
    ReleaseAllShaders();
    // The current shader may point into an entry about to be destroyed, so it is cleared first. A
    // current shader from outside the table is left alone.
    if (g_CurrentGameShader)
        for (auto& s : g_GameShaders)
            if (&s->device == g_CurrentGameShader) g_CurrentGameShader = nullptr;
    g_GameShaders.clear();
}

}  // namespace Graphics
