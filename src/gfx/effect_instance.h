// Layer effect objects. A room layer's effect value is an EffectInstance, a
// collected object with no class of its own; behind it stands its host,
// which does the work and holds the parameter values as members named after
// the description's parameters:
// - a FilterHost (class "FilterHost") for a filter: a native object bound to
//   one game shader that runs the filter pass at the end of the layer;
// - a struct made by the effect's constructor script for a script effect,
//   whose own step, layer_begin, layer_end and cleanup methods are called.
//
// The instance marks its host; the host is kept by nothing else, so it dies
// with the last instance that holds it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object_base.h"
#include "gfx/effect_info.h"

struct ShaderRecord;

inline constexpr int32_t kFilterHostKindTag = 21;
inline constexpr int32_t kEffectInstanceKindTag = 22;

class EffectInstance : public QvObjectBase {
public:
    // Registered with the collector; the host store goes through the barrier.
    EffectInstance(QvObjectBase* host, EffectInfo* description);
    ~EffectInstance() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    void ClearWeakRefs() override;

    // Every parameter with a name and defaults gets its default value(s) as
    // the host's member.
    void CopyDefaults();
    // A parameter from a room layer's stored settings: `values` holds count
    // floats (type 1), int32s (2), bytes (3) or sprite-name texts (4, as
    // const char* items).
    void SetParameterFromLayer(const char* name, int32_t type, int32_t count, const void* values);

    // ---- parameter access for the fx_ built-ins ----
    // Each does nothing (false or null) without a host or parameters.
    bool GetParameterNames(RValue* out);
    // The host's member for the parameter (made when missing); null when the
    // description has no parameter of exactly that name.
    RValue* GetParameter(const char* name);
    // A new "EffectParameterObject" struct holding copies of the parameters.
    bool GetParameters(RValue* out);
    bool SetParameter(const char* name, const RValue& value);
    bool SetParameters(const RValue& values);

    QvObjectBase* host = nullptr;
    EffectInfo* description = nullptr;
    int32_t serialNumber = 0;
    int32_t lastStep = -1;

private:
    const EffectParam* FindParam(const char* name) const;
    bool Usable() const { return host && description && !description->parameters.empty(); }
};

class FilterHost : public QvObjectBase {
public:
    // Registered, set up as a "FilterHost" native object with the members
    // step, layer_begin, layer_end, cleanup and "@@Dispose@@"; the uniform
    // and sampler indices are looked up in the shader.
    FilterHost(ShaderRecord* shader, EffectInfo* description);
    // Frees the surface too: a host collected without its dispose call would
    // otherwise keep it for the rest of the run.
    ~FilterHost() override;

    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    void Step();
    void Cleanup();
    // The filter pass over the current render target (filter_pass.cpp).
    void LayerEnd();

    ShaderRecord* shader = nullptr;
    EffectInfo* description = nullptr;
    int32_t surface = -1;
    int64_t startTime = -1;
    int64_t elapsedTime = 0;
    int32_t vertexTimeUniform = -1;
    int32_t pixelTimeUniform = -1;
    int32_t surfaceSizeUniform = -1;
    std::vector<int32_t> parameterIndices;
    std::vector<int32_t> parameterSizeUniforms;

private:
    void ApplyParameters();
};

// An object value whose object is an EffectInstance.
bool IsEffectValue(const RValue& value);
// The host of such a value; null otherwise.
QvObjectBase* EffectInstance_GetHost(const RValue& value);
// Calls the host's member `name` with the host as self when it is a
// function; the result is dropped.
void FilterHost_CallMethod(QvObjectBase* host, const char* name, int32_t argc, RValue* args);
// The member's value and *found true; null and false for a null object or a
// missing member.
RValue* Object_FindMemberChecked(QvObjectBase* object, const char* name, bool* found);
