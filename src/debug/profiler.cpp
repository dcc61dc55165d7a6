/*
 * Builds a tree of where frame time goes, with one record per distinct call path, and sends it to
 * the debugger or writes it out as a text table. Profiler_Init comes first, as it makes the root
 * record; each frame then runs from Profiler_StartFrame to Profiler_EndFrame, with Profiler_Begin
 * and Profiler_End pairs nested between. currentRecord and callStack follow the open path, while
 * overhead gathers the profiler's own cost so that it can be subtracted. Profiler_WriteSamples
 * empties the tree after reporting it; Profiler_DumpFile leaves it in place.
 */
#include "debug/profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/timing.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "debug/debug_packets.h"
#include "game/run_state.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"

uint64_t ProfilerLastOverhead = 0;

namespace {

constexpr const char* kMarkerNames[kProfileMarkerCount] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision",
    "HandleStep", "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists",
    "HandleAlarm", "HandleMouse", "HandleOther", "ParticleSystem_UpdateAll",
    "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process",
    "RoomSpeedSync", "DoAStep", "RoundTrip", "ProfileCode",
    "TickDebugger", "Start_Frame", "End_Frame", "None",
};

constexpr size_t kInitialRecords = 128;
constexpr size_t kInitialCallStack = 10;
constexpr size_t kCallStackGrowth = 10;
constexpr size_t kInitialSampleWords = 32768;
constexpr int kDumpLineLimit = 1022;

ProfilerState s_profilerState;

// The engine clock costs a system call's worth of time per read, and a
// profiled call reads it three times. On x86-64 the profiler reads the
// processor's time-stamp counter instead (constant-rate on every processor
// this runs on) and turns it into engine microseconds: the conversion is
// measured once at start-up and re-anchored on the engine clock at every
// frame start, so profiled times stay on the engine's time line.
struct CounterClock {
    // Stays false until a rate has been measured; ProfilerNow reads the engine clock until then.
    bool usable = false;
    uint64_t baseTicks = 0;
    uint64_t baseMicros = 0;
    double microsPerTick = 0.0;
    uint64_t firstTicks = 0;   // for the re-measured rate
    uint64_t firstMicros = 0;
};
CounterClock s_counter;

uint64_t EngineMicros() { return static_cast<uint64_t>(Timing_Microseconds()); }

#if defined(__x86_64__)
inline uint64_t ReadTicks() { return __builtin_ia32_rdtsc(); }
constexpr bool kHaveTicks = true;
#else
inline uint64_t ReadTicks() { return 0; }
constexpr bool kHaveTicks = false;
#endif

// Measures the counter's rate over at least 200 µs of the engine clock.
void StartCounterClock()
{
    s_counter = CounterClock{};
    if (!kHaveTicks) return;
    const uint64_t t0 = ReadTicks(), m0 = EngineMicros();
    uint64_t t1 = t0, m1 = m0;
    // If 600,000 ticks pass in 200 µs, the rate becomes 200 / 600000, about 0.00033 µs per tick.
    while (m1 - m0 < 200) {
        t1 = ReadTicks();
        m1 = EngineMicros();
    }
    // A counter that did not advance would give no usable rate, so the engine clock stays in use.
    if (t1 <= t0) return;
    s_counter.microsPerTick = static_cast<double>(m1 - m0) / static_cast<double>(t1 - t0);
    s_counter.baseTicks = s_counter.firstTicks = t1;
    s_counter.baseMicros = s_counter.firstMicros = m1;
    s_counter.usable = true;
}

// At a frame start: the rate from everything seen since start-up, anchored
// on the engine clock now.
void AnchorCounterClock()
{
    if (!s_counter.usable) return;
    const uint64_t t = ReadTicks(), m = EngineMicros();
    // The rate is measured again once more than a second has passed since start-up. An error of 1
    // µs is 0.5% of the first 200 µs measurement, but 0.0001% of a second.
    if (t > s_counter.firstTicks && m - s_counter.firstMicros > 1000000)
        s_counter.microsPerTick =
            static_cast<double>(m - s_counter.firstMicros) / static_cast<double>(t - s_counter.firstTicks);
    s_counter.baseTicks = t;
    s_counter.baseMicros = m;
}

inline uint64_t CounterMicros()
{
    const uint64_t t = ReadTicks();
    // A counter behind its anchor (another processor's) reads as the anchor.
    const uint64_t ticks = t > s_counter.baseTicks ? t - s_counter.baseTicks : 0;
    return s_counter.baseMicros + static_cast<uint64_t>(static_cast<double>(ticks) * s_counter.microsPerTick);
}

// Null: the engine's time line (through the counter when it is usable).
ProfilerClockFn s_profilerClock = nullptr;

inline uint64_t ProfilerNow()
{
    if (s_profilerClock != nullptr) return s_profilerClock();
    return s_counter.usable ? CounterMicros() : EngineMicros();
}

void AddRoot(ProfilerState& s)
{
    // Record 0 is the root, which stands for no call. A currentRecord of 0 therefore means that no
    // profiled call is open.
    s.records.clear();
    s.records.push_back(ProfileRecord{});
    s.currentRecord = 0;
}

// Records grow by doubling once the count reaches capacity - 1.
void ReserveRecord(ProfilerState& s)
{
    const size_t cap = std::max(s.records.capacity(), kInitialRecords);
    // With room for 128, adding the 128th record first makes room for 256. Growing can move the
    // records, so they refer to each other by index, and a reference into the vector must not be
    // kept across an addition.
    if (s.records.size() + 1 >= cap) s.records.reserve(cap * 2);
}

int32_t CodeCountNow()
{
    int32_t count = 0;
    // Takes the highest index plus one, not the length of the list, so that the result can size an
    // array indexed by code: indices 0, 2 and 5 give 6.
    for (const CCode* c = g_CodeObjectList.head; c != nullptr; c = c->next)
        count = std::max(count, c->index + 1);
    return count;
}

void MakeCodeNames(ProfilerState& s)
{
    // Slots without a code object or a name keep an empty string, which RecordName shows as "<?>".
    // The table is made once, so code added afterwards has no name in it.
    s.codeNames.assign(static_cast<size_t>(CodeCountNow()), std::string());
    for (const CCode* c = g_CodeObjectList.head; c != nullptr; c = c->next) {
        if (c->index >= 0 && c->name != nullptr) s.codeNames[static_cast<size_t>(c->index)] = c->name;
    }
    s.codeNamesMade = true;
}

std::string RecordName(const ProfilerState& s, uint32_t id)
{
    // The top 4 bits hold the kind and the lower 28 the index: 0x20000005 is kind 2, index 5. An
    // index outside its table gives "<?>" instead of a read past the end.
    const uint32_t kind = id >> 28;
    const uint32_t index = id & 0x0FFFFFFFu;
    if (kind == kProfileKindMarker) {
        const char* name = Profiler_MarkerName(static_cast<int32_t>(index));
        if (name == nullptr) return "<?>";
        return std::string("[") + name + "]";
    }
    if (kind == kProfileKindCode) {
        if (index >= s.codeNames.size() || s.codeNames[index].empty()) return "<?>";
        return s.codeNames[index];
    }
    if (kind == kProfileKindBuiltin) {
        if (index >= static_cast<uint32_t>(BuiltinFunctionCount())) return "<?>";
        const BuiltinFunction* f = BuiltinFunctionAt(static_cast<int32_t>(index));
        return (f != nullptr && f->name != nullptr) ? f->name : "<?>";
    }
    return "<?>";
}

[[gnu::format(printf, 2, 3)]] void WriteLine(FILE* f, const char* format, ...)
{
    char line[kDumpLineLimit + 1];
    va_list args;
    va_start(args, format);
    // Text beyond 1,022 characters is cut off; the newline is written separately, so a cut line
    // still ends properly.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, f);
    std::fputc('\n', f);
}

void ResetTree(ProfilerState& s)
{
    s.frameCount = 0;
    s.totalFrameTime = 0;
    s.totalStepTime = 0;
    s.wallTime = 0;
    // The call stack has to be emptied along with the records, as its entries hold indices into
    // them.
    s.callStack.clear();
    AddRoot(s);
}

}  // namespace

const char* Profiler_MarkerName(int32_t index)
{
    return (index >= 0 && index < kProfileMarkerCount) ? kMarkerNames[index] : nullptr;
}

ProfilerState& Profiler_State() { return s_profilerState; }

void Profiler_SetClock(ProfilerClockFn clock) { s_profilerClock = clock; }

void Profiler_Init(const char* dumpFile, int32_t intervalSeconds)
{
    ProfilerState& s = s_profilerState;
    const bool dumping = dumpFile != nullptr && dumpFile[0] != '\0';
    const bool requested = s.requested;  // the debugger may have asked already
    const bool paused = s.paused;
    // Starts from a blank state but carries over the request and the pause flag, both of which can
    // be set before this runs.
    s = ProfilerState{};
    s.requested = requested;
    s.paused = paused;
    s.dumping = dumping;
    // Dumping to a file and collecting per-frame samples exclude each other.
    s.sampling = !dumping && !GameVersion2Flag;
    s.initialised = true;
    s.dumpInterval = intervalSeconds;
    s.callStack.reserve(kInitialCallStack);
    s.records.reserve(kInitialRecords);
    s.builtinCount = BuiltinFunctionCount();
    s.codeCount = CodeCountNow();
    ProfilerOn = false;
    // The measurement busy-waits for at least 200 µs, so it is skipped when a clock has been
    // installed or an earlier call has already succeeded.
    if (s_profilerClock == nullptr && !s_counter.usable) StartCounterClock();
    AddRoot(s);
    if (s.sampling) s.samples.reserve(kInitialSampleWords);
    if (dumping) {
        s.requested = true;
        const bool hasFolder = std::strchr(dumpFile, '/') != nullptr || std::strchr(dumpFile, '\\') != nullptr;
        std::string path = dumpFile;
        // A bare file name goes to the save area, while a name with a slash or backslash is used
        // as given. If the save path cannot be resolved, dumping is switched off.
        if (!hasFolder && !File_ResolveSave(dumpFile, &path)) path.clear();
        s.dumpFile = path;
        if (path.empty()) s.dumping = false;
    }
}

int32_t Profiler_FindOrAddRecord(int32_t kind, int32_t index)
{
    ProfilerState& s = s_profilerState;
    const uint32_t id = Profiler_RecordId(static_cast<uint32_t>(kind), static_cast<uint32_t>(index));
    int32_t last = -1;
    // Looks among the children of the open call, not in the whole tree. A function called from two
    // places thus gets two records, each with its own times. A new child goes to the end of the
    // sibling chain, which keeps the order of first calls.
    for (int32_t r = s.records[static_cast<size_t>(s.currentRecord)].firstChild; r >= 0;
         r = s.records[static_cast<size_t>(r)].nextSibling) {
        if (s.records[static_cast<size_t>(r)].id == id) return r;
        last = r;
    }
    ReserveRecord(s);
    const int32_t added = static_cast<int32_t>(s.records.size());
    ProfileRecord record;
    record.id = id;
    s.records.push_back(record);
    if (last < 0) s.records[static_cast<size_t>(s.currentRecord)].firstChild = added;
    else s.records[static_cast<size_t>(last)].nextSibling = added;
    return added;
}

void Profiler_Begin(int32_t kind, int32_t index)
{
    ProfilerState& s = s_profilerState;
    // Before Profiler_Init there is no root record, and the lookup below would index an empty
    // vector.
    if (!s.initialised) return;
    const uint64_t t0 = ProfilerNow();
    const int32_t r = Profiler_FindOrAddRecord(kind, index);
    s.currentRecord = r;
    if (s.callStack.size() == s.callStack.capacity()) s.callStack.reserve(s.callStack.capacity() + kCallStackGrowth);
    s.callStack.push_back(ProfileCallEntry{static_cast<uint32_t>(kind), static_cast<uint32_t>(index), r, 0});
    const uint64_t t1 = ProfilerNow();
    // The time spent in here is charged to overhead, and start is stored with the overhead so far
    // taken off. Say overhead is 10, t0 is 100 and t1 is 104: overhead becomes 14 and start 90. If
    // a nested Begin adds 3 and the call ends at 150, Profiler_End gets 150 - (17 + 90) = 43,
    // which is the 46 that passed less the nested 3.
    s.overhead += t1 - t0;
    s.callStack.back().start = t1 - s.overhead;
}

void Profiler_End()
{
    ProfilerState& s = s_profilerState;
    // Read before the bookkeeping, so that the work of closing a call is not added to that call.
    const uint64_t now = ProfilerNow();
    // An end without an open call is ignored. That can happen when the stack was cleared between a
    // Begin and its End.
    if (s.callStack.empty()) return;
    const ProfileCallEntry entry = s.callStack.back();
    s.callStack.pop_back();
    const uint64_t elapsed = now - (s.overhead + entry.start);
    ProfileRecord& record = s.records[static_cast<size_t>(entry.record)];
    record.calls += 1;
    record.time += elapsed;
    record.frameTime += static_cast<uint32_t>(elapsed);
    // Goes back to the caller's record, or to the root when the outermost call has ended, so the
    // next Begin adds its child in the right place.
    s.currentRecord = s.callStack.empty() ? 0 : s.callStack.back().record;
}

void Profiler_StartFrame()
{
    ProfilerState& s = s_profilerState;
    uint64_t t = 0;
    // A request or the end of a pause takes effect here, at a frame start, so no frame is measured
    // from its middle. Switching off works at once, in Profiler_SetRequested and
    // Profiler_SetPaused.
    if (s.initialised && s.requested && !s.paused) {
        ProfilerOn = true;
        s.inFrame = true;
        ProfilerLastOverhead = s.overhead;
        // Overhead is counted per frame. It is zeroed before frameStart is taken, so
        // Profiler_EndFrame subtracts just what this frame has cost.
        s.overhead = 0;
        s.stepTime = 0;  // a frame the debugger holds runs no step
        s.callStack.clear();
        s.currentRecord = 0;
        if (s_profilerClock == nullptr) AnchorCounterClock();
        t = ProfilerNow();
        // Wall time runs from one frame start to the next, idle time included. An unprofiled frame
        // leaves frameStart at 0, which keeps the gap after it out of the sum.
        if (s.frameStart != 0) s.wallTime += t - s.frameStart;
    } else {
        ProfilerOn = false;
    }
    s.frameStart = t;
}

void Profiler_BeginStep()
{
    ProfilerState& s = s_profilerState;
    if (!ProfilerOn) return;
    // Taken with the overhead removed, as for a call's start, so the cost of the Begin below drops
    // out when Profiler_EndStep subtracts.
    s.stepStart = ProfilerNow() - s.overhead;
    s.stepTime = 0;
    Profiler_Begin(kProfileKindMarker, kProfileMarkerDoAStep);
}

void Profiler_EndStep()
{
    ProfilerState& s = s_profilerState;
    if (!ProfilerOn) return;
    Profiler_End();
    s.stepTime = ProfilerNow() - s.overhead - s.stepStart;
    s.totalStepTime += s.stepTime;
}

void Profiler_EndFrame()
{
    ProfilerState& s = s_profilerState;
    // Cleared before the test below, so that switching the profiler off in mid-frame does not
    // leave Profiler_WriteSamples refusing to report.
    s.inFrame = false;
    if (!ProfilerOn) return;
    s.frameCount += 1;
    const uint64_t d = ProfilerNow() - s.overhead - s.frameStart;
    s.totalFrameTime += d;
    if (s.sampling) {
        const size_t n = s.records.size();
        // Each frame takes 3 leading words (frame time, step time, record count) and 3 per record:
        // 10 records need 33 words. With just the root, the leading words are all that is written.
        const size_t need = s.samples.size() + 3 * n + 3;
        size_t cap = std::max(s.samples.capacity(), kInitialSampleWords);
        while (cap < need) cap *= 2;
        s.samples.reserve(cap);
        s.samples.push_back(static_cast<uint32_t>(d));
        s.samples.push_back(static_cast<uint32_t>(s.stepTime));
        s.samples.push_back(static_cast<uint32_t>(n));
        if (n > 1) {
            for (ProfileRecord& r : s.records) {
                // Packs kind and index in decimal: kind 1, index 42 becomes 100042.
                s.samples.push_back((r.id & 0x0FFFFFFFu) + (r.id >> 28) * 100000u);
                s.samples.push_back(r.frameTime);
                // The per-frame time restarts here, while calls and time go on adding up until the
                // tree is reset.
                r.frameTime = 0;
                // The sibling goes in the upper 16 bits and the child in the lower 16. A missing
                // link, -1, becomes 0xFFFF: sibling 7 without a child gives 0x0007FFFF.
                s.samples.push_back((static_cast<uint32_t>(r.nextSibling) << 16) |
                                    (static_cast<uint32_t>(r.firstChild) & 0xFFFFu));
            }
        }
    }
    if (s.dumping && s.dumpInterval >= 1) {
        const uint64_t now = ProfilerNow();
        // The first profiled frame just starts the interval, so the first dump comes more than one
        // interval after it.
        if (s.lastDumpTime == 0) s.lastDumpTime = now;
        if (now - s.lastDumpTime > static_cast<uint64_t>(s.dumpInterval) * 1000000u) {
            Profiler_DumpFile();
            s.lastDumpTime = now;
        }
    }
}

void Profiler_SetRequested(bool on)
{
    s_profilerState.requested = on;
    if (!on) ProfilerOn = false;
}

void Profiler_SetPaused(bool on)
{
    s_profilerState.paused = on;
    if (on) ProfilerOn = false;
}

void Profiler_WriteSamples(IBuffer* reply)
{
    ProfilerState& s = s_profilerState;
    // In mid-frame the open calls still refer to records that ResetTree would remove, so the reply
    // is a single 0 and the data is kept for a later request.
    if (s.inFrame || s.frameCount == 0) {
        DebugWrite_U32(reply, 0);
        return;
    }
    DebugWrite_U32(reply, static_cast<uint32_t>(s.frameCount));
    DebugWrite_F32(reply, static_cast<float>(s.totalFrameTime));
    DebugWrite_F32(reply, static_cast<float>(s.totalStepTime));
    DebugWrite_F32(reply, static_cast<float>(s.wallTime));
    const size_t n = s.records.size();
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    if (n > 1) {
        for (const ProfileRecord& r : s.records) {
            DebugWrite_U32(reply, (r.id & 0x0FFFFFFFu) + (r.id >> 28) * 100000u);
            DebugWrite_U32(reply, static_cast<uint32_t>(r.calls));
            DebugWrite_U32(reply, static_cast<uint32_t>(r.time));
            DebugWrite_U32(reply, static_cast<uint32_t>(r.firstChild));
            DebugWrite_U32(reply, static_cast<uint32_t>(r.nextSibling));
        }
    }
    if (s.sampling) {
        // The 1 announces the sample words, whose total number is not sent. The record count in
        // each frame's third word tells where the next frame begins.
        DebugWrite_U32(reply, 1);
        for (uint32_t word : s.samples) DebugWrite_U32(reply, word);
        s.samples.clear();
    } else {
        DebugWrite_U32(reply, 0);
    }
    // Whatever has been reported is cleared, so the next reply covers the frames since this one.
    ResetTree(s);
}

bool Profiler_DumpFile()
{
    ProfilerState& s = s_profilerState;
    // The save area may not exist yet when the game has saved nothing.
    FilePathDir(s.dumpFile.c_str());
    FILE* f = File_OpenUtf8(s.dumpFile.c_str(), "w");
    DebugConsole->Output("Dumping profile data to %s\n", s.dumpFile.c_str());
    if (f == nullptr) {
        DebugConsole->Output("...FAILED to open file\n");
        return false;
    }
    // Names are gathered at the first dump, so a run that never dumps does not pay for them.
    if (!s.codeNamesMade) MakeCodeNames(s);

    // With no profiled frame the averages are 0 rather than a division by zero.
    const double frames = static_cast<double>(s.frameCount);
    const double totalMs = static_cast<double>(s.totalFrameTime) / 1000.0;
    const double averageFrame = s.frameCount > 0 ? totalMs / frames : 0.0;
    const double averageStep = s.frameCount > 0 ? (static_cast<double>(s.totalStepTime) / 1000.0) / frames : 0.0;

    struct Line {
        uint32_t id;
        uint64_t calls;
        uint64_t time;
    };
    std::vector<Line> lines;
    // Starts at 1 to leave out the root. Records with the same id are merged whatever their
    // caller: 3 calls under one and 2 under another make one row with 5. Each time includes the
    // calls made inside, so the rows can add up to more than the frame.
    for (size_t i = 1; i < s.records.size(); ++i) {
        const ProfileRecord& r = s.records[i];
        auto same = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.id == r.id; });
        if (same == lines.end()) {
            lines.push_back(Line{r.id, r.calls, r.time});
        } else {
            same->calls += r.calls;
            same->time += r.time;
        }
    }
    // Puts the longest total time first; the stable sort keeps rows with equal times in the order
    // they were found.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.time > b.time; });

    WriteLine(f, "%s (%s)\n", GameFilePath != nullptr ? GameFilePath : "", kProfilePlatformName);
    WriteLine(f, "%-30s %d", "Frame Count:", s.frameCount);
    WriteLine(f, "%-30s %d", "Frame total ms:", static_cast<int32_t>(totalMs));
    WriteLine(f, "%-30s %.2f", "Average frame time(ms):", averageFrame);
    WriteLine(f, "%-30s %.2f", "Average step time(ms):", averageStep);
    WriteLine(f, "%s", "");
    WriteLine(f, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Line& l : lines) {
        const double time = static_cast<double>(l.time);
        // Times are in microseconds, and 0.001 turns them into milliseconds. With 50,000 µs, 100
        // frames and 200 calls, the row shows 0.500 ms per frame, 0.250 ms per call and 2.000
        // calls per frame.
        const double perFrame = s.frameCount > 0 ? time / frames * 0.001 : 0.0;
        const double perCall = l.calls > 0 ? time / static_cast<double>(l.calls) * 0.001 : 0.0;
        const double callsPerFrame = s.frameCount > 0 ? static_cast<double>(l.calls) / frames : 0.0;
        WriteLine(f, "%-50s %-12.3f %-12.3f %.3f", RecordName(s, l.id).c_str(), perFrame, perCall, callsPerFrame);
    }
    std::fclose(f);
    return true;
}

void Profiler_FinalDump()
{
    const ProfilerState& s = s_profilerState;
    // Has to run before Profiler_Free, which clears the tree, the file name and the flags tested
    // here.
    if (s.initialised && s.dumping && !s.dumpFile.empty()) Profiler_DumpFile();
}

void Profiler_Free()
{
    ProfilerOn = false;
    // This also clears initialised, so a later Profiler_Begin returns at once instead of looking
    // for the root that is gone.
    s_profilerState = ProfilerState{};
}
