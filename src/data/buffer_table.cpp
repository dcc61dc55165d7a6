/*
 * Keeps buffers in a growing array of pointers and hands out array positions as their indices.
 * Creation reserves a slot under the lock, builds the buffer with the lock released, then stores
 * it, so a slow allocation doesn't hold up lookups on other threads. A slot is null when free, the
 * shared placeholder while reserved, or a buffer the table owns and deletes.
 */
#include "data/buffer_table.h"

#include <mutex>
#include <vector>

#include "vm/runtime_error.h"

namespace {

// "Buffer_Alloc": guards the slots. The array can move when it grows, so
// lookups take it too.
std::mutex& BufferAlloc()
{
    // Built on first call, so buffers can be created even during static initialisation.
    static std::mutex mutex;
    return mutex;
}

std::vector<IBuffer*>& Slots()
{
    static std::vector<IBuffer*> slots;
    return slots;
}

// Held by a reserved slot until its buffer is stored.
IBuffer* Placeholder()
{
    // Recognised by its address alone; it belongs to no index and must never be deleted.
    static Buffer_Standard placeholder(0, BUFFER_FIXED, 1);
    return &placeholder;
}

int32_t ReserveSlot()
{
    std::lock_guard<std::mutex> lock(BufferAlloc());
    std::vector<IBuffer*>& slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr) {
            // Marked before the lock is released, or a second thread could pick the same index.
            slots[i] = Placeholder();
            return static_cast<int32_t>(i);
        }
    }
    const size_t first = slots.size();
    // A full table of 32 becomes 64: index 32 is handed out and 33 to 63 start free.
    slots.resize(first == 0 ? 32 : first * 2, nullptr);
    slots[first] = Placeholder();
    return static_cast<int32_t>(first);
}

void StoreSlot(int32_t index, IBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(BufferAlloc());
    Slots()[static_cast<size_t>(index)] = buffer;
}

IBuffer* TakeSlot(int32_t index)
{
    std::lock_guard<std::mutex> lock(BufferAlloc());
    std::vector<IBuffer*>& slots = Slots();
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
    IBuffer* buffer = slots[static_cast<size_t>(index)];
    // A reserved slot stays as it is: its creator is still going to store into it.
    if (buffer == Placeholder()) return nullptr;
    slots[static_cast<size_t>(index)] = nullptr;
    return buffer;
}

bool ValidKind(int32_t kind) { return kind >= BUFFER_FIXED && kind <= BUFFER_VBUFFER; }

int32_t RefuseKind(int32_t slot)
{
    // Hands the reserved slot back, so a refused kind uses up no index.
    if (slot >= 0) StoreSlot(slot, nullptr);
    RaiseRuntimeError("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                      "buffer_vbuffer");
    return -1;
}

}  // namespace

int32_t CreateBuffer(int32_t size, int32_t kind, int32_t alignment)
{
    const int32_t slot = ReserveSlot();
    if (!ValidKind(kind)) return RefuseKind(slot);
    IBuffer* buffer = kind == BUFFER_FAST ? static_cast<IBuffer*>(new Buffer_Fast(size, kind, alignment))
                                          : new Buffer_Standard(size, kind, alignment);
    StoreSlot(slot, buffer);
    return slot;
}

int32_t CreateBufferFromMemory(void* bytes, int32_t size, bool ownsStorage, int32_t kind, int32_t alignment)
{
    const int32_t slot = ReserveSlot();
    if (!ValidKind(kind)) return RefuseKind(slot);
    IBuffer* buffer;
    if (kind == BUFFER_FAST) {
        buffer = new Buffer_Fast(size, kind, alignment);
        buffer->WriteBlock(BUFFER_U8, bytes, buffer->size);
    } else {
        buffer = new Buffer_Standard();
        buffer->InitOverMemory(bytes, size, kind, alignment, ownsStorage);
    }
    // Bytes that came with the buffer count as written, for both the copied and the adopted
    // storage.
    buffer->usedSize = buffer->size;
    StoreSlot(slot, buffer);
    return slot;
}

int32_t AddBuffer(IBuffer* buffer)
{
    const int32_t slot = ReserveSlot();
    StoreSlot(slot, buffer);
    return slot;
}

IBuffer* GetBuffer(int32_t index)
{
    std::lock_guard<std::mutex> lock(BufferAlloc());
    const std::vector<IBuffer*>& slots = Slots();
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
    IBuffer* buffer = slots[static_cast<size_t>(index)];
    // An index still under construction looks empty to lookups.
    return buffer == Placeholder() ? nullptr : buffer;
}

// TakeSlot has let go of the lock before the delete runs, and deleting null does nothing.
void FreeBuffer(int32_t index) { delete TakeSlot(index); }

void FreeAllBuffers()
{
    // Collected under the lock, deleted after it: a destructor that called back into the table
    // would deadlock on the non-recursive mutex.
    std::vector<IBuffer*> taken;
    {
        std::lock_guard<std::mutex> lock(BufferAlloc());
        for (IBuffer*& slot : Slots()) {
            if (slot != nullptr && slot != Placeholder()) taken.push_back(slot);
            slot = nullptr;
        }
    }
    for (IBuffer* buffer : taken) delete buffer;
}

int32_t Buffers_CountUsed(int32_t* capacity)
{
    std::lock_guard<std::mutex> lock(BufferAlloc());
    int32_t used = 0;
    // Reserved slots count as used too.
    for (IBuffer* slot : Slots()) used += slot != nullptr ? 1 : 0;
    if (capacity) *capacity = static_cast<int32_t>(Slots().size());
    return used;
}

int32_t WriteBytesToBuffer(int32_t index, const void* bytes, int32_t count)
{
    IBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        RaiseRuntimeError("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->WriteBlock(BUFFER_U8, bytes, count);
}

int32_t WriteBufferValue(int32_t index, int32_t type, RValue* value)
{
    IBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        RaiseRuntimeError("Illegal Buffer Index %d", index);
        return -1;
    }
    return buffer->Write(type, value);
}

void Buffers_Shutdown() { FreeAllBuffers(); }
