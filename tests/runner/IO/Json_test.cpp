#include "Files/IO/IO_Json.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"

namespace {

class Json : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }

    static ScriptValue Str(const char* text) {
        ScriptValue v;
        ScriptValue_SetUndefined(&v);
        ScriptValue_MakeString(&v, text);
        return v;
    }
    static ScriptValue Num(double d) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return v;
    }
    static ScriptValue Marked(int32_t index, uint32_t mark) {
        ScriptValue v = Num(index);
        v.kindWord |= mark;
        return v;
    }
    // A new map holding the one pair; the pair's values are consumed.
    static int32_t MapOf(ScriptValue key, ScriptValue value) {
        const int32_t index = DsMap_Register(new CDS_Map());
        DsMap_Get(index)->Add(&key, &value);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
        return index;
    }
    // The value of a text key of a map, or null.
    static const ScriptValue* At(int32_t map, const char* key) {
        CDS_Map* m = DsMap_Get(map);
        if (!m) return nullptr;
        ScriptValue k = Str(key);
        CDS_MapEntry* e = m->Find(&k);
        ScriptValue_Release(&k);
        return e ? &e->value : nullptr;
    }
    static std::string TextOf(const ScriptValue* v) {
        return v && v->Is(ValueKind::String) ? ScriptValue_GetText(v) : "<not a string>";
    }
    static int32_t LiveMaps() {
        int32_t n = 0, live = 0;
        CDS_Map** all = DsMap_GetAll(&n);
        for (int32_t i = 0; i < n; ++i)
            live += all[i] != nullptr;
        return live;
    }
};

TEST_F(Json, EncodesTheExactTextForm) {
    ScriptValue undefined;
    ScriptValue_SetUndefined(&undefined);
    ScriptValue yes;
    ScriptValue_MakeBool(&yes, true);
    ScriptValue i32;
    ScriptValue_MakeInt32(&i32, -7);
    ScriptValue i64;
    ScriptValue_MakeInt64(&i64, (int64_t{1} << 32) + 5);
    const int32_t list = DsList_Register(new CDS_List());
    ScriptValue one = Num(1), x = Str("x");
    DsList_Get(list)->Add(&one);
    DsList_Get(list)->Add(&x);
    ScriptValue_Release(&x);
    const int32_t empty = DsList_Register(new CDS_List());
    const struct {
        int32_t map;
        const char* text;
    } cases[] = {
        {MapOf(Str("a"), Num(1)), "{ \"a\": 1.000000 }"},
        {MapOf(Num(2.7), Num(-0.5)), "{ \"2\": -0.500000 }"},
        {MapOf(Str("u"), undefined), "{ \"u\": { } }"},
        {MapOf(Str("s"), Str("a/b\\c\"d\n\x01\xC3\xA9")), "{ \"s\": \"a\\/b\\\\c\\\"d\\n\\u0001\xC3\xA9\" }"},
        {MapOf(Str("b"), yes), "{ \"b\": true }"},
        {MapOf(Str("i"), i32), "{ \"i\": -7 }"},
        {MapOf(Str("w"), i64), "{ \"w\": 5 }"},
        {MapOf(Str("l"), Marked(list, DsMarkList)), "{ \"l\": [ 1.000000, \"x\" ] }"},
        {MapOf(Str("e"), Marked(empty, DsMarkList)), "{ \"e\": [ ] }"},
        {MapOf(Str("gone"), Marked(999, DsMarkMap)), "{ \"gone\": null }"},
        {DsMap_Register(new CDS_Map()), "{ }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Json_EncodeMap(c.map), c.text);
    EXPECT_EQ(Json_EncodeMap(12345), "");
    EXPECT_EQ(Json_EncodeMap(-1), "");

    // Several members, and arrays flattened row by row.
    JsonValue object;
    object.type = JsonValue::Object;
    object.Set("a", JsonValue());
    object.Set("b", JsonValue());
    object.Set("a", Json_FromValue(&one));  // a repeated name keeps its place
    EXPECT_EQ(Json_Write(object), "{ \"a\": 1.000000, \"b\": null }");
    ScriptValue array;
    ScriptValue_SetUndefined(&array);
    ScriptValue two = Num(2), three = Num(3);
    ScriptValue_SetIndexed(&array, &one, 0);
    ScriptValue_SetIndexed(&array, &two, ARRAY_ROW_STRIDE);
    ScriptValue_SetIndexed(&array, &three, ARRAY_ROW_STRIDE + 1);
    EXPECT_EQ(Json_Write(Json_FromValue(&array)), "[ 1.000000, 2.000000, 3.000000 ]");
    ScriptValue_Release(&array);
}

TEST_F(Json, AMapHoldingItselfEndsAsNull) {
    const int32_t map = DsMap_Register(new CDS_Map());
    ScriptValue key = Str("self"), self = Marked(map, DsMarkMap);
    DsMap_Get(map)->Add(&key, &self);
    ScriptValue_Release(&key);
    EXPECT_EQ(Json_EncodeMap(map), "{ \"self\": null }");
    // Leave the map without the mark so the reset does not chase it.
    DsMap_Get(map)->Clear();
}

TEST_F(Json, TokeniserGrammar) {
    const std::string deep31 = std::string(31, '[') + "1" + std::string(31, ']');
    const std::string deep32 = std::string(32, '[') + "1" + std::string(32, ']');
    const std::string empty32 = std::string(32, '[') + std::string(32, ']');
    const struct {
        std::string text;
        JsonError error;
    } cases[] = {
        {"{\"a\":1}", json_success},
        {"{'a':'b'}", json_success},
        {"/* c */ {\"a\": // x\n 1}", json_success},
        {"{\"a\": TRUE, \"b\": Null, \"c\": fAlse}", json_success},
        {"[1,2,]", json_success},
        {"{\"a\":1,}", json_success},
        {"{\"a\":1} trailing text", json_success},
        {"[1e3, -0.5, 1-2]", json_success},
        {deep31, json_success},
        {empty32, json_success},
        {deep32, json_depth},
        {"{\"a\" 1}", json_parse_object_key_sep},
        {"{1:2}", json_parse_object_key_name},
        {"[1 2]", json_parse_array},
        {"{\"a\":1 \"b\":2}", json_parse_object_value_sep},
        {"{\"a\":tru}", json_parse_boolean},
        {"{\"a\":nil}", json_parse_null},
        {"{\"a\":nul", json_parse_eof},
        {"{\"a\":\"x", json_parse_eof},
        {"{\"a\":\"\\q\"}", json_parse_string},
        {"{\"a\":\"\\u12G4\"}", json_parse_string},
        {"{\"a\":-}", json_parse_number},
        {"/x", json_parse_comment},
        {"@", json_parse_unexpected},
        {"", json_parse_eof},
    };
    for (const auto& c : cases) {
        // An exact-size copy: reading past the end would be caught.
        std::unique_ptr<char[]> exact(new char[c.text.size() ? c.text.size() : 1]);
        memcpy(exact.get(), c.text.data(), c.text.size());
        JsonValue v;
        EXPECT_EQ(Json_Tokenise(exact.get(), c.text.size(), &v), c.error) << c.text;
    }
    EXPECT_STREQ(Json_ErrorText(json_depth), "nesting to deep");

    JsonValue v;
    const std::string text = "{'k': [1-2, 1e3, \"\\u00e9\\u20AC\\/\xC3\xA9\"], \"k\": 5}";
    ASSERT_EQ(Json_Tokenise(text.data(), text.size(), &v), json_success);
    ASSERT_EQ(v.members.size(), 1u);  // the repeated name took the later value
    EXPECT_EQ(v.Member("k")->type, JsonValue::Int);
    EXPECT_EQ(v.Member("k")->integer, 5);
    ASSERT_EQ(Json_Tokenise(text.data(), 30, &v), json_parse_eof);
    const std::string list = "[1-2, 1e3, \"\\u00e9\\u20AC\\/\xC3\xA9\"]";
    ASSERT_EQ(Json_Tokenise(list.data(), list.size(), &v), json_success);
    EXPECT_EQ(v.elements[0].integer, 1);
    EXPECT_EQ(v.elements[1].number, 1000);
    EXPECT_EQ(v.elements[2].text, "\xC3\xA9\xE2\x82\xAC/\xC3\xA9");
}

TEST_F(Json, TokeniserNeverReadsPastTheEnd) {
    // Multi-byte leads at the very end of the text, inside a string and outside.
    for (const char* tail : {"\xE2", "\xE2\x82", "\xC3", "\\", "\\u12"}) {
        for (const char* head : {"{\"a\":\"", "{\"a\":", "["}) {
            const std::string text = std::string(head) + tail;
            std::unique_ptr<char[]> exact(new char[text.size()]);
            memcpy(exact.get(), text.data(), text.size());
            JsonValue v;
            EXPECT_NE(Json_Tokenise(exact.get(), text.size(), &v), json_success) << text;
        }
    }
}

TEST_F(Json, DecodeWrapsWhatIsNotAnObject) {
    int32_t m = Json_DecodeText("hello");
    EXPECT_EQ(TextOf(At(m, "default")), "hello");
    m = Json_DecodeText(" [1,2] ");
    const ScriptValue* list = At(m, "default");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->kindWord & DsMarkList);
    CDS_List* l = DsList_Get(static_cast<int32_t>(list->real));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 2);
    EXPECT_EQ(l->GetItem(1)->real, 2);
    m = Json_DecodeNumber(3);
    EXPECT_EQ(TextOf(At(m, "default")), "3.00");
    m = Json_DecodeText("true");
    EXPECT_EQ(TextOf(At(m, "default")), "true");
    m = Json_DecodeText("{ bad }");
    EXPECT_EQ(TextOf(At(m, "default")), "{ bad }");
    m = Json_DecodeText("  ");
    EXPECT_EQ(TextOf(At(m, "default")), "  ");
    const int32_t before = LiveMaps();
    EXPECT_EQ(Json_DecodeText("say \"hi\""), -1);
    EXPECT_EQ(LiveMaps(), before);

    m = Json_DecodeText("{\"a\": true, \"f\": false, \"n\": null, \"l\": [null, {\"x\": 1}], \"s\": \"t\"}");
    EXPECT_EQ(At(m, "a")->real, 1);
    EXPECT_TRUE(At(m, "a")->Is(ValueKind::Real));
    EXPECT_EQ(At(m, "f")->real, 0);
    EXPECT_EQ(At(m, "n"), nullptr);
    EXPECT_EQ(TextOf(At(m, "s")), "t");
    CDS_List* nested = DsList_Get(static_cast<int32_t>(At(m, "l")->real));
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->GetItem(0)->Is(ValueKind::Real));
    EXPECT_EQ(nested->GetItem(0)->real, 0);
    EXPECT_TRUE(nested->GetItem(1)->kindWord & DsMarkMap);
    EXPECT_EQ(At(static_cast<int32_t>(nested->GetItem(1)->real), "x")->real, 1);
}

TEST_F(Json, EncodeThenDecodeKeepsTheStructure) {
    const int32_t m = Json_DecodeText(
        "{\"name\": \"unit\", \"hp\": 12.5, \"ok\": true, \"tags\": [\"a\", [1, 2], {\"k\": \"v\"}]}");
    const std::string text = Json_EncodeMap(m);
    const int32_t back = Json_DecodeText(text.c_str());
    ASSERT_GE(back, 0);
    EXPECT_EQ(Json_EncodeMap(back), text);
    EXPECT_EQ(TextOf(At(back, "name")), "unit");
    EXPECT_EQ(At(back, "hp")->real, 12.5);
    EXPECT_EQ(At(back, "ok")->real, 1);
}

TEST_F(Json, SecureLoadParsesWithoutWrapping) {
    const int32_t before = LiveMaps();
    EXPECT_EQ(DsMap_FromJSON("[1]", -1), -1);
    EXPECT_EQ(DsMap_FromJSON("{\"a\":", -1), -1);
    EXPECT_EQ(LiveMaps(), before);
    const int32_t m = DsMap_FromJSON("{\"a\": \"b\"}", -1);
    ASSERT_GE(m, 0);
    EXPECT_EQ(DsMap_FromJSON("{\"c\": 4}", m), -1);
    EXPECT_EQ(At(m, "c")->real, 4);
    char* text = String_Duplicate("old");
    DsMap_ToJSON(m + 100, &text);
    EXPECT_STREQ(text, "old");
    DsMap_ToJSON(m, &text);
    EXPECT_EQ(DsMap_FromJSON(text, -1) >= 0, true);
    MM_FREE(text);
}

}  // namespace
