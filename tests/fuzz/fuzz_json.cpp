// JSON text: the tokeniser, the writer, and the ds_map and ds_list forms of json_decode.
#include <string>

#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Json.h"
#include "fuzz/FuzzTarget.h"

namespace {
// What the data-structure tests reset before each test.
void ResetForInput() {
    Fuzz_ResetRuntime();
}
}  // namespace

FUZZ_TARGET(json) {
    ResetForInput();
    JsonValue value;
    if (Json_Tokenise(reinterpret_cast<const char*>(data), size, &value) == json_success) {
        const std::string text = Json_Write(value);
        // The writer's text read again (input that is not UTF-8 need not give the same value).
        JsonValue again;
        (void)Json_Tokenise(text.data(), text.size(), &again);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t map = DsMap_FromJSON(text.c_str(), -1);
    if (map >= 0) (void)Json_EncodeMap(map);
    const int32_t decoded = Json_DecodeText(text.c_str());
    if (decoded >= 0) (void)Json_EncodeMap(decoded);
    ResetForInput();
    return 0;
}
