#include <string>
#include <vector>

#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::Val;

namespace {

class DsBuiltins : public dstest::DsTest {};

TEST_F(DsBuiltins, IndicesAreReusedLowestFirstAndCountedPerKind) {
    EXPECT_EQ(Num("ds_list_create", {}), 0);
    EXPECT_EQ(Num("ds_list_create", {}), 1);
    EXPECT_EQ(Num("ds_list_create", {}), 2);
    EXPECT_EQ(Num("ds_map_create", {}), 0);
    Call("ds_list_destroy", {Val(0)});
    Call("ds_list_destroy", {Val(2)});
    EXPECT_EQ(Num("ds_list_create", {}), 0);
    EXPECT_EQ(Num("ds_list_create", {}), 2);
    EXPECT_EQ(Num("ds_list_create", {}), 3);
    EXPECT_EQ(Num("ds_list_size", {Val(1)}), 0);  // the list made before the destroys kept its index

    for (int i = 0; i < 13; ++i)
        Call("ds_list_create", {});
    EXPECT_EQ(DsListTable.used, 17);
    EXPECT_EQ(DsListTable.capacity, 32);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsBuiltins, MissingIndicesReportAndLeaveTheResult) {
    Call("ds_list_create", {});
    Call("ds_list_destroy", {Val(0)});
    Call("ds_list_destroy", {Val(0)});  // emptied slot below the mark: silent
    EXPECT_EQ(MissingReports(), 0u);

    Val size = Call("ds_list_size", {Val(0)});
    EXPECT_EQ(size.kind(), ValueKind::Undefined);
    Call("ds_list_destroy", {Val(1)});
    Call("ds_map_destroy", {Val(-1)});
    Call("ds_map_size", {Val(0)});
    Val found = Call("ds_map_exists", {Val(0), Val("k")});
    EXPECT_EQ(found.kind(), ValueKind::Undefined);
    EXPECT_EQ(MissingReports(), 5u);

    // The add and replace families answer 0 for a missing map.
    EXPECT_EQ(Call("ds_map_add", {Val(3), Val("k"), Val(1)}).kind(), ValueKind::Real);
    EXPECT_EQ(Num("ds_map_add", {Val(3), Val("k"), Val(1)}), 0);
}

TEST_F(DsBuiltins, ExistsTestsIndexAndKindWithoutReporting) {
    Call("ds_list_create", {});
    Call("ds_list_create", {});
    Call("ds_list_create", {});
    Call("ds_map_create", {});
    struct Case {
        double index;
        int kind;
        double expected;
    };
    const Case cases[] = {
        {0, ds_type_list, 1},
        {2.7, ds_type_list, 1},
        {3, ds_type_list, 0},
        {0, ds_type_map, 1},
        {1, ds_type_map, 0},
        {-1, ds_type_map, 0},
        {0, 7, 0},
        {0, 0, 0},
        {0, ds_type_grid, 0},
        {0, ds_type_stack, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num("ds_exists", {Val(c.index), Val(c.kind)}), c.expected) << c.index << " " << c.kind;
    }
    Call("ds_list_destroy", {Val(0)});
    EXPECT_EQ(Num("ds_exists", {Val(0), Val(ds_type_list)}), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsBuiltins, MarkedEntriesOwnTheirStructures) {
    const double map = Num("ds_map_create", {});
    const double list = Num("ds_list_create", {});
    EXPECT_EQ(Num("ds_map_add_list", {Val(map), Val("k"), Val(list)}), 1);
    // The mark stays inside; scripts see a plain real.
    Val got = Call("ds_map_find_value", {Val(map), Val("k")});
    EXPECT_EQ(got.v.kindWord, 0u);
    EXPECT_EQ(got.real(), list);

    Call("ds_map_delete", {Val(map), Val("k")});
    EXPECT_EQ(Num("ds_exists", {Val(list), Val(ds_type_list)}), 1);

    Call("ds_map_add_list", {Val(map), Val("k"), Val(list)});
    Call("ds_map_destroy", {Val(map)});
    EXPECT_EQ(Num("ds_exists", {Val(list), Val(ds_type_list)}), 0);

    // A list item marked as a map: the list owns the map.
    const double outer = Num("ds_list_create", {});
    const double inner = Num("ds_map_create", {});
    Call("ds_list_add", {Val(outer), Val(inner)});
    Val marked = Call("ds_list_mark_as_map", {Val(outer), Val(0)});
    EXPECT_EQ(marked.v.kindWord, 0u);
    EXPECT_EQ(Call("ds_list_find_value", {Val(outer), Val(0)}).v.kindWord, 0u);
    EXPECT_EQ(Call("ds_list_mark_as_map", {Val(outer), Val(5)}).kind(), ValueKind::Undefined);
    Call("ds_list_destroy", {Val(outer)});
    EXPECT_EQ(Num("ds_exists", {Val(inner), Val(ds_type_map)}), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsBuiltins, OwnedValuesMustBePlainRealsNamingALiveStructure) {
    const double map = Num("ds_map_create", {});
    for (int i = 0; i < 3; ++i)
        Call("ds_list_create", {});
    // 2.9 names list 2; the stored value keeps 2.9 and carries the mark.
    EXPECT_EQ(Num("ds_map_add_list", {Val(map), Val("a"), Val(2.9)}), 1);
    Val a("a");
    const ScriptValue* stored = &DsMap_Get(0)->Find(&a)->value;
    EXPECT_EQ(stored->kindWord, DsMarkList);
    EXPECT_EQ(stored->real, 2.9);

    Val alreadyMarked(1.0);
    alreadyMarked.v.kindWord |= DsMarkList;
    EXPECT_EQ(Num("ds_map_add_list", {Val(map), Val("b"), alreadyMarked}), 0);
    EXPECT_EQ(Num("ds_map_add_list", {Val(map), Val("c"), Val(7)}), 0);
    EXPECT_EQ(Num("ds_map_replace_list", {Val(map), Val("d"), Val("1")}), 0);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"Invalid list index for value", "Invalid list index for value",
                                        "Invalid list index for value"}));
    Reports().clear();
    EXPECT_EQ(Num("ds_map_add_map", {Val(map), Val("e"), Val(4)}), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Invalid map index for value"});

    // Replacing takes ownership of the map named; a missing key is added and answers 0.
    const double other = Num("ds_map_create", {});
    EXPECT_EQ(Num("ds_map_replace_map", {Val(map), Val("f"), Val(other)}), 0);
    EXPECT_EQ(Num("ds_map_replace_map", {Val(map), Val("f"), Val(other)}), 1);
    Call("ds_map_clear", {Val(map)});
    EXPECT_EQ(Num("ds_exists", {Val(other), Val(ds_type_map)}), 0);
    EXPECT_EQ(Num("ds_exists", {Val(2), Val(ds_type_list)}), 0);
    EXPECT_EQ(Num("ds_exists", {Val(map), Val(ds_type_map)}), 1);
}

TEST_F(DsBuiltins, StructuresThatOwnThemselvesGoQuietly) {
    const double list = Num("ds_list_create", {});
    Call("ds_list_add", {Val(list), Val(list)});
    Call("ds_list_mark_as_list", {Val(list), Val(0)});
    Call("ds_list_clear", {Val(list)});
    EXPECT_EQ(Num("ds_list_size", {Val(list)}), 0);
    Call("ds_list_add", {Val(list), Val(list)});
    Call("ds_list_mark_as_list", {Val(list), Val(0)});
    Call("ds_list_destroy", {Val(list)});
    EXPECT_EQ(Num("ds_exists", {Val(list), Val(ds_type_list)}), 0);

    // A map and a list that own each other.
    const double map = Num("ds_map_create", {});
    const double inner = Num("ds_list_create", {});
    Call("ds_map_add_list", {Val(map), Val("l"), Val(inner)});
    Call("ds_list_add", {Val(inner), Val(map)});
    Call("ds_list_mark_as_map", {Val(inner), Val(0)});
    Call("ds_map_clear", {Val(map)});
    EXPECT_EQ(Num("ds_exists", {Val(inner), Val(ds_type_list)}), 0);
    EXPECT_EQ(Num("ds_exists", {Val(map), Val(ds_type_map)}), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsBuiltins, ListCallsAndTheirResults) {
    const double l = Num("ds_list_create", {});
    Call("ds_list_add", {Val(l), Val(3), Val("b"), Val(5)});
    EXPECT_EQ(Num("ds_list_size", {Val(l)}), 3);
    Call("ds_list_add", {Val(l)});
    EXPECT_EQ(MissingReports(), 1u);

    EXPECT_EQ(Call("ds_list_find_value", {Val(l), Val(1)}).text(), "b");
    EXPECT_EQ(Call("ds_list_find_value", {Val(l), Val(5)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("ds_list_find_value", {Val(l), Val(-1)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Num("ds_list_find_index", {Val(l), Val(5)}), 2);
    EXPECT_EQ(Num("ds_list_find_index", {Val(l), Val(6)}), -1);

    EXPECT_EQ(Num("ds_list_set_post", {Val(l), Val(0), Val(7)}), 3);
    EXPECT_EQ(Num("ds_list_set_pre", {Val(l), Val(0), Val(8)}), 8);
    EXPECT_EQ(Num("ds_list_find_value", {Val(l), Val(0)}), 8);

    Call("ds_list_insert", {Val(l), Val(0), Val(1)});
    Call("ds_list_replace", {Val(l), Val(1), Val(2)});
    Call("ds_list_delete", {Val(l), Val(2)});
    Call("ds_list_sort", {Val(l), Val(0.4)});  // 0.4 reads as false: descending
    EXPECT_EQ(Num("ds_list_find_value", {Val(l), Val(0)}), 5);
    EXPECT_EQ(Num("ds_list_empty", {Val(l)}), 0);

    // Write and read back; a text argument that is not a string does nothing.
    Val text = Call("ds_list_write", {Val(l)});
    const double copy = Num("ds_list_create", {});
    Call("ds_list_read", {Val(copy), text});
    EXPECT_EQ(Num("ds_list_size", {Val(copy)}), 3);
    Call("ds_list_read", {Val(copy), Val(42)});
    EXPECT_EQ(Num("ds_list_size", {Val(copy)}), 3);
    // A legacy text reads only with a third argument above 0.
    const char* legacy =
        "2E01000001000000"
        "07000000"
        "0000000000001440"
        "00000000";
    Call("ds_list_read", {Val(copy), Val(legacy), Val(1)});
    EXPECT_EQ(Call("ds_list_find_value", {Val(copy), Val(0)}).kind(), ValueKind::Real);
    EXPECT_EQ(Num("ds_list_find_value", {Val(copy), Val(0)}), 5);
    Call("ds_list_read", {Val(copy), Val(legacy), Val(0.9)});
    EXPECT_EQ(Call("ds_list_find_value", {Val(copy), Val(0)}).kind(), ValueKind::Int32);

    Call("ds_list_clear", {Val(copy)});
    EXPECT_EQ(Num("ds_list_empty", {Val(copy)}), 1);
    Call("ds_list_copy", {Val(copy), Val(l)});
    EXPECT_EQ(Num("ds_list_size", {Val(copy)}), 3);
    Call("ds_list_copy", {Val(copy), Val(9)});
    EXPECT_EQ(MissingReports(), 2u);
}

TEST_F(DsBuiltins, MapCallsAndTheirResults) {
    const double m = Num("ds_map_create", {Val(16)});
    EXPECT_EQ(DsMap_Get(0)->BucketCount(), 16);
    EXPECT_EQ(Num("ds_map_add", {Val(m), Val("A"), Val(1)}), 1);
    EXPECT_EQ(Num("ds_map_add", {Val(m), Val("A"), Val(2)}), 0);
    EXPECT_EQ(Num("ds_map_find_value", {Val(m), Val("A")}), 1);
    EXPECT_EQ(Num("ds_map_replace", {Val(m), Val("B"), Val(3)}), 0);
    EXPECT_EQ(Num("ds_map_replace", {Val(m), Val("B"), Val(4)}), 1);
    EXPECT_EQ(Num("ds_map_set_post", {Val(m), Val("A"), Val(9)}), 1);
    EXPECT_EQ(Num("ds_map_set_post", {Val(m), Val("C"), Val(9)}), 9);
    EXPECT_EQ(Num("ds_map_set_pre", {Val(m), Val("D"), Val(6)}), 6);
    EXPECT_EQ(Num("ds_map_set_pre", {Val(-1), Val("D"), Val(6)}), 6);  // the value even for a bad index
    Call("ds_map_set", {Val(m), Val("E"), Val(5)});
    EXPECT_EQ(Call("ds_map_find_value", {Val(m), Val("Z")}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Num("ds_map_exists", {Val(m), Val("E")}), 1);
    Call("ds_map_delete", {Val(m), Val("E")});
    EXPECT_EQ(Num("ds_map_exists", {Val(m), Val("E")}), 0);
    EXPECT_EQ(Num("ds_map_size", {Val(m)}), 4);

    // Walking with the built-ins visits every key once, in the container's order.
    std::vector<std::string> forward;
    for (Val k = Call("ds_map_find_first", {Val(m)}); k.kind() != ValueKind::Undefined;
         k = Call("ds_map_find_next", {Val(m), k})) {
        forward.push_back(k.text());
    }
    std::vector<std::string> backward;
    for (Val k = Call("ds_map_find_last", {Val(m)}); k.kind() != ValueKind::Undefined;
         k = Call("ds_map_find_previous", {Val(m), k})) {
        backward.insert(backward.begin(), k.text());
    }
    EXPECT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward, backward);

    Val text = Call("ds_map_write", {Val(m)});
    const double copy = Num("ds_map_create", {});
    Call("ds_map_read", {Val(copy), text});
    EXPECT_EQ(Num("ds_map_find_value", {Val(copy), Val("C")}), 9);
    Call("ds_map_clear", {Val(copy)});
    EXPECT_EQ(Num("ds_map_empty", {Val(copy)}), 1);
    Call("ds_map_copy", {Val(copy), Val(m)});
    EXPECT_EQ(Num("ds_map_size", {Val(copy)}), 4);
    EXPECT_EQ(MissingReports(), 1u);  // the set_pre with index -1
}

TEST_F(DsBuiltins, PrecisionGovernsComparisons) {
    Call("ds_set_precision", {Val(-0.1)});
    EXPECT_EQ(DsPrecision, 0.1);
    const double l = Num("ds_list_create", {});
    Call("ds_list_add", {Val(l), Val(1.0)});
    EXPECT_EQ(Num("ds_list_find_index", {Val(l), Val(1.05)}), 0);
    Call("ds_set_precision", {Val(0.0)});
    EXPECT_EQ(Num("ds_list_find_index", {Val(l), Val(1.05)}), -1);
}

TEST_F(DsBuiltins, ArgumentTypeErrorsNameTheBuiltinAndTheGetter) {
    Call("ds_set_precision", {Val()});
    Call("ds_list_size", {Val()});
    const double l = Num("ds_list_create", {});
    Call("ds_list_sort", {Val(l), Val("yes")});
    Call("ds_map_read", {Val(Num("ds_map_create", {})), Val(3)});
    EXPECT_EQ(fatal.messages(),
              (std::vector<std::string>{
                  "ds_set_precision argument 1 incorrect type (5) expecting a Number (QZGR)",
                  "ds_list_size argument 1 incorrect type (5) expecting a Number (QZGI32)",
                  "ds_list_sort argument 2 incorrect type (1) expecting a Number (QZGB)",
                  "ds_map_read argument 2 incorrect type (0) expecting a String (QZGS)",
              }));
}

TEST_F(DsBuiltins, EveryRowIsRegisteredInOrderAndBinds) {
    EXPECT_EQ(Function_Count(), 130);
    const char* expectedAt[][2] = {{"0", "ds_set_precision"},    {"2", "ds_stack_create"},
                                   {"25", "ds_list_create"},     {"46", "ds_map_create"},
                                   {"74", "ds_priority_create"}, {"90", "ds_grid_create"},
                                   {"129", "ds_grid_sort"}};
    for (auto& e : expectedAt)
        EXPECT_STREQ(Function_Entry(std::stoi(e[0]))->name, e[1]);
    for (int i = 0; i < Function_Count(); ++i) {
        EXPECT_NE(Function_Entry(i)->routine, nullptr);
        EXPECT_EQ(Function_Entry(i)->flag, 1);
    }
    EXPECT_EQ(Function_Entry(8)->argumentCount, -1);  // ds_stack_push
    EXPECT_STREQ(Function_Entry(110)->name, "ds_grid_multiply_grid_region");
    EXPECT_EQ(Function_Entry(110)->argumentCount, 8);
    // Every row has its own routine, the secure map rows included.
    EXPECT_STREQ(Function_Entry(70)->name, "ds_map_secure_save");
    for (int i = 70; i < 73; ++i)
        EXPECT_NE(Function_Entry(i)->routine, Function_Entry(i + 1)->routine) << Function_Entry(i)->name;
    EXPECT_EQ(Num("ds_grid_create", {Val(2), Val(2)}), 0);
    EXPECT_TRUE(fatal.messages().empty());
}

TEST_F(DsBuiltins, RuntimeRoutinesGoThroughTheBuiltinChecks) {
    const int32_t list = DsList_Create();
    const int32_t map = DsMap_Create();
    DsList_AddInt64(list, int64_t{1} << 40);
    DsList_AddMap(list, map);
    EXPECT_TRUE(DsList_Get(list)->GetItem(0)->Is(ValueKind::Int64));
    EXPECT_EQ(DsList_Get(list)->GetItem(1)->kindWord, DsMarkMap);

    DsMap_AddInt(map, "i", 3);
    DsMap_AddReal(map, "r", 0.5);
    DsMap_AddInt64(map, "l", 7);
    DsMap_AddString(map, "s", "text");
    DsMap_AddString(map, "i", "refused");
    EXPECT_TRUE(DsMap_AddRealUnchecked(map, "u", 2));
    EXPECT_TRUE(DsMap_AddStringUnchecked(map, "t", nullptr));
    EXPECT_FALSE(DsMap_AddRealUnchecked(99, "u", 2));
    CDS_Map* m = DsMap_Get(map);
    EXPECT_EQ(m->Size(), 6);
    Val i("i"), l("l"), t("t");
    EXPECT_EQ(m->Find(&i)->value.real, 3.0);
    EXPECT_TRUE(m->Find(&l)->value.Is(ValueKind::Int64));
    EXPECT_TRUE(m->Find(&t)->value.Is(ValueKind::String));
    EXPECT_TRUE(Reports().empty());

    // A bad list index: one report, from the add, and nothing marked.
    DsList_AddMap(5, map);
    EXPECT_EQ(MissingReports(), 1u);

    DsMap_Clear(map);
    EXPECT_TRUE(m->Empty());
    DsList_Clear(list);  // the list owned the map: it goes too
    EXPECT_EQ(DsMap_Get(map), nullptr);
    DsMap_DestroyByIndex(map);  // an emptied slot: silent
    DsMap_DestroyByIndex(40);
    EXPECT_EQ(MissingReports(), 2u);
}

}  // namespace
