// The 3-D, shader and vertex-buffer libraries on the recording device, called by name as compiled
// code reaches them, with non-fatal reports (BuiltinErrors) and fatal ones (errors) recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "support/ErrorCapture.h"
#include "support/OwnedValue.h"

class Graphics3DTest : public GraphicsTest {
protected:
    using Val = testsupport::Val;

    // Registers the libraries for a game of that version (the sets differ).
    void Register(bool version2) {
        Function_Clear();
        GameVersion2 = version2;
        Graphics3DFunctions_Register();
        VertexBuilderFunctions_Register();
        RegisterVertexFormatBuiltins();
        ShaderFunctions_Register();
    }
    void SetUp() override {
        GraphicsTest::SetUp();
        HeadlessMode = true;  // script errors go to the message console, not a dialog
        Register(true);
    }
    void TearDown() override {
        results.clear();
        GameVersion2 = false;
        GraphicsTest::TearDown();
    }

    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results.emplace_back();
        if (id < 0) return results.back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Function_CallByIndexArray(nullptr, nullptr, &results.back().v, static_cast<int>(raw.size()), id,
                                  raw.data());
        return results.back();
    }
    double Real(const char* name, std::vector<Val> args = {}) {
        const Val& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), ValueKind::Real) << name;
        return r.real();
    }
    // A one-row array of the values.
    static Val Array(const std::vector<double>& values) {
        Val a;
        a.v.kindWord = static_cast<uint32_t>(ValueKind::Array);
        a.v.arr = ScriptArray_Create(&a.v);
        ScriptArray_SetRowCount(a.v.arr, 1);
        ScriptArrayRow_SetLength(&a.v.arr->rows[0], static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            ScriptValue_MakeReal(&a.v.arr->rows[0].items[i], values[i]);
        return a;
    }
    // The first row of an array result.
    static std::vector<double> Row(const Val& v) {
        std::vector<double> out;
        if (v.kind() != ValueKind::Array || !v.v.arr || v.v.arr->rowCount < 1) return out;
        for (int32_t i = 0; i < v.v.arr->rows[0].length; ++i)
            out.push_back(v.v.arr->rows[0].items[i].real);
        return out;
    }
    // The last script error report ("" when none since the last call), and whether it was fatal;
    // the report state is cleared so the next error shows.
    std::string TakeError(bool* fatal = nullptr) {
        const char* text = Error_GetLastErrorText();
        std::string out = text ? text : "";
        if (fatal) *fatal = ErrorAborting;
        Error_ResetReportState();
        return out;
    }
    // The last report ends with this text.
    bool Reported(const std::string& text) {
        std::string e = TakeError();
        return e.size() >= text.size() && e.find(text) != std::string::npos;
    }

    ErrorCapture errors;
    std::deque<Val> results;
};
