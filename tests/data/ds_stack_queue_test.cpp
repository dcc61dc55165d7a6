// Stacks, queues (the compaction rule) and priority queues (first wins, the
// last entry moves in).
#include <gtest/gtest.h>

#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "data/ds_test_values.h"
#include "vm/runtime_error.h"

namespace {

class DsStackQueueTest : public ::testing::Test {
protected:
    // QueueHelpers never destroys the queue it creates, so the pools are emptied here and no
    // handle outlives its test.
    void TearDown() override { Ds_FreeAll(); }
};

TEST_F(DsStackQueueTest, StackLastInFirstOut) {
    CDS_Stack stack;
    DsHeld out;
    EXPECT_FALSE(stack.Pop(&out));
    EXPECT_EQ(out->kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(stack.Top(), nullptr);
    for (int i = 0; i < 20; ++i) stack.Push(DsReal(i));
    stack.Push(DsText("top"));
    EXPECT_EQ(DsTextOf(*stack.Top()), "top");
    EXPECT_TRUE(stack.Pop(&out));
    EXPECT_EQ(DsTextOf(*out), "top");
    EXPECT_TRUE(stack.Pop(&out));
    EXPECT_EQ(out->real, 19);
    EXPECT_EQ(stack.Size(), 19);
    CDS_Stack copy;
    copy.Copy(&stack);
    EXPECT_EQ(copy.Size(), 19);
    EXPECT_EQ(copy.Top()->real, 18);
    copy.Copy(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST_F(DsStackQueueTest, QueueCompactsWhenHeadPassesSixteenAndHalfOfTail) {
    CDS_Queue queue;
    for (int i = 0; i < 40; ++i) queue.Enqueue(DsReal(i));
    DsHeld out;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(queue.Dequeue(&out));
        EXPECT_EQ(out->real, i);
    }
    EXPECT_EQ(queue.HeadIndex(), 20);
    EXPECT_EQ(queue.TailIndex(), 40);
    // Twenty takes left the head at 20, which is not more than half of the tail, 40 / 2. This take
    // moves it to 21, past both 16 and 20, so the 19 live entries slide to the front.
    ASSERT_TRUE(queue.Dequeue(&out));
    EXPECT_EQ(out->real, 20);
    EXPECT_EQ(queue.HeadIndex(), 0);
    EXPECT_EQ(queue.TailIndex(), 19);
    EXPECT_EQ(queue.Head()->real, 21);
    EXPECT_EQ(queue.Tail()->real, 39);
    EXPECT_EQ(queue.Capacity(), 48);  // never shrinks
}

TEST_F(DsStackQueueTest, DrainingAfterSeventeenResetsHeadAndTail) {
    CDS_Queue queue;
    for (int i = 0; i < 17; ++i) queue.Enqueue(DsText("v" + std::to_string(i)));
    DsHeld out;
    // The seventeenth take brings the head to 17, over 16 and over half of 17, and compacting with
    // nothing left sets both indices to 0. The failing call that ends the loop does not touch out,
    // which still holds v16.
    while (queue.Dequeue(&out)) {}
    EXPECT_EQ(DsTextOf(*out), "v16");
    EXPECT_EQ(queue.HeadIndex(), 0);
    EXPECT_EQ(queue.TailIndex(), 0);
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Head(), nullptr);
    queue.Clear();
    queue.Enqueue(DsReal(1));
    EXPECT_EQ(queue.Size(), 1);
}

TEST_F(DsStackQueueTest, PriorityFirstOfEqualWinsAndLastMovesIn) {
    CDS_Priority pq;
    const double priorities[] = {5, 9, 9, 1};
    for (int i = 0; i < 4; ++i) pq.Add(DsText("v" + std::to_string(i)), DsReal(priorities[i]));
    DsHeld out;
    // v1 and v2 tie at 9 and v1 was added first, so it goes. v3 must keep its priority of 1 when
    // it moves.
    pq.DeleteMax(&out);
    EXPECT_EQ(DsTextOf(*out), "v1");
    EXPECT_EQ(pq.FindPriority(DsText("v3"))->real, 1);
    pq.DeleteMax(&out);
    EXPECT_EQ(DsTextOf(*out), "v2");
    EXPECT_EQ(DsTextOf(*pq.FindMin()), "v3");
    EXPECT_EQ(DsTextOf(*pq.FindMax()), "v0");
    pq.ChangePriority(DsText("v3"), DsReal(50));
    EXPECT_EQ(DsTextOf(*pq.FindMax()), "v3");
    pq.DeleteValue(DsText("v0"));
    EXPECT_EQ(pq.Size(), 1);
    EXPECT_EQ(pq.FindPriority(DsText("v0")), nullptr);
}

// Between a string and a real priority the order of the Add calls decides: whichever came second
// is the maximum.
TEST_F(DsStackQueueTest, MixedPrioritiesLaterEntryWinsTheMaximum) {
    CDS_Priority a;
    a.Add(DsReal(1), DsText("high"));
    a.Add(DsReal(2), DsReal(5));
    EXPECT_EQ(a.FindMax()->real, 2);
    CDS_Priority b;
    b.Add(DsReal(1), DsReal(5));
    b.Add(DsReal(2), DsText("high"));
    EXPECT_EQ(b.FindMax()->real, 2);
}

TEST_F(DsStackQueueTest, EmptyPriorityGivesRealZero) {
    CDS_Priority pq;
    DsHeld out;
    // Taking from an empty priority queue writes real 0, not undefined, while FindMax gives null.
    pq.DeleteMin(&out);
    EXPECT_EQ(out->kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out->real, 0);
    EXPECT_EQ(pq.FindMax(), nullptr);
}

TEST_F(DsStackQueueTest, QueueHelpers) {
    const int32_t q = DsQueueCreate();
    // Each value is a real and string pair, and a null string selects the real: (1.5, null) queues
    // 1.5 and (0.0, "cb") queues "cb".
    DsQueueEnqueue(q, 2, 1.5, static_cast<const char*>(nullptr), 0.0, "cb");
    EXPECT_EQ(DsQueueSize(q), 2);
    DsHeld out;
    DsQueueDequeue(q, &out);
    EXPECT_EQ(out->real, 1.5);
    DsQueueDequeue(q, &out);
    EXPECT_EQ(DsTextOf(*out), "cb");
    // Unlike CDS_Queue::Dequeue, the helper overwrites the holder with undefined when nothing is
    // left.
    DsQueueDequeue(q, &out);
    EXPECT_EQ(out->kind, uint32_t(VALUE_UNDEFINED));
    // Handle -1 is ignored without an error, but q + 1, which no create call returned, throws.
    EXPECT_EQ(DsQueueSize(-1), 0);
    DsQueueEnqueue(-1, 1, 1.0, static_cast<const char*>(nullptr));
    EXPECT_THROW(DsQueueSize(q + 1), QvZSLException);
}

}  // namespace
