// Scope objects of script-object games: a running code's locals object, the link to its enclosing
// scope (held as the internal property "[[Scope]]", so that the collector follows it), and the
// capture of the running scope by function objects.
#include "Files/Code/Code_Value.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Object/Object_Base.h"
#include "Files/Variable/Variable_List.h"

namespace {
constexpr const char* kScopeName = "[[Scope]]";
}  // namespace

QzObjectBase* Locals_Create(int32_t count) {
    return QzObjectBase_Alloc(count > 0 ? count : 0, static_cast<uint32_t>(ValueKind::Unset), true);
}

QzObjectBase* Scope_Enclosing(QzObjectBase* scope) {
    if (!scope || !scope->names || scope->names->Count() == 0) return nullptr;
    const CVariableListNode* node = scope->names->Find(kScopeName);
    return node && node->value.Is(ValueKind::Object) ? node->value.obj : nullptr;
}

void Scope_SetEnclosing(QzObjectBase* scope, QzObjectBase* enclosing) {
    CVariableListNode* node = scope->names ? scope->names->Find(kScopeName) : nullptr;
    if (!enclosing) {
        if (node) scope->names->Remove(node);
        return;
    }
    if (!scope->names) scope->names = new CVariableList();
    if (!node) {
        node = CVariableList_NewNameNode(kScopeName);
        scope->names->Insert(node);
    }
    ScriptValue_Release(&node->value);
    node->value.obj = enclosing;
    node->value.flags = 0;
    node->value.kindWord = static_cast<uint32_t>(ValueKind::Object);
}

void Scope_End(VMExec* c) {
    if (!c->scope) return;
    if (c->scopeCaptures == 0) QzObjectBase_Free(c->scope);  // releases the locals too
    c->scope = nullptr;
    c->locals = nullptr;
    c->scopeCaptures = 0;
}

QzObjectBase* VM_CaptureScope() {
    VMExec* c = VM_Current;
    if (!c || !c->scope) return nullptr;
    ++c->scopeCaptures;
    return c->scope;
}
