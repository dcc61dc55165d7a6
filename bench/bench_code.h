// A code object holding assembled bytecode, for benchmarks that run their own
// event or script code.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>

#include "assembler.h"
#include "core/memory_manager.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"

// Aborts on an assembly error: a benchmark's code is fixed text.
inline std::unique_ptr<CCode> Bench_MakeCode(const asmtool::Assembly& a, int32_t index, const char* name,
                                             int32_t locals = 4)
{
    if (!a.ok) std::abort();
    auto code = std::make_unique<CCode>(index, 0);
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
