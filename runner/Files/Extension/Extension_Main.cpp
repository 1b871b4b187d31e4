// Extension packages: read from the EXTN chunk, prepared before the first room (the functions of
// library files bound through DLL_Define), found by name among the built-ins (id 500000 + the
// function's id) and called through the per-id tables.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Value.h"
#include "Files/Extension/Extension.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Script/Script_Main.h"

namespace {

constexpr int kKindCount = 16;
constexpr int32_t kMaxFunctionId = 65535;
constexpr int32_t kFileLibrary = 1;
constexpr int32_t kFileNoImplementation = 4;
constexpr int32_t kCallerCleans = 12;
enum CallKind : int32_t { kCallLibrary = 0, kCallNothing = 2 };

struct ExtensionPackage;

struct ExtensionFunction {
    std::string name, externalName, reserved;
    int32_t callingKind = 0;
    int32_t id = 0;
    int32_t argc = -1;
    int32_t kinds[kKindCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int32_t returnKind = 2;
    ExtensionPackage* package = nullptr;
};

struct ExtensionConstant {
    std::string name, value;
};

struct ExtensionFile {
    std::string fileName, initFunction, finalFunction;
    int32_t kind = 0;
    std::vector<std::unique_ptr<ExtensionFunction>> functions;
    std::vector<ExtensionConstant> constants;
};

struct ExtensionPackage {
    std::string name, second, third;
    std::vector<std::unique_ptr<ExtensionFile>> files;

    ExtensionFunction* Find(const char* wanted) const {
        for (const auto& file : files)
            if (file)
                for (const auto& f : file->functions)
                    if (f && f->name == wanted) return f.get();
        return nullptr;
    }
};

struct ExtensionState {
    std::vector<std::unique_ptr<ExtensionPackage>> packages;  // an entry may be empty
    bool prepared = false;
    int32_t largestId = -1;
    std::vector<int32_t> externalIds;  // per function id; -1 for none
    std::vector<int32_t> callKinds;
    std::vector<ExtensionFunction*> functions;
};
ExtensionState g;

std::string TextOrEmpty(const char* text) {
    return text ? text : "";
}

bool ReadFunction(GameDataView& file, uint32_t at, uint64_t limit, ExtensionFunction* f) {
    GameDataRecord r(file, at, limit, "an extension function");
    uint32_t nameAt = 0, externalAt = 0, argc = 0;
    int32_t id = 0, callingKind = 0, returnKind = 0;
    bool ok = r.U32(&nameAt) && r.I32(&id) && r.I32(&callingKind) && r.I32(&returnKind) &&
              r.U32(&externalAt) && r.U32(&argc) && r.Has(static_cast<uint64_t>(argc) * 4);
    const char* name = nullptr;
    const char* external = nullptr;
    ok = ok && file.Text(nameAt, &name, "an extension function's name") &&
         file.Text(externalAt, &external, "an extension function's external name");
    if (!ok) return false;
    // The per-id tables are sized by the largest id: bound it rather than allocate what the file claims.
    if (id > kMaxFunctionId) return file.Fail("an extension function id %d is out of range", id);
    f->name = TextOrEmpty(name);
    f->externalName = TextOrEmpty(external);
    f->id = id;
    f->callingKind = callingKind;
    f->returnKind = returnKind;
    f->argc = static_cast<int32_t>(argc);
    for (uint32_t k = 0; k < argc && ok; ++k) {
        int32_t kind = 0;
        ok = r.I32(&kind);
        if (ok && k < kKindCount) f->kinds[k] = kind;  // kinds past 16 are dropped
    }
    return ok;
}

bool ReadFile(GameDataView& file, uint32_t at, uint64_t limit, ExtensionFile* out) {
    int32_t count = 0;
    uint32_t* entries = nullptr;
    GameDataRecord r(file, at, limit, "an extension file");
    uint32_t nameAt = 0, finalAt = 0, initAt = 0;
    int32_t kind = 0;
    bool ok = r.U32(&nameAt) && r.U32(&finalAt) && r.U32(&initAt) && r.I32(&kind);
    ok = ok && file.OffsetList(static_cast<uint32_t>(r.Position()), limit, 24, "extension function", &count,
                               &entries);
    const char* name = nullptr;
    const char* finalName = nullptr;
    const char* initName = nullptr;
    ok = ok && file.Text(nameAt, &name, "an extension file's name") &&
         file.Text(finalAt, &finalName, "an extension file's final function") &&
         file.Text(initAt, &initName, "an extension file's init function");
    if (ok) {
        out->fileName = TextOrEmpty(name);
        out->finalFunction = TextOrEmpty(finalName);
        out->initFunction = TextOrEmpty(initName);
        out->kind = kind;
        out->functions.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count && ok; ++i) {
            out->functions[static_cast<size_t>(i)] = std::make_unique<ExtensionFunction>();
            if (entries[i] != 0)
                ok = ReadFunction(file, entries[i], limit, out->functions[static_cast<size_t>(i)].get());
        }
    }
    delete[] entries;
    return ok;
}

bool ReadPackage(GameDataView& file, uint32_t at, uint64_t limit, ExtensionPackage* out) {
    int32_t count = 0;
    uint32_t* entries = nullptr;
    GameDataRecord r(file, at, limit, "an extension package");
    uint32_t nameAt = 0, secondAt = 0, thirdAt = 0;
    bool ok = r.U32(&nameAt) && r.U32(&secondAt) && r.U32(&thirdAt);
    ok = ok &&
         file.OffsetList(static_cast<uint32_t>(r.Position()), limit, 20, "extension file", &count, &entries);
    const char* name = nullptr;
    const char* second = nullptr;
    const char* third = nullptr;
    ok = ok && file.Text(nameAt, &name, "an extension package's name") &&
         file.Text(secondAt, &second, "an extension package's text") &&
         file.Text(thirdAt, &third, "an extension package's text");
    if (ok) {
        out->name = TextOrEmpty(name);
        out->second = TextOrEmpty(second);
        out->third = TextOrEmpty(third);
        out->files.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count && ok; ++i) {
            out->files[static_cast<size_t>(i)] = std::make_unique<ExtensionFile>();
            if (entries[i] != 0)
                ok = ReadFile(file, entries[i], limit, out->files[static_cast<size_t>(i)].get());
        }
    }
    delete[] entries;
    return ok;
}

// Runs the init or final function `name` of package `package`: a script of that name first, else
// one of the package's own functions.
bool RunPackageFunction(ExtensionPackage& package, const std::string& name, const char* missingFormat) {
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    if (int32_t script = Script_FindByName(name.c_str()); script >= 0) {
        auto* instance = new CInstance(0.0f, 0.0f, 0, 0, false);
        const bool ok = Script_Perform(script, instance, instance, 0, &result, nullptr);
        ScriptValue_Release(&result);
        delete instance;
        if (!ok) {
            Error_ShowMessage(Error_GetLastErrorText() ? Error_GetLastErrorText() : name.c_str(), true);
            return false;
        }
        return true;
    }
    ExtensionFunction* f = package.Find(name.c_str());
    if (!f) {
        char text[512];
        snprintf(text, sizeof text, missingFormat, name.c_str());
        Error_ShowMessage(text, true);
        return false;
    }
    Extension_CallFunction(f->id, 0, nullptr, &result);
    ScriptValue_Release(&result);
    return true;
}

bool RunPackageFunctions(bool init) {
    for (auto& package : g.packages) {
        if (!package) continue;
        for (auto& file : package->files) {
            if (!file) continue;
            const std::string& name = init ? file->initFunction : file->finalFunction;
            if (name.empty()) continue;
            if (!RunPackageFunction(*package, name,
                                    init ? "Could not locate initialization function %s"
                                         : "Could not locate finalization function %s"))
                return false;
        }
    }
    return true;
}

}  // namespace

void Extension_Init() {
    Extension_Reset();
}

bool EXTN_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    const uint64_t limit = static_cast<uint64_t>(offset) + length;
    int32_t count = 0;
    uint32_t* entries = nullptr;
    if (!file.OffsetList(offset, limit, 16, "extension package", &count, &entries)) return false;
    Extension_Reset();
    bool ok = true;
    g.packages.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        auto package = std::make_unique<ExtensionPackage>();
        package->name = "temp" + std::to_string(Random_Int(999));
        ok = ReadPackage(file, entries[i], limit, package.get());
        g.packages[static_cast<size_t>(i)] = std::move(package);
    }
    delete[] entries;
    if (!ok) Extension_Reset();
    return ok;
}

bool Extension_Prepare() {
    for (auto& package : g.packages) {
        if (!package) continue;
        if (package->name == "QuexoGames") {
            package.reset();
            continue;
        }
        for (auto& file : package->files)
            if (file)
                for (const ExtensionConstant& c : file->constants)
                    Code_Constant_Define(c.name.c_str());
    }
    int32_t largest = 0;
    for (auto& package : g.packages)
        if (package)
            for (auto& file : package->files)
                if (file)
                    for (auto& f : file->functions)
                        if (f && f->id > largest) largest = f->id;
    g.largestId = largest;
    g.externalIds.assign(static_cast<size_t>(largest) + 1, -1);
    g.callKinds.assign(static_cast<size_t>(largest) + 1, kCallLibrary);
    g.functions.assign(static_cast<size_t>(largest) + 1, nullptr);
    for (auto& package : g.packages) {
        if (!package) continue;
        for (auto& file : package->files) {
            if (!file) continue;
            for (auto& f : file->functions) {
                if (!f || f->id < 0) continue;
                const auto at = static_cast<size_t>(f->id);
                f->package = package.get();
                g.functions[at] = f.get();
                if (file->kind == kFileLibrary) {
                    int32_t kinds[kKindCount + 1] = {};
                    for (int k = 0; k < kKindCount; ++k)
                        kinds[k] = f->kinds[k] == 1 ? 1 : 0;
                    g.externalIds[at] = DLL_Define(file->fileName.c_str(), f->externalName.c_str(),
                                                   f->callingKind == kCallerCleans ? 0 : 1, f->argc, kinds,
                                                   f->returnKind == 1);
                    g.callKinds[at] = kCallLibrary;
                } else if (file->kind == kFileNoImplementation) {
                    g.callKinds[at] = kCallNothing;
                    f->reserved.clear();
                }
            }
        }
    }
    g.prepared = true;
    return true;
}

int32_t Extension_FindFunction(const char* name) {
    if (!name) return -1;
    for (const auto& package : g.packages) {
        if (!package) continue;
        if (ExtensionFunction* f = package->Find(name); f && f->id >= 0) return f->id;
    }
    return -1;
}

bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result) {
    if (!g.prepared || id < 0 || id > g.largestId) return false;
    const auto at = static_cast<size_t>(id);
    switch (g.callKinds[at]) {
        case kCallLibrary:
            DLL_Call(g.externalIds[at], argc, args, result);
            return true;
        case kCallNothing:
            return true;
        default:
            return false;
    }
}

bool Extension_RunInitFunctions() {
    return RunPackageFunctions(true);
}

bool Extension_RunFinalFunctions() {
    return RunPackageFunctions(false);
}

void Extension_Reset() {
    g = ExtensionState();
}
