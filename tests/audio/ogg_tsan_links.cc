// The few services the ThreadSanitizer program's audio files call from areas
// it does not build (voices, the file sandbox, the script engine's strings),
// reduced to what the race test needs: the source table, the mixer error
// check, tracked string copies, and no game folder.
#include <cstring>

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "vm/string_values.h"

VoicePool g_VoicePool;
SoundTables g_SoundTables;

int32_t Audio_CheckALError(const char*) { return alGetError(); }

void Audio_ReleaseVoice(SoundVoice* voice) { voice->inUse = false; }

char* DuplicateString(const char* text)
{
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(KV_ALLOC(n, false));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void FreeBlockVM(void* block) { MemoryManager::Free(block); }

int File_ResolveBundlePath(char* out, size_t outSize, const char*)
{
    if (out && outSize) out[0] = 0;
    return 0;
}

bool File_ExistsInBundle(const char*) { return false; }
