/*
 * Keeps the timelines in a table with a parallel list of names, and runs their moments for
 * instances. TMLN_Load fills the table from the file image; after that, timelines can be added,
 * edited or deleted by index. TimeLine_StepInstance works out which moments a step crosses and
 * hands them one by one to TimeLine_RunMoment. Inside a timeline, steps and action words sit in
 * two vectors that share an index, and the searches rely on the steps ascending.
 */
#include "game/timelines.h"

#include <cstring>

#include "game/data_file.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "vm/code.h"
#include "vm/script_table.h"

// ---- CTimeLine -----------------------------------------------------------------

CTimeLine::~CTimeLine() { Clear(); }

void CTimeLine::FreeAction(uintptr_t action)
{
    // An odd word is a script index, not an address, so only a non-zero even word may be deleted.
    if (action != 0 && (action & 1) == 0) delete reinterpret_cast<CObjectEvent*>(action);
}

void CTimeLine::Clear()
{
    // The vector holds plain integers, so clearing it alone would leak the event records.
    for (uintptr_t a : actions_) FreeAction(a);
    actions_.clear();
    steps_.clear();
}

uintptr_t CTimeLine::GetMomentAction(int32_t i) const { return i >= 0 && i < Count() ? actions_[size_t(i)] : 0; }
int32_t CTimeLine::GetMomentTime(int32_t i) const { return i >= 0 && i < Count() ? steps_[size_t(i)] : 0; }

int32_t CTimeLine::FindMoment(int32_t step) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (steps_[size_t(i)] == step) return i;
    return -1;
}

// Returns Count() when x is past the last moment, so the result works as an exclusive loop end.
// With steps 0, 10, 20: x = 5 or 10 gives 1, and x = 25 gives 3.
int32_t CTimeLine::FirstMomentAtOrAfter(double x) const
{
    const int32_t n = Count();
    if (n == 0) return 0;
    if (x > steps_[size_t(n - 1)]) return n;
    for (int32_t i = 0; i < n; ++i)
        if (x <= steps_[size_t(i)]) return i;
    return n;
}

// The mirror search, with -1 when x lies before the first moment, which suits a loop counting
// down. With steps 0, 10, 20: x = 15 gives 1.
int32_t CTimeLine::LastMomentAtOrBefore(double x) const
{
    const int32_t n = Count();
    if (n == 0 || x < steps_[0]) return -1;
    for (int32_t i = n - 1; i >= 0; --i)
        if (x >= steps_[size_t(i)]) return i;
    return -1;
}

void CTimeLine::AddMoment(int32_t step, int32_t script)
{
    // Inserting just behind the last step not above the new one keeps the order. Adding 15 to 0,
    // 10, 20 finds index 1 and inserts at 2. A step that already has a moment keeps its old
    // action.
    const int32_t last = LastMomentAtOrBefore(static_cast<double>(step));
    if (last >= 0 && steps_[size_t(last)] == step) return;
    const size_t at = size_t(last + 1);
    steps_.insert(steps_.begin() + static_cast<ptrdiff_t>(at), step);
    // Script 5 is stored as 11, and TimeLine_RunMoment gets 5 back with a right shift by one.
    actions_.insert(actions_.begin() + static_cast<ptrdiff_t>(at), uintptr_t(uint32_t(script)) * 2 + 1);
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script)
{
    const int32_t i = FindMoment(step);
    if (i < 0) return;
    // The old action may be an owned record, so it is released before its word is overwritten.
    FreeAction(actions_[size_t(i)]);
    actions_[size_t(i)] = uintptr_t(uint32_t(script)) * 2 + 1;
}

void CTimeLine::DeleteMoment(int32_t step)
{
    const int32_t i = FirstMomentAtOrAfter(static_cast<double>(step));
    // The search may land on a later step, so an exact match is required before anything is
    // removed.
    if (i >= Count() || steps_[size_t(i)] != step) return;
    FreeAction(actions_[size_t(i)]);
    actions_.erase(actions_.begin() + i);
    steps_.erase(steps_.begin() + i);
}

void CTimeLine::AppendEventMoment(int32_t step, CObjectEvent* record)
{
    // No sorting happens here: a caller that appends out of order breaks both searches.
    steps_.push_back(step);
    actions_.push_back(reinterpret_cast<uintptr_t>(record));
}

// ---- the table ---------------------------------------------------------------------
namespace {

struct TimelineName {
    const char* text = nullptr;  // null for a free index
    // True for names allocated by TimeLine_Add, which must be freed with delete[]; false for names
    // taken from the file image.
    bool owned = false;
};
// Both vectors grow, shrink and are indexed together. A null timeline is a free index.
std::vector<CTimeLine*> s_timelines;
std::vector<TimelineName> s_names;

// A moment's action list: u32 count, then action offsets; the first action's
// code index is at +32 of its record.
bool ReadMoment(const DataImage& img, uint32_t list, bool hasCode, CCode** code, std::string* error)
{
    *code = nullptr;
    uint32_t count;
    if (!img.U32(list, &count)) return DataFile_Fail(error, "TMLN", list, "moment action list outside the file");
    // An empty list is valid: the moment exists but has no code.
    if (count == 0) return true;
    uint32_t action, codeIndex;
    if (!img.U32(size_t(list) + 4, &action)) return DataFile_Fail(error, "TMLN", list, "moment action offset missing");
    if (!img.U32(size_t(action) + 32, &codeIndex))
        return DataFile_Fail(error, "TMLN", action, "moment action outside the file");
    if (hasCode) *code = new CCode(static_cast<int32_t>(codeIndex), 0);
    return true;
}

bool LoadEntry(const DataImage& img, uint32_t entry, int32_t index, bool hasCode, std::string* error)
{
    uint32_t nameOffset, m;
    if (!img.U32(entry, &nameOffset) || !img.U32(size_t(entry) + 4, &m))
        return DataFile_Fail(error, "TMLN", entry, "timeline entry outside the file");
    const char* name = img.TextAt(nameOffset);
    if (!name) return DataFile_Fail(error, "TMLN", entry, "timeline name outside the file");
    // Covers all m step and offset pairs at once, so the loop below reads them without a check of
    // its own.
    if (!img.Has(size_t(entry) + 8, size_t(m) * 8))
        return DataFile_Fail(error, "TMLN", entry, "moment count exceeds the file");
    auto* t = new CTimeLine();
    // Stored before its moments are read, so that when one fails, TimeLines_Free in TMLN_Load also
    // deletes this partly filled timeline.
    s_timelines[size_t(index)] = t;
    // The pointer is kept without a copy, so the image must outlive the table.
    s_names[size_t(index)] = TimelineName{name, false};
    for (uint32_t k = 0; k < m; ++k) {
        const size_t at = size_t(entry) + 8 + 8 * size_t(k);
        const auto step = static_cast<int32_t>(ReadLE32(img.base + at));
        CCode* code;
        if (!ReadMoment(img, ReadLE32(img.base + at + 4), hasCode, &code, error)) return false;
        // A record is made even when code is null, so the moment still counts and keeps its step.
        t->AppendEventMoment(step, new CObjectEvent(code, index));
    }
    return true;
}

}  // namespace

void TimeLines_Free()
{
    for (CTimeLine* t : s_timelines) delete t;
    for (TimelineName& n : s_names)
        if (n.owned) delete[] n.text;
    s_timelines.clear();
    s_names.clear();
}

void TimeLines_Reset() { TimeLines_Free(); }

bool TMLN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    TimeLines_Free();
    const DataImage img{image, imageSize};
    uint32_t n;
    if (size < 4 || !img.U32(data, &n)) return DataFile_Fail(error, "TMLN", data, "count missing");
    // Dividing avoids the overflow that n * 4 could have. A chunk of 12 bytes has room for (12 -
    // 4) / 4 = 2 entry offsets.
    if (n > (size - 4) / 4) return DataFile_Fail(error, "TMLN", data, "count exceeds the chunk");
    s_timelines.assign(n, nullptr);
    s_names.assign(n, TimelineName{});
    const bool hasCode = Code_GetChunk().present;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t entry = ReadLE32(image + data + 4 + 4 * size_t(i));
        // A zero offset leaves a null slot, so later timelines keep the index the file gave them.
        if (entry == 0) continue;
        if (!LoadEntry(img, entry, static_cast<int32_t>(i), hasCode, error)) {
            TimeLines_Free();
            return false;
        }
    }
    return true;
}

bool TimeLine_Prepare()
{
    // Each moment is visited with the moment's event context set, as a
    // compile step would see it; nothing needs compiling.
    const int32_t savedObject = CurrentEventObject, savedType = CurrentEventType, savedNumber = CurrentEventSubtype;
    for (size_t i = 0; i < s_timelines.size(); ++i) {
        const CTimeLine* t = s_timelines[i];
        if (!t) continue;
        for (int32_t m = 0; m < t->Count(); ++m) {
            CurrentEventObject = static_cast<int32_t>(i);
            CurrentEventType = 100000;
            CurrentEventSubtype = t->GetMomentTime(m);
        }
    }
    // Put back so that a caller inside an event does not see the timeline values.
    CurrentEventObject = savedObject;
    CurrentEventType = savedType;
    CurrentEventSubtype = savedNumber;
    return true;
}

CTimeLine* TimeLine_Lookup(int32_t index)
{
    return index >= 0 && size_t(index) < s_timelines.size() ? s_timelines[size_t(index)] : nullptr;
}

bool TimeLine_Exists(int32_t index) { return TimeLine_Lookup(index) != nullptr; }
int32_t TimeLine_Count() { return static_cast<int32_t>(s_timelines.size()); }

const char* TimeLine_GetName(int32_t index)
{
    if (!TimeLine_Lookup(index)) return "<undefined>";
    const char* name = s_names[size_t(index)].text;
    return name ? name : "<undefined>";
}

int32_t TimeLine_Find(const char* name)
{
    // Free indices are skipped, and of two equal names the lower index wins.
    if (!name) return -1;
    for (size_t i = 0; i < s_timelines.size(); ++i)
        if (s_timelines[i] && s_names[i].text && std::strcmp(s_names[i].text, name) == 0) return static_cast<int32_t>(i);
    return -1;
}

int32_t TimeLine_Add()
{
    const auto index = static_cast<int32_t>(s_timelines.size());
    const std::string name = "__newtimeline" + std::to_string(index);
    char* copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
    // Both lists get their entry, or names and timelines would no longer match by index.
    s_names.push_back(TimelineName{copy, true});
    s_timelines.push_back(new CTimeLine());
    return index;
}

bool TimeLine_Delete(int32_t index)
{
    if (!TimeLine_Lookup(index)) return false;
    delete s_timelines[size_t(index)];
    if (s_names[size_t(index)].owned) delete[] s_names[size_t(index)].text;
    // Erasing moves every later timeline down by one, so indices above this one that are held
    // elsewhere then refer to a different timeline.
    s_timelines.erase(s_timelines.begin() + index);
    s_names.erase(s_names.begin() + index);
    return true;
}

void TimeLine_RunMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment)
{
    // Once a moment has asked for a room change, the remaining moments of the same step do
    // nothing.
    if (RoomChangeRequest != kRoomChangeNone) return;
    const CTimeLine* t = TimeLine_Lookup(timeline);
    if (!t) return;
    const uintptr_t action = t->GetMomentAction(moment);
    if (action == 0) return;
    const int32_t savedObject = CurrentEventObject, savedType = CurrentEventType, savedNumber = CurrentEventSubtype;
    CurrentEventObject = timeline;
    CurrentEventType = 100000;
    CurrentEventSubtype = t->GetMomentTime(moment);
    if (action & 1) {
        RValue result;
        // The result starts as a plain undefined value, so ReleaseValue has a defined value to
        // work on even if the script sets none.
        result.i64 = 0;
        result.flags = 0;
        result.kind = VALUE_UNDEFINED;
        Script_Execute(static_cast<int32_t>(action >> 1), self, other, 0, &result, nullptr);
        ReleaseValue(&result);
    } else {
        reinterpret_cast<CObjectEvent*>(action)->Execute(self, other);
    }
    // Moments can run nested inside other events, so the outer event's context is restored.
    CurrentEventObject = savedObject;
    CurrentEventType = savedType;
    CurrentEventSubtype = savedNumber;
}

void TimeLine_StepInstance(CInstance* instance)
{
    PathTimelineState* s = instance->PathTimeline();
    const int32_t index = s->timelineIndex;
    const CTimeLine* t = TimeLine_Lookup(index);
    if (!t || t->Count() == 0) return;
    const float p = s->timelinePosition;
    const float speed = s->timelineSpeed;
    // A moment may delete or change the timeline: look it up again each time.
    if (speed > 0) {
        // Runs the steps from p up to but not including p + speed. With p = 10 and speed 1, a
        // moment at 10 runs now and one at 11 runs on the next step, so none runs twice.
        for (int32_t i = t->FirstMomentAtOrAfter(p); (t = TimeLine_Lookup(index)) && i < t->FirstMomentAtOrAfter(double(p) + speed); ++i)
            TimeLine_RunMoment(instance, instance, index, i);
    } else if (speed < 0) {
        // Going backwards, p is included and p + speed is not: with p = 10 and speed -1, the
        // moment at 10 runs and the one at 9 waits.
        for (int32_t i = t->LastMomentAtOrBefore(p); (t = TimeLine_Lookup(index)) && i > t->LastMomentAtOrBefore(double(p) + speed); --i)
            TimeLine_RunMoment(instance, instance, index, i);
    } else {
        // At speed 0 only a position changed from outside selects moments: those from the previous
        // position up to but not including the current one.
        for (int32_t i = t->FirstMomentAtOrAfter(s->timelinePositionPrevious); (t = TimeLine_Lookup(index)) && i < t->FirstMomentAtOrAfter(p); ++i)
            TimeLine_RunMoment(instance, instance, index, i);
    }
    // The previous position moves on even when a moment moved the position:
    // otherwise at speed 0 the moments already run would run every frame.
    if (s->timelinePosition == p) s->timelinePosition = p + speed;
    s->timelinePositionPrevious = p;
    t = TimeLine_Lookup(index);
    if ((instance->flags & kInstTimelineLoop) && t && t->Count() > 0) {
        // Wrapping needs the position to be strictly past the end. With the last moment at 20 and
        // speed 1, position 20 stays, its moment runs on the next step, and only then does 21
        // become 0.
        const auto last = static_cast<float>(t->GetMomentTime(t->Count() - 1));
        if (speed > 0 && s->timelinePosition > last) s->timelinePosition = 0;
        else if (speed < 0 && s->timelinePosition < 0) s->timelinePosition = last;
    }
}
