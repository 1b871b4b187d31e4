// Stacks and queues: the containers (growth, the queue's compaction, copies) and their built-ins.
#include <string>
#include <vector>

#include "Files/DataStructures/DS_Stack.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::TakeText;
using dstest::Val;

namespace {

class DsStackQueue : public dstest::DsTest {};

TEST_F(DsStackQueue, StackGrowsBySixteenAndPopsInReverse) {
    CDS_Stack stack;
    for (int i = 0; i < 17; ++i) {
        Val v(i);
        stack.Push(&v);
    }
    EXPECT_EQ(stack.Capacity(), 32);
    EXPECT_EQ(stack.Top()->real, 16.0);
    for (int i = 16; i >= 0; --i) {
        ScriptValue* v = stack.Pop();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->real, i);
    }
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
}

TEST_F(DsStackQueue, StackBuiltinsPushInArgumentOrder) {
    const double s = Num("ds_stack_create", {});
    Call("ds_stack_push", {Val(s), Val(1), Val(2), Val(3)});
    EXPECT_EQ(Num("ds_stack_size", {Val(s)}), 3);
    EXPECT_EQ(Num("ds_stack_top", {Val(s)}), 3);
    for (double expected : {3.0, 2.0, 1.0})
        EXPECT_EQ(Num("ds_stack_pop", {Val(s)}), expected);
    EXPECT_EQ(Call("ds_stack_pop", {Val(s)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Num("ds_stack_empty", {Val(s)}), 1);
    EXPECT_TRUE(Reports().empty());

    // A push of nothing is the common error, even on a live stack.
    Call("ds_stack_push", {Val(s)});
    EXPECT_EQ(MissingReports(), 1u);
}

TEST_F(DsStackQueue, APoppedStringOutlivesAClear) {
    const double s = Num("ds_stack_create", {});
    Call("ds_stack_push", {Val(s), Val("kept")});
    Val popped = Call("ds_stack_pop", {Val(s)});
    Call("ds_stack_push", {Val(s), Val("other")});
    Call("ds_stack_clear", {Val(s)});
    EXPECT_EQ(popped.text(), "kept");
    EXPECT_EQ(Num("ds_stack_size", {Val(s)}), 0);
}

TEST_F(DsStackQueue, QueueCompactsOnTheSeventeenthDequeueAndStillReturnsIt) {
    CDS_Queue queue;
    for (int i = 1; i <= 20; ++i) {
        Val v(i);
        queue.Enqueue(&v);
    }
    EXPECT_EQ(queue.Capacity(), 32);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(queue.Dequeue()->real, i);
    EXPECT_EQ(queue.HeadSlot(), 16);  // 16 is not above 16: no compaction yet
    EXPECT_EQ(queue.Dequeue()->real, 17.0);
    EXPECT_EQ(queue.HeadSlot(), 0);
    EXPECT_EQ(queue.TailSlot(), 3);
    EXPECT_EQ(queue.Head()->real, 18.0);
    EXPECT_EQ(queue.Tail()->real, 20.0);

    queue.Clear();
    Val one(1);
    queue.Enqueue(&one);
    EXPECT_EQ(queue.HeadSlot(), 0);
    EXPECT_EQ(queue.TailSlot(), 1);
}

TEST_F(DsStackQueue, QueueBuiltinsAndCopies) {
    const double q = Num("ds_queue_create", {});
    Call("ds_queue_enqueue", {Val(q), Val(1), Val(2), Val(3)});
    EXPECT_EQ(Num("ds_queue_head", {Val(q)}), 1);
    EXPECT_EQ(Num("ds_queue_tail", {Val(q)}), 3);
    EXPECT_EQ(Num("ds_queue_size", {Val(q)}), 3);
    Call("ds_queue_enqueue", {Val(q)});  // nothing to enqueue: nothing, silently
    EXPECT_TRUE(Reports().empty());

    const double copy = Num("ds_queue_create", {});
    for (int i = 0; i < 13; ++i)
        Call("ds_queue_enqueue", {Val(q), Val(10 + i)});
    Call("ds_queue_copy", {Val(copy), Val(q)});
    EXPECT_EQ(Num("ds_queue_size", {Val(copy)}), 16);
    EXPECT_EQ(Num("ds_queue_dequeue", {Val(copy)}), 1);
    EXPECT_EQ(Num("ds_queue_size", {Val(q)}), 16);

    Call("ds_queue_copy", {Val(copy), Val(7)});
    EXPECT_EQ(MissingReports(), 1u);
    EXPECT_EQ(Num("ds_queue_size", {Val(copy)}), 15);

    Call("ds_queue_destroy", {Val(q)});
    Call("ds_queue_destroy", {Val(q)});
    EXPECT_EQ(MissingReports(), 2u);
    EXPECT_EQ(Num("ds_exists", {Val(q), Val(ds_type_queue)}), 0);
}

TEST_F(DsStackQueue, RuntimeQueueRoutinesGoThroughTheBuiltins) {
    const int32_t q = DsQueue_Create();
    int marker = 0;
    const DsQueueArg pairs[] = {{2.5, nullptr}, {0, &marker}};
    DsQueue_EnqueueFromArgs(q, 2, pairs);
    DsQueue_EnqueueFromArgs(-1, 2, pairs);
    EXPECT_EQ(DsQueue_Size(q), 2);
    EXPECT_EQ(DsQueue_Size(-1), 0);
    Val out("old");
    DsQueue_Dequeue(q, &out.v);
    EXPECT_EQ(out.real(), 2.5);
    DsQueue_Dequeue(q, &out.v);
    EXPECT_TRUE(out.v.Is(ValueKind::Pointer));
    EXPECT_EQ(out.v.ptr, &marker);
    DsQueue_Clear(q);
    EXPECT_EQ(DsQueue_Size(q), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsStackQueue, CollectorAndResetReachEveryStackAndQueue) {
    Call("ds_stack_create", {});
    const double s = Num("ds_stack_create", {});
    const double q = Num("ds_queue_create", {});
    Call("ds_stack_push", {Val(s), Val("a"), Val(1)});
    Call("ds_queue_enqueue", {Val(q), Val(2), Val(3)});
    Call("ds_queue_dequeue", {Val(q)});
    std::vector<double> seen;
    DataStructures_MarkAll(
        [](const ScriptValue* v, void* c) { static_cast<std::vector<double>*>(c)->push_back(v->real); },
        &seen);
    // The stack's two values, then every slot of the queue, dequeued and spare ones included.
    ASSERT_EQ(seen.size(), 2u + 16u);
    EXPECT_EQ(seen[1], 1.0);
    EXPECT_EQ(seen[2], 2.0);
    EXPECT_EQ(seen[3], 3.0);

    int32_t count = 0;
    EXPECT_NE(DsStack_GetAll(&count)[1], nullptr);
    EXPECT_EQ(count, 2);
    DataStructures_Reset();
    EXPECT_EQ(DsStackTable.used, 0);
    EXPECT_EQ(DsQueueTable.used, 0);
}

}  // namespace
