// The "Math.." rows, the containment tests and the date rows in an empty table, called by name as
// compiled code reaches them, with the built-ins' own reports and the fatal ones recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "support/ErrorCapture.h"
#include "support/OwnedValue.h"

namespace mathtest {

using Val = testsupport::Val;

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

class MathTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        ArrayFunctions_Register();
        MathFunctions_Register();
        StringFunctions_Register();
        GeometryFunctions_Register();
        ContainmentFunctions_Register();
        DateFunctions_Register();
        Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
    }
    void TearDown() override {
        results.clear();
        Runtime_ResetAll();
    }

    // Calls the named built-in with the arguments as given (the routine borrows them, as from
    // compiled code); the answer lives until the end of the test.
    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Function_CallByIndexArray(nullptr, nullptr, &results.back().v, static_cast<int>(raw.size()), id,
                                  raw.data());
        return results.back();
    }
    // The same, the arguments being the caller's own values (an array argument shares its record).
    const Val& CallOn(const char* name, std::initializer_list<Val*> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val* a : args)
            raw.push_back(a->v);
        Function_CallByIndexArray(nullptr, nullptr, &results.back().v, static_cast<int>(raw.size()), id,
                                  raw.data());
        return results.back();
    }
    double Real(const char* name, std::vector<Val> args = {}) {
        const Val& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), ValueKind::Real) << name;
        return r.real();
    }
    std::string Text(const char* name, std::vector<Val> args = {}) {
        const Val& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), ValueKind::String) << name;
        return r.text();
    }

    std::deque<Val> results;
    ErrorCapture fatal;
};

}  // namespace mathtest
