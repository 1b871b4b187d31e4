#include "Files/Function/Function_Digest.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// One digest over pieces of bytes, written as lower-case hexadecimal.
struct Md5 {
    MD5Context context;
    Md5() { MD5_Init(&context); }
    void Feed(const void* p, size_t n) { MD5_Update(&context, p, n); }
    std::string Hex() {
        MD5_Final(&context);
        char text[33];
        for (int i = 0; i < 16; ++i)
            snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
        return std::string(text, 32);
    }
};

struct Sha1 {
    SHA1Context context;
    Sha1() { SHA1_Reset(&context); }
    void Feed(const void* p, size_t n) { SHA1_Input(&context, p, n); }
    std::string Hex() {
        SHA1_Result(&context);
        char text[41];
        for (int i = 0; i < 5; ++i)
            snprintf(text + 8 * i, 9, "%08x", context.intermediate[i]);
        return std::string(text, 40);
    }
};

template <typename Digest>
void HashUtf8(ScriptValue* result, ScriptValue* args, int argc) {
    const char* text = argc > 0 ? QZGS(args, 0) : nullptr;
    Digest digest;
    if (text) digest.Feed(text, strlen(text));
    Result_SetString(result, digest.Hex().c_str());
}

// Each character as one 16-bit little-endian unit, no terminating unit.
template <typename Digest>
void HashUnicode(ScriptValue* result, ScriptValue* args, int argc) {
    const char* text = argc > 0 ? QZGS(args, 0) : nullptr;
    std::vector<uint8_t> units;
    for (const char* cursor = text; cursor && *cursor;) {
        const uint16_t c = UTF8_Decode(&cursor);
        units.push_back(static_cast<uint8_t>(c));
        units.push_back(static_cast<uint8_t>(c >> 8));
    }
    Digest digest;
    digest.Feed(units.data(), units.size());
    Result_SetString(result, digest.Hex().c_str());
}

// The save-area copy in reads of at most 2048 bytes, else the bundle's whole; "" for neither.
template <typename Digest>
void HashFile(ScriptValue* result, ScriptValue* args, int argc) {
    Result_SetString(result, "");
    const char* name = argc > 0 ? QZGS(args, 0) : nullptr;
    if (!name) return;
    Digest digest;
    char path[1024];
    if (LoadSave_SaveFileExists(name) && LoadSave_GetSavePath(path, sizeof path, name)) {
        FILE* file = File_OpenUTF8(path, "rb");
        if (!file) return;
        uint8_t chunk[2048];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
            digest.Feed(chunk, n);
        fclose(file);
    } else if (LoadSave_BundleFileExists(name)) {
        int64_t size = 0;
        void* bytes = LoadSave_ReadBundleFile(name, &size);
        if (!bytes) return;
        digest.Feed(bytes, static_cast<size_t>(size));
        MemoryManager::Free(bytes);
    } else {
        return;
    }
    Result_SetString(result, digest.Hex().c_str());
}

}  // namespace

BUILTIN(F_Base64Encode) {
    const char* text = argc > 0 ? QZGS(args, 0) : nullptr;
    const size_t n = text ? strlen(text) : 0;
    std::vector<char> out(4 * ((n + 2) / 3) + 1);
    Base64_Encode(text ? text : "", n, out.data());
    Result_SetString(result, out.data());
}

BUILTIN(F_Base64Decode) {
    const char* text = argc > 0 ? QZGS(args, 0) : nullptr;
    const size_t size = (text ? strlen(text) : 0) * 3 / 4 + 4;
    std::vector<char> out(size, 0);
    Base64_Decode(text, size, out.data(), true);
    Result_SetString(result, out.data());  // decoded bytes end at their first zero byte
}

BUILTIN(F_Md5StringUnicode) {
    HashUnicode<Md5>(result, args, argc);
}
BUILTIN(F_Md5StringUtf8) {
    HashUtf8<Md5>(result, args, argc);
}
BUILTIN(F_Md5File) {
    HashFile<Md5>(result, args, argc);
}
BUILTIN(F_Sha1StringUnicode) {
    HashUnicode<Sha1>(result, args, argc);
}
BUILTIN(F_Sha1StringUtf8) {
    HashUtf8<Sha1>(result, args, argc);
}
BUILTIN(F_Sha1File) {
    HashFile<Sha1>(result, args, argc);
}
