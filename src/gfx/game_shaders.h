// The table of device shaders made from the game's shaders, their creation
// from the two GLSL texts of a record, and their release and re-creation
// when the device goes away and comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/shader_blob.h"
#include "gfx/shader_record.h"
#include "gfx/shader_uniforms.h"

// A device shader and what it was made from (kept to re-create it).
struct GameShader {
    DeviceShader device;
    std::string vertexText, pixelText;
    ShaderBlob vertexBlob, pixelBlob;
};
extern std::vector<std::unique_ptr<GameShader>> g_GameShaders;

namespace Graphics {
// Fills the record's back-end shader (or its error text and stage), the
// base-texture sampler and the kv_ uniform indices; false when the shader
// cannot be used.
// A record read from the data file (device programs set) builds from the
// first pair of its program texts that are both desktop GLSL 330 or later.
bool PrepareShaderRecord(ShaderRecord& record);
// True when the text starts (after white space and comments) with a
// "#version" line of desktop GLSL 330 or later.
bool IsDesktopGLSLText(const char* text);
// The index of the new device shader; -1 when the vertex text does not
// compile, -2 when the pixel text does not or the two do not link (GL's log
// goes to DebugConsole). The blobs may be null.
int32_t CreateShader(const char* vertexText, const char* pixelText, const ShaderBlob* vertexBlob,
                     const ShaderBlob* pixelBlob);
// The device shader of `record`, or null.
DeviceShader* ShaderOf(const ShaderRecord* record);
int32_t GetSamplerIndex(const ShaderRecord* record, const char* name);
int32_t GetUniformIndex(const ShaderRecord* record, const char* name);
// Device loss: releases the device objects of every shader (CPU copies of
// the constant buffers stay, so uniform values survive) and makes them again.
void ReleaseAllShaders();
void CreateAllShaders();
// Raises the record's error text as a runtime error (after naming the shader
// and the failing stage for the error report); nothing without one.
void RaiseShaderError(const ShaderRecord& record);
// Empties the table (end of game).
void FreeAllShaders();
}  // namespace Graphics
