// Buffers saved to and loaded from files "later": each save or load, or each named group of them,
// becomes one request on the asynchronous request list (Async_Request.h). The request does its
// whole work in its poll routine at the next asynchronous pass and then delivers a Save-Load event
// (72) whose async_load holds "id", "status" (1 when every file went well, else 0) and "error" 0.
//
// A group's files live in a folder named after the group ("default" outside a group), in the save
// area; names go through the save area's write resolver. A save copies its bytes when it is
// queued; a load's target buffer is pinned (useCount) from the call until its request has run, so
// buffer_delete refuses it meanwhile.
#pragma once

#include <cstdint>

#include "Files/Async/Async_Request.h"
#include "Files/Code/Code_Value.h"

class IBuffer;

// One file of a request, newest first.
struct AsyncSaveLoadEntry {
    AsyncSaveLoadEntry* next = nullptr;
    int32_t buffer = -1;      // loads: the target buffer's index (-1: none, the entry fails)
    char* fileName = nullptr;  // owned copy
    uint8_t* saveData = nullptr;  // saves: the bytes, copied when queued (null: the entry fails)
    int32_t size = 0;    // saves: bytes to write; loads: bytes to copy (below 0: the whole file)
    int32_t offset = 0;  // saves: where the bytes started; loads: where the file's bytes go
    bool failed = false;  // the entry was refused when queued (bad index or range)
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(AsyncSaveLoadEntry* entries, const char* groupName, bool isSave);
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    AsyncSaveLoadEntry* entries = nullptr;
    char* groupName = nullptr;  // owned copy; "default" outside a group
    bool isSave = false;
    int32_t success = 1;
    int32_t error = 0;
};

// The five built-ins' work (Function_Buffer.cpp reads the arguments). Results as the rows answer.
int32_t Buffer_SaveAsync(int32_t buffer, const char* fileName, int32_t offset, int32_t size);
int32_t Buffer_LoadAsync(int32_t buffer, const char* fileName, int32_t offset, int32_t size);
void Buffer_AsyncGroupBegin(const char* name);
int32_t Buffer_AsyncGroupEnd();
// The option's value is args[valueIndex], read with the getter the option takes.
int32_t Buffer_AsyncGroupOption(const char* option, ScriptValue* args, int valueIndex);

// True while a group is open.
bool Buffer_AsyncGroupOpen();
// Frees the open group and its pending entries (unpinning their buffers) and the options.
void Buffer_AsyncReset();
