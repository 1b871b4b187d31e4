#include <cstdarg>
#include <cstdio>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::TakeText;
using dstest::Val;

namespace {

// Collects what is written to the trace console while it lives.
class TraceRecorder : public tagIConsole {
public:
    TraceRecorder() : saved_(TraceConsole) { TraceConsole = this; }
    ~TraceRecorder() override { TraceConsole = saved_; }
    void Output(const char* format, ...) override {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;

private:
    tagIConsole* saved_;
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

class DsTextForm : public dstest::DsTest {};

// A text form spelled in groups: "5A020000 01000000" is "5A02000001000000".
std::string Bytes(const char* spaced) {
    std::string text;
    for (const char* c = spaced; *c; ++c)
        if (*c != ' ') text += *c;
    return text;
}

struct ListForm {
    const char* name;
    Val value;
    const char* text;
};

TEST_F(DsTextForm, ListValuesWriteByteForByteAndReadBackInEitherCase) {
    Val array;
    Val one(1.0), x("x");
    ScriptValue_SetIndexed(&array, &one, 0);
    ScriptValue_SetIndexed(&array, &x, 1);
    const ListForm forms[] = {
        {"real", Val(1.0), "2E0100000100000000000000000000000000F03F"},
        {"string", Val("abc"), "2E010000010000000100000003000000616263"},
        {"empty string", Val(""),
         "2E0100000100000001000000"
         "00000000"},
        {"bool", Val::Bool(true), "2E010000010000000D000000000000000000F03F"},
        {"int32", Val::Int32(-2), "2E0100000100000007000000FEFFFFFF"},
        {"int64", Val::Int64(5), "2E010000010000000A0000000500000000000000"},
        {"undefined", Val(), "2E0100000100000005000000"},
        {"array", array,
         "2E010000010000000200000001000000"
         "02000000"
         "00000000000000000000F03F"
         "01000000"
         "01000000"
         "78"},
    };
    for (const ListForm& f : forms) {
        SCOPED_TRACE(f.name);
        CDS_List list;
        list.Add(&f.value);
        EXPECT_EQ(TakeText(list.WriteToString()), f.text);

        for (const std::string& text : {std::string(f.text), Lower(f.text)}) {
            CDS_List back;
            ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
            ASSERT_EQ(back.Size(), 1);
            const ScriptValue* item = back.GetItem(0);
            EXPECT_EQ(item->kindWord, f.value.v.kindWord);
            EXPECT_EQ(TakeText(back.WriteToString()), f.text);
        }
    }
}

TEST_F(DsTextForm, MapWritesItsHeaderCountAndPairs) {
    CDS_Map map;
    Val key("abc"), one(1.0);
    map.Add(&key, &one);
    const std::string text = TakeText(map.WriteToString());
    EXPECT_EQ(text, "9201000001000000010000000300000061626300000000000000000000F03F");

    CDS_Map back;
    ASSERT_TRUE(back.ReadFromString(Lower(text).c_str(), false));
    ASSERT_EQ(back.Size(), 1);
    EXPECT_EQ(back.Find(&key)->value.real, 1.0);
}

TEST_F(DsTextForm, MarkedValuesAreRefusedByTheWriterAndReadAsUndefined) {
    TraceRecorder trace;
    CDS_List list;
    Val two(2.0);
    list.Add(&two);
    list.GetItem(0)->kindWord |= DsMarkList;
    const std::string text = TakeText(list.WriteToString());
    EXPECT_EQ(text, "2E0100000100000000000040");
    EXPECT_EQ(trace.text, "Attempting to WriteValue for unsupported type 1073741824\n");

    trace.text.clear();
    CDS_List back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(back.GetItem(0)->kindWord, static_cast<uint32_t>(ValueKind::Undefined));
    EXPECT_EQ(trace.text, "Attempting to ReadValue for unsupported type 1073741824\n");
}

TEST_F(DsTextForm, LegacyAndPreviousLayoutsRead) {
    // Legacy: every value is a kind word, a number and a text; kind 1 takes the text.
    CDS_List legacy;
    ASSERT_TRUE(
        legacy.ReadFromString("2E01000002000000"
                              "00000000"
                              "0000000000001440"
                              "00000000"
                              "01000000"
                              "0000000000000000"
                              "02000000"
                              "6869",
                              true));
    ASSERT_EQ(legacy.Size(), 2);
    EXPECT_EQ(legacy.GetItem(0)->kindWord, 0u);
    EXPECT_EQ(legacy.GetItem(0)->real, 5.0);
    EXPECT_EQ(Val::Of(legacy.GetItem(1)).text(), "hi");

    // Previous (301): reals, strings and arrays carry payloads; other kinds keep the kind with a
    // zero payload and read nothing more, so the real after the int32 word is read as a real.
    CDS_List previous;
    ASSERT_TRUE(
        previous.ReadFromString("2D01000003000000"
                                "07000000"
                                "0D000000"
                                "00000000"
                                "0000000000000840",
                                false));
    ASSERT_EQ(previous.Size(), 3);
    EXPECT_TRUE(previous.GetItem(0)->Is(ValueKind::Int32));
    EXPECT_EQ(previous.GetItem(0)->i32, 0);
    EXPECT_TRUE(previous.GetItem(1)->Is(ValueKind::Bool));
    EXPECT_EQ(previous.GetItem(1)->real, 0.0);
    EXPECT_EQ(previous.GetItem(2)->real, 3.0);

    // A previous-version text cannot forge an ownership mark or an object.
    CDS_List forged;
    ASSERT_TRUE(
        forged.ReadFromString("2D0100000200000000000040"
                              "06000000",
                              false));
    EXPECT_EQ(forged.GetItem(0)->kindWord, static_cast<uint32_t>(ValueKind::Undefined));
    EXPECT_EQ(forged.GetItem(1)->kindWord, static_cast<uint32_t>(ValueKind::Undefined));
}

TEST_F(DsTextForm, ColonFormOfOldMapsReads) {
    CDS_Map map;
    ASSERT_TRUE(map.ReadFromString("1:616263:3FF0000000000000", false));
    ASSERT_EQ(map.Size(), 1);
    Val abc("abc");
    EXPECT_EQ(map.Find(&abc)->value.real, 1.0);

    // Both kinds of key and value; a short number leaves its low bytes 0.
    CDS_Map mixed;
    ASSERT_TRUE(mixed.ReadFromString("3:6B:76,0:4000000000000000:4008", false));
    ASSERT_EQ(mixed.Size(), 2);
    Val k("k"), two(2.0);
    EXPECT_EQ(Val::Of(&mixed.Find(&k)->value).text(), "v");
    EXPECT_EQ(mixed.Find(&two)->value.real, 3.0);
}

TEST_F(DsTextForm, TextsThatAreNotTheKindsFormAreRefused) {
    CDS_List list;
    Val seven(7.0);
    list.Add(&seven);
    CDS_Map map;
    Val a("a");
    map.Add(&a, &seven);
    const std::string mapText = TakeText(map.WriteToString());
    const std::string listText = TakeText(list.WriteToString());

    // The list stays as it was; the map is emptied.
    for (const char* text : {"", "Z", "zz", mapText.c_str()}) {
        EXPECT_FALSE(list.ReadFromString(text, false)) << text;
        ASSERT_EQ(list.Size(), 1);
        EXPECT_EQ(list.GetItem(0)->real, 7.0);
    }
    for (const char* text : {static_cast<const char*>(nullptr), "", "9", listText.c_str()}) {
        map.Add(&a, &seven);
        EXPECT_FALSE(map.ReadFromString(text, false));
        EXPECT_TRUE(map.Empty());
    }
}

TEST_F(DsTextForm, DamagedCountsAndCutTextsNeverOverrun) {
    CDS_List list;
    Val seven(7.0);
    list.Add(&seven);
    // A count the text cannot hold, and a negative one, are refused.
    EXPECT_FALSE(list.ReadFromString("2E010000FFFFFF7F", false));
    EXPECT_FALSE(list.ReadFromString("2E010000FFFFFFFF00000000", false));
    EXPECT_EQ(list.Size(), 1);

    // A text cut at a value boundary reads zeros for what is missing.
    ASSERT_TRUE(
        list.ReadFromString("2E01000003000000"
                            "00000000000000000000F03F",
                            false));
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list.GetItem(0)->real, 1.0);
    EXPECT_TRUE(list.GetItem(2)->Is(ValueKind::Real));
    EXPECT_EQ(list.GetItem(2)->real, 0.0);

    // Arrays nested far deeper than any the runtime writes, and impossible row counts.
    std::string deep = "2E01000001000000";
    for (int i = 0; i < 2000; ++i)
        deep += "020000000100000001000000";
    EXPECT_TRUE(list.ReadFromString(deep.c_str(), false));
    EXPECT_TRUE(list.ReadFromString("2E0100000100000002000000FFFFFF7F", false));
    EXPECT_TRUE(list.GetItem(0)->Is(ValueKind::Array));
}

TEST_F(DsTextForm, GridWritesColumnByColumnAndReadsEitherCase) {
    CDS_Grid grid(2, 1);
    Val one(1.0), two(2.0);
    grid.SetCell(0, 0, &one);
    grid.SetCell(1, 0, &two);
    const std::string text = TakeText(grid.WriteToString());
    EXPECT_EQ(text, "5A020000020000000100000000000000000000000000F03F000000000000000000000040");

    // Column by column: a 1 x 2 grid of the same cells writes the same cell order as (x, y).
    CDS_Grid tall(1, 2);
    tall.SetCell(0, 0, &one);
    tall.SetCell(0, 1, &two);
    EXPECT_EQ(TakeText(tall.WriteToString()),
              "5A020000010000000200000000000000000000000000F03F000000000000000000000040");

    CDS_Grid back(5, 5);
    ASSERT_TRUE(back.ReadFromString(Lower(text).c_str(), false));
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Height(), 1);
    EXPECT_EQ(back.Cell(1, 0)->real, 2.0);
}

TEST_F(DsTextForm, StackAndPriorityRoundTripsKeepTheirOrder) {
    CDS_Stack stack;
    Val a("a"), b(2.0);
    stack.Push(&a);
    stack.Push(&b);
    const std::string stackText = TakeText(stack.WriteToString());
    EXPECT_EQ(stackText, "6600000002000000010000000100000061000000000000000000000040");
    CDS_Stack stackBack;
    ASSERT_TRUE(stackBack.ReadFromString(stackText.c_str(), false));
    EXPECT_EQ(stackBack.Pop()->real, 2.0);
    EXPECT_EQ(Val::Of(stackBack.Pop()).text(), "a");

    CDS_Priority queue;
    Val x("x"), y("y"), three(3.0);
    queue.Add(&x, &three);
    queue.Add(&y, &three);
    CDS_Priority back;
    ASSERT_TRUE(back.ReadFromString(TakeText(queue.WriteToString()).c_str(), false));
    ASSERT_EQ(back.Size(), 2);
    EXPECT_EQ(Val::Of(back.FindMin()).text(), "x");  // the tie still goes to the first pair
    EXPECT_EQ(back.PriorityAt(1)->real, 3.0);
}

TEST_F(DsTextForm, QueueKeepsHeadTailAndSpareSlots) {
    CDS_Queue queue;
    for (int i = 1; i <= 5; ++i) {
        Val v(i);
        queue.Enqueue(&v);
    }
    queue.Dequeue();
    queue.Dequeue();
    const std::string text = TakeText(queue.WriteToString());
    CDS_Queue back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(back.HeadSlot(), 2);
    EXPECT_EQ(back.TailSlot(), 5);
    EXPECT_EQ(back.Capacity(), 16);
    EXPECT_EQ(back.Slot(0)->real, 1.0);  // dequeued, still in its spare slot
    EXPECT_EQ(back.Head()->real, 3.0);
    EXPECT_EQ(TakeText(back.WriteToString()), text);
}

TEST_F(DsTextForm, ReadBuiltinsTakeTheLegacyFlagTheirOwnWay) {
    // One value in the legacy layout: kind 1, a number, the text "hi". Read the current way, the
    // string's length comes from the number's bytes: an empty string.
    const std::string value = Bytes("01000000 0000000000000000 02000000 6869");
    const struct {
        const char* create;
        const char* read;
        const char* take;
        std::string text;
        double flag;
        const char* expected;  // the text of the string read, or null for the real that the
                               // misread bytes give
    } cases[] = {
        {"ds_stack_create", "ds_stack_read", "ds_stack_pop", Bytes("66000000 01000000") + value, 1, "hi"},
        {"ds_queue_create", "ds_queue_read", "ds_queue_dequeue",
         Bytes("CA000000 01000000 00000000 01000000") + value, 1, "hi"},
        {"ds_queue_create", "ds_queue_read", "ds_queue_dequeue",
         Bytes("CA000000 01000000 00000000 01000000") + value, 0.9, ""},  // truncated to 0
        {"ds_grid_create", "ds_grid_read", nullptr, Bytes("5A020000 01000000 01000000") + value, 1, "hi"},
        {"ds_priority_create", "ds_priority_read", "ds_priority_find_min",
         Bytes("F6010000 01000000") + value + value, 0.7, "hi"},  // a bool: above 0.5
        {"ds_priority_create", "ds_priority_read", "ds_priority_find_min",
         Bytes("F6010000 01000000") + value + value, 0.4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.read) + " " + std::to_string(c.flag));
        const double index =
            c.create == std::string("ds_grid_create") ? Num(c.create, {Val(1), Val(1)}) : Num(c.create, {});
        Call(c.read, {Val(index), Val(c.text.c_str()), Val(c.flag)});
        Val got = c.take ? Call(c.take, {Val(index)}) : Call("ds_grid_get", {Val(index), Val(0), Val(0)});
        EXPECT_EQ(got.kind(), c.expected ? ValueKind::String : ValueKind::Real);
        if (c.expected) {
            EXPECT_EQ(got.text(), c.expected);
        }
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsTextForm, DamagedTextsChangeNothing) {
    const std::string bad[] = {
        "",
        "zz",
        Bytes("2E010000 01000000"),                                     // a list's text
        Bytes("66000000 01000000"),                                     // a count the bytes cannot hold
        Bytes("66000000 FFFFFFFF 00000000"),                            // a negative count
        Bytes("CA000000 05000000 06000000 01000000 00000000"),          // head after tail
        Bytes("CA000000 05000000 00000000 02000000 0500000005000000"),  // tail beyond the slots
        Bytes("5A020000 FFFF0000 FFFF0000 05000000"),                   // 65535 x 65535 cells from four bytes
        Bytes("5A020000 00000080 01000000"),                            // a negative width
        Bytes("F6010000 02000000 0500000005000000"),                    // two pairs need four values
    };
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_Priority priority;
    CDS_Grid grid(1, 1);
    Val v("kept");
    stack.Push(&v);
    queue.Enqueue(&v);
    priority.Add(&v, &v);
    grid.SetCell(0, 0, &v);
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(stack.ReadFromString(text.c_str(), false));
        EXPECT_FALSE(queue.ReadFromString(text.c_str(), false));
        EXPECT_FALSE(priority.ReadFromString(text.c_str(), true));
        EXPECT_FALSE(grid.ReadFromString(text.c_str(), false));
        EXPECT_EQ(Val::Of(stack.Top()).text(), "kept");
        EXPECT_EQ(Val::Of(queue.Head()).text(), "kept");
        EXPECT_EQ(Val::Of(priority.FindMax()).text(), "kept");
        ASSERT_EQ(grid.Width(), 1);
        EXPECT_EQ(Val::Of(grid.Cell(0, 0)).text(), "kept");
    }
}

}  // namespace
