// JSON: a small object model, the tokeniser that reads JSON text into it, the writer that gives the
// runtime's exact text form, and the conversions between the model and ds_maps and ds_lists.
//
// The tokeniser accepts what scripts have always been able to hand in: single-quoted strings,
// /* */ and // comments, literals in any letter case, a trailing comma before '}' or ']', and text
// after the first complete value (ignored). It steps through the text by UTF-8 character, taking a
// character's length from its 16-bit value, and never reads past the text's end. At most 32 levels
// of nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Value.h"

struct JsonMember;

struct JsonValue {
    enum Type { Null, Boolean, Double, Int, Object, Array, String };

    Type type = Null;
    bool boolean = false;
    double number = 0;
    int64_t integer = 0;
    std::string text;
    std::vector<JsonMember> members;  // in the order they were added
    std::vector<JsonValue> elements;

    // Adds a member; a name already present keeps its place and takes the new value.
    void Set(const std::string& name, JsonValue value);
    const JsonValue* Member(const char* name) const;
};

// A named member of an object (a struct of its own: a pair may not hold the incomplete JsonValue).
struct JsonMember {
    std::string name;
    JsonValue value;
};

enum JsonError : int32_t {
    json_success = 0,
    json_continue,
    json_depth,
    json_parse_eof,
    json_parse_unexpected,
    json_parse_null,
    json_parse_boolean,
    json_parse_number,
    json_parse_array,
    json_parse_object_key_name,
    json_parse_object_key_sep,
    json_parse_object_value_sep,
    json_parse_string,
    json_parse_comment,
};
constexpr int32_t JSON_MAX_DEPTH = 32;

// "success", "continue", "nesting to deep" ...
const char* Json_ErrorText(JsonError error);

// Reads the first JSON value of the text (`length` bytes). json_success and the value, or the error.
// `stop`, when given, receives the offset where reading stopped (after trailing white space).
JsonError Json_Tokenise(const char* text, size_t length, JsonValue* out, size_t* stop = nullptr);

// The text form: objects "{ \"a\": 1.000000, \"b\": [ 1, 2 ] }", "{ }" and "[ ]" when empty,
// doubles "%lf", ints "%d", strings with \b \t \n \r \" \/ \\ and \u00xx escapes.
std::string Json_Write(const JsonValue& value);

// ---- Script side ----

// A script value as JSON: marked reals are the nested ds_map or ds_list they name (null when it is
// gone), arrays are flattened row by row, undefined is an empty object.
JsonValue Json_FromValue(const ScriptValue* value);
// The map's entries as an object: string keys by their text, number keys as their integer part;
// other keys are skipped. Null when no map has the index. A map met again inside itself is null.
JsonValue Json_FromMap(int32_t mapIndex);
JsonValue Json_FromList(int32_t listIndex);

// New ds_maps and ds_lists from an object or an array, in the lowest free slots, nested ones
// marked as owned. Members set to null are left out of maps; null elements of arrays are the real 0.
int32_t Json_NewMapFromObject(const JsonValue& object);
int32_t Json_NewListFromArray(const JsonValue& array);
void Json_FillMap(int32_t mapIndex, const JsonValue& object);
// null: undefined; booleans: 1 or 0; numbers: reals; strings: strings. Writes into a fresh value.
void Json_ToValue(const JsonValue& json, ScriptValue* out);

// The map's JSON text into *text (a memory-manager text; the old one is freed); nothing when the
// index names no map.
void DsMap_ToJSON(int32_t mapIndex, char** text);
// Parses the text as it is (no wrapping): -1 on an error or when it is not an object. A negative
// index gives a new map's index; otherwise the existing map is filled and -1 returned.
int32_t DsMap_FromJSON(const char* text, int32_t mapIndex);

// json_encode's text for a map index: "" when it names no map.
std::string Json_EncodeMap(int32_t mapIndex);
// json_decode: a text that is not an object is wrapped as {"default": ...}; a number becomes the
// text "%.2f". The new map's index, or -1.
int32_t Json_DecodeText(const char* text);
int32_t Json_DecodeNumber(double number);
