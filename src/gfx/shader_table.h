// The game's shaders: the table read from the SHDR chunk and the lookups by
// index and name. A shader is named in scripts by its table index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/shader_record.h"

// Reads the SHDR chunk (`size` bytes at `data` of the file image): frees the
// old table, then one record per nonzero entry offset, each handed to the
// back end. False with *error naming the chunk and offset when an entry,
// text or block lies outside the file.
bool SHDR_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

ShaderRecord* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
// The first index whose name is exactly `name`; -1 when none.
int32_t Shader_Find(const char* name);
// "<undefined>" when there is no such shader.
const char* Shader_GetName(int32_t index);
int32_t Shader_Count();
// The table index of `record`; -1 for null or a record not in the table.
int32_t Shader_IndexOf(const ShaderRecord* record);
// Frees every record (and the device shaders made from them).
void Shader_FreeAll();

// The shader built-ins (shader_set and its family, texture_set_stage and the
// texel queries).
void InitShaderFunctions();
