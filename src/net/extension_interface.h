// The table of engine callbacks handed to each native extension library
// (QvTrovikInterface of include/korvelt_extension.h), and the callbacks that
// exist only for it.
//
// Libraries may call the buffer, ds_map, mutex, clock and print callbacks from
// threads of their own: the buffer callbacks take the frame lock
// "g_pBufferMutex", so such a call waits until the main thread's frame step
// ends; the ds_map callbacks take "DsMutex" themselves.
#pragma once

#include <korvelt_extension.h>

#include <cstdint>

// Every slot filled in order; slot 31 stays null.
void ExtIface_FillTable(QvTrovikInterface* table);

extern "C" {
void ExtIface_DebugPrint(const char* format, ...);
double ExtIface_ValueToReal(const korvelt_value* value);
uint32_t ExtIface_GetValueKind(const korvelt_value* value);
void ExtIface_SetUndefined(korvelt_value* value);
void ExtIface_CreateArrayOfReals(korvelt_value* value, int32_t count, const double* reals);
void* ExtIface_CreateSprite(int32_t* outIndex, int32_t xOrigin, int32_t yOrigin, int32_t frames, uint32_t flags);
void* ExtIface_MutexCreate(const char* name);
void ExtIface_MutexDestroy(void* mutex);
void ExtIface_MutexLock(void* mutex);
void ExtIface_MutexUnlock(void* mutex);
bool ExtIface_DsMapAddInt64(int32_t map, const char* key, int64_t value);
// A copy of the buffer's used bytes (free with the table's free_block); no
// data and size 0 for an empty buffer. False for a buffer that does not exist.
bool ExtIface_BufferGetContent(int32_t buffer, void** data, int32_t* size);
// Copies size bytes of data into the buffer at offset (a grow buffer grows
// when grow is set, a wrap buffer wraps); -1 for a buffer that does not exist
// or a refused range, else the offset after the last byte.
int32_t ExtIface_BufferWriteContent(int32_t buffer, int32_t offset, const void* data, int32_t size, bool grow,
                                    bool wrap);
// The full path into buffer; false (buffer left empty when it has room) when
// the path is refused or does not fit in size bytes with its terminator.
bool ExtIface_GetBundlePath(const char* name, char* buffer, int32_t size);
bool ExtIface_GetSavePath(const char* name, char* buffer, int32_t size);
// Base64 with "=" padding and a terminator; false when the buffer is 3 bytes
// or smaller, or size / 4 - 1 is below the number of 3-byte groups.
bool ExtIface_Base64Encode(const void* bytes, int32_t count, char* buffer, int32_t size);
bool ExtIface_AllowReadFolder(const char* path);
bool ExtIface_AllowReadFile(const char* path);
bool ExtIface_AllowWriteFolder(const char* path);
bool ExtIface_AllowWriteFile(const char* path);
}
