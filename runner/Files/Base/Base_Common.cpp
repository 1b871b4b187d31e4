#include "Files/Base/Base_Common.h"

#include <cstring>
#include <ctime>

#include "Files/Code/Code_UTF8.h"
#include "Platform/MemoryManager.h"

namespace {

void DefaultWait(int64_t microseconds) {
    if (microseconds <= 0) return;
    timespec wait;
    wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
    wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) != 0) {
    }
}

TimingWaitFn g_wait = DefaultWait;

}  // namespace

char* Text_WideToNarrow(const char16_t* text) {
    if (!text) return nullptr;
    size_t length = 0;
    while (text[length])
        ++length;
    char* narrow = static_cast<char*>(MemoryManager::Alloc(length + 1, "Files/Base/Common", __LINE__, true));
    for (size_t i = 0; i < length; ++i)
        narrow[i] = static_cast<char>(text[i] & 0xFF);
    narrow[length] = '\0';
    return narrow;
}

void Timing_Sleep(int64_t microseconds) {
    g_wait(microseconds);
}

void Timing_SetWaitHook(TimingWaitFn wait) {
    g_wait = wait ? wait : DefaultWait;
}

int32_t String_HashToNewline(char* text) {
    if (!text) return 0;
    const char* in = text;
    char* out = text;
    int32_t count = 0;
    uint16_t previous = 0;
    while (*in) {
        const char* start = in;
        const uint16_t c = UTF8_Decode(&in);
        const int used = static_cast<int>(in - start);
        if (c == '#' && count > 0 && previous == '\\') {
            out[-1] = '#';
        } else if (c == '#') {
            *out++ = 13;
            ++count;
        } else if (UTF8_EncodedLength(c) > used) {
            // A sequence cut short by the end of the text would grow when written back and
            // overtake the reader: it is kept as it stands.
            memmove(out, start, static_cast<size_t>(used));
            out += used;
            ++count;
        } else {
            UTF8_Encode(&out, c);
            ++count;
        }
        previous = c;
    }
    *out = '\0';
    return count;
}

bool ReturnFalse() {
    return false;
}
