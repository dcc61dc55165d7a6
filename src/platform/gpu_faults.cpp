// The device layer's fault injection: the only way to a lost device.
#include "platform/gpu.h"

namespace gpu {
namespace {
uint32_t s_pending = kStatusOk;
uint32_t s_reason = kStatusOk;
}  // namespace

void InjectPresentFault(uint32_t status, uint32_t reason)
{
    s_pending = status;
    s_reason = status == kStatusOk ? kStatusOk : reason;
}

uint32_t TakePresentFault()
{
    const uint32_t status = s_pending;
    s_pending = kStatusOk;
    return status;
}

uint32_t DeviceRemovedReason() { return s_reason; }

}  // namespace gpu
