// Worker threads, thread-local slots and sleeping.
//
// A `Thread` record is cleared by its owner, started with `Start`, and
// stopped by the owner through the stop protocol: set the stop request under
// the stop mutex, join, destroy. Bodies poll `StopRequested` between units of
// work and return when it is set.
#pragma once

#include <cstdint>

#include "platform/mutex.h"

struct ThreadHandle;

struct Thread {
    using Entry = uint32_t (*)(Thread*);

    ThreadHandle* handle = nullptr;
    uint32_t lastError = 0;    // set when creation fails
    uint8_t stopRequest = 0;   // read and written under stopMutex only
    uint8_t running = 0;
    void* argument = nullptr;
    Entry entry = nullptr;
    Mutex* stopMutex = nullptr;

    // Priority modes: 0 below normal, 1 normal, 2 time critical, else default.
    bool Start(Entry fn, void* arg, const char* label, int priorityMode);
    void Join();

    bool StopRequested();
    void RequestStop();
};

// The owner's whole stop sequence: request, join, destroy the stop mutex and
// the record (which must have been made with `new`).
void Thread_StopAndDestroy(Thread* thread);

// Thread-local slots by index.
int Tls_Alloc();
void* Tls_GetValue(int index);
bool Tls_SetValue(int index, void* value);
void Tls_Free(int index);

// The slot start-up sets to 1 on the main thread; every thread started
// through `Thread::Start` sets it to null before its entry runs.
void Tls_InitMainThreadSlot();
int Tls_MainThreadSlot();
bool Thread_IsMain();

void Platform_Sleep(uint32_t milliseconds);
