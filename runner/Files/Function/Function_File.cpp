#include "Files/Function/Function_File.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Http.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_Csv.h"
#include "Files/IO/IO_FileTables.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_Ini.h"
#include "Files/IO/IO_Json.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Zip.h"
#include "Platform/MemoryManager.h"

namespace {

std::vector<std::string> g_parameters;
IniFile* g_ini = nullptr;

std::string SavePath(const char* name) {
    std::string path;
    LoadSave_ResolveWrite(name, &path);
    return path;
}

std::string BundlePath(const char* name) {
    std::string path;
    LoadSave_ResolveRead(name, &path);
    return path;
}

bool EntryExists(const std::string& path) {
    struct stat info;
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

// The save-area path when that file exists, else the bundle path when that one exists, else "".
std::string ExistingEither(const char* name) {
    std::string save = SavePath(name);
    if (LoadSave_FileExists(save.c_str())) return save;
    std::string bundle = BundlePath(name);
    if (LoadSave_FileExists(bundle.c_str())) return bundle;
    return "";
}

std::string TakeText(char* text) {
    std::string s = text ? text : "";
    MM_FREE(text);
    return s;
}

// ---- Files and folders ----

BUILTIN(F_FileExists) {
    const char* name = QZGS(args, 0);
    const bool exists =
        LoadSave_FileExists(BundlePath(name).c_str()) || LoadSave_FileExists(SavePath(name).c_str());
    Result_SetReal(result, exists ? 1 : 0);
}

BUILTIN(F_FileDelete) {
    const char* name = QZGS(args, 0);
    if (!LoadSave_FileExists(SavePath(name).c_str())) return;
    Result_SetReal(result, LoadSave_DeleteSaveFile(name) ? 1 : 0);
}

BUILTIN(F_FileRename) {
    const char* from = QZGS(args, 0);
    const char* to = QZGS(args, 1);
    const std::string source = SavePath(from);
    if (!LoadSave_FileExists(source.c_str())) return;
    const std::string target = SavePath(to);
    const bool ok =
        !target.empty() && !LoadSave_IsSaveRoot(target) && rename(source.c_str(), target.c_str()) == 0;
    Result_SetReal(result, ok ? 1 : 0);
}

BUILTIN(F_FileCopy) {
    const char* from = QZGS(args, 0);
    const char* to = QZGS(args, 1);
    Result_SetReal(result, -1);
    const std::string source = ExistingEither(from);
    const std::string target = SavePath(to);
    if (!target.empty()) File_CreateParentDirectory(target.c_str());
    int64_t size = 0;
    void* bundled = nullptr;
    FILE* in = source.empty() ? nullptr : File_OpenUTF8(source.c_str(), "rb");
    if (!in) bundled = LoadSave_ReadBundleFile(from, &size);
    if (!in && !bundled) {
        TraceConsole->Output("Unable to open source file %s\n", from ? from : "");
        return;
    }
    FILE* out = target.empty() || LoadSave_IsSaveRoot(target) ? nullptr : File_OpenUTF8(target.c_str(), "wb");
    if (!out) {
        TraceConsole->Output("Unable to open destination file %s\n", to ? to : "");
        if (in) fclose(in);
        MM_FREE(bundled);
        return;
    }
    bool ok = true;
    if (in) {
        char block[4096];
        size_t n;
        while ((n = fread(block, 1, sizeof block, in)) > 0) {
            if (fwrite(block, 1, n, out) != n) {
                ok = false;
                break;
            }
        }
        fclose(in);
    } else {
        ok = size == 0 || fwrite(bundled, 1, static_cast<size_t>(size), out) == static_cast<size_t>(size);
        MM_FREE(bundled);
    }
    if (fclose(out) != 0) ok = false;
    if (ok) Result_SetReal(result, 0);
}

BUILTIN(F_DirectoryExists) {
    const char* name = QZGS(args, 0);
    const bool exists =
        Directory_Exists(SavePath(name).c_str()) || Directory_Exists(BundlePath(name).c_str());
    Result_SetReal(result, exists ? 1 : 0);
}

BUILTIN(F_DirectoryCreate) {
    const std::string path = SavePath(QZGS(args, 0));
    Result_SetReal(result, !path.empty() && File_CreateDirectoryTree(path.c_str()) ? 1 : 0);
}

BUILTIN(F_DirectoryDestroy) {
    const char* name = QZGS(args, 0);
    (void)result;
    if (!name) return;
    const std::string path = SavePath(name);
    if (!path.empty()) Directory_DeleteTree(path.c_str());
}

BUILTIN(F_FileFindFirst) {
    const char* mask = QZGS(args, 0);
    const double attributes = QZGR(args, 1);
    Result_SetString(result, "");
    FileFind_Results.Clear();
    const std::string saveMask = SavePath(mask);
    const std::string bundleMask = BundlePath(mask);
    File_FindMatches(&FileFind_Results, saveMask.c_str(), bundleMask.c_str(), attributes);
    if (!FileFind_Results.names.empty()) {
        FileFind_Results.active = true;
        Result_SetString(result, FileFind_Results.names[0].c_str());
    }
}

BUILTIN(F_FileFindNext) {
    (void)args;
    Result_SetString(result, "");
    FileFindList& list = FileFind_Results;
    if (!list.active) return;
    ++list.index;
    if (list.index >= 0 && list.index < static_cast<int32_t>(list.names.size())) {
        Result_SetString(result, list.names[list.index].c_str());
    }
}

BUILTIN(F_FileFindClose) {
    (void)args;
    (void)result;
    if (FileFind_Results.active) FileFind_Results.Clear();
    FileFind_Results.active = false;
}

BUILTIN(F_FileAttributes) {
    const char* name = QZGS(args, 0);
    std::string path = SavePath(name);
    if (!EntryExists(path)) path = BundlePath(name);
    Result_SetReal(result, EntryExists(path) ? (File_GetAttributes(path.c_str()) & 0x37) : 0);
}

BUILTIN(F_ZipUnzip) {
    const char* archive = QZGS(args, 0);
    const char* folder = QZGS(args, 1);
    Result_SetReal(result, 0);
    std::string source = SavePath(archive);
    if (!LoadSave_FileExists(source.c_str())) {
        const std::string bundle = BundlePath(archive);
        if (LoadSave_FileExists(bundle.c_str())) source = bundle;
    }
    const std::string target = SavePath(folder);
    if (source.empty() || target.empty()) return;
    Result_SetReal(result, Zip_Unzip(source.c_str(), target.c_str(), nullptr, 0, 0));
}

// ---- File names ----

BUILTIN(F_FilenameName) {
    const char* path = QZGS(args, 0);
    Result_SetString(result, TakeText(File_GetName(path)).c_str());
}

// The folder part of a script's path: the text before its last separator, or, for a bare name,
// the folder of the file it names (save area first). `separator` gets the separator found.
std::string FolderPart(const char* path, char* separator) {
    std::string folder = TakeText(File_GetDirectory(path));
    *separator = File_FindLastChar(path, '\\') ? '\\' : '/';
    if (!folder.empty()) return folder;
    const std::string resolved = ExistingEither(path);
    *separator = '/';
    return resolved.empty() ? "" : TakeText(File_GetDirectory(resolved.c_str()));
}

BUILTIN(F_FilenamePath) {
    const char* path = QZGS(args, 0);
    if (!path) {
        Error_ReportScriptError("null string passed to filename_path", true);
        return;
    }
    char separator;
    const std::string folder = FolderPart(path, &separator);
    Result_SetString(result, folder.empty() ? "" : (folder + separator).c_str());
}

BUILTIN(F_FilenameDir) {
    const char* path = QZGS(args, 0);
    if (!path) {
        Error_ReportScriptError("null string passed to filename_dir", true);
        return;
    }
    char separator;
    std::string folder = FolderPart(path, &separator);
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    Result_SetString(result, folder.c_str());
}

BUILTIN(F_FilenameDrive) {
    Result_SetString(result, TakeText(File_GetDrive(QZGS(args, 0))).c_str());
}

BUILTIN(F_FilenameExt) {
    Result_SetString(result, TakeText(File_GetExtension(QZGS(args, 0))).c_str());
}

BUILTIN(F_FilenameChangeExt) {
    const char* path = QZGS(args, 0);
    const char* ext = QZGS(args, 1);
    if (!ext) ext = "";
    if (!path) {
        Result_SetString(result, "");
        return;
    }
    std::string text = path;
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        if (*ext && *ext != '.') text += '.';
    } else {
        text.resize(dot);
    }
    text += ext;
    Result_SetString(result, text.c_str());
}

// ---- Processes, command line, environment ----

BUILTIN(F_ExecuteProgram) {
    const char* program = QZGS(args, 0);
    const char* arguments = QZGS(args, 1);
    const bool wait = QZGB(args, 2);
    const std::string folder = TakeText(CurrentDirectory_Get());
    if (Process_Execute(program, arguments, folder.c_str(), wait ? 1 : 0)) {
        Result_SetReal(result, 0);
    } else {
        TraceConsole->Output("Cannot execute %s\n", program ? program : "");
        Result_SetReal(result, -1);
    }
}

BUILTIN(F_ExecuteShell) {
    const char* program = QZGS(args, 0);
    const char* arguments = QZGS(args, 1);
    if (!program) return;
    const std::string folder = TakeText(CurrentDirectory_Get());
    if (Shell_Open(program, arguments, folder.c_str())) {
        Result_SetReal(result, 0);
    } else {
        TraceConsole->Output("Cannot execute %s\n", program);
        Result_SetReal(result, -1);
    }
}

BUILTIN(F_ParameterCount) {
    (void)args;
    Result_SetReal(result, static_cast<double>(g_parameters.size()));
}

BUILTIN(F_ParameterString) {
    const int32_t i = QZGI32(args, 0);
    const bool inRange = i >= 0 && i < static_cast<int32_t>(g_parameters.size());
    Result_SetString(result, inRange ? g_parameters[i].c_str() : "");
}

BUILTIN(F_EnvironmentGetVariable) {
    const char* name = QZGS(args, 0);
    char* value = name ? GetEnvironmentUtf8(name) : nullptr;
    Result_SetString(result, value ? value : "");
    MM_FREE(value);
}

// ---- Ini files ----

void CloseIni(ScriptValue* result) {
    if (!g_ini) {
        if (result) Result_SetString(result, "");
        return;
    }
    const std::string text = g_ini->GetText();
    if (result) Result_SetString(result, text.c_str());
    delete g_ini;
    g_ini = nullptr;
}

BUILTIN(F_IniOpenFromString) {
    const char* text = QZGS(args, 0);
    (void)result;
    CloseIni(nullptr);
    g_ini = new IniFile();
    g_ini->LoadFromText(text ? text : "");
}

BUILTIN(F_IniOpen) {
    const char* name = QZGS(args, 0);
    (void)result;
    if (!name) return;
    CloseIni(nullptr);
    g_ini = new IniFile(name, false);
}

BUILTIN(F_IniClose) {
    (void)args;
    CloseIni(result);
}

bool IniOpen(const char* report) {
    if (g_ini) return true;
    Builtin_ReportError(report);
    return false;
}

// An ini default as text: reals with two decimals, whole 64-bit numbers as they are, anything
// else in its usual text form.
std::string DefaultText(ScriptValue* value) {
    char text[400];
    if (value->Is(ValueKind::Real)) {
        snprintf(text, sizeof text, "%.2f", value->real);
        return text;
    }
    if (value->Is(ValueKind::Int64)) {
        snprintf(text, sizeof text, "%lld", static_cast<long long>(value->i64));
        return text;
    }
    return ScriptValue_TextForm(value);
}

constexpr const char* kReadUndefined = "Trying to read from undefined INI file";
constexpr const char* kChangeUndefined = "Trying to change undefined INI file";

BUILTIN(F_IniReadString) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    if (!IniOpen(kReadUndefined)) return;
    if (const IniKey* k = g_ini->FindKey(section, key)) {
        Result_SetString(result, k->value.c_str());
    } else {
        Result_SetString(result, DefaultText(&args[2]).c_str());
    }
}

BUILTIN(F_IniReadReal) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    const double fallback = QZGR(args, 2);
    Result_SetReal(result, fallback);
    if (!IniOpen(kReadUndefined)) return;
    if (const IniKey* k = g_ini->FindKey(section, key)) Result_SetReal(result, atof(k->value.c_str()));
}

BUILTIN(F_IniWriteString) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    const char* value = QZGS(args, 2);
    (void)result;
    if (IniOpen(kReadUndefined)) g_ini->WriteString(section, key, value);
}

BUILTIN(F_IniWriteReal) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    const double value = QZGR(args, 2);
    (void)result;
    if (!IniOpen(kReadUndefined)) return;
    char text[256];
    snprintf(text, sizeof text, "%f", value);
    g_ini->WriteString(section, key, text);
}

BUILTIN(F_IniKeyExists) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    if (IniOpen(kReadUndefined)) Result_SetReal(result, g_ini->FindKey(section, key) ? 1 : 0);
}

BUILTIN(F_IniSectionExists) {
    const char* section = QZGS(args, 0);
    if (IniOpen(kReadUndefined)) Result_SetReal(result, g_ini->FindSection(section) ? 1 : 0);
}

BUILTIN(F_IniKeyDelete) {
    const char* section = QZGS(args, 0);
    const char* key = QZGS(args, 1);
    (void)result;
    if (IniOpen(kChangeUndefined)) g_ini->DeleteKey(section, key);
}

BUILTIN(F_IniSectionDelete) {
    const char* section = QZGS(args, 0);
    (void)result;
    if (IniOpen(kChangeUndefined)) g_ini->DeleteSection(section);
}

// ---- JSON and CSV ----

BUILTIN(F_JsonEncode) {
    const int32_t index = QZGI32(args, 0);
    Result_SetString(result, Json_EncodeMap(index).c_str());
}

BUILTIN(F_JsonDecode) {
    const int32_t index = args[0].Is(ValueKind::String) ? Json_DecodeText(ScriptValue_GetText(&args[0]))
                                                        : Json_DecodeNumber(QZGR(args, 0));
    Result_SetReal(result, index);
}

BUILTIN(F_LoadCsv) {
    if (!args[0].Is(ValueKind::String)) {
        Builtin_ReportError("load_csv - parameter should be a filename");
        Result_SetReal(result, -1);
        return;
    }
    Result_SetReal(result, CSV_Load(ScriptValue_GetText(&args[0])));
}

}  // namespace

const BuiltinRow kRows[] = {
    {"file_exists", F_FileExists, 1, 0},
    {"file_delete", F_FileDelete, 1, 0},
    {"file_rename", F_FileRename, 2, 0},
    {"file_copy", F_FileCopy, 2, 0},
    {"directory_exists", F_DirectoryExists, 1, 0},
    {"directory_create", F_DirectoryCreate, 1, 0},
    {"directory_destroy", F_DirectoryDestroy, 1, 0},
    {"file_find_first", F_FileFindFirst, 2, 0},
    {"file_find_next", F_FileFindNext, 0, 0},
    {"file_find_close", F_FileFindClose, 0, 0},
    {"file_attributes", F_FileAttributes, 2, 0},
    {"filename_name", F_FilenameName, 1, 0},
    {"filename_path", F_FilenamePath, 1, 0},
    {"filename_dir", F_FilenameDir, 1, 0},
    {"filename_drive", F_FilenameDrive, 1, 0},
    {"filename_ext", F_FilenameExt, 1, 0},
    {"filename_change_ext", F_FilenameChangeExt, 2, 0},
    {"execute_program", F_ExecuteProgram, 3, 0},
    {"execute_shell", F_ExecuteShell, 2, 0},
    {"parameter_count", F_ParameterCount, 0, 0},
    {"parameter_string", F_ParameterString, 1, 0},
    {"environment_get_variable", F_EnvironmentGetVariable, 1, 0},
    {"ini_open_from_string", F_IniOpenFromString, 1, 0},
    {"ini_open", F_IniOpen, 1, 0},
    {"ini_close", F_IniClose, 0, 0},
    {"ini_read_string", F_IniReadString, 3, 0},
    {"ini_read_real", F_IniReadReal, 3, 0},
    {"ini_write_string", F_IniWriteString, 3, 0},
    {"ini_write_real", F_IniWriteReal, 3, 0},
    {"ini_key_exists", F_IniKeyExists, 2, 0},
    {"ini_section_exists", F_IniSectionExists, 1, 0},
    {"ini_key_delete", F_IniKeyDelete, 2, 0},
    {"ini_section_delete", F_IniSectionDelete, 1, 0},
    {"http_post_string", F_HttpPostString, 2, 0},
    {"http_get", F_HttpGet, 1, 0},
    {"http_get_file", F_HttpGetFile, 2, 0},
    {"http_request", F_HttpRequest, 4, 0},
    {"json_encode", F_JsonEncode, 1, 0},
    {"json_decode", F_JsonDecode, 1, 0},
    {"zip_unzip", F_ZipUnzip, 2, 0},
    {"load_csv", F_LoadCsv, 1, 1},
};

void FileBuiltins_Register() {
    FileTables_RegisterBuiltins();
    Builtin_AddRows(kRows);
}

void FileBuiltins_SetParameters(int count, const char* const* words) {
    g_parameters.clear();
    for (int i = 0; i < count && words; ++i)
        g_parameters.emplace_back(words[i] ? words[i] : "");
}

void FileBuiltins_Reset() {
    CloseIni(nullptr);
    FileFind_Results.Clear();
    g_parameters.clear();
}
