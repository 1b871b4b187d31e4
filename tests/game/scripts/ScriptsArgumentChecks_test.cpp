// The library's argument-check ladder (lib::CheckArguments): what each kind of rung accepts, the
// boxes a failed rung shows, and that every rung runs after a failure.
#include <string>
#include <vector>

#include "game/scripts/ScriptsFixture.h"
#include "scripts/Scripts_Library.h"

using namespace wq;
using scripts_test::CallsOf;
using scripts_test::Log;
using wq::lib::ArgCheck;
using wq::lib::CheckArguments;
using wq::lib::Want;

namespace {
class ArgumentChecks : public scripts_test::ScriptsTest {};

TEST_F(ArgumentChecks, EachKindOfRungAcceptsItsValues) {
    struct Case {
        Want want;
        Value value;
        bool held;
    };
    const Value row = Row({1, 2}), rows = Rows({{1}, {2}});
    const Case cases[] = {
        {Want::Array, row, true},
        {Want::Array, "a", false},
        {Want::String, "a", true},
        {Want::String, 1, false},
        {Want::Real, 1.5, true},
        {Want::Real, Value::Int32(1), false},
        {Want::Natural, 3, true},
        {Want::Natural, 2.5, false},
        {Want::Natural, -1, false},
        {Want::NaturalAboveZero, 1, true},
        {Want::NaturalAboveZero, 0, false},
        {Want::Array1D, row, true},
        {Want::Array1D, rows, false},
        {Want::Array1D, 1, false},
        {Want::Array1DByScript, row, true},
        {Want::Array1DByScript, rows, false},
        {Want::OneRowByScript, row, true},
        {Want::OneRowByScript, rows, false},
        {Want::WholeFromZero, 0, true},
        {Want::WholeFromZero, -1, false},
        {Want::WholeFromZero, "0", false},
        {Want::WholeFromMinusOne, -1, true},
        {Want::WholeFromMinusOne, -2, false},
        {Want::WholeFromMinusOne, 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.want));
        SCOPED_TRACE(Show(c.value));
        Log().clear();
        ScriptScope s("wql_Script_checked", nullptr, nullptr, nullptr, 0, nullptr);
        EXPECT_EQ(CheckArguments(s, {{7, c.want, {c.value}, "bad"}}), c.held);
        EXPECT_EQ(s.CurrentLine(), 7);
        // The script's own checks (real_is_natural's) may show boxes of their own before this one.
        std::vector<std::string> boxes = CallsOf("show_message");
        EXPECT_EQ(!boxes.empty() && boxes.back() == "ASSERTION ERROR: bad", !c.held);
    }
}

TEST_F(ArgumentChecks, EveryRungRunsAndCountsNameTheScript) {
    Value a = 1, b = "x", c = 2;
    ScriptValue* argv[] = {a.Raw(), b.Raw(), c.Raw()};
    ScriptScope s("wql_Script_checked", nullptr, nullptr, nullptr, 3, argv);
    Value first = s.Arg(0), second = s.Arg(1);
    bool held = CheckArguments(s, {
                                      {2, Want::CountWithin, 1, 2, "checked"},
                                      {3, Want::CountWithinJoined, 1, 2, "checked"},
                                      {4, Want::Real, {first, second}, "checked(...): numbers."},
                                      {5, Want::Real, {first}, "checked(...): a number."},
                                      {6, Want::SomeArguments, {}, "checked: none."},
                                  });
    EXPECT_FALSE(held);
    EXPECT_EQ(CallsOf("show_message"),
              (std::vector<std::string>{
                  "ASSERTION ERROR: checked(...): Incorrect argument count. Expected: 1 or 2, got 3.",
                  "ASSERTION ERROR: checked(...): Incorrect argument count. Expected: 1 or 2, got 3",
                  "ASSERTION ERROR: checked(...): numbers.",
              }));
    EXPECT_EQ(s.CurrentLine(), 6);
}
}  // namespace
