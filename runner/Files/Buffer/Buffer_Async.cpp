#include "Files/Buffer/Buffer_Async.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kSaveLoadEvent = 72;

// Kept for platforms with save dialogs; nothing on this one reads them.
struct GroupOptions {
    std::string subtitle, slotTitle;
    bool showDialog = false;
    int32_t savePadIndex = 0;
    int32_t saveSlotSize = 0;
};

struct AsyncState {
    char* groupName = nullptr;  // the open group, or null
    AsyncSaveLoadEntry* pendingSaves = nullptr;
    AsyncSaveLoadEntry* pendingLoads = nullptr;
    GroupOptions options;
};
AsyncState g_async;

char* CopyText(const char* text) {
    const size_t n = text ? strlen(text) : 0;
    char* copy = static_cast<char*>(malloc(n + 1));
    if (!copy) abort();
    if (n) memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

void FreeEntries(AsyncSaveLoadEntry* entry) {
    while (entry) {
        AsyncSaveLoadEntry* next = entry->next;
        if (entry->buffer >= 0 && !entry->failed) {
            IBuffer* buffer = Buffer_Get(entry->buffer);
            if (buffer && buffer->useCount > 0) --buffer->useCount;
        }
        free(entry->fileName);
        if (entry->saveData) MemoryManager::Free(entry->saveData);
        delete entry;
        entry = next;
    }
}

int32_t SaveLoadEvent(HTTP_REQ_CONTEXT* context, void*, int32_t* map) {
    const auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(context);
    *map = DsMap_CreateFromPairs({{"id", static_cast<double>(request->id), nullptr},
                                  {"status", static_cast<double>(request->success), nullptr},
                                  {"error", static_cast<double>(request->error), nullptr}});
    return kSaveLoadEvent;
}

// Reads the first of the four places a load looks in: the group's folder in the save area, the
// same name in the bundle, the plain name in the save area, in the bundle. Null when none has
// it, or when the save area reports a file it then cannot read.
void* ReadForLoad(const char* group, const char* fileName, int64_t* size) {
    const std::string grouped = std::string(group) + "/" + fileName;
    for (const char* name : {grouped.c_str(), fileName}) {
        if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, size);
        if (LoadSave_BundleFileExists(name)) return LoadSave_ReadBundleFile(name, size);
    }
    return nullptr;
}

// The poll routine: the whole request in one call, on the game thread.
void SaveLoadWork(HTTP_REQ_CONTEXT* context) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(context);
    if (request->state == ASYNC_DONE) return;
    for (AsyncSaveLoadEntry* entry = request->entries; entry; entry = entry->next) {
        if (entry->failed) {
            request->success = 0;
            continue;
        }
        if (request->isSave) {
            const std::string name = std::string(request->groupName) + "/" + entry->fileName;
            static const uint8_t kNothing = 0;
            if (!LoadSave_WriteSaveFile(name.c_str(), entry->saveData ? entry->saveData : &kNothing, entry->size))
                request->success = 0;
            continue;
        }
        IBuffer* buffer = Buffer_Get(entry->buffer);
        int64_t fileSize = 0;
        void* file = buffer ? ReadForLoad(request->groupName, entry->fileName, &fileSize) : nullptr;
        if (!file || fileSize > kBufferMaxSize) {
            request->success = 0;
        } else if (fileSize > 0) {
            // Even a fixed buffer grows to take what the file holds from the offset on.
            IBuffer_CopyFromMemory(buffer, static_cast<const uint8_t*>(file), static_cast<int32_t>(fileSize), 0,
                                   entry->size, entry->offset, true, false, false);
        }
        if (file) MemoryManager::Free(file);
    }
    request->state = ASYNC_DONE;
}

// Makes the request of the entries (which it takes over) and empties both pending lists; the
// request's id, or -1 when a load group mixes bundle files and save-area files.
int32_t StartSaveLoadRequest(bool isSave, AsyncSaveLoadEntry* entries, const char* name) {
    g_async.pendingSaves = nullptr;
    g_async.pendingLoads = nullptr;
    if (!isSave) {
        int32_t files = 0, bundleFiles = 0;
        for (AsyncSaveLoadEntry* e = entries; e; e = e->next) {
            TraceConsole->Output("LOAD: checking file %s\n", e->fileName);
            ++files;
            if (LoadSave_BundleFileExists(e->fileName)) ++bundleFiles;
        }
        TraceConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", files, bundleFiles);
        if (bundleFiles > 0 && bundleFiles < files) {
            Error_Fatal("Do not mix buffer loads from bundle and savedata in one group.");
            FreeEntries(entries);
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(entries, name, isSave);
    return request->id;
}

bool NameHasBlankOrSlash(const char* name) {
    return name && strpbrk(name, " \t\r\n\\/") != nullptr;
}

}  // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncSaveLoadEntry* entries_, const char* group, bool save)
    : HTTP_REQ_CONTEXT(nullptr, 0, SaveLoadEvent, nullptr, nullptr, false),
      entries(entries_),
      groupName(CopyText(group)),
      isSave(save) {
    poll = SaveLoadWork;
    if (!entries) state = ASYNC_DONE;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT() {
    FreeEntries(entries);
    free(groupName);
}

int32_t Buffer_SaveAsync(int32_t index, const char* fileName, int32_t offset, int32_t size) {
    if (g_async.pendingLoads) Error_Fatal("mixing async save and loads in the same group");
    auto* entry = new AsyncSaveLoadEntry;
    entry->fileName = CopyText(fileName);
    entry->size = size;
    entry->offset = offset;
    // The bytes are taken now; a missing buffer or a range outside it fails the entry.
    const IBuffer* buffer = Buffer_Get(index);
    if (!buffer || offset < 0 || size < 0 || static_cast<int64_t>(offset) + size > buffer->size) {
        entry->failed = true;
    } else {
        entry->saveData = static_cast<uint8_t*>(
            MemoryManager::Alloc(static_cast<size_t>(size > 0 ? size : 1), "Files/Buffer/Buffer_Async", __LINE__, true));
        if (size > 0) memcpy(entry->saveData, buffer->data + offset, static_cast<size_t>(size));
    }
    entry->next = g_async.pendingSaves;
    g_async.pendingSaves = entry;
    if (g_async.groupName) return -1;
    return StartSaveLoadRequest(true, g_async.pendingSaves, "default");
}

int32_t Buffer_LoadAsync(int32_t index, const char* fileName, int32_t offset, int32_t size) {
    if (g_async.pendingSaves) {
        Error_Fatal("mixing async save and loads in the same group");
        return -1;
    }
    auto* entry = new AsyncSaveLoadEntry;
    entry->buffer = index;
    entry->fileName = CopyText(fileName);
    entry->size = size;
    entry->offset = offset;
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer || offset < 0 || offset > buffer->size)
        entry->failed = true;
    else
        ++buffer->useCount;
    entry->next = g_async.pendingLoads;
    g_async.pendingLoads = entry;
    if (g_async.groupName) return -1;
    return StartSaveLoadRequest(false, g_async.pendingLoads, "default");
}

void Buffer_AsyncGroupBegin(const char* name) {
    if (g_async.groupName) {
        Error_Fatal("only one buffer group at a time");
        return;
    }
    if (NameHasBlankOrSlash(name)) {
        Error_Fatal("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_async.groupName = CopyText(name);
}

int32_t Buffer_AsyncGroupEnd() {
    if (!g_async.groupName) {
        Error_Fatal("no matching buffer_group_begin");
        return -1;
    }
    int32_t result = -1;
    if (g_async.pendingLoads)
        result = StartSaveLoadRequest(false, g_async.pendingLoads, g_async.groupName);
    else if (g_async.pendingSaves)
        result = StartSaveLoadRequest(true, g_async.pendingSaves, g_async.groupName);
    else
        Error_Fatal("no content in group to save");
    free(g_async.groupName);
    g_async.groupName = nullptr;
    return result;
}

int32_t Buffer_AsyncGroupOption(const char* option, ScriptValue* args, int valueIndex) {
    const std::string name = option ? option : "";
    GroupOptions& o = g_async.options;
    if (name == "subtitle" || name == "slottitle") {
        const char* text = QZGS(args, valueIndex);
        (name == "subtitle" ? o.subtitle : o.slotTitle) = text ? text : "";
        return 1;
    }
    if (name == "showdialog") {
        o.showDialog = QZGB(args, valueIndex);
        return 1;
    }
    if (name == "temprloc") {
        // Paths below this folder may be written from now on.
        const char* folder = QZGS(args, valueIndex);
        if (folder) AllowedPath_Add(&AllowedPaths_Write, folder, true);
        return 0;
    }
    if (name == "savepadindex") {
        o.savePadIndex = QZGI32(args, valueIndex);
        return 0;
    }
    if (name == "saveslotsize") {
        o.saveSlotSize = QZGI32(args, valueIndex);
        return 0;
    }
    TraceConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", name.c_str());
    return 0;
}

bool Buffer_AsyncGroupOpen() {
    return g_async.groupName != nullptr;
}

void Buffer_AsyncReset() {
    FreeEntries(g_async.pendingSaves);
    FreeEntries(g_async.pendingLoads);
    free(g_async.groupName);
    g_async.groupName = nullptr;
    g_async.pendingSaves = g_async.pendingLoads = nullptr;
    g_async.options = GroupOptions{};
}
