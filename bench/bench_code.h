// A code object of the benchmarks, made from an assembled listing; the
// assembly must have succeeded.
#pragma once

#include <cstring>
#include <memory>

#include "assembler.h"
#include "core/memory_manager.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"

inline std::unique_ptr<CCode> Bench_CodeFromAssembly(const asmtool::Assembly& a, const char* name, int32_t locals)
{
    auto code = std::make_unique<CCode>(0, 0);
    code->codeBuffer = std::make_unique<VMBuffer>();
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(a.code.size(), false));
    std::memcpy(bytes, a.code.data(), a.code.size());
    code->codeBuffer->code = bytes;
    code->codeBuffer->ownsCode = true;
    code->codeBuffer->size = static_cast<int32_t>(a.code.size());
    code->locals = locals;
    code->name = name;
    return code;
}
