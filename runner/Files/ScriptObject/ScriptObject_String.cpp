// String objects, the String constructor and String.prototype. Methods that count characters do so
// in UTF-16 code units; replace and split work on the UTF-8 bytes.
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/ScriptObject/ScriptObject_Text.h"
#include "Files/Variable/Variable.h"

using namespace jslib;

namespace {
void Encode(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The subject: `this` converted by ToString; false after raising.
bool Subject(CInstance* self, std::string* text) {
    QzObjectBase* o = JS_This(self);
    if (!o) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    const ScriptValue v = ObjectValue(o);
    return !Failed(ToText(&v, text));
}

bool ArgText(int argc, ScriptValue* args, int i, std::string* text) {
    return !Failed(ToText(Arg(argc, args, i), text));
}

double IntegerArg(int argc, ScriptValue* args, int i) {
    return JS_ToInteger(Arg(argc, args, i));
}

// The text of UTF-16 units as String.fromCharCode builds it (a unit 0 ends the text).
std::string FromUnits(const uint32_t* units, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == count) {
                // a high surrogate that ends the list stays a code point of its own
            } else if (units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                u = 0x10000 + (u - 0xD800) * 1024 + (units[i + 1] - 0xDC00);
                ++i;
            } else {
                continue;
            }
        }
        if (u == 0) break;
        Encode(&out, u);
    }
    return out;
}

void Units(ScriptValue* result, const std::string& text, double start, double end) {
    C_UTF16String s(text.c_str());
    const int32_t a = static_cast<int32_t>(start);
    const int32_t b = static_cast<int32_t>(end);
    if (b <= a) {
        ScriptValue_SetString(result, "");
        return;
    }
    UTF16_ToStringValue(&s, result, a, b - a);
}

// ---- The methods ----
void ToStringMethod(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    ScriptValue* primitive = PrimitiveOf(o);
    if (!ClassIs(o, "String") || !primitive) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue_SetString(result, ScriptValue_GetText(primitive) ? ScriptValue_GetText(primitive) : "");
}

void CharAt(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    const double pos = IntegerArg(argc, args, 0);
    C_UTF16String s(text.c_str());
    const uint32_t unit = (pos >= 0 && pos < s.length) ? s.units[static_cast<int32_t>(pos)] : 0;
    ScriptValue_SetString(result, FromUnits(&unit, 1).c_str());
}

void CharCodeAt(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    const double pos = IntegerArg(argc, args, 0);
    C_UTF16String s(text.c_str());
    SetReal(result, (pos >= 0 && pos < s.length) ? s.units[static_cast<int32_t>(pos)] : 0);
}

void Concat(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    for (int i = 0; i < argc; ++i) {
        std::string piece;
        if (!ArgText(argc, args, i, &piece)) return;
        text += piece;
    }
    ScriptValue_SetString(result, text.c_str());
}

void IndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text, search;
    if (!Subject(self, &text) || !ArgText(argc, args, 0, &search)) return;
    C_UTF16String s(text.c_str()), needle(search.c_str());
    double start = argc >= 2 ? IntegerArg(argc, args, 1) : 0;
    start = std::min<double>(std::max(start, 0.0), s.length);
    SetReal(result, s.IndexOf(needle, static_cast<int32_t>(start)));
}

void LastIndexOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text, search;
    if (!Subject(self, &text) || !ArgText(argc, args, 0, &search)) return;
    C_UTF16String s(text.c_str()), needle(search.c_str());
    double start = argc >= 2 ? IntegerArg(argc, args, 1) : s.length;
    start = std::min<double>(start, s.length - needle.length);
    SetReal(result, -1);
    if (start < 0) return;
    if (needle.length == 0) {
        SetReal(result, start);
        return;
    }
    for (int32_t p = static_cast<int32_t>(start); p >= 0; --p)
        if (std::equal(needle.units, needle.units + needle.length, s.units + p)) {
            SetReal(result, p);
            return;
        }
}

void LocaleCompare(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text, that;
    if (!Subject(self, &text) || !ArgText(argc, args, 0, &that)) return;
    const int c = text.compare(that);  // std::string compares bytes as unsigned char
    SetReal(result, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

void Replace(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text, search;
    if (!Subject(self, &text) || !ArgText(argc, args, 0, &search)) return;
    const size_t at = text.find(search);
    if (at == std::string::npos) {
        ScriptValue_SetString(result, text.c_str());
        return;
    }
    const std::string before = text.substr(0, at), matched = search, after = text.substr(at + search.size());
    std::string replacement;
    const ScriptValue* replaceValue = Arg(argc, args, 1);
    if (JS_IsCallable(replaceValue)) {
        ScriptValue call[3];
        ScriptValue_MakeString(&call[0], matched.c_str());
        ScriptValue_MakeReal(&call[1], static_cast<double>(at));
        ScriptValue_MakeString(&call[2], text.c_str());
        ScriptValue back = Undefined();
        const int status = JS_CallFunction(JS_This(self), &back, replaceValue->obj, 3, call);
        ScriptValue_Release(&call[0]);
        ScriptValue_Release(&call[2]);
        const bool ok = status == JS_DONE && !Failed(ToText(&back, &replacement));
        ScriptValue_Release(&back);
        if (!ok) return;
    } else {
        std::string pattern;
        if (!ArgText(argc, args, 1, &pattern)) return;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '$' || i + 1 == pattern.size()) {
                replacement += pattern[i];
                continue;
            }
            const char c = pattern[++i];
            switch (c) {
                case '$': replacement += '$'; break;
                case '&': replacement += matched; break;
                case '\'': replacement += after; break;
                case '`': replacement += before; break;
                default:
                    replacement += '$';
                    replacement += c;
                    break;
            }
        }
    }
    ScriptValue_SetString(result, (before + replacement + after).c_str());
}

void Slice(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    const double length = C_UTF16String(text.c_str()).length;
    auto relative = [&](double v) { return v < 0 ? std::max(length + v, 0.0) : std::min(v, length); };
    const double start = relative(IntegerArg(argc, args, 0));
    const double end = (argc < 2 || args[1].Is(ValueKind::Undefined)) ? length : relative(IntegerArg(argc, args, 1));
    Units(result, text, start, end);
}

void Substring(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    const double length = C_UTF16String(text.c_str()).length;
    auto clamp = [&](double v) { return std::min(std::max(v, 0.0), length); };
    double start = clamp(IntegerArg(argc, args, 0));
    double end = (argc < 2 || args[1].Is(ValueKind::Undefined)) ? length : clamp(IntegerArg(argc, args, 1));
    if (start > end) std::swap(start, end);
    Units(result, text, start, end);
}

void Split(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (!Subject(self, &text)) return;
    int32_t limit = -1;
    bool limited = false;
    if (argc >= 2) {
        ScriptValue n = Undefined();
        JS_ToUint32(&n, &args[1]);
        limit = static_cast<int32_t>(static_cast<uint32_t>(n.real));
        limited = true;
    }
    ScriptValue made = Undefined();
    JS_NewArray(&made, nullptr, nullptr, 0, nullptr);
    QzObjectBase* a = made.obj;
    int32_t pieces = 0;
    auto add = [&](const std::string& piece) {
        ScriptValue v;
        ScriptValue_MakeString(&v, piece.c_str());
        char name[16];
        snprintf(name, sizeof name, "%d", pieces++);
        JS_Array_PutByName(a, &v, name);
        ScriptValue_Release(&v);
    };
    auto finish = [&]() {
        ScriptValue_Release(result);
        *result = made;
    };
    std::string separator;
    if (argc >= 1 && !ArgText(argc, args, 0, &separator)) {
        ScriptValue_Release(&made);
        return;
    }
    if (limited && limit == 0) return finish();
    if (argc < 1) {
        add(text);
        return finish();
    }
    if (text.empty()) {
        add("");
        return finish();
    }
    size_t b = 0, i = 0;
    while (i < text.size()) {
        const size_t end = i + separator.size();
        if (end <= text.size() && text.compare(i, separator.size(), separator) == 0 && end != b) {
            add(text.substr(b, i - b));
            if (pieces == limit) return finish();
            b = i = end;
        } else {
            ++i;
        }
    }
    add(text.substr(b));
    finish();
}

void ChangeCase(ScriptValue* result, CInstance* self, bool upper) {
    std::string text;
    if (!Subject(self, &text)) return;
    std::string out;
    UTF8Cursor c{text.c_str(), text.c_str()};
    while (uint32_t cp = UTF8_NextCodePoint(&c)) {
        if (cp <= 0x10FFFF) {
            const utf8proc_int32_t mapped = upper ? utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))
                                                  : utf8proc_tolower(static_cast<utf8proc_int32_t>(cp));
            cp = static_cast<uint32_t>(mapped);
        }
        Encode(&out, cp);
    }
    ScriptValue_SetString(result, out.c_str());
}

void ToLowerCase(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    ChangeCase(result, self, false);
}
void ToUpperCase(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    ChangeCase(result, self, true);
}

bool Trimmed(uint32_t cp) {
    return cp == 9 || cp == 10 || cp == 12 || cp == 13 || cp == 32 || cp == 160 || cp == 8232 || cp == 8233;
}

void Trim(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    std::string text;
    if (!Subject(self, &text)) return;
    UTF8Cursor c{text.c_str(), text.c_str()};
    size_t first = text.size(), last = 0;
    for (;;) {
        const size_t at = static_cast<size_t>(c.current - c.start);
        const uint32_t cp = UTF8_NextCodePoint(&c);
        if (!cp) break;
        if (Trimmed(cp)) continue;
        first = std::min(first, at);
        last = static_cast<size_t>(c.current - c.start);
    }
    ScriptValue_SetString(result, first < last ? text.substr(first, last - first).c_str() : "");
}

void FromCharCode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::basic_string<uint32_t> units;
    for (int i = 0; i < argc; ++i) {
        double d = 0;
        ToNumber(&args[i], &d);
        uint32_t u = 0;
        if (!std::isnan(d) && !std::isinf(d) && d != 0.0) u = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(std::trunc(d), 65536.0)) & 0xFFFF);
        units += u;
    }
    ScriptValue_SetString(result, FromUnits(units.data(), static_cast<int>(units.size())).c_str());
}

void StringCall(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1 || args[0].Is(ValueKind::Unset)) {
        ScriptValue_SetString(result, "");
        return;
    }
    std::string text;
    if (!Failed(ToText(&args[0], &text))) ScriptValue_SetString(result, text.c_str());
}
}  // namespace

void JS_String_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name) {
    JS_DefaultGetOwnProperty(object, out, name);
    if (!out->Is(ValueKind::Unset) && !out->Is(ValueKind::Undefined)) return;
    ScriptValue_Release(out);
    ScriptValue_MakeKind(out, ValueKind::Unset);
    ScriptValue key;
    ScriptValue_MakeString(&key, name);
    const double index = JS_ToInteger(&key);
    ScriptValue_Release(&key);
    char shown[64];
    ScriptValue magnitude;
    ScriptValue_MakeReal(&magnitude, std::fabs(index));
    std::string text;
    ToText(&magnitude, &text);
    snprintf(shown, sizeof shown, "%s", text.c_str());
    ScriptValue* utf16 = JS_OwnStorage(object, "[[PrimitiveValue_UTF16]]");
    auto* s = utf16 && utf16->Is(ValueKind::Pointer) ? static_cast<C_UTF16String*>(utf16->ptr) : nullptr;
    if (!s || strcmp(shown, name) != 0 || index >= s->length) return;
    const uint32_t unit = s->units[static_cast<int32_t>(index)];
    ScriptValue_SetString(out, FromUnits(&unit, 1).c_str());
    out->flags = VALUE_FLAG_ENUMERABLE;
}

void JS_String_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (argc >= 1) {
        const int status = ToText(&args[0], &text);
        if (status != JS_DONE) {
            if (status == JS_FAILED) JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    }
    JS_NewObject(result);
    QzObjectBase* o = result->obj;
    JS_SetOwnString(o, "[[Class]]", "String");
    JS_SetOwnObject(o, "[[Prototype]]", JS_Prototypes.string);
    JS_SetOwnReal(o, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(o, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_String_GetOwnProperty));
    JS_SetOwnString(o, "[[PrimitiveValue]]", text.c_str());
    auto* units = new C_UTF16String(text.c_str());
    ScriptValue owned;
    ScriptValue_MakePointer(&owned, units, VALUE_FLAG_OWNED);
    if (!o->names) o->names = new CVariableList();
    CVariableListNode* node = CVariableList_NewNameNode("[[PrimitiveValue_UTF16]]");
    o->names->Insert(node);
    node->value = owned;  // the property owns the UTF-16 copy
    const ScriptValue undefined = Undefined();
    for (int32_t i = 0; i < units->length; ++i) {
        char name[16];
        snprintf(name, sizeof name, "%d", i);
        JS_SetOwn(o, name, &undefined, kAll);
    }
    JS_SetOwnReal(o, "length", units->length);
}

void JS_InitString() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.string = proto;
    JS_SetOwnString(proto, "[[Class]]", "[[String]]");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    const struct {
        const char* name;
        JSRoutine routine;
        int length;
    } methods[] = {
        {"toString", ToStringMethod, 0},
        {"valueOf", ToStringMethod, 0},
        {"charAt", CharAt, 1},
        {"charCodeAt", CharCodeAt, 1},
        {"concat", Concat, 1},
        {"indexOf", IndexOf, 1},
        {"lastIndexOf", LastIndexOf, 1},
        {"localeCompare", LocaleCompare, 1},
        {"match", JS_Unimplemented, 1},
        {"replace", Replace, 1},
        {"search", JS_Unimplemented, 1},
        {"slice", Slice, 2},
        {"split", Split, 2},
        {"substring", Substring, 2},
        {"toLowerCase", ToLowerCase, 0},
        {"toLocaleLowerCase", JS_Unimplemented, 0},
        {"toUpperCase", ToUpperCase, 0},
        {"toLocaleUpperCase", JS_Unimplemented, 0},
        {"trim", Trim, 0},
    };
    for (const auto& m : methods)
        JS_AddMethod(proto, m.name, m.routine, m.length);
    ScriptValue zero;
    ScriptValue_MakeInt32(&zero, 0);
    JS_SetOwn(proto, "length", &zero, 0);
    JS_SetOwnString(proto, "[[PrimitiveValue]]", "");

    QzObjectBase* ctor = JS_NewNativeFunction(StringCall, 1, false);
    JS_AddMethod(ctor, "fromCharCode", FromCharCode, 1, 0);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_String_Construct));
    JS_SetPrototypeSlot(ctor, proto, 0);
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "String", ctor);
}
