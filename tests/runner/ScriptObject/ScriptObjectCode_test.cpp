// Bytecode in a script-object game: the operators' script-object forms (operands converted as
// scripts convert them, comparisons through the abstract equality and relational comparison, the
// reference and type errors they raise, a try block catching them), local slot 0 (`this` and the
// Arguments object), and global names through the scope chain that ends at the "wq" object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Files/ScriptObject/ScriptObject.h"
#include "ScriptObjectTestSupport.h"
#include "runner/Code/BytecodeTestSupport.h"

namespace {

std::vector<double>& Marks() {
    static std::vector<double> marks;
    return marks;
}

// valueOf of the test objects: records the object's "n" and answers it.
void RecordingValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue n;
    ScriptValue_MakeKind(&n, ValueKind::Unset);
    JS_Object_Get(JS_This(self), &n, "n");
    Marks().push_back(n.real);
    ScriptValue_Release(result);
    *result = n;
}

class ScriptObjectCode : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        game.header.infoFlags = 0x8000;  // script objects
        Marks().clear();
        Function_Add("try_hook", F_JS_TryHook, 2, 1);
        Function_Add("try_unhook", F_JS_TryUnhook, 0, 1);
        Function_Add("finish_catch", F_JS_FinishCatch, 0, 1);
        Function_Add("mark", [](ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
            Marks().push_back(argc > 0 ? args[0].real : -1);
        }, 1, 0);
        Function_Add("twice", [](ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
            ScriptValue_Release(result);
            ScriptValue_MakeReal(result, argc > 0 ? 2 * args[0].real : -1);
        }, 1, 0);
        game.variables.push_back({"twice", -1, 3, {}});  // an instance name that wq also has
    }

    // A script over two arguments (left, right): pushes them, runs `op` and returns its entry
    // (a boolean cell is returned as a bool value).
    int32_t Binary(const std::string& name, const std::string& op, bool givesBool) {
        return AddScript(name, "push.b.v self.$argument0$\npush.b.v self.$argument1$\n" + op + "\n" +
                                   (givesBool ? "conv.b.v\n" : "") + "ret.v", 4, 2);
    }
    int32_t UnaryScript(const std::string& name, const std::string& op, bool givesBool) {
        return AddScript(name, "push.b.v self.$argument0$\n" + op + "\n" + (givesBool ? "conv.b.v\n" : "") + "ret.v", 4, 1);
    }

    static ScriptValue Unset() {
        ScriptValue v;
        ScriptValue_MakeKind(&v, ValueKind::Unset);
        return v;
    }
    static ScriptValue Text(const char* t) {
        ScriptValue v;
        ScriptValue_MakeString(&v, t);
        return v;
    }
    static ScriptValue Kind(ValueKind k) { return ScriptObjectTest::Kind(k); }
    static ScriptValue Bool(bool b) { return ScriptObjectTest::Bool(b); }
    // A plain object whose valueOf records and answers `n`.
    static ScriptValue Numbered(double n) {
        ScriptValue o;
        ScriptValue_SetUndefined(&o);
        JS_NewObject(&o);
        JS_SetOwnReal(o.obj, "n", n, 7);
        JS_SetOwnObject(o.obj, "valueOf", JS_NewNativeFunction(RecordingValueOf, 0, false), 7);
        return o;
    }
    // An object with no prototype and no methods: it has no primitive value.
    static ScriptValue Bare() {
        ScriptValue o;
        ScriptValue_SetUndefined(&o);
        JS_NewObject(&o);
        JS_SetOwnObject(o.obj, "[[Prototype]]", nullptr);
        return o;
    }

    // The result as text: "kind:value", or the text of the exception that stopped the run.
    std::string Outcome(int32_t script, std::vector<ScriptValue> args) {
        ErrorCapture::Messages().clear();
        ScriptValue r = Run(script, std::move(args));
        std::string out;
        const std::vector<std::string>& errors = ErrorCapture::Messages();
        if (!errors.empty()) {
            const std::string prefix = "Unable to find a handler for exception ";
            out = errors.front().rfind(prefix, 0) == 0 ? errors.front().substr(prefix.size()) : "fatal " + errors.front();
        } else if (r.Is(ValueKind::Real)) {
            char text[64];
            snprintf(text, sizeof text, "real:%g", r.real);
            out = text;
        } else if (r.Is(ValueKind::Bool)) {
            out = r.real != 0 ? "bool:1" : "bool:0";
        } else if (r.Is(ValueKind::String)) {
            out = std::string("string:") + ScriptValue_GetText(&r);
        } else {
            out = "kind " + std::to_string(static_cast<uint32_t>(r.Kind()));
        }
        ScriptValue_Release(&r);
        return out;
    }
};

TEST_F(ScriptObjectCode, OperatorTable) {
    struct Case {
        const char* op;
        std::function<ScriptValue()> left, right;  // right unused by unary forms
        const char* expected;
    };
    auto R = [](double d) { return [d] { return BytecodeTest::Real(d); }; };
    auto S = [](const char* t) { return [t] { return Text(t); }; };
    auto K = [](ValueKind k) { return [k] { return Kind(k); }; };
    auto B = [](bool b) { return [b] { return Bool(b); }; };
    auto O = [](double n) { return [n] { return Numbered(n); }; };
    const std::function<ScriptValue()> U = [] { return Unset(); };
    const std::function<ScriptValue()> bare = [] { return Bare(); };
    const std::vector<Case> cases = {
        // + : a string on either side concatenates, else numbers add.
        {"add.v.v 1", S("ab"), R(1), "string:ab1"},
        {"add.v.v 1", R(1), R(2), "real:3"},
        {"add.v.v 1", B(true), R(1), "real:2"},
        {"add.v.v 1", K(ValueKind::Null), R(1), "real:1"},
        {"add.v.v 1", K(ValueKind::Undefined), R(1), "real:nan"},
        {"add.v.v 1", O(5), R(1), "real:6"},
        {"add.v.v 1", O(5), S("x"), "string:5x"},
        {"add.v.v 1", U, R(1), "ReferenceError: could not find variable before '+' operator"},
        {"add.v.v 1", R(1), U, "ReferenceError: could not find variable after '+' operator"},
        {"add.v.v 1", bare, R(1), "TypeError: Could not convert left-hand-side of add operator to a primitive"},
        {"add.v.v 1", R(1), bare, "TypeError: Could not convert right-hand-side of add operator to a primitive"},
        {"add.v.v 2", S("a"), S("b"), "string:ab"},
        {"add.v.v 2", U, R(1), "ReferenceError: could not find variable before '+'"},
        {"add.v.v 2", R(1), U, "ReferenceError: could not find variable after '+'"},
        // The other arithmetic operators: numbers.
        {"sub.v.v 1", S("10"), R(4), "real:6"},
        {"sub.v.v 1", S("x"), R(1), "real:nan"},
        {"sub.v.v 1", U, R(1), "ReferenceError: could not find variable before '-'"},
        {"sub.v.v 1", R(1), U, "ReferenceError: could not find variable after '-'"},
        {"sub.v.v 1", bare, R(1), "TypeError: Could not convert left-hand-side of subtraction operator to a number"},
        {"mul.v.v 1", S("3"), S("4"), "real:12"},
        {"mul.v.v 1", R(1), U, "ReferenceError: could not find lhs variable on multiply"},
        {"mul.v.v 1", R(1), bare, "TypeError: Could not convert right-hand-side of '*' operator to a number"},
        {"div.v.v 1", R(7), R(2), "real:3.5"},
        {"div.v.v 1", R(1), R(0), "real:inf"},
        {"div.v.v 1", U, R(1), "ReferenceError: could not find lhs variable on div"},
        {"mod.v.v 1", R(-7), R(3), "real:-1"},
        {"mod.v.v 1", R(5.5), S("2"), "real:1.5"},
        {"mod.v.v 1", U, R(1), "ReferenceError: could not find lhs variable on mod"},
        {"mod.v.v 1", bare, R(1), "TypeError: Could not convert left-hand-side of '%' operator to a number"},
        // Bitwise operators on 32-bit integers.
        {"and.v.v 1", R(4294967295.0), R(1), "real:1"},
        {"and.v.v 1", R(6.9), R(3), "real:2"},
        {"or.v.v 1", S("1"), R(4), "real:5"},
        {"or.v.v 1", bare, R(4), "TypeError: DoOr - could not convert lhs expr to a number"},
        {"or.v.v 1", R(4), bare, "TypeError: DoOr - could not convert rhs expr to a number"},
        {"xor.v.v 1", R(5), R(1), "real:4"},
        {"xor.v.v 1", R(5), bare, "TypeError: DoXor - could not convert rhs expr to a number"},
        {"xor.v.v 1", U, R(1), "ReferenceError: could not find variable before '^'"},
        {"shl.v.v 1", R(1), R(33), "real:2"},
        {"shl.v.v 1", R(1), R(31), "real:-2.14748e+09"},
        {"shl.v.v 1", R(1), U, "ReferenceError: could not find variable after '<<'"},
        {"shr.v.v 1", R(-8), R(1), "real:-4"},
        {"shr.v.v 1", U, R(1), "ReferenceError: could not find variable before '>>'"},
        {"and.v.v 1", R(1), U, "ReferenceError: could not find variable after '&'"},
        {"or.v.v 1", U, R(1), "ReferenceError: could not find variable before '|'"},
        // Typed operands are taken as values: an int on the right.
        {"add.i.v 1", S("x"), nullptr, "string:x2"},
        // Comparisons: 7 <, 8 >, 9 <=, 10 >=; a NaN makes every ordering false.
        {"set.v.v 7", S("b"), S("ba"), "bool:1"},
        {"set.v.v 7", S("ba"), S("b"), "bool:0"},
        {"set.v.v 7", R(1), K(ValueKind::Undefined), "bool:0"},
        {"set.v.v 8", R(2), R(1), "bool:1"},
        {"set.v.v 9", R(2), R(2), "bool:1"},
        {"set.v.v 9", R(3), R(2), "bool:0"},
        {"set.v.v 10", R(1), K(ValueKind::Undefined), "bool:0"},
        {"set.v.v 10", R(1), R(1), "bool:1"},
        {"set.v.v 7", U, R(1), "ReferenceError: could not find lhs variable on assignment"},
        {"set.v.v 10", R(1), U, "ReferenceError: could not find lhs variable on assignment"},
        {"set.v.v 8", bare, R(1), "TypeError: Comparison failed to convert left argument to primitive value."},
        // 11 in.
        {"set.v.v 11", S("n"), O(1), "bool:1"},
        {"set.v.v 11", S("m"), O(1), "bool:0"},
        {"set.v.v 11", S("toString"), O(1), "bool:1"},  // inherited
        {"set.v.v 11", S("n"), S("text"), "TypeError: right-hand side of in operator must be an object"},
        {"set.v.v 11", U, O(1), "ReferenceError: could not find variable before 'in'"},
        {"set.v.v 11", S("n"), U, "ReferenceError: could not find variable after 'in'"},
        {"set.v.v 11", bare, O(1), "TypeError: could not convert left-hand side of in operator to a string"},
        // 12 ==, 13 !=, 14 ===, 15 !==.
        {"set.v.v 12", S("5"), R(5), "bool:1"},
        {"set.v.v 12", K(ValueKind::Undefined), K(ValueKind::Null), "bool:1"},
        {"set.v.v 12", O(3), R(3), "bool:1"},
        {"set.v.v 13", S("5"), R(5), "bool:0"},
        {"set.v.v 12", U, R(1), "ReferenceError: could not find variable before comparison"},
        {"set.v.v 13", R(1), U, "ReferenceError: could not find variable after comparison"},
        {"set.v.v 12", bare, R(1), "TypeError: Failed to convert left-hand-side of == to a primitive."},
        {"set.v.v 14", S("5"), R(5), "bool:0"},
        {"set.v.v 14", R(5), R(5), "bool:1"},
        {"set.v.v 14", K(ValueKind::Null), K(ValueKind::Undefined), "bool:0"},
        {"set.v.v 15", S("5"), R(5), "bool:1"},
        {"set.v.v 14", U, R(1), "ReferenceError: could not find variable before '==='/'!=='"},
        {"set.v.v 15", R(1), U, "ReferenceError: could not find variable after '==='/'!=='"},
        // Unary forms (right unused).
        {"neg.v.v 1", S("3"), nullptr, "real:-3"},
        {"neg.v.v 1", U, nullptr, "ReferenceError: could not find lhs variable in unary-"},
        {"neg.v.v 2", U, nullptr, "ReferenceError: could not find lhs variable in unary - #2"},
        {"neg.v.v 1", bare, nullptr, "TypeError: Unary - could not convert expr to a number"},
        {"not.v.b 1", S(""), nullptr, "bool:1"},
        {"not.v.b 1", S("0"), nullptr, "bool:0"},
        {"not.v.b 1", R(NAN), nullptr, "bool:1"},
        {"not.v.b 1", U, nullptr, "ReferenceError: could not find lhs variable in logical not"},
        {"not.v.v 2", R(5), nullptr, "real:-6"},
        {"not.v.v 2", S("-1"), nullptr, "real:0"},
        {"not.v.v 2", U, nullptr, "ReferenceError: could not find lhs variable in binary not"},
        {"not.v.v 2", bare, nullptr, "TypeError: Unary ~ could not convert expr to a number"},
        {"conv.v.b 1", S("0"), nullptr, "bool:1"},
        {"conv.v.b 1", R(0), nullptr, "bool:0"},
        {"conv.v.v 2", S("  12  "), nullptr, "real:12"},
        {"conv.v.v 2", O(4), nullptr, "real:4"},
        {"conv.v.v 2", bare, nullptr, "TypeError: DoConv - could not convert expr to a number"},
        {"conv.v.b 1", U, nullptr, "ReferenceError: could not find lhs variable on conv"},
    };
    std::vector<int32_t> scripts;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string op = cases[i].op;
        const std::string name = "case" + std::to_string(i);
        const bool logical = op.rfind("not", 0) == 0 || op.rfind("conv", 0) == 0;
        const bool givesBool = op.rfind("set", 0) == 0 || (logical && op.back() == '1');
        if (op.rfind("add.i.v", 0) == 0)
            scripts.push_back(AddScript(name, "push.b.v self.$argument0$\npush.i 2\n" + op + "\nret.v", 4, 1));
        else if (!cases[i].right)
            scripts.push_back(UnaryScript(name, op, givesBool));
        else
            scripts.push_back(Binary(name, op, givesBool));
    }
    Start();
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<ScriptValue> args = {cases[i].left()};
        if (cases[i].right) args.push_back(cases[i].right());
        EXPECT_EQ(Outcome(scripts[i], std::move(args)), cases[i].expected)
            << cases[i].op << " (case " << i << ")";
    }
}

// The left operand is converted first, whichever way the comparison runs.
TEST_F(ScriptObjectCode, ComparisonsConvertTheLeftOperandFirst) {
    std::vector<int32_t> scripts;
    for (int kind = 7; kind <= 10; ++kind)
        scripts.push_back(Binary("k" + std::to_string(kind), "set.v.v " + std::to_string(kind), true));
    const int32_t plus = Binary("plus", "add.v.v 1", false);
    Start();  // a script-object game runs every script once at the start
    for (size_t k = 0; k < scripts.size(); ++k) {
        Marks().clear();
        EXPECT_EQ(Outcome(scripts[k], {Numbered(1), Numbered(2)}), k % 2 == 0 ? "bool:1" : "bool:0") << "kind " << k + 7;
        EXPECT_EQ(Marks(), (std::vector<double>{1, 2})) << "kind " << k + 7;
    }
    Marks().clear();
    EXPECT_EQ(Outcome(plus, {Numbered(1), Numbered(2)}), "real:3");
    EXPECT_EQ(Marks(), (std::vector<double>{1, 2}));
}

// An operator's error is a script exception: a try block of the running script, or of a caller,
// takes it and the run goes on at its handler with the block's stack.
TEST_F(ScriptObjectCode, ATryBlockCatchesAnOperatorsError) {
    auto withOffsets = [](const std::string& text) {
        // {caught} is the code offset of the line "caught:".
        const size_t line = text.find("\ncaught:");
        std::string head = text.substr(0, line);
        const size_t at = head.find("{caught}");
        head.replace(at, 8, "0");
        gamedata::Assembly a;
        EXPECT_TRUE(gamedata::Assemble(head, &a)) << a.error;
        std::string out = text;
        out.replace(out.find("{caught}"), 8, std::to_string(a.bytecode.size()));
        return out;
    };
    const std::string mark = "push.d 1\nconv.d.v\ncall.i mark(1)\npopz.v\n";
    const int32_t faulty = AddScript("faulty", "push.d 3\nconv.d.v\npush.b.v self.$argument0$\nsub.v.v 1\nret.v", 4, 1);
    // Inside the block: a value left on the stack, then the failing operator.
    const int32_t local = AddScript(
        "local", withOffsets("push.i -1\nconv.i.v\npush.i {caught}\nconv.i.v\ncall.i try_hook(2)\npopz.v\n"
                             "push.d 100\nconv.d.v\npush.b.v self.$argument0$\nneg.v.v 1\nadd.v.v\n" + mark +
                             "ret.v\ncaught:\ncall.i try_unhook(0)\npopz.v\ncall.i finish_catch(0)\npopz.v\n"
                             "push.d 42\nconv.d.v\nret.v"), 4, 1);
    const int32_t caller = AddScript(
        "caller", withOffsets("push.i -1\nconv.i.v\npush.i {caught}\nconv.i.v\ncall.i try_hook(2)\npopz.v\n"
                              "push.b.v self.$argument0$\ncall.i faulty(1)\n" + mark +
                              "ret.v\ncaught:\ncall.i try_unhook(0)\npopz.v\ncall.i finish_catch(0)\npopz.v\n"
                              "push.d 43\nconv.d.v\nret.v"), 4, 1);
    Start();  // a script-object game runs every script once at the start
    Marks().clear();
    EXPECT_EQ(Outcome(local, {Real(2)}), "real:98") << "no error: the block runs through";
    EXPECT_EQ(Outcome(local, {Bare()}), "real:42");
    ASSERT_TRUE(JS_Exception.pending.Is(ValueKind::Object));
    EXPECT_EQ(ScriptObjectTest::GetText(JS_Exception.pending.obj, "message"), "Unary - could not convert expr to a number");
    EXPECT_EQ(Outcome(local, {Unset()}), "real:42");
    EXPECT_EQ(ScriptObjectTest::GetText(JS_Exception.pending.obj, "name"), "ReferenceError");
    EXPECT_EQ(Outcome(caller, {Unset()}), "real:43") << "the callee's frame is unwound to the caller's block";
    EXPECT_EQ(Outcome(caller, {Real(1)}), "real:2");
    EXPECT_EQ(Marks(), (std::vector<double>{1, 1})) << "only the runs without an error reach the mark";
    EXPECT_FALSE(JS_Exception.inFlight);
    EXPECT_FALSE(JS_Exception.exceptionPending);
    (void)faulty;
}

// Without script objects the forms are not bytecode this runtime runs: the load refuses them.
TEST_F(ScriptObjectCode, AGameWithoutScriptObjectsRefusesTheForms) {
    game.header.infoFlags = 0;
    Binary("plus", "add.v.v 1", false);
    EXPECT_FALSE(Load(game));
    const std::string error = GameData_File.Error() ? GameData_File.Error() : "";
    EXPECT_NE(error.find("has mode 1"), std::string::npos) << error;
}

// Local slot 0: `this` for code started from outside, the Arguments object of a script that
// bytecode calls.
TEST_F(ScriptObjectCode, LocalZeroHoldsThisOrTheArguments) {
    const int32_t self = AddScript("self", "push.l.v local.$i$\nret.v");
    const int32_t callee = AddScript("callee", "push.l.v local.$i$\nret.v", 4, 2);
    const int32_t caller = AddScript("caller", "push.d 8\nconv.d.v\npush.d 7\nconv.d.v\ncall.i callee(2)\nret.v");
    Start();
    CInstance* me = CurrentRoom->CreateInstance(0, 0, 0);
    ScriptValue r = Run(self, {}, me);
    ASSERT_TRUE(r.Is(ValueKind::Object));
    EXPECT_EQ(r.obj, JS_This(me));
    EXPECT_EQ(r.flags, uint32_t{VALUE_FLAG_ENUMERABLE | VALUE_FLAG_WRITABLE});
    r = Run(caller, {}, me);
    ASSERT_TRUE(r.Is(ValueKind::Object));
    EXPECT_STREQ(JS_ClassOf(r.obj), "Arguments");
    EXPECT_EQ(ScriptObjectTest::Get(r.obj, "length").real, 2.0);
    EXPECT_EQ(ScriptObjectTest::Get(r.obj, "0").real, 7.0);
    EXPECT_EQ(ScriptObjectTest::Get(r.obj, "1").real, 8.0);
    (void)callee;
}

// Target -11: a global name is looked up on the global object, then on "wq"; stores go to the
// global object; a name nothing has stays unset.
TEST_F(ScriptObjectCode, GlobalNamesGoThroughTheScopeChain) {
    const int32_t store = AddScript("store", "push.d 5\nconv.d.v\npop.v.v -11.$hp$\npush.v -11.$hp$\nret.v");
    const int32_t call = AddScript("call", "push.v -11.$twice$\nret.v");
    const int32_t missing = AddScript("missing", "push.v -11.$count$\npopz.v\npush.d 1\nconv.d.v\nret.v");
    const int32_t invalid = AddScript("invalid", "push.v -11.$count$\npop.v.v self.$hp$\npush.d 1\nconv.d.v\nret.v");
    const int32_t conv = AddScript("conv", "push.v -11.$count$\nconv.v.d\npopz.d\npush.d 1\nconv.d.v\nret.v");
    Start();
    CInstance* me = CurrentRoom->CreateInstance(0, 0, 0);
    EXPECT_EQ(Outcome(store, {}), "real:5");
    const ScriptValue* hp = JS_OwnStorage(GlobalObject, "hp");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->real, 5.0);
    EXPECT_EQ(hp->flags, uint32_t{VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE});
    ErrorCapture::Messages().clear();
    ScriptValue f = Run(call);
    ASSERT_TRUE(f.Is(ValueKind::Object)) << "wq's function";
    ScriptValue argument = Real(21), out = Real(0);
    EXPECT_EQ(JS_CallFunction(GlobalObject, &out, f.obj, 1, &argument), JS_DONE);
    EXPECT_EQ(out.real, 42.0);
    // An unset value where a value is needed: reference errors a try block could catch.
    EXPECT_EQ(Outcome(missing, {}), "ReferenceError: DoPopNull : Could not find variable");
    ErrorCapture::Messages().clear();
    Run(invalid, {}, me);
    ASSERT_FALSE(ErrorCapture::Messages().empty());
    EXPECT_EQ(ErrorCapture::Messages().front(),
              "Unable to find a handler for exception ReferenceError: Attempting to set variable hp to an invalid value");
    EXPECT_EQ(Outcome(conv, {}), "ReferenceError: could not find lhs variable on conv");
}

// call.v: a function value called with `this` and arguments; a script function runs with
// `this` as self and gets an Arguments object naming it as callee.
TEST_F(ScriptObjectCode, CallingAFunctionValue) {
    const int32_t minus = AddScript("minus", "push.b.v self.$argument0$\npush.b.v self.$argument1$\nsub.v.v\nret.v", 4, 2);
    const int32_t hp = AddScript("hp", "push.v self.$hp$\nret.v", 4, 0);
    const int32_t arguments = AddScript("arguments", "push.l.v local.$i$\nret.v", 4, 0);
    // (function, this): calls function.call(this, 10, 3), then adds its own self's hp.
    const int32_t caller = AddScript("caller",
                                     "push.d 3\nconv.d.v\npush.d 10\nconv.d.v\npush.b.v self.$argument1$\n"
                                     "push.b.v self.$argument0$\ncall.v 2\nret.v", 4, 2);
    const int32_t plusSelf = AddScript("plus_self",
                                       "push.b.v self.$argument1$\npush.b.v self.$argument0$\ncall.v 0\n"
                                       "push.v self.$hp$\nadd.v.v\nret.v", 4, 2);
    const int32_t justCall = AddScript("just_call", "push.b.v self.$argument1$\npush.b.v self.$argument0$\ncall.v 0\nret.v", 4, 2);
    Start();
    CInstance* me = CurrentRoom->CreateInstance(0, 0, 0);
    CInstance* other = CurrentRoom->CreateInstance(0, 0, 1);
    ScriptValue nine = Real(9), one = Real(1);
    Variable_Set(other, 100000, ARRAY_INDEX_WHOLE, &nine);
    Variable_Set(me, 100000, ARRAY_INDEX_WHOLE, &one);
    auto function = [](QzObjectBase* f) { return ScriptObjectTest::ObjectValue(f); };
    auto instance = [](CInstance* i) { return ScriptObjectTest::ObjectValue(JS_This(i)); };

    ErrorCapture::Messages().clear();
    EXPECT_EQ(Run(caller, {function(JS_NewScriptFunction(minus)), instance(me)}, me).real, 7.0);
    EXPECT_EQ(Run(plusSelf, {function(JS_NewScriptFunction(hp)), instance(other)}, me).real, 10.0)
        << "the callee's self is this (9), the caller's comes back after (1)";
    QzObjectBase* f = JS_NewScriptFunction(arguments);
    ScriptValue a = Run(justCall, {function(f), instance(other)}, me);
    EXPECT_TRUE(ErrorCapture::Messages().empty()) << ErrorCapture::Messages().front();
    ASSERT_TRUE(a.Is(ValueKind::Object));
    EXPECT_STREQ(JS_ClassOf(a.obj), "Arguments");
    EXPECT_EQ(ScriptObjectTest::Get(a.obj, "callee").obj, f);

    static CInstance* seenSelf;
    QzObjectBase* native = JS_NewNativeFunction([](ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
        seenSelf = self;
        ScriptValue_MakeReal(result, argc * 100 + args[0].real);
    }, 2, false);
    seenSelf = nullptr;
    EXPECT_EQ(Outcome(caller, {function(native), instance(other)}), "real:210");
    EXPECT_EQ(seenSelf, other);
    EXPECT_EQ(Outcome(caller, {Unset(), instance(other)}), "ReferenceError: Invalid callv target");
    EXPECT_EQ(Outcome(caller, {Real(1), instance(other)}), "TypeError: Invalid callv target #2");
    EXPECT_EQ(Outcome(caller, {Numbered(1), instance(other)}), "TypeError: Invalid callv target #1");
}

// Targets -9 and -10: a member of an object value, by the variable's name or a computed key;
// reads walk the prototype chain, stores go through [[Put]].
TEST_F(ScriptObjectCode, MembersOfObjectValues) {
    const int32_t get = AddScript("get", "push.b.v self.$argument0$\npush.v -9.$hp$\nret.v", 4, 1);
    const int32_t computed = AddScript("computed", "push.b.v self.$argument1$\npush.b.v self.$argument0$\npush.v -10.$hp$\nret.v", 4, 2);
    const int32_t set = AddScript("set", "push.d 7\nconv.d.v\npush.b.v self.$argument0$\npop.v.v -9.$hp$\n"
                                         "push.b.v self.$argument0$\npush.v -9.$hp$\nret.v", 4, 1);
    const int32_t setComputed = AddScript("set_computed", "push.d 8\nconv.d.v\npush.b.v self.$argument1$\npush.b.v self.$argument0$\n"
                                                          "pop.v.v -10.$hp$\npush.d 1\nconv.d.v\nret.v", 4, 2);
    Start();
    ScriptValue o = Numbered(5);
    JS_SetOwnReal(o.obj, "hp", 3, 7);
    ScriptValue child;
    ScriptValue_SetUndefined(&child);
    JS_NewObject(&child);
    JS_SetOwnObject(child.obj, "[[Prototype]]", o.obj);
    EXPECT_EQ(Outcome(get, {o}), "real:3");
    EXPECT_EQ(Outcome(get, {child}), "real:3") << "inherited";
    EXPECT_EQ(Outcome(get, {Bare()}), "kind 5") << "none: undefined";
    EXPECT_EQ(Outcome(computed, {o, Text("n")}), "real:5");
    EXPECT_EQ(Outcome(computed, {o, Text("none")}), "kind 5");
    const std::string unset = Outcome(get, {Unset()});
    EXPECT_EQ(unset.rfind("ReferenceError: Variable ", 0), 0u) << unset;
    EXPECT_NE(unset.find(".hp(100000, "), std::string::npos) << unset;
    EXPECT_NE(unset.find("cannot be resolved."), std::string::npos) << unset;
    EXPECT_EQ(Outcome(get, {Kind(ValueKind::Undefined)}).rfind("TypeError: Variable ", 0), 0u);
    EXPECT_EQ(Outcome(set, {child}), "real:7");
    EXPECT_EQ(ScriptObjectTest::Get(o.obj, "hp").real, 3.0) << "the store made the child's own property";
    EXPECT_EQ(Outcome(setComputed, {o, Text("n")}), "real:1");
    EXPECT_EQ(ScriptObjectTest::Get(o.obj, "n").real, 8.0);
    EXPECT_EQ(Outcome(setComputed, {o, Bare()}), "TypeError: could not convert array-style access key to a string");
}

// Target -12 (the nearest scope: the locals here) and -14 (nothing: unset).
TEST_F(ScriptObjectCode, NearestScopeAndPlainUndefined) {
    // Slot 1 of the locals (the variable's id names the slot).
    const int32_t scoped = AddScript("scoped", "push.d 4\nconv.d.v\npop.v.v -12.$count$\npush.l.v local.$j$\n"
                                               "push.v -12.$count$\nadd.v.v\nret.v");
    const int32_t nothing = AddScript("nothing", "push.v -14.$count$\npopz.v\npush.d 1\nconv.d.v\nret.v");
    Start();
    EXPECT_EQ(Outcome(scoped, {}), "real:8") << "the store and the read reach local j";
    EXPECT_EQ(Outcome(nothing, {}), "ReferenceError: DoPopNull : Could not find variable");
}

// A with block over an object value: the object is self inside, the previous self comes back.
TEST_F(ScriptObjectCode, WithOverAnObjectValue) {
    const int32_t within = AddScript("within",
                                     "push.b.v self.$argument0$\npushenv end object\nbody:\npush.v self.$hp$\n"
                                     "pop.v.v local.$j$\nend:\npopenv body\npush.l.v local.$j$\npush.v self.$hp$\n"
                                     "add.v.v\nret.v", 4, 1);
    Start();
    CInstance* me = CurrentRoom->CreateInstance(0, 0, 0);
    ScriptValue one = Real(1);
    Variable_Set(me, 100000, ARRAY_INDEX_WHOLE, &one);
    ScriptValue o = Numbered(0);
    JS_SetOwnReal(o.obj, "hp", 3, 7);
    ErrorCapture::Messages().clear();
    EXPECT_EQ(Run(within, {o}, me).real, 4.0) << "3 read inside the block, 1 after it";
    EXPECT_TRUE(ErrorCapture::Messages().empty()) << ErrorCapture::Messages().front();
    Run(within, {Real(2)}, me);
    ASSERT_FALSE(ErrorCapture::Messages().empty());
    EXPECT_EQ(ErrorCapture::Messages().front(), "FOo");
}

}  // namespace
