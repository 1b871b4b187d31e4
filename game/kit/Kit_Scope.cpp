#include "kit/Kit_Scope.h"

#include <memory>

#include "Files/Object/Object_Class.h"

namespace wq {

namespace kit {
CompiledBuiltinName BuiltinNames[kBuiltinCount + 1] = {
    {"event_perform", -1},
    {nullptr, -1},
};
}  // namespace kit

namespace {
// Pointers to the arguments' values, as the call entries take them: on the stack for the usual
// handful, on the heap beyond.
class ArgPointers {
public:
    explicit ArgPointers(std::initializer_list<CallArg> args) : count_(static_cast<int>(args.size())) {
        ScriptValue** out = inline_;
        if (args.size() > kInline) {
            heap_ = std::make_unique<ScriptValue*[]>(args.size());
            out = heap_.get();
        }
        for (const CallArg& a : args)
            *out++ = a.Raw();
    }
    ScriptValue** Get() { return heap_ ? heap_.get() : inline_; }
    int Count() const { return count_; }

private:
    static constexpr size_t kInline = 16;
    ScriptValue* inline_[kInline];
    std::unique_ptr<ScriptValue*[]> heap_;
    int count_;
};
}  // namespace

void Scope::CallWithMany(Builtin f, std::initializer_list<CallArg> args, Value& result) const {
    ArgPointers argv(args);
    Function_CallByIndex(self, other, result.Raw(), argv.Count(), f.row->index, argv.Get());
}

Value Scope::Script(CompiledCodeRoutine entry, std::initializer_list<CallArg> args) const {
    ArgPointers argv(args);
    Value result;
    entry(self, other, result.Raw(), argv.Count(), argv.Get());
    return result;
}

// User event n is Other event 10 + n (the legend of event numbers is beside the object table).
void Scope::UserEvent(int n) const {
    constexpr int kOtherUser0 = 10;
    Call(kit::event_perform, {EVENT_OTHER, kOtherUser0 + n});
}

Value ScriptScope::Arg(int i) const {
    if (i < 0 || i >= argc_ || !argv_ || !argv_[i]) return Value();
    return Value::CopyOf(argv_[i]);
}

void ScriptScope::Return(const Value& value) const {
    if (result_) ScriptValue_Assign(result_, value.Raw());
}

}  // namespace wq
