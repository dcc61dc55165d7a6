/*
 * Destroying a buffer releases its dispatch tables first, then frees the code bytes if it owns
 * them.
 */
#include "vm/vm_buffer.h"

#include "core/memory_manager.h"
#include "vm/dispatch.h"

VMBuffer::~VMBuffer()
{
    ReleaseDispatch();
    if (ownsCode) KV_FREE(const_cast<uint8_t*>(code));
}

void VMBuffer::PrepareDispatch()
{
    VMBuffer_PrepareDispatch(this);
}

void VMBuffer::ReleaseDispatch()
{
    VMBuffer_ReleaseDispatch(this);
}
