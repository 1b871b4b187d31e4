// The external-call built-ins: external_define and its fixed-arity forms bind a function of an
// outside library (DLL_Define), external_call and its forms call it (DLL_Call), external_free
// frees the library. The rows exist only when the game's header allows external calls.
#include "Files/Function/Function_External.h"

#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"

namespace {

constexpr int kMaxArguments = 16;
constexpr int kMaxMixedArguments = 4;
constexpr int kKindBlock = 17;
// The header's info bit that switches external calls off.
constexpr uint32_t kExternalCallsOff = 0x1000;

// Binds with convention 0 and reports a failure as the fixed-arity definers do.
void DefineFixed(ScriptValue* result, const char* dll, const char* name, int argc, const int32_t* kinds,
                 double restype) {
    const int32_t id = DLL_Define(dll, name, 0, argc, kinds, restype == 1.0);
    if (id == -1) Builtin_ReportError("Error defining an external function.");
    Result_SetReal(result, id);
}

BUILTIN(F_ExternalDefine) {
    Result_SetReal(result, -1);
    if (argc <= 4) {
        Builtin_ReportError("Wrong number of arguments to external_define()");
        return;
    }
    const int32_t argnumb = QZGI32(args, 4);
    if (argc != argnumb + 5) {
        Builtin_ReportError("Wrong number of arguments to external_define()");
        return;
    }
    if (argnumb > kMaxArguments) {
        Builtin_ReportError("DLL functions can have at most 16 arguments");
        return;
    }
    int32_t kinds[kKindBlock] = {};
    bool anyText = false;
    for (int i = 0; i < argnumb; ++i) {
        const int32_t type = QZGI32(args, 5 + i);
        kinds[i] = type == 1 ? 1 : 0;
        anyText = anyText || type != 0;
    }
    if (argnumb > kMaxMixedArguments && anyText) {
        Builtin_ReportError("DLL functions with more than 4 arguments cannot have string arguments");
        return;
    }
    const char* dll = QZGS(args, 0);
    const char* name = QZGS(args, 1);
    const int32_t convention = QZGI32(args, 2);
    const bool textResult = QZGI32(args, 3) == 1;
    const int32_t id = DLL_Define(dll, name, convention, argnumb, kinds, textResult);
    if (id == -1) Builtin_ReportError("Error defining an external function.");
    Result_SetReal(result, id);
}

// Calls external id args[0] with the values after it.
void CallWith(ScriptValue* result, int argc, ScriptValue* args) {
    if (argc < 1) {
        Result_SetReal(result, -1);
        return;
    }
    const int32_t id = QZGI32(args, 0);
    if (id < 0) {
        Result_SetReal(result, -1);
        return;
    }
    // More values than any definition takes end as a count mismatch, never past the block.
    ScriptValue block[kKindBlock];
    memset(block, 0, sizeof block);
    const int n = argc - 1;
    for (int i = 0; i < n && i < kKindBlock; ++i)
        block[i] = args[1 + i];
    ScriptValue returned;
    ScriptValue_SetUndefined(&returned);
    DLL_Call(id, n, block, &returned);
    Result_SetCopy(result, &returned);
    ScriptValue_Release(&returned);
}

BUILTIN(F_ExternalCall) {
    CallWith(result, argc, args);
}

BUILTIN(F_ExternalFree) {
    if (argc < 1 || !args[0].Is(ValueKind::String)) return;
    DLL_Free(QZGS(args, 0));
}

template <int N>
void DefineTyped(ScriptValue* result, int argc, ScriptValue* args) {
    if (argc < N + 3) {
        Result_SetReal(result, -1);
        return;
    }
    int32_t kinds[kKindBlock] = {};
    for (int i = 0; i < N; ++i)
        kinds[i] = QZGI32(args, 2 + i) == 1 ? 1 : 0;
    DefineFixed(result, QZGS(args, 0), QZGS(args, 1), N, kinds, QZGR(args, 2 + N));
}

template <int N>
void DefineReals(ScriptValue* result, int argc, ScriptValue* args) {
    if (argc < 3) {
        Result_SetReal(result, -1);
        return;
    }
    const int32_t kinds[kKindBlock] = {};
    DefineFixed(result, QZGS(args, 0), QZGS(args, 1), N, kinds, QZGR(args, 2));
}

BUILTIN(F_ExternalDefine0) {
    DefineTyped<0>(result, argc, args);
}
BUILTIN(F_ExternalDefine1) {
    DefineTyped<1>(result, argc, args);
}
BUILTIN(F_ExternalDefine2) {
    DefineTyped<2>(result, argc, args);
}
BUILTIN(F_ExternalDefine3) {
    DefineTyped<3>(result, argc, args);
}
BUILTIN(F_ExternalDefine4) {
    DefineTyped<4>(result, argc, args);
}
BUILTIN(F_ExternalDefine5) {
    DefineReals<5>(result, argc, args);
}
BUILTIN(F_ExternalDefine6) {
    DefineReals<6>(result, argc, args);
}
BUILTIN(F_ExternalDefine7) {
    DefineReals<7>(result, argc, args);
}
BUILTIN(F_ExternalDefine8) {
    DefineReals<8>(result, argc, args);
}

const BuiltinRow kRows[] = {
    {"external_define", F_ExternalDefine, -1, 1},
    {"external_call", F_ExternalCall, -1, 1},
    {"external_free", F_ExternalFree, 1, 1},
    {"external_define0", F_ExternalDefine0, 3, 1},
    {"external_define1", F_ExternalDefine1, 4, 1},
    {"external_define2", F_ExternalDefine2, 5, 1},
    {"external_define3", F_ExternalDefine3, 6, 1},
    {"external_define4", F_ExternalDefine4, 7, 1},
    {"external_define5", F_ExternalDefine5, 3, 1},
    {"external_define6", F_ExternalDefine6, 3, 1},
    {"external_define7", F_ExternalDefine7, 3, 1},
    {"external_define8", F_ExternalDefine8, 3, 1},
    {"external_call0", F_ExternalCall, 1, 1},
    {"external_call1", F_ExternalCall, 2, 1},
    {"external_call2", F_ExternalCall, 3, 1},
    {"external_call3", F_ExternalCall, 4, 1},
    {"external_call4", F_ExternalCall, 5, 1},
    {"external_call5", F_ExternalCall, 6, 1},
    {"external_call6", F_ExternalCall, 7, 1},
    {"external_call7", F_ExternalCall, 8, 1},
    {"external_call8", F_ExternalCall, 9, 1},
};

}  // namespace

void ExternalFunctions_Register() {
    if ((GameData_Header.infoFlags & kExternalCallsOff) != 0) return;
    Builtin_AddRows(kRows);
}
