// The script-object tests' fixture: a clean runtime in script-object mode, fatal errors recorded,
// and small makers of values and objects.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/ErrorCapture.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable_List.h"

class ScriptObjectTest : public ::testing::Test {
public:
    void SetUp() override {
        Runtime_ResetAll();
        ScriptObjectMode = true;
    }
    void TearDown() override { Runtime_ResetAll(); }

    static ScriptValue Real(double d) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return v;
    }
    static ScriptValue Kind(ValueKind k) {
        ScriptValue v;
        ScriptValue_MakeKind(&v, k);
        return v;
    }
    static ScriptValue Bool(bool b) {
        ScriptValue v;
        ScriptValue_MakeBool(&v, b);
        return v;
    }
    static ScriptValue ObjectValue(QzObjectBase* o, uint32_t flags = 0) {
        ScriptValue v;
        v.obj = o;
        v.flags = flags;
        v.kindWord = static_cast<uint32_t>(ValueKind::Object);
        return v;
    }
    // A string value the test owns (released by the fixture's holder).
    ScriptValue Str(const char* text) {
        ScriptValue v;
        ScriptValue_MakeString(&v, text);
        held.push_back(v);
        return v;
    }
    // A new plain script object.
    static QzObjectBase* NewObject() {
        ScriptValue v;
        ScriptValue_SetUndefined(&v);
        JS_NewObject(&v);
        return v.obj;
    }
    // The two prototypes the standard library makes first, as plain objects: every object made
    // after them inherits the default hooks, and bare objects (functions, a script function's
    // `prototype`) read their properties through them.
    static void BuildPrototypes() {
        JS_Prototypes.object = NewObject();  // its own prototype is null: made before it is set
        JS_Prototypes.function = NewObject();
    }
    // [[Get]] of a property as a value the caller releases.
    static ScriptValue Get(QzObjectBase* o, const char* name) {
        ScriptValue v = Kind(ValueKind::Unset);
        JS_Object_Get(o, &v, name);
        return v;
    }
    // The text of a property read with [[Get]] ("" for none); the read value is released.
    static std::string GetText(QzObjectBase* o, const char* name) {
        ScriptValue v = Get(o, name);
        std::string s = Text(v);
        ScriptValue_Release(&v);
        return s;
    }
    static std::string Text(const ScriptValue& v) {
        const char* t = ScriptValue_GetText(&v);
        return t ? t : "";
    }

    ErrorCapture errors;
    std::vector<ScriptValue> held;

    ~ScriptObjectTest() override {
        for (ScriptValue& v : held)
            ScriptValue_Release(&v);
    }
};
