// FileHandle: an open file held whole in memory. Opening for reading loads the file (bundle first,
// then the save area); reads, writes and seeks work on the memory; a writable handle writes its
// contents to the save area in one piece when it is closed. Text writing turns lone line feeds into
// CR LF; text reading skips a UTF-8 byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileHandle {
    uint8_t* data = nullptr;  // `capacity` bytes
    int64_t capacity = 0;
    int64_t size = 0;      // bytes of content: the loaded size, grown by writes past it
    int64_t position = 0;  // may lie past the size
    int64_t used = 0;      // the end of the written content, the length that is saved
    bool text = false;
    char* savePath = nullptr;  // writable handles only
    bool writable = false;
};

// Mode letters: 't' text, 'r' read, 'w' write, 'a' read, write and append, '+' write. Null when a
// mode that does not write finds no file (or the mode has neither reading nor writing).
FileHandle* FileHandle_Open(const char* name, const char* mode);
// A read-only handle over a copy of the bytes (no byte-order-mark skipping).
FileHandle* FileHandle_OpenMemory(const void* bytes, int64_t length);
// Saves a writable handle's contents (a failed save is ignored) and frees everything.
void FileHandle_Close(FileHandle* handle);
// Frees without saving.
void FileHandle_Discard(FileHandle* handle);

int64_t FileHandle_Tell(const FileHandle* handle);
// Origin 0 start, 1 current, 2 end; the position never goes below 0. Any other origin does not
// move. Returns the position.
int64_t FileHandle_Seek(FileHandle* handle, int64_t offset, int origin);
bool FileHandle_AtEnd(const FileHandle* handle);
// True at the end or at a CR or LF.
bool FileHandle_AtLineEnd(const FileHandle* handle);
// The next byte; at the end the position still moves on and the answer is 0xFF.
int FileHandle_ReadChar(FileHandle* handle);
// Skips white space, then reads a decimal number (the C library's forms) that ends before the end
// of the contents. The count of characters the number used (0 when none) and the number in *out.
int FileHandle_ReadReal(FileHandle* handle, double* out);
// Copies up to size × count bytes from the position; the bytes copied.
size_t FileHandle_Read(void* destination, size_t size, size_t count, FileHandle* handle);
// Writes size × count bytes at the position, growing the contents; the bytes written (0 when the
// contents would pass 2 GiB).
size_t FileHandle_Write(const void* data, size_t size, size_t count, FileHandle* handle);
// Writes the text with every LF that does not follow a CR written as CR LF; the bytes written.
size_t FileHandle_WriteText(FileHandle* handle, const char* text);
