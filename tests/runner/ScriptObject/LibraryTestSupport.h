// The standard library's tests: a runtime in script-object mode with a global object and every
// standard object built, calls of methods by name, and the text of a thrown error.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "runner/ScriptObject/ScriptObjectTestSupport.h"
#include "Files/Variable/Variable.h"

class LibraryTest : public ScriptObjectTest {
public:
    void SetUp() override {
        ScriptObjectTest::SetUp();
        Code_Variable_SetCounts(0, 2);
        Variable_Global_Create(0);
        JS_InitStandardObjects();
    }
    // A global property (a constructor, "Math", "JSON" ...).
    static QzObjectBase* Global(const char* name) {
        ScriptValue v = Get(GlobalObject, name);
        return JS_ObjectOf(&v);
    }
    // Calls `this`.name(args) and answers the result (the caller releases it). A throw is caught
    // as the thrown error's text in `thrown`.
    ScriptValue Call(QzObjectBase* self, const char* name, std::vector<ScriptValue> args = {}) {
        ScriptValue f = Get(self, name);
        return CallValue(self, f, args);
    }
    ScriptValue CallValue(QzObjectBase* self, const ScriptValue& f, std::vector<ScriptValue> args) {
        thrown.clear();
        ScriptValue out = Kind(ValueKind::Undefined);
        EXPECT_TRUE(f.Is(ValueKind::Object)) << "not a function";
        if (!f.Is(ValueKind::Object)) return out;
        Catch([&] { JS_CallFunction(self, &out, f.obj, static_cast<int>(args.size()), args.data()); });
        return out;
    }
    // new Ctor(args), through its [[Construct]] routine.
    ScriptValue Construct(const char* ctor, std::vector<ScriptValue> args = {}) {
        ScriptValue f = ObjectValue(Global(ctor));
        args.insert(args.begin(), f);
        ScriptValue out = Kind(ValueKind::Undefined);
        thrown.clear();
        Catch([&] { F_JS_New(&out, nullptr, nullptr, static_cast<int>(args.size()), args.data()); });
        return out;
    }
    // The text of the call's result (strings as they are, other values through ToString).
    std::string CallText(QzObjectBase* self, const char* name, std::vector<ScriptValue> args = {}) {
        ScriptValue v = Call(self, name, args);
        std::string s = thrown.empty() ? AsText(v) : "threw " + thrown;
        ScriptValue_Release(&v);
        return s;
    }
    static std::string AsText(const ScriptValue& v) {
        ScriptValue s = Kind(ValueKind::Undefined);
        F_JS_ToString(&s, &v);
        std::string t = Text(s);
        ScriptValue_Release(&s);
        return t;
    }
    // A String object of the text (the subject of string methods).
    QzObjectBase* StringObject(const char* text) {
        ScriptValue s = Str(text);
        ScriptValue out = Kind(ValueKind::Undefined);
        JS_String_Construct(&out, nullptr, nullptr, 1, &s);
        return out.obj;
    }
    QzObjectBase* NumberObject(double d) {
        ScriptValue n = Real(d);
        ScriptValue out = Kind(ValueKind::Undefined);
        JS_Number_Construct(&out, nullptr, nullptr, 1, &n);
        return out.obj;
    }
    // An Array literal of the values.
    static QzObjectBase* ArrayOf(std::vector<ScriptValue> values) {
        ScriptValue out = Kind(ValueKind::Undefined);
        F_JS_NewArray(&out, nullptr, nullptr, static_cast<int>(values.size()), values.data());
        return out.obj;
    }
    static double Length(QzObjectBase* o) {
        ScriptValue v = Get(o, "length");
        return v.real;
    }
    // Runs `body`; a throw ends up in `thrown` as the thrown value's text ("TypeError: bad").
    // Without a handler a throw is reported as fatal; the report is taken back here.
    template <typename F>
    void Catch(F body) {
        ScriptValue_Release(&JS_Exception.pending);
        const size_t reports = errors.messages().size();
        body();
        if (!JS_Exception.pending.Is(ValueKind::Undefined)) {
            ScriptValue pending = JS_Exception.pending;
            ScriptValue_SetUndefined(&JS_Exception.pending);
            JS_Exception.inFlight = false;
            JS_Exception.exceptionPending = false;
            thrown = AsText(pending);
            ScriptValue_Release(&pending);
            ErrorCapture::Messages().resize(reports);
        }
    }

    std::string thrown;
};
