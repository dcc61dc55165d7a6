// libFuzzer target over the debugger's requests: the input's first byte picks
// the command (1..21), the rest are its parameters behind the 16-byte request
// header, as the server hands them to the link. Every read must stay inside
// the request and every count inside what it holds; the reply is built but
// not sent. An instance with a member, and both the paused and the running
// state, are there for the instance record and the state views.
#include <cstdint>
#include <cstring>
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
#include "fuzz_runtime.h"
#include "game/instance.h"
#include "game/main_loop.h"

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
    auto* instance = new CInstance(1.0f, 2.0f, 100001, -1, false);
    InstanceIdHash_Insert(instance);
    *instance->GetOrAddSlot(100002) = RValue{{3.0}, 0, VALUE_REAL};
    DebuggerHold = static_cast<uint8_t>((data[0] / 22) & 1);
    Buffer_Standard reply(1024, BUFFER_GROW, 1);
    ProcessDebugPacket(nullptr, &reply, request.data(), static_cast<int32_t>(request.size()));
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
