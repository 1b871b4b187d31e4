// A response's raw header block as a server sends it, cut into the headers map.
#include <string>

#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Http.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(httpheaders) {
    Fuzz_ResetRuntime();
    const int32_t map = DsMap_Register(new CDS_Map());
    const std::string raw(reinterpret_cast<const char*>(data), size);
    HTTP_ParseHeaders(raw, map);
    // Every header is one "key: value" piece of the block, so there are never more than lines.
    size_t pieces = 1;
    for (char c : raw)
        pieces += c == '\r' || c == '\n';
    if (static_cast<size_t>(DsMap_Get(map)->Size()) > pieces) __builtin_trap();
    DsMap_Delete(map);
    return 0;
}
