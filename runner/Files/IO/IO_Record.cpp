#include "Files/IO/IO_Record.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/IO/IO_Input.h"

namespace {

// Recording or playing back the input of every step, and the file it goes to or comes from.
struct RecordingState {
    bool record = false;
    bool playback = false;
    std::string fileName;
    FILE* file = nullptr;
};
RecordingState g_recording;

// One field of the record: where its values live in the step state, how wide each value is and
// how many there are. Values are stored little-endian whatever the host order.
struct Field {
    void* data;
    int width;  // 1, 2 or 4 bytes
    int count;
};

int FieldTable(Field* fields) {
    IOStepState& s = IO_Step;
    int n = 0;
    fields[n++] = {&s.lastChar, 2, 1};
    fields[n++] = {s.keyboardString, 2, IO_STRING_UNITS};
    fields[n++] = {&s.lastKey, 4, 1};
    fields[n++] = {&s.key, 4, 1};
    fields[n++] = {IO_KeyTables.down, 1, IO_KEY_COUNT};
    fields[n++] = {IO_KeyTables.released, 1, IO_KEY_COUNT};
    fields[n++] = {IO_KeyTables.pressed, 1, IO_KEY_COUNT};
    fields[n++] = {s.mouseLastButton, 4, IO_MOUSE_DEVICES};
    fields[n++] = {s.mouseButton, 4, IO_MOUSE_DEVICES};
    fields[n++] = {s.buttonDown, 1, IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS};
    fields[n++] = {s.buttonReleased, 1, IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS};
    fields[n++] = {s.buttonPressed, 1, IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS};
    fields[n++] = {s.wheelUp, 1, IO_MOUSE_DEVICES};
    fields[n++] = {s.wheelDown, 1, IO_MOUSE_DEVICES};
    // The screen position is one field of two words.
    static_assert(offsetof(IOStepState, screenY) == offsetof(IOStepState, screenX) + 4);
    fields[n++] = {&s.screenX, 4, 2};
    fields[n++] = {&s.latchedX, 4, 1};
    fields[n++] = {&s.latchedY, 4, 1};
    return n;
}

constexpr int kFieldCount = 17;

uint32_t LoadValue(const void* p, int width) {
    if (width == 1) return *static_cast<const uint8_t*>(p);
    if (width == 2) return *static_cast<const uint16_t*>(p);
    return *static_cast<const uint32_t*>(p);
}

void StoreValue(void* p, int width, uint32_t v) {
    if (width == 1)
        *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v);
    else if (width == 2)
        *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
    else
        *static_cast<uint32_t*>(p) = v;
}

}  // namespace

void IO_SetRecordingOptions(bool record, bool playback, const char* fileName) {
    g_recording.record = record;
    g_recording.playback = playback;
    g_recording.fileName = fileName ? fileName : "";
}

bool IO_IsRecording() {
    return g_recording.record;
}
bool IO_IsPlayingBack() {
    return g_recording.playback;
}

void IO_OpenRecording() {
    if (!(g_recording.record || g_recording.playback) || g_recording.fileName.empty()) return;
    IO_CloseRecording();
    if (g_recording.playback) {
        g_recording.record = false;
        g_recording.file = fopen(g_recording.fileName.c_str(), "rb");
    } else {
        g_recording.file = fopen(g_recording.fileName.c_str(), "w+b");
    }
    if (g_recording.file) setvbuf(g_recording.file, nullptr, _IONBF, 0);
}

void IO_CloseRecording() {
    if (g_recording.file) fclose(g_recording.file);
    g_recording.file = nullptr;
}

void IO_RecordEncode(uint8_t out[IO_RECORD_SIZE]) {
    Field fields[kFieldCount];
    int n = FieldTable(fields);
    size_t at = 0;
    for (int f = 0; f < n; ++f) {
        for (int i = 0; i < fields[f].count; ++i) {
            uint32_t v =
                LoadValue(static_cast<uint8_t*>(fields[f].data) + i * fields[f].width, fields[f].width);
            for (int b = 0; b < fields[f].width; ++b)
                out[at++] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
}

void IO_RecordDecode(const uint8_t* in, size_t size) {
    Field fields[kFieldCount];
    int n = FieldTable(fields);
    size_t at = 0;
    for (int f = 0; f < n; ++f) {
        size_t bytes = static_cast<size_t>(fields[f].width) * fields[f].count;
        if (at + bytes > size) return;  // a short read leaves this field and the rest alone
        for (int i = 0; i < fields[f].count; ++i) {
            uint32_t v = 0;
            for (int b = 0; b < fields[f].width; ++b)
                v |= static_cast<uint32_t>(in[at++]) << (8 * b);
            StoreValue(static_cast<uint8_t*>(fields[f].data) + i * fields[f].width, fields[f].width, v);
        }
    }
}

void IO_RecordWrite() {
    if (!g_recording.file) return;
    uint8_t record[IO_RECORD_SIZE];
    IO_RecordEncode(record);
    fwrite(record, 1, sizeof record, g_recording.file);
    fflush(g_recording.file);
}

void IO_PlaybackRead() {
    if (!g_recording.file) return;
    uint8_t record[IO_RECORD_SIZE];
    size_t got = fread(record, 1, sizeof record, g_recording.file);
    if (got > 0) IO_RecordDecode(record, got);
}

void IO_RecordingReset() {
    IO_CloseRecording();
    g_recording.record = g_recording.playback = false;
    g_recording.fileName.clear();
}
