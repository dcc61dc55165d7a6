// The profiler: a per-frame call tree of built-ins, code objects and engine
// phases, sent to the debugger with every status poll or written to the
// "-profiledump" file at an interval and at the end of the game.
//
// Measured code tests ProfilerOn before every Profiler_Begin / Profiler_End,
// so with the profiler off the hooks cost one load and branch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vm/script_debug_hooks.h"

class IBuffer;

// The profiling flag the measured code tests is ProfilerOn
// (vm/script_debug_hooks.h), with the kinds of built-ins and code.
// The bookkeeping time of the last profiled frame (µs), for the frame loop.
extern uint64_t ProfilerLastOverhead;

// The record kind of engine markers (the top 4 bits of a record id).
inline constexpr int32_t kProfileKindMarker = 6;
inline constexpr int32_t kProfileMarkerCount = 28;
// Engine markers (the index of a kind-6 record).
inline constexpr int32_t kProfileMarkerHandleCollision = 0;
inline constexpr int32_t kProfileMarkerCollisionInstance = 1;
inline constexpr int32_t kProfileMarkerComputeBoundingBox = 2;
inline constexpr int32_t kProfileMarkerPreciseCollision = 3;
inline constexpr int32_t kProfileMarkerHandleStep = 4;
inline constexpr int32_t kProfileMarkerInstanceMovement = 5;
inline constexpr int32_t kProfileMarkerPhysicsWorldUpdate = 6;
inline constexpr int32_t kProfileMarkerUpdateActiveLists = 7;
inline constexpr int32_t kProfileMarkerHandleAlarm = 8;
inline constexpr int32_t kProfileMarkerHandleMouse = 9;
inline constexpr int32_t kProfileMarkerHandleOther = 10;
inline constexpr int32_t kProfileMarkerParticles = 11;
inline constexpr int32_t kProfileMarkerDrawRoom = 12;
inline constexpr int32_t kProfileMarkerDrawTheRoom = 13;
inline constexpr int32_t kProfileMarkerSpriteDraw = 15;
inline constexpr int32_t kProfileMarkerSpriteDrawSimple = 16;
inline constexpr int32_t kProfileMarkerRoomSpeedSync = 20;
inline constexpr int32_t kProfileMarkerDoAStep = 21;
inline constexpr int32_t kProfileMarkerStartFrame = 25;
inline constexpr int32_t kProfileMarkerEndFrame = 26;

// Marker names by index ("HandleCollision" .. "None"); null out of range.
const char* Profiler_MarkerName(int32_t index);
// The platform name of the dump header.
inline constexpr const char* kProfilePlatformName = "Win32";

inline constexpr uint32_t Profiler_RecordId(uint32_t kind, uint32_t index)
{
    return (kind << 28) | (index & 0x0FFFFFFFu);
}

struct ProfileRecord {
    uint32_t id = 0;
    uint64_t calls = 0;
    uint64_t time = 0;          // µs, profiler overhead excluded
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    uint32_t frameTime = 0;     // µs since this record was last sampled
};

struct ProfileCallEntry {
    uint32_t kind = 0;
    uint32_t index = 0;
    int32_t record = 0;
    uint64_t start = 0;         // µs, overhead subtracted
};

struct ProfilerState {
    bool initialised = false;
    bool requested = false;
    bool paused = false;
    bool inFrame = false;
    bool sampling = false;
    bool dumping = false;
    std::string dumpFile;
    int32_t dumpInterval = 0;
    uint64_t lastDumpTime = 0;
    std::vector<std::string> codeNames;
    bool codeNamesMade = false;
    int32_t frameCount = 0;
    uint64_t frameStart = 0;
    uint64_t totalFrameTime = 0;
    uint64_t wallTime = 0;
    uint64_t stepStart = 0;
    uint64_t stepTime = 0;
    uint64_t totalStepTime = 0;
    uint64_t overhead = 0;
    int32_t currentRecord = 0;
    std::vector<ProfileRecord> records;
    std::vector<ProfileCallEntry> callStack;
    std::vector<uint32_t> samples;
    int32_t builtinCount = 0;
    int32_t codeCount = 0;
};

ProfilerState& Profiler_State();

// The microsecond clock the profiler reads (tests inject their own; null
// restores the engine clock).
using ProfilerClockFn = uint64_t (*)();
void Profiler_SetClock(ProfilerClockFn clock);

// From the main loop when the game allows debugging. dumpFile null: no dump
// file; a name without a folder is written into the save area.
void Profiler_Init(const char* dumpFile, int32_t intervalSeconds);
int32_t Profiler_FindOrAddRecord(int32_t kind, int32_t index);
void Profiler_Begin(int32_t kind, int32_t index);
// An End with no open measurement is ignored.
void Profiler_End();

void Profiler_StartFrame();
void Profiler_BeginStep();
void Profiler_EndStep();
void Profiler_EndFrame();

void Profiler_SetRequested(bool on);
void Profiler_SetPaused(bool on);

// The profiler block of the debugger's status reply; uploads and resets.
void Profiler_WriteSamples(IBuffer* reply);
// Writes the dump file now; false when it could not be opened.
bool Profiler_DumpFile();
void Profiler_FinalDump();
void Profiler_Free();

// Brackets a scope as one engine marker while the profiler is on. The flag
// is read once, so a pause in between still closes what was opened; an
// exception leaving the scope closes it too.
class ProfileMarkerScope {
public:
    explicit ProfileMarkerScope(int32_t marker) : on_(ProfilerOn)
    {
        if (on_) Profiler_Begin(kProfileKindMarker, marker);
    }
    ~ProfileMarkerScope()
    {
        if (on_) Profiler_End();
    }
    ProfileMarkerScope(const ProfileMarkerScope&) = delete;
    ProfileMarkerScope& operator=(const ProfileMarkerScope&) = delete;

private:
    bool on_;
};
