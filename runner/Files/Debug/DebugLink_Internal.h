// What the link's two files share: the link's state (DebugLink_Main.cpp) and the packet reader and
// answers (DebugLink_Packets.cpp). Only this folder includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CInstance;
class CThread;
class IBuffer;

constexpr uint32_t kDebugMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugRequestTag = 0x2C;
constexpr size_t kDebugRequestHeader = 16;
// Console text kept for the next status answer, with its terminator.
constexpr size_t kDebugOutputCapacity = 32768;

struct DebugLinkState {
    bool listening = false;
    bool connected = false;
    // Console text since the last status answer.
    std::string output;
    bool outputAllocated = false;
    std::string pending;  // the last script error taken while linked
    bool hasPending = false;
    int32_t picked = -1;
    bool mouseWasDown = false;
    float fpsSum = 0.0f;
    int32_t fpsFrames = 0;
    IBuffer* answer = nullptr;
    CThread* dialogThread = nullptr;
    bool raiseAfterDialog = false;  // resumed from the dialog worker
    CInstance* watchInstance = nullptr;  // self of watches evaluated outside any frame
};
DebugLinkState& DebugLink_State();

// The answer buffer, rewound, with its header (magic, length 0 for now, command) written.
IBuffer* DebugLink_BeginAnswer(int32_t command);
// Patches the length and sends the answer to the debugger.
void DebugLink_SendAnswer();
// The console text kept since the last call (emptied).
std::string DebugLink_TakeOutput();
// The bytes held by captured output and the answer buffer (left out of the memory figure).
int64_t DebugLink_OwnBytes();

// Reads and runs one request (the packet after its 16-byte header check); false for a malformed
// one, which changed nothing.
bool DebugPackets_Run(int32_t command, int32_t argument, const uint8_t* payload, size_t size);
