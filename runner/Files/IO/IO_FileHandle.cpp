#include "Files/IO/IO_FileHandle.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kSource = "Files/IO/IO_FileHandle";
constexpr int64_t kMaxContents = INT32_MAX;
// Longest number text FileHandle_ReadReal looks at.
constexpr int64_t kNumberWindow = 1024;

bool Reserve(FileHandle* h, int64_t bytes) {
    if (bytes <= h->capacity) return true;
    int64_t capacity = h->capacity > 0 ? h->capacity : 64;
    while (capacity < bytes)
        capacity *= 2;
    if (capacity > kMaxContents) capacity = kMaxContents;
    h->data = static_cast<uint8_t*>(
        MemoryManager::Realloc(h->data, static_cast<size_t>(capacity), kSource, __LINE__));
    h->capacity = capacity;
    return true;
}

}  // namespace

FileHandle* FileHandle_Open(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    bool text = false, read = false, write = false, append = false;
    for (const char* m = mode; *m; ++m) {
        switch (*m) {
            case 't':
                text = true;
                break;
            case 'r':
                read = true;
                break;
            case 'w':
                write = true;
                break;
            case 'a':
                read = write = append = true;
                break;
            case '+':
                write = true;
                break;
            default:
                break;
        }
    }
    FileHandle* h = new FileHandle;
    h->text = text;
    bool loaded = false;
    if (read) {
        int64_t length = 0;
        void* bytes = LoadSave_ReadBundleFile(name, &length);
        if (!bytes) bytes = LoadSave_ReadSaveFile(name, &length);
        if (bytes) {
            loaded = true;
            h->data = static_cast<uint8_t*>(bytes);
            h->capacity = length > 0 ? length : 1;
            h->size = h->used = length;
            if (text && length > 2 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) h->position = 3;
        }
    }
    if (write) {
        if (loaded && append) h->position = h->size;
        h->savePath = String_Duplicate(name);
        h->writable = true;
    } else if (!loaded) {
        delete h;
        return nullptr;
    }
    return h;
}

FileHandle* FileHandle_OpenMemory(const void* bytes, int64_t length) {
    if (length < 0 || length > kMaxContents || (length > 0 && !bytes)) return nullptr;
    FileHandle* h = new FileHandle;
    Reserve(h, length > 0 ? length : 1);
    if (length) memcpy(h->data, bytes, static_cast<size_t>(length));
    h->size = h->used = length;
    return h;
}

void FileHandle_Discard(FileHandle* h) {
    if (!h) return;
    MM_FREE(h->savePath);
    MM_FREE(h->data);
    delete h;
}

void FileHandle_Close(FileHandle* h) {
    if (!h) return;
    if (h->writable && h->savePath) LoadSave_WriteSaveFile(h->savePath, h->data, h->used);
    FileHandle_Discard(h);
}

int64_t FileHandle_Tell(const FileHandle* h) {
    return h ? h->position : 0;
}

int64_t FileHandle_Seek(FileHandle* h, int64_t offset, int origin) {
    if (!h) return 0;
    int64_t p;
    switch (origin) {
        case 0:
            p = offset;
            break;
        case 1:
            p = h->position + offset;
            break;
        case 2:
            p = h->size + offset;
            break;
        default:
            return h->position;
    }
    if (p < 0) p = 0;
    if (p > kMaxContents) p = kMaxContents;
    h->position = p;
    return p;
}

bool FileHandle_AtEnd(const FileHandle* h) {
    return !h || h->position >= h->size;
}

bool FileHandle_AtLineEnd(const FileHandle* h) {
    if (FileHandle_AtEnd(h)) return true;
    const uint8_t c = h->data[h->position];
    return c == '\r' || c == '\n';
}

int FileHandle_ReadChar(FileHandle* h) {
    if (!h) return 0xFF;
    if (h->position >= h->size) {
        if (h->position < kMaxContents) ++h->position;
        return 0xFF;
    }
    return h->data[h->position++];
}

int FileHandle_ReadReal(FileHandle* h, double* out) {
    *out = 0.0;
    if (!h) return 0;
    while (h->position < h->size && isspace(h->data[h->position]))
        ++h->position;
    if (h->position >= h->size) return 0;
    const int64_t n = h->size - h->position < kNumberWindow ? h->size - h->position : kNumberWindow;
    const std::string window(reinterpret_cast<const char*>(h->data + h->position), static_cast<size_t>(n));
    char* end = nullptr;
    const double value = strtod(window.c_str(), &end);
    const int used = static_cast<int>(end - window.c_str());
    if (used > 0) {
        *out = value;
        h->position += used;
    }
    return used;
}

size_t FileHandle_Read(void* destination, size_t size, size_t count, FileHandle* h) {
    if (!h || !destination || size == 0 || count == 0 || h->position >= h->size) return 0;
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    const uint64_t left = static_cast<uint64_t>(h->size - h->position);
    const size_t n = static_cast<size_t>(wanted < left ? wanted : left);
    memcpy(destination, h->data + h->position, n);
    h->position += static_cast<int64_t>(n);
    return n;
}

size_t FileHandle_Write(const void* data, size_t size, size_t count, FileHandle* h) {
    if (!h || !data || size == 0 || count == 0) return 0;
    if (count > static_cast<size_t>(kMaxContents) / size) return 0;
    const int64_t n = static_cast<int64_t>(size * count);
    const int64_t end = h->position + n;
    if (end > kMaxContents) return 0;
    Reserve(h, end);
    // A gap left by a seek past the end reads as zeros.
    if (h->position > h->size) memset(h->data + h->size, 0, static_cast<size_t>(h->position - h->size));
    memcpy(h->data + h->position, data, static_cast<size_t>(n));
    h->position = end;
    if (end > h->size) h->size = end;
    if (end > h->used) h->used = end;
    return static_cast<size_t>(n);
}

size_t FileHandle_WriteText(FileHandle* h, const char* text) {
    if (!h || !text) return 0;
    const size_t length = strlen(text);
    size_t lone = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++lone;
    }
    if (lone == 0) return FileHandle_Write(text, 1, length, h);
    std::string converted;
    converted.reserve(length + lone);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
        converted += text[i];
    }
    return FileHandle_Write(converted.data(), 1, converted.size(), h);
}
