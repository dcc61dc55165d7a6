// Devices, contexts, the current context and the error state.
#include <cstdlib>

#include "audio/capture_device.h"
#include "audio/mixer_interface.h"
#include "core/console.h"

std::atomic<uint64_t> AudioTickTime{0};

namespace mixer_detail {

std::atomic<int32_t> g_LastError{AL_NO_ERROR};
std::atomic<ALCcontext*> g_CurrentContext{nullptr};

// Works without a context too, in which case only the process-wide code is set. A later failure
// replaces an earlier one that was not yet read.
void SetError(ALCcontext* context, int32_t code)
{
    if (context) context->lastError = code;
    g_LastError.store(code);
}

MixerBuffer* FindBuffer(const ALCcontext* context, uint32_t id)
{
    if (id == 0) return nullptr;
    for (MixerBuffer* b = context->bufferHead; b; b = b->next) {
        if (b->id == id) return b;
    }
    return nullptr;
}

MixerSource* FindSource(const ALCcontext* context, uint32_t id)
{
    return id < context->sourcesById.size() ? context->sourcesById[id] : nullptr;
}

// A count of 0 passes even with a null array, since the callers' loops then touch nothing.
bool CountAndArrayValid(ALCcontext* context, int32_t n, const void* ids)
{
    if (n >= 0 && (n == 0 || ids)) return true;
    SetError(context, AL_INVALID_VALUE);
    return false;
}

// The current context is read once and kept, so the destructor unlocks the same mutex that was
// locked here even if another context becomes current in between.
ContextLock::ContextLock() : context(g_CurrentContext.load())
{
    if (context) context->mutex.Lock();
}

ContextLock::~ContextLock()
{
    if (context) context->mutex.Unlock();
}

}  // namespace mixer_detail

using namespace mixer_detail;

ALCcontext::ALCcontext(ALCdevice_struct* outputDevice) : mutex("ALCcontext"), device(outputDevice) {}

// Each loop saves the next pointer before freeing the node that holds it. Parked sources hang on a
// list of their own and need their own loop. The device is not deleted here; alcCloseDevice does
// that.
ALCcontext::~ALCcontext()
{
    for (MixerSource* s = sourceHead; s;) {
        MixerSource* next = s->next;
        delete s;
        s = next;
    }
    for (MixerSource* s = freeSources; s;) {
        MixerSource* next = s->next;
        delete s;
        s = next;
    }
    for (MixerBuffer* b = bufferHead; b;) {
        MixerBuffer* next = b->next;
        FreeBuffer(b);
        b = next;
    }
}

bool alcCloseDevice(ALCdevice_struct* device)
{
    if (!device) return false;
    // Stop and Close are virtual and must run while the derived device is still whole, so they
    // come before the delete.
    device->Stop();
    device->Close();
    delete device;
    return true;
}

int32_t alcGetError(ALCdevice_struct* device) { return device ? device->error : AL_NO_ERROR; }

// The attributes are ignored, and the new context is not current until alcMakeContextCurrent is
// called.
ALCcontext* alcCreateContext(ALCdevice_struct* device, const int32_t*) { return new ALCcontext(device); }

void alcDestroyContext(ALCcontext* context)
{
    if (!context) return;
    // A destroyed context must not stay reachable as the current one.
    ALCcontext* expected = context;
    // Clears the current pointer only if it still names this context. A failed exchange writes the
    // other context into its first argument, hence the local copy: otherwise the delete below
    // would hit the wrong one.
    g_CurrentContext.compare_exchange_strong(expected, nullptr);
    delete context;
}

bool alcMakeContextCurrent(ALCcontext* context)
{
    g_CurrentContext.store(context);
    return true;
}

ALCcontext* alcGetCurrentContext() { return g_CurrentContext.load(); }

ALCdevice_struct* alcGetContextsDevice(ALCcontext* context) { return context ? context->device : nullptr; }

void SetListenerMask(uint32_t mask)
{
    ContextLock lock;
    if (lock.context) lock.context->listenerMask = mask;
}

const char* alcGetString(ALCdevice_struct* device, int32_t parameter)
{
    switch (parameter) {
    case ALC_DEVICE_SPECIFIER:
        return device ? "QvOpenAL Device" : nullptr;
    case ALC_CAPTURE_DEVICE_SPECIFIER:
        // The capture name list is asked for with a null device.
        if (!device) return EnumerateCaptureDevices();
        DebugConsole->Output("QvOpenAl alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    default:
        DebugConsole->Output("QvOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
        return nullptr;
    }
}

void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t count, int32_t* output)
{
    if (parameter != ALC_CAPTURE_SAMPLES) {
        DebugConsole->Output("QvOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
        return;
    }
    if (device && output && count > 0) *output = device->CaptureAvailable();
}

// Reading and clearing are one atomic step, so an error recorded by another thread meanwhile is
// not wiped unread.
int32_t alGetError() { return g_LastError.exchange(AL_NO_ERROR); }
