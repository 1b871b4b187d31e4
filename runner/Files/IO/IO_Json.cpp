#include "Files/IO/IO_Json.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <unordered_set>

#include "Files/Code/Code_UTF8.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Platform/MemoryManager.h"

void JsonValue::Set(const std::string& name, JsonValue value) {
    for (auto& member : members) {
        if (member.name == name) {
            member.value = std::move(value);
            return;
        }
    }
    members.push_back(JsonMember{name, std::move(value)});
}

const JsonValue* JsonValue::Member(const char* name) const {
    for (const auto& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

const char* Json_ErrorText(JsonError error) {
    static const char* const kTexts[] = {
        "success",
        "continue",
        "nesting to deep",
        "unexpected end of data",
        "unexpected character",
        "null expected",
        "boolean expected",
        "number expected",
        "array value separator ',' expected",
        "quoted object property name expected",
        "object property name separator ':' expected",
        "object value separator ',' expected",
        "invalid string sequence",
        "expected comment",
    };
    return error >= 0 && error <= json_parse_comment ? kTexts[error] : "unknown error";
}

// ---- Tokeniser ----

namespace {

class Tokeniser {
public:
    Tokeniser(const char* text, size_t length)
        : bytes(reinterpret_cast<const uint8_t*>(text)), length(length) {}

    JsonError Run(JsonValue* out) {
        JsonError e = SkipSpace();
        if (e != json_success) return e;
        return Value(out, 0);
    }
    // Where reading stopped, past any white space and comments after the value.
    size_t StopPosition() {
        SkipSpace();
        return pos;
    }

private:
    // The character at the position: its 16-bit value (0 at the end) and its step in bytes, which
    // follows from the value and never passes the end.
    uint16_t Peek(size_t* step = nullptr) const {
        if (pos >= length) {
            if (step) *step = 0;
            return 0;
        }
        const uint8_t lead = bytes[pos];
        auto next = [&](size_t i) -> uint32_t { return pos + i < length ? (bytes[pos + i] & 0x3Fu) : 0u; };
        uint32_t value;
        if (lead < 0x80) {
            value = lead;
        } else if (lead & 0x20) {
            value = ((lead & 0x0Fu) << 12) | (next(1) << 6) | next(2);
        } else {
            value = ((lead & 0x1Fu) << 6) | next(1);
        }
        value &= 0xFFFF;
        if (step) {
            size_t n = static_cast<size_t>(UTF8_EncodedLength(value));
            if (n > length - pos) n = length - pos;
            *step = n;
        }
        return static_cast<uint16_t>(value);
    }
    void Advance() {
        size_t step;
        Peek(&step);
        pos += step;
    }
    bool AtEnd() const { return pos >= length || Peek() == 0; }

    static bool IsSpace(uint16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // White space and comments.
    JsonError SkipSpace() {
        for (;;) {
            while (!AtEnd() && IsSpace(Peek()))
                Advance();
            if (AtEnd() || Peek() != '/') return json_success;
            Advance();
            if (AtEnd()) return json_parse_eof;
            const uint16_t kind = Peek();
            if (kind == '*') {
                Advance();
                for (;;) {
                    if (AtEnd()) return json_parse_eof;
                    const uint16_t c = Peek();
                    Advance();
                    if (c == '*' && !AtEnd() && Peek() == '/') {
                        Advance();
                        break;
                    }
                }
            } else if (kind == '/') {
                while (!AtEnd() && Peek() != '\n')
                    Advance();
            } else {
                return json_parse_comment;
            }
        }
    }

    JsonError Literal(const char* word, JsonError mismatch) {
        for (const char* w = word; *w; ++w) {
            if (AtEnd()) return json_parse_eof;
            const uint16_t c = Peek();
            if (c >= 0x80 || tolower(c) != *w) return mismatch;
            Advance();
        }
        return json_success;
    }

    JsonError Number(JsonValue* out) {
        std::string digits;
        bool isDouble = false;
        while (!AtEnd()) {
            const uint16_t c = Peek();
            if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) break;
            if (c == '.' || c == 'e' || c == 'E') isDouble = true;
            digits += static_cast<char>(c);
            Advance();
        }
        char* end = nullptr;
        if (isDouble) {
            out->type = JsonValue::Double;
            out->number = strtod(digits.c_str(), &end);
        } else {
            out->type = JsonValue::Int;
            out->integer = strtoll(digits.c_str(), &end, 10);
        }
        // The leading number counts; text after it within the run is ignored, as a scan would.
        return end == digits.c_str() ? json_parse_number : json_success;
    }

    JsonError String(std::string* out) {
        const uint16_t quote = Peek();
        Advance();
        for (;;) {
            if (AtEnd()) return json_parse_eof;
            size_t step;
            const uint16_t c = Peek(&step);
            if (c == quote) {
                Advance();
                return json_success;
            }
            if (c != '\\') {
                out->append(reinterpret_cast<const char*>(bytes + pos), step);
                pos += step;
                continue;
            }
            Advance();
            if (AtEnd()) return json_parse_eof;
            const uint16_t e = Peek();
            Advance();
            switch (e) {
                case '"':
                case '\'':
                case '\\':
                case '/':
                    out->push_back(static_cast<char>(e));
                    break;
                case 'b':
                    out->push_back('\b');
                    break;
                case 'f':
                    out->push_back('\f');
                    break;
                case 'n':
                    out->push_back('\n');
                    break;
                case 'r':
                    out->push_back('\r');
                    break;
                case 't':
                    out->push_back('\t');
                    break;
                case 'u': {
                    uint32_t code = 0;
                    for (int i = 0; i < 4; ++i) {
                        if (AtEnd()) return json_parse_eof;
                        const uint16_t h = Peek();
                        if (h >= 0x80 || !isxdigit(h)) return json_parse_string;
                        code =
                            code * 16 + static_cast<uint32_t>(isdigit(h) ? h - '0' : tolower(h) - 'a' + 10);
                        Advance();
                    }
                    char encoded[4];
                    char* cursor = encoded;
                    UTF8_Encode(&cursor, code);
                    out->append(encoded, static_cast<size_t>(cursor - encoded));
                    break;
                }
                default:
                    return json_parse_string;
            }
        }
    }

    JsonError Value(JsonValue* out, int depth) {
        if (AtEnd()) return json_parse_eof;
        const uint16_t c = Peek();
        switch (c) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"':
            case '\'':
                out->type = JsonValue::String;
                return String(&out->text);
            case 'n':
            case 'N':
                out->type = JsonValue::Null;
                return Literal("null", json_parse_null);
            case 't':
            case 'T':
                out->type = JsonValue::Boolean;
                out->boolean = true;
                return Literal("true", json_parse_boolean);
            case 'f':
            case 'F':
                out->type = JsonValue::Boolean;
                out->boolean = false;
                return Literal("false", json_parse_boolean);
            default:
                if ((c >= '0' && c <= '9') || c == '-') return Number(out);
                return json_parse_unexpected;
        }
    }

    JsonError Child(JsonValue* out, int depth) {
        if (depth + 1 >= JSON_MAX_DEPTH) return json_depth;
        return Value(out, depth + 1);
    }

    JsonError Object(JsonValue* out, int depth) {
        out->type = JsonValue::Object;
        Advance();
        JsonError e = SkipSpace();
        if (e != json_success) return e;
        for (;;) {
            if (AtEnd()) return json_parse_eof;
            if (Peek() == '}') {
                Advance();
                return json_success;
            }
            if (Peek() != '"' && Peek() != '\'') return json_parse_object_key_name;
            std::string name;
            if ((e = String(&name)) != json_success || (e = SkipSpace()) != json_success) return e;
            if (AtEnd()) return json_parse_eof;
            if (Peek() != ':') return json_parse_object_key_sep;
            Advance();
            if ((e = SkipSpace()) != json_success) return e;
            JsonValue member;
            if ((e = Child(&member, depth)) != json_success || (e = SkipSpace()) != json_success) return e;
            out->Set(name, std::move(member));
            if (AtEnd()) return json_parse_eof;
            if (Peek() == '}') {
                Advance();
                return json_success;
            }
            if (Peek() != ',') return json_parse_object_value_sep;
            Advance();
            if ((e = SkipSpace()) != json_success) return e;
        }
    }

    JsonError Array(JsonValue* out, int depth) {
        out->type = JsonValue::Array;
        Advance();
        JsonError e = SkipSpace();
        if (e != json_success) return e;
        for (;;) {
            if (AtEnd()) return json_parse_eof;
            if (Peek() == ']') {
                Advance();
                return json_success;
            }
            JsonValue element;
            if ((e = Child(&element, depth)) != json_success || (e = SkipSpace()) != json_success) return e;
            out->elements.push_back(std::move(element));
            if (AtEnd()) return json_parse_eof;
            if (Peek() == ']') {
                Advance();
                return json_success;
            }
            if (Peek() != ',') return json_parse_array;
            Advance();
            if ((e = SkipSpace()) != json_success) return e;
        }
    }

    const uint8_t* bytes;
    size_t length;
    size_t pos = 0;
};

// ---- Writer ----

void WriteString(const std::string& text, std::string* out) {
    out->push_back('"');
    for (unsigned char c : text) {
        switch (c) {
            case '\b':
                *out += "\\b";
                break;
            case '\t':
                *out += "\\t";
                break;
            case '\n':
                *out += "\\n";
                break;
            case '\r':
                *out += "\\r";
                break;
            case '"':
                *out += "\\\"";
                break;
            case '/':
                *out += "\\/";
                break;
            case '\\':
                *out += "\\\\";
                break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    snprintf(escape, sizeof escape, "\\u00%02x", c);
                    *out += escape;
                } else {
                    out->push_back(static_cast<char>(c));
                }
        }
    }
    out->push_back('"');
}

void Write(const JsonValue& v, std::string* out) {
    char number[512];
    switch (v.type) {
        case JsonValue::Null:
            *out += "null";
            break;
        case JsonValue::Boolean:
            *out += v.boolean ? "true" : "false";
            break;
        case JsonValue::Double:
            snprintf(number, sizeof number, "%lf", v.number);
            *out += number;
            break;
        case JsonValue::Int:
            snprintf(number, sizeof number, "%d", static_cast<int32_t>(v.integer));
            *out += number;
            break;
        case JsonValue::String:
            WriteString(v.text, out);
            break;
        case JsonValue::Object: {
            *out += "{";
            bool first = true;
            for (const auto& member : v.members) {
                if (!first) *out += ",";
                first = false;
                *out += " ";
                WriteString(member.name, out);
                *out += ": ";
                Write(member.value, out);
            }
            *out += " }";
            break;
        }
        case JsonValue::Array: {
            *out += "[";
            bool first = true;
            for (const JsonValue& element : v.elements) {
                *out += first ? " " : ", ";
                first = false;
                Write(element, out);
            }
            *out += " ]";
            break;
        }
    }
}

// ---- Script values to JSON ----

// The maps and lists being written, so that one that holds itself ends as null.
struct Visiting {
    std::unordered_set<int64_t> open;
};

int32_t MarkedIndex(const ScriptValue* v) {
    return std::isfinite(v->real) && std::fabs(v->real) < 2147483648.0 ? static_cast<int32_t>(v->real) : -1;
}

JsonValue FromValue(const ScriptValue* v, Visiting* visiting);

JsonValue FromMap(int32_t index, Visiting* visiting) {
    JsonValue out;
    CDS_Map* map = DsMap_Get(index);
    if (!map || !visiting->open.insert(index).second) return out;
    out.type = JsonValue::Object;
    map->ForEach([&](const CDS_MapEntry* entry) {
        std::string name;
        const ScriptValue& key = entry->key;
        if (key.Is(ValueKind::String)) {
            const char* text = ScriptValue_GetText(&key);
            name = text ? text : "";
        } else if (key.Is(ValueKind::Real) && std::isfinite(key.real)) {
            const double whole = std::trunc(key.real);
            const int64_t n = whole >= 2147483647.0    ? INT32_MAX
                              : whole <= -2147483648.0 ? INT32_MIN
                                                       : static_cast<int64_t>(whole);
            name = std::to_string(n);
        } else if (key.Is(ValueKind::Int32)) {
            name = std::to_string(key.i32);
        } else if (key.Is(ValueKind::Int64)) {
            name = std::to_string(key.i64);
        } else {
            return;
        }
        out.Set(name, FromValue(&entry->value, visiting));
    });
    visiting->open.erase(index);
    return out;
}

JsonValue FromList(int32_t index, Visiting* visiting) {
    JsonValue out;
    CDS_List* list = DsList_Get(index);
    const int64_t key = -1 - static_cast<int64_t>(index);  // lists apart from maps
    if (!list || !visiting->open.insert(key).second) return out;
    out.type = JsonValue::Array;
    for (int32_t i = 0; i < list->Size(); ++i)
        out.elements.push_back(FromValue(list->GetItem(i), visiting));
    visiting->open.erase(key);
    return out;
}

JsonValue FromValue(const ScriptValue* v, Visiting* visiting) {
    JsonValue out;
    if (Ds_IsMarked(v)) {
        return (v->kindWord & DsMarkMap) ? FromMap(MarkedIndex(v), visiting)
                                         : FromList(MarkedIndex(v), visiting);
    }
    switch (v->Kind()) {
        case ValueKind::Real:
            out.type = JsonValue::Double;
            out.number = v->real;
            break;
        case ValueKind::String: {
            out.type = JsonValue::String;
            const char* text = ScriptValue_GetText(v);
            out.text = text ? text : "";
            break;
        }
        case ValueKind::Array:
            out.type = JsonValue::Array;
            if (v->arr) {
                for (int32_t r = 0; r < v->arr->rowCount; ++r) {
                    const ScriptArrayRow& row = v->arr->rows[r];
                    for (int32_t i = 0; i < row.length; ++i)
                        out.elements.push_back(FromValue(&row.items[i], visiting));
                }
            }
            break;
        case ValueKind::Pointer: {
            char text[32];
            snprintf(text, sizeof text, "%p", v->ptr);
            out.type = JsonValue::String;
            out.text = text;
            break;
        }
        case ValueKind::Undefined:
            out.type = JsonValue::Object;
            break;
        case ValueKind::Int32:
            out.type = JsonValue::Int;
            out.integer = v->i32;
            break;
        case ValueKind::Int64:
            out.type = JsonValue::Int;
            out.integer = static_cast<int32_t>(v->i64);
            break;
        case ValueKind::Bool:
            out.type = JsonValue::Boolean;
            out.boolean = v->real != 0.0;
            break;
        default:
            break;
    }
    return out;
}

ScriptValue Marked(int32_t index, uint32_t mark) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, index);
    v.kindWord |= mark;
    return v;
}

// The value a member or element becomes: nested objects and arrays are new marked structures.
void ToScript(const JsonValue& json, ScriptValue* out) {
    if (json.type == JsonValue::Object) {
        *out = Marked(Json_NewMapFromObject(json), DsMarkMap);
    } else if (json.type == JsonValue::Array) {
        *out = Marked(Json_NewListFromArray(json), DsMarkList);
    } else {
        Json_ToValue(json, out);
    }
}

int32_t DecodeWrapped(const std::string& text) {
    JsonValue root;
    if (Json_Tokenise(text.data(), text.size(), &root) != json_success || root.type != JsonValue::Object)
        return -2;
    return Json_NewMapFromObject(root);
}

}  // namespace

JsonError Json_Tokenise(const char* text, size_t length, JsonValue* out, size_t* stop) {
    *out = JsonValue();
    if (stop) *stop = 0;
    if (!text) return json_parse_eof;
    Tokeniser tokeniser(text, length);
    const JsonError error = tokeniser.Run(out);
    if (stop) *stop = tokeniser.StopPosition();
    return error;
}

std::string Json_Write(const JsonValue& value) {
    std::string out;
    Write(value, &out);
    return out;
}

JsonValue Json_FromValue(const ScriptValue* value) {
    Visiting visiting;
    return FromValue(value, &visiting);
}

JsonValue Json_FromMap(int32_t mapIndex) {
    Visiting visiting;
    return FromMap(mapIndex, &visiting);
}

JsonValue Json_FromList(int32_t listIndex) {
    Visiting visiting;
    return FromList(listIndex, &visiting);
}

void Json_ToValue(const JsonValue& json, ScriptValue* out) {
    switch (json.type) {
        case JsonValue::Boolean:
            ScriptValue_MakeReal(out, json.boolean ? 1.0 : 0.0);
            break;
        case JsonValue::Double:
            ScriptValue_MakeReal(out, json.number);
            break;
        case JsonValue::Int:
            ScriptValue_MakeReal(out, static_cast<double>(json.integer));
            break;
        case JsonValue::String:
            ScriptValue_SetUndefined(out);
            ScriptValue_MakeString(out, json.text.c_str());
            break;
        default:
            ScriptValue_SetUndefined(out);
            break;
    }
}

void Json_FillMap(int32_t mapIndex, const JsonValue& object) {
    for (const auto& member : object.members) {
        if (member.value.type == JsonValue::Null) continue;
        ScriptValue value;
        ToScript(member.value, &value);
        // Fetched after the nested ones are made: making them may move the table.
        CDS_Map* map = DsMap_Get(mapIndex);
        ScriptValue key;
        ScriptValue_SetUndefined(&key);
        ScriptValue_MakeString(&key, member.name.c_str());
        if (map) map->Add(&key, &value);
        ScriptValue_Release(&key);
        ScriptValue_Release(&value);
    }
}

int32_t Json_NewMapFromObject(const JsonValue& object) {
    const int32_t index = DsMap_Register(new CDS_Map());
    Json_FillMap(index, object);
    return index;
}

int32_t Json_NewListFromArray(const JsonValue& array) {
    const int32_t index = DsList_Register(new CDS_List());
    for (const JsonValue& element : array.elements) {
        ScriptValue value;
        if (element.type == JsonValue::Null) {
            ScriptValue_MakeReal(&value, 0.0);
        } else {
            ToScript(element, &value);
        }
        if (CDS_List* list = DsList_Get(index)) list->Add(&value);
        ScriptValue_Release(&value);
    }
    return index;
}

void DsMap_ToJSON(int32_t mapIndex, char** text) {
    if (!text || !DsMap_Get(mapIndex)) return;
    MM_FREE(*text);
    *text = String_Duplicate(Json_EncodeMap(mapIndex).c_str());
}

int32_t DsMap_FromJSON(const char* text, int32_t mapIndex) {
    JsonValue root;
    if (!text || Json_Tokenise(text, strlen(text), &root) != json_success || root.type != JsonValue::Object)
        return -1;
    if (mapIndex < 0) return Json_NewMapFromObject(root);
    if (DsMap_Get(mapIndex)) Json_FillMap(mapIndex, root);
    return -1;
}

std::string Json_EncodeMap(int32_t mapIndex) {
    if (!DsMap_Get(mapIndex)) return "";
    return Json_Write(Json_FromMap(mapIndex));
}

int32_t Json_DecodeText(const char* text) {
    std::string attempt = text ? text : "";
    size_t first = 0, last = attempt.size();
    while (first < attempt.size() && isspace(static_cast<unsigned char>(attempt[first])))
        ++first;
    while (last > first && isspace(static_cast<unsigned char>(attempt[last - 1])))
        --last;
    const bool empty = first >= last;
    if (empty || attempt[first] != '{' || attempt[last - 1] != '}') {
        if (!empty && attempt[first] == '[' && attempt[last - 1] == ']') {
            attempt = "{ \"default\" : " + attempt + " }";
        } else {
            attempt = "{ \"default\" : \"" + attempt + "\" }";
        }
    }
    int32_t index = DecodeWrapped(attempt);
    if (index == -2) index = DecodeWrapped("{ \"default\" : \"" + attempt + "\" }");
    return index < 0 ? -1 : index;
}

int32_t Json_DecodeNumber(double number) {
    char text[400];
    snprintf(text, sizeof text, "{ \"default\" : \"%.2f\" }", number);
    return Json_DecodeText(text);
}
