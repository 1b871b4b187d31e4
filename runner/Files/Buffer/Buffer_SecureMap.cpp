#include "Files/Buffer/Buffer_SecureMap.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/IO/IO_Json.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/OS/OS_MachineId.h"
#include "Platform/MemoryManager.h"

namespace {

// The stamp's two constants: the character code at the chosen position is combined with one of
// them, by the position's parity. Changing them makes every saved secure map unreadable.
constexpr uint8_t kStampEvenKey = 0x5C;
constexpr uint8_t kStampOddKey = 0xA7;

void Sha1Words(const void* bytes, size_t n, uint32_t words[5]) {
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, bytes, n);
    SHA1_Result(&context);
    memcpy(words, context.intermediate, sizeof context.intermediate);
}

std::string ThisMachineStamp() {
    return DsSecure_MachineStamp(Platform_MachineId().c_str());
}

// The map's JSON text, or "{ }" when it has none.
std::string MapJson(int32_t map) {
    char* text = nullptr;
    DsMap_ToJSON(map, &text);
    std::string json = text ? text : "{ }";
    if (text) MemoryManager::Free(text);
    return json;
}

}  // namespace

std::string DsSecure_MachineStamp(const char* machineId) {
    std::string id = machineId && *machineId ? machineId : MachineIdFallback;
    const size_t at = static_cast<uint8_t>(id[0]) % id.size();
    const uint8_t key = (at & 1) ? kStampOddKey : kStampEvenKey;
    char digits[8];
    snprintf(digits, sizeof digits, "%03d", static_cast<uint8_t>(id[at]) ^ key);
    const std::string salted = id.substr(0, at) + digits + id.substr(at);
    uint32_t first[5], second[5];
    Sha1Words(salted.c_str(), salted.size() + 1, first);
    Sha1Words(digits, strlen(digits) + 1, second);
    char stamp[81];
    for (int i = 0; i < 5; ++i)
        snprintf(stamp + 16 * i, 17, "%08x%08x", first[i], second[i]);
    return std::string(stamp, 80);
}

std::string DsSecure_Encode(const std::string& stamp, const char* json) {
    const size_t n = strlen(json) + 1;  // the terminating zero byte is encoded too
    std::vector<char> text(4 * (n + 2) / 3 + 4, 0);
    Base64_Encode(json, n, text.data());
    return stamp + text.data();
}

int32_t DsSecure_Decode(const uint8_t* bytes, int64_t count, const std::string& stamp) {
    if (!bytes || count < kSecureMapMinBytes || count > kSecureMapMaxBytes) return -1;
    if (stamp.size() != 80 || memcmp(bytes, stamp.data(), 80) != 0) return -1;
    const int64_t textSize = count - 80;
    std::vector<char> text(static_cast<size_t>(textSize) + 1, 0);
    memcpy(text.data(), bytes + 80, static_cast<size_t>(textSize));
    const size_t decodedSize = static_cast<size_t>(3 * (count - 79) / 4 + 4);
    std::vector<char> json(decodedSize, 0);
    Base64_Decode(text.data(), decodedSize, json.data(), true);
    return DsMap_FromJSON(json.data(), -1);
}

void DsSecure_SaveFile(int32_t map, const char* fileName) {
    if (!fileName) return;
    const std::string form = DsSecure_Encode(ThisMachineStamp(), MapJson(map).c_str());
    LoadSave_WriteSaveFile(fileName, form.data(), static_cast<int64_t>(form.size()));
}

int32_t DsSecure_SaveBuffer(int32_t map, int32_t buffer) {
    const std::string form = DsSecure_Encode(ThisMachineStamp(), MapJson(map).c_str());
    ScriptValue text;
    ScriptValue_MakeString(&text, form.c_str());
    const int32_t result = Buffer_WriteValue(buffer, buffer_text, &text);
    ScriptValue_Release(&text);
    return result;
}

int32_t DsSecure_LoadFile(const char* fileName) {
    char path[1024];
    if (!fileName || !LoadSave_GetSavePath(path, sizeof path, fileName)) return -1;
    FILE* file = File_OpenUTF8(path, "rb");
    if (!file) return -1;
    int32_t result = -1;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const int64_t size = ftello(file);
        if (size >= kSecureMapMinBytes && size <= kSecureMapMaxBytes && fseeko(file, 0, SEEK_SET) == 0) {
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            const size_t got = fread(bytes.data(), 1, bytes.size(), file);
            result = DsSecure_Decode(bytes.data(), static_cast<int64_t>(got), ThisMachineStamp());
        }
    }
    fclose(file);
    return result;
}

int32_t DsSecure_LoadBuffer(int32_t index) {
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return -1;
    const int64_t position = buffer->position < 0 ? 0 : buffer->position;
    const int64_t count = buffer->size - position;
    if (count < kSecureMapMinBytes || count > kSecureMapMaxBytes) return -1;
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    int32_t got = buffer->ReadBytes(bytes.data(), 1, 80);
    got += buffer->ReadBytes(bytes.data() + 80, 1, static_cast<int32_t>(count - 80));
    return DsSecure_Decode(bytes.data(), got, ThisMachineStamp());
}
