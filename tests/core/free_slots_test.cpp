// Guards the collector-thread free of an object with slots: string and array
// slot values must reach the main thread untouched (their counts are not the
// collector's to change), and the slot array that holds them must stay alive
// until the main thread has released them.
#include <gtest/gtest.h>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/gc_thread.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/string_record.h"
#include "core/test_instance.h"
#include "vm/string_values.h"

namespace {

class FreeSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override
    {
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
};

RValue StringValue(const char* text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    CreateStringValue(&v, text);
    return v;
}

TEST_F(FreeSlotsTest, StringSlotsWaitForTheMainThreadWithTheirSlotArray)
{
    QvObjectBase* o = QvObjectBase::Alloc(3, VALUE_UNDEFINED, OBJECT_KIND_ACCESSOR, true);
    ASSERT_NE(o->slots, nullptr);
    RValue a = StringValue("first");
    RValue b = StringValue("second");
    CopyValue(&o->slots[0], &a);
    o->slots[1].real = 2.5;
    o->slots[1].kind = VALUE_REAL;
    CopyValue(&o->slots[2], &b);
    ASSERT_EQ(a.str->refCount, 2);
    ASSERT_EQ(b.str->refCount, 2);
    RValue* slots = o->slots;

    GCFreeContext& context = GCThreadFreeContext;
    o->FreeMembers(false, &context);
    // Nothing released on the collector's side, and the object forgot the array.
    EXPECT_EQ(a.str->refCount, 2);
    EXPECT_EQ(b.str->refCount, 2);
    EXPECT_EQ(o->slots, nullptr);
    EXPECT_EQ(o->slotCount, 0);
    ASSERT_EQ(context.deferredCount, 2);
    EXPECT_EQ(context.deferredValues[0], &slots[0]);
    EXPECT_EQ(context.deferredValues[1], &slots[2]);
    EXPECT_EQ(context.deferredFlags[0], 0);  // not a member block
    ASSERT_EQ(context.bufferCount, 1);
    EXPECT_EQ(context.deferredBuffers[0], slots);
    EXPECT_EQ(context.blockHead, nullptr);

    GC_ProcessDeferredFrees();  // the main thread completes the pass (ASan: slots freed, once)
    EXPECT_EQ(a.str->refCount, 1);
    EXPECT_EQ(b.str->refCount, 1);
    EXPECT_EQ(context.deferredCount, 0);
    EXPECT_EQ(context.bufferCount, 0);
    ReleaseValue(&a);
    ReleaseValue(&b);
}

// Without string or array slots the array is freed at once, as before; without
// a context every slot is released directly.
TEST_F(FreeSlotsTest, PlainSlotsAndContextlessFreesReleaseAtOnce)
{
    QvObjectBase* plain = QvObjectBase::Alloc(2, VALUE_UNDEFINED, OBJECT_KIND_ACCESSOR, true);
    plain->slots[0].real = 1.0;
    plain->slots[0].kind = VALUE_REAL;
    GCFreeContext context;
    plain->FreeMembers(false, &context);
    EXPECT_EQ(plain->slots, nullptr);
    EXPECT_EQ(context.deferredCount, 0);
    EXPECT_EQ(context.bufferCount, 0);

    QvObjectBase* o = QvObjectBase::Alloc(1, VALUE_UNDEFINED, OBJECT_KIND_ACCESSOR, true);
    RValue s = StringValue("direct");
    CopyValue(&o->slots[0], &s);
    ASSERT_EQ(s.str->refCount, 2);
    o->FreeMembers(false, nullptr);
    EXPECT_EQ(s.str->refCount, 1);
    EXPECT_EQ(o->slots, nullptr);
    ReleaseValue(&s);
}

}  // namespace
