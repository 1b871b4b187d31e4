// External library calls: shared libraries of the bundle folder, bound function by function and
// called through a fixed table of typed trampolines. A definition picks its trampoline once; a
// call never goes through a signature outside the table.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Run.h"

namespace {

constexpr int kMaxArguments = 16;
constexpr int kMaxMixedArguments = 4;
// The code a refused or failed load reports: "module not found".
constexpr int kLoadFailedCode = 126;

struct NativeResult {
    double real = 0.0;
    const char* text = nullptr;
};
using Trampoline = void (*)(void* entry, const double* reals, const char* const* texts, NativeResult* out);

template <unsigned Mask, unsigned I>
using ArgType = std::conditional_t<((Mask >> I) & 1u) != 0, const char*, double>;

template <unsigned Mask, unsigned I>
ArgType<Mask, I> ArgOf(const double* reals, const char* const* texts) {
    if constexpr (((Mask >> I) & 1u) != 0)
        return texts[I];
    else
        return reals[I];
}

template <bool TextResult, unsigned Mask, unsigned... I>
void Invoke(void* entry, [[maybe_unused]] const double* reals, [[maybe_unused]] const char* const* texts,
            NativeResult* out, std::integer_sequence<unsigned, I...>) {
    using R = std::conditional_t<TextResult, const char*, double>;
    using Fn = R (*)(ArgType<Mask, I>...);
    Fn fn = reinterpret_cast<Fn>(entry);
    R r = fn(ArgOf<Mask, I>(reals, texts)...);
    if constexpr (TextResult)
        out->text = r;
    else
        out->real = r;
}

template <bool TextResult, unsigned N, unsigned Mask>
void Call(void* entry, const double* reals, const char* const* texts, NativeResult* out) {
    Invoke<TextResult, Mask>(entry, reals, texts, out, std::make_integer_sequence<unsigned, N>{});
}

// Mixed forms: 0 to 4 arguments, each real or text (bit i set: argument i is a text).
template <bool TextResult, unsigned N, unsigned... M>
constexpr std::array<Trampoline, 16> MixedRow(std::integer_sequence<unsigned, M...>) {
    return {{(M < (1u << N) ? &Call<TextResult, N, (M & ((1u << N) - 1u))> : nullptr)...}};
}
template <bool TextResult, unsigned... N>
constexpr std::array<std::array<Trampoline, 16>, kMaxMixedArguments + 1> MixedTable(
    std::integer_sequence<unsigned, N...>) {
    return {{MixedRow<TextResult, N>(std::make_integer_sequence<unsigned, 16>{})...}};
}
// All-real forms: 0 to 16 arguments (5 and more are reached only through these).
template <bool TextResult, unsigned... N>
constexpr std::array<Trampoline, kMaxArguments + 1> RealTable(std::integer_sequence<unsigned, N...>) {
    return {{&Call<TextResult, N, 0u>...}};
}

constexpr auto kMixedReal = MixedTable<false>(std::make_integer_sequence<unsigned, kMaxMixedArguments + 1>{});
constexpr auto kMixedText = MixedTable<true>(std::make_integer_sequence<unsigned, kMaxMixedArguments + 1>{});
constexpr auto kRealsReal = RealTable<false>(std::make_integer_sequence<unsigned, kMaxArguments + 1>{});
constexpr auto kRealsText = RealTable<true>(std::make_integer_sequence<unsigned, kMaxArguments + 1>{});

Trampoline TrampolineFor(int argc, unsigned textMask, bool textResult) {
    if (argc < 0 || argc > kMaxArguments) return nullptr;
    if (argc <= kMaxMixedArguments)
        return (textResult ? kMixedText : kMixedReal)[static_cast<size_t>(argc)][textMask & 15u];
    if (textMask != 0) return nullptr;
    return (textResult ? kRealsText : kRealsReal)[static_cast<size_t>(argc)];
}

struct ExternalFunction {
    std::string path;       // the resolved library path
    std::string givenName;  // the library name as the definition gave it
    void* module = nullptr;
    std::string name;
    void* entry = nullptr;
    bool decorated = false;
    int32_t argc = 0;
    unsigned textMask = 0;  // bit i: argument i is a text
    bool textResult = false;
    Trampoline trampoline = nullptr;
};

std::vector<ExternalFunction> g_functions;
// Held by the routines a library gets through "RegisterCallbacks" (it may call them from its own
// threads) and around every call into a library.
std::recursive_mutex g_lock;

bool EndsWithNoCase(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The library's path inside the bundle folder, or "" when the name is refused: absolute names,
// drive letters and ".." components never resolve, ".dll" is read as ".so", and a file reached
// through a link must still lie inside the bundle folder and outside the save area.
std::string ResolveLibrary(const char* library) {
    if (!library || !*library) return "";
    std::string name = library;
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name[0] == '/') return "";
    if (name.size() >= 2 && name[1] == ':') return "";
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return "";
        start = end + 1;
    }
    if (EndsWithNoCase(name, ".dll")) name.replace(name.size() - 4, 4, ".so");
    const char* root = LoadSave_GetBundleRoot();
    if (!root || !*root) return "";
    char realRoot[PATH_MAX], realFile[PATH_MAX];
    if (!realpath(root, realRoot)) return "";
    std::string path = std::string(root) + "/" + name;
    if (!realpath(path.c_str(), realFile)) return "";
    const size_t rootLength = strlen(realRoot);
    if (strncmp(realFile, realRoot, rootLength) != 0 || realFile[rootLength] != '/') return "";
    struct stat st;
    if (stat(realFile, &st) != 0 || !S_ISREG(st.st_mode)) return "";
    if (LoadSave_IsInsideSaveRoot(realFile)) return "";
    return realFile;
}

// ---- The routines handed to "RegisterCallbacks" ----

void CallbackQueueMapEvent(int32_t map, int32_t event) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    Async_QueueMapEvent(map, event);
}

// count triples of (key, number, text): the text when not null, else the number.
int32_t CallbackCreateMap(int32_t count, ...) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    std::vector<DsMapPair> pairs;
    va_list list;
    va_start(list, count);
    for (int32_t i = 0; i < count && i < 4096; ++i) {
        DsMapPair p;
        p.key = va_arg(list, const char*);
        p.number = va_arg(list, double);
        p.text = va_arg(list, const char*);
        if (p.key) pairs.push_back(p);
    }
    va_end(list);
    return DsMap_CreateFromPairs(pairs.data(), static_cast<int32_t>(pairs.size()));
}

bool CallbackAddReal(int32_t map, const char* key, double value) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return key && DsMap_AddRealUnchecked(map, key, value);
}

bool CallbackAddString(int32_t map, const char* key, const char* value) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return key && DsMap_AddStringUnchecked(map, key, value ? value : "");
}

using RegisterCallbacksFn = double (*)(void*, void*, void*, void*);

}  // namespace

int32_t DLL_Define(const char* library, const char* function, int32_t /*convention*/, int32_t argc,
                   const int32_t* kinds, bool textResult) {
    if (!function) function = "";
    if (argc > kMaxArguments) {
        TraceConsole->Output(
            "ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", function,
            argc);
        return -1;
    }
    if (argc < 0) argc = 0;
    unsigned textMask = 0;
    int textCount = 0;
    for (int i = 0; i < argc; ++i)
        if (kinds && kinds[i] == 1) {
            textMask |= 1u << i;
            ++textCount;
        }
    if (argc > kMaxMixedArguments && textCount > 0) {
        for (int i = 0; i < textCount; ++i)
            TraceConsole->Output(
                "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all "
                "numbers\n",
                function);
        return -1;
    }

    const std::string path = ResolveLibrary(library);
    void* module = nullptr;
    for (const ExternalFunction& f : g_functions)
        if (!path.empty() && f.path == path) module = f.module;
    if (!module) {
        if (!path.empty()) module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            MessageConsole->Output("LoadLibraryA failed with error code %d\n", kLoadFailedCode);
            return -1;
        }
    }

    ExternalFunction f;
    f.path = path;
    f.givenName = library ? library : "";
    f.module = module;
    f.name = function;
    f.entry = dlsym(module, function);
    if (!f.entry) {
        // The decorated form: underscore, name, at sign, bytes of arguments.
        const int bytes = 8 * (argc - textCount) + 4 * textCount;
        const std::string decorated = "_" + f.name + "@" + std::to_string(bytes);
        f.entry = dlsym(module, decorated.c_str());
        f.decorated = true;
    }
    if (!f.entry) {
        // A library no record holds is closed again.
        bool held = false;
        for (const ExternalFunction& g : g_functions)
            held = held || g.module == module;
        if (!held) dlclose(module);
        return -1;
    }
    f.argc = argc;
    f.textMask = textMask;
    f.textResult = textResult;
    f.trampoline = TrampolineFor(argc, textMask, textResult);
    if (!f.trampoline) return -1;
    g_functions.push_back(f);
    const int32_t id = static_cast<int32_t>(g_functions.size()) - 1;

    if (f.name.find("RegisterCallbacks") != std::string::npos) {
        auto callbacks = reinterpret_cast<RegisterCallbacksFn>(f.entry);
        callbacks(reinterpret_cast<void*>(&CallbackQueueMapEvent),
                  reinterpret_cast<void*>(&CallbackCreateMap), reinterpret_cast<void*>(&CallbackAddReal),
                  reinterpret_cast<void*>(&CallbackAddString));
    }
    return id;
}

void DLL_Call(int32_t id, int32_t argc, const ScriptValue* args, ScriptValue* result) {
    ScriptValue_Release(result);
    result->kindWord = static_cast<uint32_t>(ValueKind::Real);
    result->flags = 0;
    result->real = 0.0;
    if (id < 0 || id >= static_cast<int32_t>(g_functions.size())) return;
    const ExternalFunction& f = g_functions[static_cast<size_t>(id)];
    if (argc != f.argc || !f.module || !f.trampoline) return;
    if (RunConfig.extensionCallsDisabled) return;

    double reals[kMaxArguments + 1] = {};
    const char* texts[kMaxArguments + 1] = {};
    for (int i = 0; i < argc; ++i) {
        const ScriptValue& v = args[i];
        memcpy(&reals[i], &v.bits, sizeof(double));
        if (v.Is(ValueKind::String))
            texts[i] = v.str ? v.str->text : nullptr;
        else if (v.Is(ValueKind::Pointer))
            texts[i] = static_cast<const char*>(v.ptr);
    }
    NativeResult out;
    {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        f.trampoline(f.entry, reals, texts, &out);
    }
    if (f.textResult)
        ScriptValue_SetString(result, out.text ? out.text : "");
    else
        result->real = out.real;
}

void DLL_Free(const char* library) {
    if (!library) return;
    void* module = nullptr;
    for (ExternalFunction& f : g_functions) {
        if ((f.path == library || f.givenName == library) && f.module) {
            module = f.module;
            f.module = nullptr;
        }
    }
    if (module) dlclose(module);
}

int32_t DLL_Count() {
    return static_cast<int32_t>(g_functions.size());
}

void DLL_Reset() {
    Extension_VideoDeviceReset();
    std::vector<void*> modules;
    for (const ExternalFunction& f : g_functions)
        if (f.module && std::find(modules.begin(), modules.end(), f.module) == modules.end())
            modules.push_back(f.module);
    g_functions.clear();
    for (void* m : modules)
        dlclose(m);
}
