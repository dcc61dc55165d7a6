// Timelines: the TMLN chunk, the timeline table with its names, the moment
// operations behind the timeline built-ins, the rules by which one step of an
// instance's timeline selects moments, and the running of one moment.
//
// A moment's action word is either a pointer to an event record the timeline
// owns (even) or a script index i stored as i * 2 + 1 (odd); 0 is no action.
// On 64-bit the word is a uintptr_t: a pointer never has bit 0 set.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class CObjectEvent;

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    void Clear();
    int32_t Count() const { return static_cast<int32_t>(steps_.size()); }
    uintptr_t GetMomentAction(int32_t i) const;
    int32_t GetMomentTime(int32_t i) const;
    int32_t FindMoment(int32_t step) const;
    int32_t FirstMomentAtOrAfter(double x) const;
    int32_t LastMomentAtOrBefore(double x) const;
    void AddMoment(int32_t step, int32_t script);
    void SetMomentScript(int32_t step, int32_t script);
    void DeleteMoment(int32_t step);
    // Appends a moment running an event record (the reader; steps ascending).
    void AppendEventMoment(int32_t step, CObjectEvent* record);

private:
    static void FreeAction(uintptr_t action);
    std::vector<uintptr_t> actions_;
    std::vector<int32_t> steps_;
};

[[nodiscard]] bool TMLN_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
bool TimeLine_Prepare();
CTimeLine* TimeLine_Lookup(int32_t index);
bool TimeLine_Exists(int32_t index);
int32_t TimeLine_Count();
const char* TimeLine_GetName(int32_t index);
int32_t TimeLine_Find(const char* name);
int32_t TimeLine_Add();
bool TimeLine_Delete(int32_t index);
void TimeLine_RunMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);
// One step of the instance's timeline: runs the moments the step selects, then
// advances the position and applies looping.
void TimeLine_StepInstance(CInstance* instance);
void TimeLines_Reset();
void TimeLines_Free();
