// libFuzzer target over the debugger's requests: the input's first byte picks
// the command (1..21), the rest are its parameters behind the 16-byte request
// header, as the server hands them to the link. Every read must stay inside
// the request and every count inside what it holds; the reply is built but
// not sent. A code object (index 0, so handle 1 << 32) lets breakpoint lists
// name real instructions; after the request it runs once in the decoding
// loop, so that conditions the list attached are read and evaluated. An
// instance with a member, and both the paused and the running state, are
// there for the instance record and the state views.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "debug/debug_packets.h"
#include "debug/debug_stepping.h"
#include "debug/debugger_link.h"
#include "assembler.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "fuzz_runtime.h"
#include "game/instance.h"
#include "game/main_loop.h"
#include "vm/breakpoints.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/vm_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536) return 0;
    fuzzing::RuntimeLife life;
    std::vector<uint8_t> request(16 + size - 1);
    const uint32_t header[4] = {kDebugMagic, 44, static_cast<uint32_t>(request.size()),
                                static_cast<uint32_t>(data[0] % 22)};
    std::memcpy(request.data(), header, sizeof header);
    if (size > 1) std::memcpy(request.data() + 16, data + 1, size - 1);
    // One structure of each kind and a buffer, so that page requests read
    // real ones as well as missing ones.
    {
        const RValue one{{1.0}, 0, VALUE_REAL};
        if (CDS_List* l = DsListPool.At(DsList_Create())) l->Add(one);
        if (CDS_Map* m = DsMapPool.At(DsMap_Create())) m->Add(one, one);
        if (CDS_Stack* st = DsStackPool.At(DsStack_Create())) st->Push(one);
        if (CDS_Queue* q = DsQueuePool.At(DsQueue_Create())) q->Enqueue(one);
        if (CDS_Priority* p = DsPriorityPool.At(DsPriority_Create())) p->Add(one, one);
        DsGridCreate(3, 2);
        CreateBuffer(1500, BUFFER_FIXED, 1);
    }
    static const std::vector<uint8_t> kCode =
        asmtool::Assemble("push.i 41\npush.i 1\nadd.i.i\nconv.i.v\nret.v\n").code;
    CCode code(0, 0);
    code.name = "fuzz code";
    code.codeBuffer = std::make_unique<VMBuffer>();
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(kCode.size() + 4, true));
    std::memcpy(bytes, kCode.data(), kCode.size());
    code.codeBuffer->code = bytes;
    code.codeBuffer->ownsCode = true;
    code.codeBuffer->size = static_cast<int32_t>(kCode.size());
    const bool version2 = GameVersion2Flag;
    GameVersion2Flag = true;

    auto* instance = new CInstance(1.0f, 2.0f, 100001, -1, false);
    InstanceIdHash_Insert(instance);
    *instance->GetOrAddSlot(100002) = RValue{{3.0}, 0, VALUE_REAL};
    DebuggerHold = static_cast<uint8_t>((data[0] / 22) & 1);
    Buffer_Standard reply(1024, BUFFER_GROW, 1);
    ProcessDebugPacket(nullptr, &reply, request.data(), static_cast<int32_t>(request.size()));
    if (header[3] == 9) {
        const VMLoopKind loop = VMLoop;
        VMLoop = VMLoopKind::Decode;
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        try {
            VMExec(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
        } catch (const QvZSLException&) {
            // A refusal; the run's end.
        }
        ReleaseValue(&result);
        VMLoop = loop;
    }
    Breakpoint_Reset();
    GameVersion2Flag = version2;
    // A short request: the header cut anywhere.
    ProcessDebugPacket(nullptr, &reply, request.data(), static_cast<int32_t>(std::min<size_t>(request.size(), size)));
    InstanceIdHash_Remove(100001);
    delete instance;
    DebuggerHold = 0;
    DebugStepMode = -1;
    FramePacingEnabled = 1;
    Debug_DestroyLink();
    Ds_FreeAll();
    FreeAllBuffers();
    return 0;
}
