#include "Files/IO/IO_FileTables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_FileHandle.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

constexpr int32_t kLineLimit = 1024;  // characters an old-style read returns at most

struct BinarySlot {
    std::string path;
    int32_t mode = 0;  // 0 read, 1 write, 2 read and write
    FileHandle* handle = nullptr;
    bool used = false;
};

enum TextState : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

struct TextSlot {
    std::string path;
    FileHandle* handle = nullptr;  // ids 1 to 31
    FILE* stream = nullptr;        // id 0
    int32_t state = kClosed;
};

BinarySlot g_binary[FILE_TABLE_SIZE];
TextSlot g_text[FILE_TABLE_SIZE];
// The mode text of the last binary open; a mode number outside 0 to 2 opens with it again.
std::string g_binaryModeText;
int32_t g_binaryMode = 0;

const char* const kNoFreeId = "Cannot open another file (maximum exceeded).";

// The path a reader opens: the save-area file when it exists, else the bundle file when it exists.
// With `orSave`, the save-area path when neither exists; otherwise "".
std::string ExistingPath(const char* name, bool orSave) {
    std::string save, bundle;
    const bool saveOk = LoadSave_ResolveWrite(name, &save);
    if (saveOk && LoadSave_FileExists(save.c_str())) return save;
    if (LoadSave_ResolveRead(name, &bundle) && LoadSave_FileExists(bundle.c_str())) return bundle;
    return orSave && saveOk ? save : "";
}

BinarySlot* BinarySlotOf(int32_t id) {
    return id >= 1 && id < FILE_TABLE_SIZE && g_binary[id].used ? &g_binary[id] : nullptr;
}

int32_t FreeTextId() {
    for (int32_t id = 1; id < FILE_TABLE_SIZE; ++id) {
        if (g_text[id].state == kClosed) return id;
    }
    return -1;
}

TextSlot* TextSlotIn(int32_t id, int32_t state) {
    return id >= 1 && id < FILE_TABLE_SIZE && g_text[id].state == state && g_text[id].handle ? &g_text[id]
                                                                                             : nullptr;
}

void CloseTextSlot(TextSlot* slot) {
    if (slot->handle) FileHandle_Close(slot->handle);
    if (slot->stream) fclose(slot->stream);
    slot->handle = nullptr;
    slot->stream = nullptr;
    slot->path.clear();
    slot->state = kClosed;
}

// ---- Binary files ----

BUILTIN(F_FileBinOpen) {
    const char* name = QZGS(args, 0);
    const int32_t mode = QZGI32(args, 1);
    Result_SetReal(result, -1);
    int32_t id = 1;
    while (id < FILE_TABLE_SIZE && g_binary[id].used)
        ++id;
    if (id >= FILE_TABLE_SIZE) {
        Builtin_ReportError(kNoFreeId);
        return;
    }
    BinarySlot& slot = g_binary[id];
    if (slot.handle) {
        FileHandle_Close(slot.handle);
        slot.handle = nullptr;
    }
    if (mode >= 0 && mode <= 2) {
        static const char* const kModes[3] = {"rb", "wb", "rw"};
        g_binaryModeText = kModes[mode];
        g_binaryMode = mode;
    }
    const std::string path = ExistingPath(name, true);
    FileHandle* handle = nullptr;
    if (!path.empty() && !g_binaryModeText.empty()) {
        if (g_binaryMode != 0) File_CreateParentDirectory(path.c_str());
        handle = FileHandle_Open(path.c_str(), g_binaryModeText.c_str());
    }
    if (!handle) {
        TraceConsole->Output("Error opening binary file %s\n", name ? name : "");
        return;
    }
    slot.path = path;
    slot.mode = g_binaryMode;
    slot.handle = handle;
    slot.used = true;
    Result_SetReal(result, id);
}

BUILTIN(F_FileBinRewrite) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    if (!slot) {
        Builtin_ReportError("Trying to rewrite unopened file.");
        return;
    }
    FileHandle_Close(slot->handle);
    slot->handle = FileHandle_Open(slot->path.c_str(), "wb+");
    slot->mode = 1;
    (void)result;
}

BUILTIN(F_FileBinClose) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    if (!slot) {
        Builtin_ReportError("Trying to close unopened file.");
        return;
    }
    FileHandle_Close(slot->handle);
    *slot = BinarySlot();
    (void)result;
}

BUILTIN(F_FileBinPosition) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    if (!slot) {
        Builtin_ReportError("File is not opened.");
        return;
    }
    Result_SetReal(result, static_cast<double>(FileHandle_Tell(slot->handle)));
}

BUILTIN(F_FileBinSize) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    if (!slot) {
        Builtin_ReportError("File is not opened.");
        return;
    }
    const int64_t at = FileHandle_Tell(slot->handle);
    const int64_t size = FileHandle_Seek(slot->handle, 0, 2);
    FileHandle_Seek(slot->handle, at, 0);
    Result_SetReal(result, static_cast<double>(size));
}

BUILTIN(F_FileBinSeek) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    const int64_t position = QZGI64(args, 1);
    if (!slot) {
        Builtin_ReportError("File is not opened.");
        return;
    }
    FileHandle_Seek(slot->handle, position, 0);
    (void)result;
}

BUILTIN(F_FileBinReadByte) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    Result_SetReal(result, 0);
    if (!slot) {
        Builtin_ReportError("File is not opened.");
        return;
    }
    if (slot->mode == 1 || FileHandle_AtEnd(slot->handle)) {
        Builtin_ReportError("Error reading byte.");
        return;
    }
    Result_SetReal(result, FileHandle_ReadChar(slot->handle));
}

BUILTIN(F_FileBinWriteByte) {
    BinarySlot* slot = BinarySlotOf(QZGI32(args, 0));
    const uint8_t byte = static_cast<uint8_t>(QZGI32(args, 1));
    if (!slot) {
        Builtin_ReportError("File is not opened.");
        return;
    }
    if (slot->mode != 0) FileHandle_Write(&byte, 1, 1, slot->handle);
    (void)result;
}

// ---- Text files ----

BUILTIN(F_FileTextOpenFromString) {
    Result_SetReal(result, -1);
    const int32_t id = FreeTextId();
    if (id < 0) {
        Builtin_ReportError(kNoFreeId);
        return;
    }
    if (!args[0].Is(ValueKind::String)) {
        TraceConsole->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = ScriptValue_GetText(&args[0]);
    FileHandle* handle = FileHandle_OpenMemory(text, text ? static_cast<int64_t>(strlen(text)) : 0);
    if (!handle) return;
    g_text[id].handle = handle;
    g_text[id].path = "FileFromString";
    g_text[id].state = kReading;
    Result_SetReal(result, id);
}

// Opens a text file whose real path is already known; -1 and the trace line when it fails.
void OpenText(ScriptValue* result, const char* name, const std::string& path, const char* mode,
              int32_t state) {
    const int32_t id = FreeTextId();
    FileHandle* handle = nullptr;
    if (!path.empty()) {
        if (state == kWriting) File_CreateParentDirectory(path.c_str());
        handle = FileHandle_Open(path.c_str(), mode);
    }
    if (!handle) {
        TraceConsole->Output("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
        Result_SetReal(result, -1);
        return;
    }
    g_text[id].handle = handle;
    g_text[id].path = path;
    g_text[id].state = state;
    Result_SetReal(result, id);
}

bool CheckFreeTextId(ScriptValue* result) {
    if (FreeTextId() >= 0) return true;
    Builtin_ReportError(kNoFreeId);
    Result_SetReal(result, -1);
    return false;
}

BUILTIN(F_FileTextOpenRead) {
    const char* name = QZGS(args, 0);
    if (!CheckFreeTextId(result)) return;
    OpenText(result, name, ExistingPath(name, false), "rt", kReading);
}

BUILTIN(F_FileTextOpenWrite) {
    const char* name = QZGS(args, 0);
    if (!CheckFreeTextId(result)) return;
    std::string path;
    LoadSave_ResolveWrite(name, &path);
    OpenText(result, name, path, "w", kWriting);
}

BUILTIN(F_FileTextOpenAppend) {
    const char* name = QZGS(args, 0);
    if (!CheckFreeTextId(result)) return;
    std::string path, bundle;
    LoadSave_ResolveWrite(name, &path);
    // A file that only the bundle has is first copied to the save area, which the append changes.
    if (!path.empty() && !LoadSave_FileExists(path.c_str()) && LoadSave_ResolveRead(name, &bundle) &&
        LoadSave_FileExists(bundle.c_str())) {
        if (FileHandle* source = FileHandle_Open(bundle.c_str(), "rb")) {
            if (FileHandle* copy = FileHandle_Open(path.c_str(), "wb")) {
                FileHandle_Write(source->data, 1, static_cast<size_t>(source->size), copy);
                FileHandle_Close(copy);
            }
            FileHandle_Close(source);
        }
    }
    OpenText(result, name, path, "a+", kWriting);
}

BUILTIN(F_FileTextClose) {
    const int32_t id = QZGI32(args, 0);
    (void)result;
    if (id < 1 || id >= FILE_TABLE_SIZE) {
        Builtin_ReportError("Trying to close text file that has not been opened.");
        return;
    }
    CloseTextSlot(&g_text[id]);
}

TextSlot* Reading(ScriptValue* args) {
    TextSlot* slot = TextSlotIn(QZGI32(args, 0), kReading);
    if (!slot) Builtin_ReportError("File is not opened for reading.");
    return slot;
}

TextSlot* Writing(ScriptValue* args) {
    TextSlot* slot = TextSlotIn(QZGI32(args, 0), kWriting);
    if (!slot) Builtin_ReportError("File not opened for writing.");
    return slot;
}

BUILTIN(F_FileTextEof) {
    if (TextSlot* slot = Reading(args)) Result_SetReal(result, FileHandle_AtEnd(slot->handle) ? 1 : 0);
}

BUILTIN(F_FileTextEoln) {
    if (TextSlot* slot = Reading(args)) Result_SetReal(result, FileHandle_AtLineEnd(slot->handle) ? 1 : 0);
}

BUILTIN(F_FileTextReadString) {
    TextSlot* slot = Reading(args);
    if (!slot) return;
    std::string text;
    while (!FileHandle_AtLineEnd(slot->handle)) {
        const int c = FileHandle_ReadChar(slot->handle);
        if (c != 0xFF) text += static_cast<char>(c);
    }
    Result_SetString(result, text.c_str());
}

BUILTIN(F_FileTextReadReal) {
    TextSlot* slot = Reading(args);
    if (!slot) return;
    double value = 0;
    FileHandle_ReadReal(slot->handle, &value);
    Result_SetReal(result, value);
}

BUILTIN(F_FileTextReadln) {
    TextSlot* slot = Reading(args);
    if (!slot) return;
    FileHandle* h = slot->handle;
    std::string text;
    while (!FileHandle_AtEnd(h)) {
        const char c = static_cast<char>(h->data[h->position++]);
        text += c;
        if (c == '\n') break;
    }
    Result_SetString(result, text.c_str());
}

BUILTIN(F_FileTextWriteString) {
    TextSlot* slot = Writing(args);
    const char* text = QZGS(args, 1);
    if (slot && text) FileHandle_WriteText(slot->handle, text);
    (void)result;
}

BUILTIN(F_FileTextWriteReal) {
    TextSlot* slot = Writing(args);
    const double value = QZGR(args, 1);
    if (!slot) return;
    char text[64];
    snprintf(text, sizeof text, "%g ", value);
    FileHandle_WriteText(slot->handle, text);
    (void)result;
}

BUILTIN(F_FileTextWriteln) {
    if (TextSlot* slot = Writing(args)) FileHandle_WriteText(slot->handle, "\n");
    (void)result;
}

// ---- The old-style file (id 0): a C stream with CR LF line ends ----

TextSlot& Old() {
    return g_text[0];
}

void CloseOld() {
    TextSlot& slot = Old();
    if (slot.stream) fclose(slot.stream);
    slot.stream = nullptr;
    slot.path.clear();
    slot.state = kClosed;
}

// The next character with CR LF read as LF, or EOF.
int OldGetc(FILE* f) {
    const int c = getc(f);
    if (c != '\r') return c;
    const int next = getc(f);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, f);
    return c;
}

void OldWrite(FILE* f, const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') fputc('\r', f);
        fputc(*p, f);
    }
}

FILE* OldStream(int32_t state, const char* report) {
    if (Old().state != state || !Old().stream) {
        Builtin_ReportError(report);
        return nullptr;
    }
    return Old().stream;
}

BUILTIN(F_FileOpenRead) {
    const char* name = QZGS(args, 0);
    (void)result;
    CloseOld();
    if (!name) return;
    const std::string path = ExistingPath(name, false);
    if (path.empty() || !File_Exists(path.c_str())) return;
    if (FILE* f = File_OpenUTF8(path.c_str(), "rb")) {
        Old().stream = f;
        Old().path = path;
        Old().state = kReading;
    }
}

void OpenOldForWriting(const char* name, const char* mode, const char* report) {
    CloseOld();
    std::string path;
    FILE* f = nullptr;
    if (name && LoadSave_ResolveWrite(name, &path) && !LoadSave_IsSaveRoot(path)) {
        File_CreateParentDirectory(path.c_str());
        f = File_OpenUTF8(path.c_str(), mode);
    }
    if (!f) {
        Builtin_ReportError(report);
        return;
    }
    Old().stream = f;
    Old().path = path;
    Old().state = kWriting;
}

BUILTIN(F_FileOpenWrite) {
    OpenOldForWriting(QZGS(args, 0), "w+b", "Error opening file for writing.");
    (void)result;
}

BUILTIN(F_FileOpenAppend) {
    OpenOldForWriting(QZGS(args, 0), "a+b", "Error opening file for appending.");
    (void)result;
}

BUILTIN(F_FileClose) {
    CloseOld();
    (void)result;
    (void)args;
}

BUILTIN(F_FileEof) {
    (void)args;
    if (FILE* f = OldStream(kReading, "File is not opened for reading."))
        Result_SetReal(result, feof(f) ? 1 : 0);
}

// Characters up to the line end (consumed and, with `keep`, kept) or the end, at most kLineLimit.
std::string OldReadLine(FILE* f, bool keep) {
    std::string text;
    while (static_cast<int32_t>(text.size()) < kLineLimit) {
        const int c = OldGetc(f);
        if (c == EOF) break;
        if (c == '\n' || c == '\r') {
            if (keep) text += static_cast<char>(c);
            break;
        }
        text += static_cast<char>(c);
    }
    return text;
}

BUILTIN(F_FileReadString) {
    (void)args;
    if (FILE* f = OldStream(kReading, "File not opened for reading.")) {
        Result_SetString(result, OldReadLine(f, false).c_str());
    }
}

BUILTIN(F_FileReadReal) {
    (void)args;
    if (FILE* f = OldStream(kReading, "File not opened for reading.")) {
        double value = 0;
        if (fscanf(f, "%lf", &value) != 1) value = 0;
        Result_SetReal(result, value);
    }
}

BUILTIN(F_FileReadln) {
    (void)args;
    if (FILE* f = OldStream(kReading, "File not opened for reading.")) {
        std::string text;
        while (static_cast<int32_t>(text.size()) < kLineLimit) {
            const int c = OldGetc(f);
            if (c == EOF) break;
            text += static_cast<char>(c);
            if (c == '\n') break;
        }
        Result_SetString(result, text.c_str());
    }
}

BUILTIN(F_FileWriteString) {
    const char* text = QZGS(args, 0);
    if (FILE* f = OldStream(kWriting, "File not opened for writing.")) OldWrite(f, text ? text : "");
    (void)result;
}

BUILTIN(F_FileWriteReal) {
    const double value = QZGR(args, 0);
    if (FILE* f = OldStream(kWriting, "File not opened for writing.")) fprintf(f, "%10.4f", value);
    (void)result;
}

BUILTIN(F_FileWriteln) {
    (void)args;
    if (FILE* f = OldStream(kWriting, "File not opened for writing.")) OldWrite(f, "\n");
    (void)result;
}

}  // namespace

void FileTables_ClearBinary() {
    for (BinarySlot& slot : g_binary) {
        FileHandle_Discard(slot.handle);
        slot = BinarySlot();
    }
    g_binaryModeText.clear();
    g_binaryMode = 0;
}

void FileTables_ClearText() {
    for (TextSlot& slot : g_text) {
        FileHandle_Discard(slot.handle);
        if (slot.stream) fclose(slot.stream);
        slot = TextSlot();
    }
}

void FileTables_Shutdown() {
    for (BinarySlot& slot : g_binary) {
        if (slot.handle) FileHandle_Close(slot.handle);
        slot = BinarySlot();
    }
}

void TextFiles_CloseAll() {
    for (TextSlot& slot : g_text)
        CloseTextSlot(&slot);
}

FileHandle* FileTables_BinaryHandle(int32_t id) {
    BinarySlot* slot = BinarySlotOf(id);
    return slot ? slot->handle : nullptr;
}

FileHandle* FileTables_TextHandle(int32_t id) {
    return id >= 1 && id < FILE_TABLE_SIZE ? g_text[id].handle : nullptr;
}

const BuiltinRow kRows[] = {
    {"file_bin_open", F_FileBinOpen, 2, 0},
    {"file_bin_rewrite", F_FileBinRewrite, 1, 0},
    {"file_bin_close", F_FileBinClose, 1, 0},
    {"file_bin_position", F_FileBinPosition, 1, 0},
    {"file_bin_size", F_FileBinSize, 1, 0},
    {"file_bin_seek", F_FileBinSeek, 2, 0},
    {"file_bin_read_byte", F_FileBinReadByte, 1, 0},
    {"file_bin_write_byte", F_FileBinWriteByte, 2, 0},
    {"file_text_open_from_string", F_FileTextOpenFromString, 1, 0},
    {"file_text_open_read", F_FileTextOpenRead, 1, 0},
    {"file_text_open_write", F_FileTextOpenWrite, 1, 0},
    {"file_text_open_append", F_FileTextOpenAppend, 1, 0},
    {"file_text_close", F_FileTextClose, 1, 0},
    {"file_text_read_string", F_FileTextReadString, 1, 0},
    {"file_text_read_real", F_FileTextReadReal, 1, 0},
    {"file_text_readln", F_FileTextReadln, 1, 0},
    {"file_text_eof", F_FileTextEof, 1, 0},
    {"file_text_eoln", F_FileTextEoln, 1, 0},
    {"file_text_write_string", F_FileTextWriteString, 2, 0},
    {"file_text_write_real", F_FileTextWriteReal, 2, 0},
    {"file_text_writeln", F_FileTextWriteln, 1, 0},
    {"file_open_read", F_FileOpenRead, 1, 0},
    {"file_open_write", F_FileOpenWrite, 1, 0},
    {"file_open_append", F_FileOpenAppend, 1, 0},
    {"file_close", F_FileClose, 0, 0},
    {"file_read_string", F_FileReadString, 0, 0},
    {"file_read_real", F_FileReadReal, 0, 0},
    {"file_readln", F_FileReadln, 0, 0},
    {"file_eof", F_FileEof, 0, 0},
    {"file_write_string", F_FileWriteString, 1, 0},
    {"file_write_real", F_FileWriteReal, 1, 0},
    {"file_writeln", F_FileWriteln, 0, 0},
};

void FileTables_RegisterBuiltins() {
    FileTables_ClearBinary();
    FileTables_ClearText();
    Builtin_AddRows(kRows);
}
