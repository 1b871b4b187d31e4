// Calls a built-in through the function table as compiled code reaches it, with owned values.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Function/Function_Table.h"
#include "support/OwnedValue.h"

class CInstance;

inline testsupport::Val CallBuiltin(const char* name, const std::vector<testsupport::Val>& args = {},
                                    CInstance* self = nullptr) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    if (id < 0) return {};
    // The routine only borrows its arguments: plain copies of the owned values will do.
    std::vector<ScriptValue> values;
    for (const testsupport::Val& a : args)
        values.push_back(a.v);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Function_CallByIndexArray(self, self, &result, static_cast<int>(values.size()), id, values.data());
    testsupport::Val out = testsupport::Val::Of(&result);
    ScriptValue_Release(&result);
    return out;
}
