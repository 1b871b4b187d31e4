// Every use the networking area makes of the script's byte buffers, in one place.
#include <algorithm>
#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Networking/Networking_Socket.h"

bool Network_BufferBytes(int32_t index, int32_t size, const uint8_t** data, int32_t* clamped) {
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return false;
    *data = buffer->Data();
    *clamped = std::clamp(size, 0, std::max(buffer->size, 0));
    return true;
}

int32_t Network_MakeEventBuffer(const uint8_t* data, size_t size, IBuffer** buffer) {
    const int32_t index = Buffer_Create(static_cast<int32_t>(size), buffer_fixed, 1);
    *buffer = Buffer_Get(index);
    if (*buffer && size > 0) memcpy((*buffer)->Data(), data, size);
    return index;
}

void Network_DropEventBuffer(int32_t index, IBuffer* buffer) {
    if (buffer && Buffer_Get(index) == buffer) Buffer_Delete(index);
}
