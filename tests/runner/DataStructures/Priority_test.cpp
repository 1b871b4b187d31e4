// Priority queues: ties go to the lowest position, removal moves the last pair into the gap, and
// priorities compare with the containers' precision.
#include <string>

#include "Files/DataStructures/DS_Priority.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::Val;

namespace {

class DsPriority : public dstest::DsTest {};

TEST_F(DsPriority, MinimumTiesGoToTheFirstAddedAndEmptyGivesZero) {
    const double q = Num("ds_priority_create", {});
    Call("ds_priority_add", {Val(q), Val("A"), Val(5)});
    Call("ds_priority_add", {Val(q), Val("B"), Val(3)});
    Call("ds_priority_add", {Val(q), Val("C"), Val(3)});
    EXPECT_EQ(Call("ds_priority_find_min", {Val(q)}).text(), "B");
    EXPECT_EQ(Call("ds_priority_find_max", {Val(q)}).text(), "A");
    for (const char* expected : {"B", "C", "A"})
        EXPECT_EQ(Call("ds_priority_delete_min", {Val(q)}).text(), expected);
    Val last = Call("ds_priority_delete_min", {Val(q)});
    EXPECT_EQ(last.kind(), ValueKind::Real);
    EXPECT_EQ(last.real(), 0.0);
    EXPECT_EQ(Call("ds_priority_find_max", {Val(q)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("ds_priority_find_min", {Val(q)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Num("ds_priority_delete_max", {Val(q)}), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsPriority, RemovingMovesTheLastPairIntoTheGap) {
    CDS_Priority queue;
    Val a("a"), b("b"), c("c"), five(5), three(3);
    queue.Add(&a, &five);
    queue.Add(&b, &three);
    queue.Add(&c, &three);
    Val out;
    queue.DeleteMin(&out.v);
    EXPECT_EQ(out.text(), "b");
    EXPECT_EQ(Val::Of(queue.ValueAt(1)).text(), "c");
    queue.DeleteValue(&a);
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_EQ(Val::Of(queue.ValueAt(0)).text(), "c");
    Val missing("z");
    queue.DeleteValue(&missing);
    EXPECT_EQ(queue.Size(), 1);
}

TEST_F(DsPriority, PrioritiesCompareWithThePrecisionAndStringsAboveReals) {
    const struct {
        const char* name;
        Val first, second;
        const char* max;  // which pair is the maximum (the first on a tie), and the minimum
        const char* min;
    } cases[] = {
        {"within the precision", Val(2.0), Val(2.000000001), "first", "first"},
        {"a string above a real", Val(1e300), Val("0"), "second", "first"},
        {"a real below a string", Val("a"), Val(-5.0), "first", "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double q = Num("ds_priority_create", {});
        Call("ds_priority_add", {Val(q), Val("first"), c.first});
        Call("ds_priority_add", {Val(q), Val("second"), c.second});
        EXPECT_EQ(Call("ds_priority_find_max", {Val(q)}).text(), c.max);
        EXPECT_EQ(Call("ds_priority_find_min", {Val(q)}).text(), c.min);
    }
}

TEST_F(DsPriority, ChangeFindAndDeleteByValue) {
    const double q = Num("ds_priority_create", {});
    Call("ds_priority_add", {Val(q), Val("x"), Val(1)});
    Call("ds_priority_add", {Val(q), Val("y"), Val(2)});
    Call("ds_priority_change_priority", {Val(q), Val("x"), Val(9)});
    EXPECT_EQ(Num("ds_priority_find_priority", {Val(q), Val("x")}), 9);
    EXPECT_EQ(Call("ds_priority_find_priority", {Val(q), Val("w")}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("ds_priority_delete_max", {Val(q)}).text(), "x");
    Call("ds_priority_delete_value", {Val(q), Val("y")});
    EXPECT_EQ(Num("ds_priority_empty", {Val(q)}), 1);

    const double copy = Num("ds_priority_create", {});
    Call("ds_priority_add", {Val(q), Val("p"), Val(4)});
    Call("ds_priority_copy", {Val(copy), Val(q)});
    EXPECT_EQ(Num("ds_priority_size", {Val(copy)}), 1);
    Call("ds_priority_destroy", {Val(q)});
    Call("ds_priority_destroy", {Val(q)});
    EXPECT_EQ(MissingReports(), 1u);
}

}  // namespace
