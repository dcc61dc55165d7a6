#include "vm/vm_buffer.h"

#include "core/memory_manager.h"

VMBuffer::~VMBuffer()
{
    if (ownsCode) KV_FREE(const_cast<uint8_t*>(code));
}
