/*
 * Keeps unsent score and achievement posts in a doubly linked list and mirrors it to a cache file.
 * QueueAchievementPost and LoadAchievementCache add posts at the tail, while AchievementQueue_Step
 * sends from the head and drives the state machine in s_postState. Platform_SetAchievementResult
 * supplies the outcome, and a following step acts on it. A post being sent stays linked until
 * then, so it is still in a file saved meanwhile.
 */
#include "net/achievement_queue.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "net/platform_services.h"
#include "platform/mutex.h"

namespace {

AchievementPost* s_postHead = nullptr;
AchievementPost* s_tail = nullptr;
int32_t s_count = 0;
// Written by the service's report, possibly from another thread.
std::atomic<int32_t> s_postState{ACHIEVEMENT_IDLE};
AchievementPost* s_inFlight = nullptr;
int32_t s_backoff = 0;
bool s_available = false;

// While set, queueing does not rewrite the file (the loader writes it once).
bool s_deferSave = false;

constexpr size_t kRecordFixedBytes = 9;  // kind, terminator, value

bool CacheFileName(char* out, size_t size)
{
    const char* player = Platform_GetPlayerName();
    // No save area before a game is known: nothing to read or write.
    if (player == nullptr || !FileSandbox_IsConfigured()) return false;
    const int n = std::snprintf(out, size, "%s%s", player, "achievementcache.dat");
    return n > 0 && static_cast<size_t>(n) < size;
}

// Takes a post out of the list without freeing it, so the caller can free it or append it again. A
// missing neighbour means the post was at that end, so head or tail moves instead; removing the
// sole post leaves both null.
void Unlink(AchievementPost* post)
{
    if (post->previous) post->previous->next = post->next;
    else
        s_postHead = post->next;
    if (post->next) post->next->previous = post->previous;
    else s_tail = post->previous;
    post->next = post->previous = nullptr;
    --s_count;
}

void Append(AchievementPost* post)
{
    post->next = nullptr;
    post->previous = s_tail;
    if (s_tail) s_tail->next = post;
    else
        s_postHead = post;
    s_tail = post;
    ++s_count;
}

// A post left the queue: the file follows, and an emptied queue removes it
// so accepted posts are not queued again at the next start.
void RewriteAfterRemoval()
{
    // SaveAchievementCache returns early for an empty queue, so removing the last post has to
    // delete the file here.
    if (s_count > 0) {
        SaveAchievementCache();
        return;
    }
    char file[512];
    if (CacheFileName(file, sizeof file) && File_ExistsInSaveArea(file)) File_DeleteFromSaveArea(file);
}

void DropPost(AchievementPost* post)
{
    Unlink(post);
    MemoryManager::Free(post);
    RewriteAfterRemoval();
}

void PutU32(uint8_t* p, uint32_t v)
{
    // Byte-by-byte writing gives little-endian order on any host and needs no alignment, which
    // matters because name lengths can put records at odd offsets. 0x01020304 is stored as 04 03
    // 02 01.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const char* Platform_GetPlayerName() { return "player"; }

void QueueAchievementPost(int32_t kind, const char* name, uint32_t value)
{
    if (s_count > kAchievementQueueLimit) return;
    if (name == nullptr) name = "";
    const size_t length = std::strlen(name);
    // The struct and the name share one block, with the text directly after the struct, so a
    // single Free releases both and the caller's string need not outlive the call.
    auto* post = static_cast<AchievementPost*>(KV_ALLOC(sizeof(AchievementPost) + length + 1, true));
    post->kind = kind;
    post->name = reinterpret_cast<char*>(post + 1);
    std::memcpy(post->name, name, length + 1);
    post->value = value;
    Append(post);
    if (!s_deferSave) SaveAchievementCache();
}

void SaveAchievementCache()
{
    char file[512];
    if (s_count == 0 || !CacheFileName(file, sizeof file)) return;
    size_t total = 0;
    for (const AchievementPost* p = s_postHead; p; p = p->next) total += kRecordFixedBytes + std::strlen(p->name);
    auto* image = static_cast<uint8_t*>(KV_ALLOC(total, false));
    uint8_t* out = image;
    for (const AchievementPost* p = s_postHead; p; p = p->next) {
        const size_t n = std::strlen(p->name);
        PutU32(out, static_cast<uint32_t>(p->kind));
        std::memcpy(out + 4, p->name, n + 1);
        // For the name "abc", n is 3: kind fills bytes 0-3, the text 4-6, its terminator 7 and the
        // value 8-11, 12 bytes in all.
        PutU32(out + 5 + n, p->value);
        out += kRecordFixedBytes + n;
    }
    File_SaveToSaveArea(file, image, total);
    MemoryManager::Free(image);
}

size_t AchievementCache_ReadRecord(const uint8_t* bytes, size_t size, size_t offset, AchievementCacheRecord* out)
{
    // Testing offset against size first keeps the unsigned subtraction from wrapping to a huge
    // number.
    if (bytes == nullptr || offset >= size || size - offset < kRecordFixedBytes) return 0;
    const uint8_t* record = bytes + offset;
    const size_t room = size - offset;
    // The name ends at the first 0 byte, which must leave 4 value bytes
    // inside the image.
    const void* end = std::memchr(record + 4, 0, room - 4);
    if (end == nullptr) return 0;
    const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(end) - (record + 4));
    // The terminator may sit too close to the end: with 12 bytes of room and a four-letter name, 9
    // + 4 = 13 is too many and the record is refused.
    if (kRecordFixedBytes + n > room) return 0;
    out->kind = GetU32(record);
    out->name = reinterpret_cast<const char*>(record + 4);
    out->value = GetU32(record + 5 + n);
    return kRecordFixedBytes + n;
}

void AchievementCache_Parse(const uint8_t* bytes, size_t size)
{
    size_t offset = 0;
    bool any = false;
    s_deferSave = true;
    AchievementCacheRecord record;
    while (size_t used = AchievementCache_ReadRecord(bytes, size, offset, &record)) {
        QueueAchievementPost(static_cast<int32_t>(record.kind), record.name, record.value);
        any = true;
        offset += used;
    }
    s_deferSave = false;
    // Because only whole records were queued, this save also drops a damaged tail from the file.
    // If no record was read, the file stays as it was.
    if (any) SaveAchievementCache();
}

void LoadAchievementCache()
{
    char file[512];
    if (s_count != 0 || !CacheFileName(file, sizeof file)) return;
    if (!File_ExistsInSaveArea(file)) return;
    size_t size = 0;
    char* bytes = File_LoadFromSaveArea(file, &size);
    if (bytes == nullptr) return;
    AchievementCache_Parse(reinterpret_cast<const uint8_t*>(bytes), size);
    MemoryManager::Free(bytes);
}

void AchievementCache_Flush() { SaveAchievementCache(); }

void AchievementQueue_Step()
{
    if (!s_available || s_count == 0) return;
    MutexLock<Mutex> lock(AchievementCacheMutex());
    switch (s_postState.load()) {
    case ACHIEVEMENT_IDLE: {
        AchievementPost* post = s_postHead;
        if (post == nullptr) break;
        s_inFlight = post;
        // Set before the send call, because the service may report from another thread and a later
        // store would overwrite its result.
        s_postState = ACHIEVEMENT_SENDING;
        if (post->kind == 1) {
            Platform_SendScore(1, post->name, static_cast<int32_t>(post->value));
        } else if (post->kind == 2 || post->kind == 3) {
            float value;
            // Copies the 32 bits unchanged instead of converting the number: 0x3F800000 becomes
            // 1.0f.
            std::memcpy(&value, &post->value, sizeof value);
            Platform_SendAchievement(post->kind, post->name, value);
        } else {
            s_inFlight = nullptr;
            DropPost(post);
            s_backoff = kAchievementBackoffFrames;
            s_postState = ACHIEVEMENT_BACKOFF;
        }
        break;
    }
    case ACHIEVEMENT_SENDING:
        break;
    case ACHIEVEMENT_SENT:
        if (s_inFlight) DropPost(s_inFlight);
        s_inFlight = nullptr;
        s_postState = ACHIEVEMENT_IDLE;
        break;
    case ACHIEVEMENT_FAILED:
        s_backoff = kAchievementBackoffFrames;
        s_postState = ACHIEVEMENT_BACKOFF;
        if (s_inFlight) {
            // Moves the post to the tail so others get a turn: A, B, C becomes B, C, A.
            Unlink(s_inFlight);
            Append(s_inFlight);
            SaveAchievementCache();
        }
        s_inFlight = nullptr;
        break;
    case ACHIEVEMENT_BACKOFF:
        // From 600, the next 600 steps count down to 0, one more returns to idle and the one after
        // that sends. Steps that return early above do not count.
        if (s_backoff <= 0)
            s_postState = ACHIEVEMENT_IDLE;
        else --s_backoff;
        break;
    default:
        break;
    }
}

void Platform_SetAchievementResult(int32_t state) { s_postState = state; }
void Platform_SetAchievementsAvailable(bool available) { s_available = available; }
bool Platform_AchievementsAvailable() { return s_available; }
void Platform_InitAchievements() { Platform_SetAchievementsAvailable(false); }

bool Platform_SendScore(int32_t, const char*, int32_t) { return false; }
bool Platform_SendAchievement(int32_t, const char*, float) { return false; }

int32_t AchievementQueue_Count() { return s_count; }
const AchievementPost* AchievementQueue_Head() { return s_postHead; }
int32_t AchievementQueue_State() { return s_postState; }
int32_t AchievementQueue_Backoff() { return s_backoff; }

void AchievementQueue_Clear()
{
    while (AchievementPost* p = s_postHead) {
        Unlink(p);
        MemoryManager::Free(p);
    }
    s_inFlight = nullptr;
    s_postState = ACHIEVEMENT_IDLE;
    s_backoff = 0;
}
