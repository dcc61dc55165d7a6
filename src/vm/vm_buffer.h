// One code block: a code entry's bytecode and the per-instruction tables the
// dispatcher derives from it. Code bytes that lie inside the loaded data file
// are borrowed; only bytes the buffer made itself are freed with it.
#pragma once

#include <cstdint>

class VMBuffer {
public:
    VMBuffer() = default;
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;
    virtual ~VMBuffer();

    // Fills the two table fields, built or shared with other buffers over the
    // same code (dispatch.h); raises a runtime error for invalid code.
    void PrepareDispatch();
    // Lets go of the tables (freed with their last holder).
    void ReleaseDispatch();

    int32_t size = 0;             // bytes of code
    int32_t locals = 0;           // count of locals of the code entry
    int32_t argumentWord = 0;     // argument count in bits 0-12, flags above
    const uint8_t* code = nullptr;
    bool ownsCode = false;        // code was allocated with the tracked allocator
    // Built on first use by the dispatcher and shared per code pointer; null
    // until then.
    void* handlerTable = nullptr;
    int32_t* instructionIndex = nullptr;
    // Per instruction, the least stack depth (bytes above the frame) the
    // validation proved for it; the loops check entries into code against it.
    const int32_t* stackFloor = nullptr;
    // Tables this buffer holds outside the shared cache (dispatch.cpp).
    void* privateTables = nullptr;
    // A script entry offset already found to be an instruction start of the
    // tables held now, with its ordinal; -1 when none (reset with the tables).
    int32_t checkedEntry = -1;
    int32_t checkedEntryOrdinal = -1;
    // checkedEntry again when a call may enter there without the general
    // entry's tests: the tables are held, the code is not empty, has no
    // statics and the entry's proven depth is 0. kNoReadyEntry otherwise (no
    // entry offset, not even a bad one, equals it).
    static constexpr int64_t kNoReadyEntry = INT64_MIN;
    int64_t readyEntry = kNoReadyEntry;
};
