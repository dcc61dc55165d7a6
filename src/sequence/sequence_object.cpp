/*
 * Numbers sequence objects with change stamps and identities, and runs their two ways of being
 * freed, which both release the members before the delete.
 */
#include "sequence/sequence_object.h"

int32_t SequenceChangeCounter = 1;

namespace {
uint32_t s_nextIdentity = 1;
}  // namespace

uint32_t SequenceIdentity_Peek() { return s_nextIdentity; }

CSequenceBaseClass::CSequenceBaseClass(int32_t kind) : QvObjectBase(0, VALUE_UNSET)
{
    Register();
    kindTag = kind;
    refreshedAt = SequenceChangeCounter;
    changeStamp = SequenceChangeCounter;
    SequenceChangeCounter += 1;
    identity = s_nextIdentity++;
}

void CSequenceBaseClass::Free(bool keep)
{
    FreeMembers(keep, nullptr);
    delete this;
}

void CSequenceBaseClass::FreeDeferred(bool keep, GCFreeContext* context)
{
    FreeMembers(keep, context);
    delete this;
}

bool CSequenceBaseClass::ChangedSince(int32_t stamp)
{
    // With refreshedAt 5 and the counter at 6 the stamp is refreshed; a second call at 6 only
    // compares.
    if (refreshedAt < SequenceChangeCounter) {
        RefreshChangeStamp();
        refreshedAt = SequenceChangeCounter;
    }
    return stamp < changeStamp;
}

void CSequenceBaseClass::MarkChanged()
{
    // Takes the value before raising the counter, so later changes get larger stamps.
    changeStamp = SequenceChangeCounter;
    SequenceChangeCounter += 1;
}
