// The remote-debugger link: a debugger on another process drives the running game over TCP
// (pause, resume, step, breakpoints, reads of instances, values, data structures and buffers,
// edits of data-structure values, restart), and hears the console's output and the profiler.
//
// The link exists only when asked for: with "-debug" the start sequence calls
// Debug_InitRemoteInterface, which makes the socket layer's debugger server listen on
// RunConfig.debugAddress (127.0.0.1 unless "-debugaddress" names another) at RunConfig.debugPort
// ("-debugport"). Without it a frame costs Debug_Update one test and nothing is opened. The server (Networking.h) does the
// login and cuts the stream into packets; this area reads each packet and answers it.
//
// Watch expressions arrive as bytecode with tables of the names it uses; the link puts the names'
// ids in, the interpreter checks the code as any other, and it runs with errors kept from ending
// the game ("Unable to evaluate" when it fails).
//
// Packets are outside input. A request is 16 bytes of header (0xBE11C0DE, 44, the whole length,
// the command) and the command's fields; answers are 0xBE11C0DE, their length and the command,
// then the command's data, little-endian. A request whose fields run past its end, whose counts
// are out of bounds or whose command is unknown is refused whole: nothing changes and the server
// drops the link. Object and array references are looked up among the live objects and arrays,
// never followed as addresses; code is named by a handle ((code index + 1) << 32, plus an offset
// for a breakpoint). A request asks for at most 4,096 items (16 arrays, 4 textures, 256 watches)
// and a batch holds at most 64 commands.
#pragma once

#include <cstddef>
#include <cstdint>

class IBuffer;

// Starts listening when the run asked for a debugger ("-debug"); false when it could not listen.
bool Debug_InitRemoteInterface();
// The port the debugger server listens on; -1 without one.
int32_t Debug_ServerPort();

bool Debug_IsConnected();
// The server's calls on a login and on the debugger's disconnection.
void Debug_SetConnected(bool connected);
void Debug_SetPaused(bool paused);
void Debug_ClearBreakpoints();
void Debug_DestroySocket();
// One whole packet from the debugger (header included): answers it on the link. False for a
// malformed packet, which changed nothing; the server then drops the link.
bool Debug_ProcessPacket(const uint8_t* packet, size_t size);

// A line of console output while a debugger is linked; kept (up to 32,768 bytes with the
// terminators) until the next status answer, later text is dropped.
void Debug_AppendOutputText(const char* text);

// Around a modal dialog while a debugger is linked: a worker keeps serving the link (under the
// link's lock) until the dialog is closed.
void Debug_StartDialogThread();
void Debug_StopDialogThread();

// The instance picked with the mouse while paused (-1 none).
int32_t Debug_PickedInstance();
// The text of the last script error taken while linked ("" none).
const char* Debug_PendingMessage();

// Command words.
enum : int32_t {
    DEBUG_CMD_STATUS = 1,
    DEBUG_CMD_GAME_STRUCTURE = 2,
    DEBUG_CMD_PAUSE = 3,
    DEBUG_CMD_RESUME = 4,
    DEBUG_CMD_NOTHING = 5,
    DEBUG_CMD_STEP = 6,
    DEBUG_CMD_INSTANCES = 7,
    DEBUG_CMD_OBJECTS = 8,
    DEBUG_CMD_BREAKPOINTS = 9,
    DEBUG_CMD_WATCHES = 10,
    DEBUG_CMD_SNAPSHOT = 11,
    DEBUG_CMD_ARRAYS = 12,
    DEBUG_CMD_STRUCTURES = 13,
    DEBUG_CMD_RESTART = 14,
    DEBUG_CMD_PICKED = 15,
    DEBUG_CMD_BUFFERS = 16,
    DEBUG_CMD_EDIT = 17,
    DEBUG_CMD_TEXTURES = 18,
    DEBUG_CMD_BATCH = 19,
};

// The handle of code object `index` the debugger names it by, and a breakpoint address back to
// (code index, offset): false when the address names no code object.
uint64_t Debug_CodeHandle(int32_t codeIndex);
bool Debug_SplitCodeAddress(uint64_t address, int32_t* codeIndex, int32_t* offset);

// Data-structure edits (the runtime's value assignment): false, storing nothing, for a missing
// structure or a position outside it. Stack positions count from the top, queue positions from
// the head, map positions in the map's iteration order.
bool Debug_SetListValue(int32_t index, int32_t position, const struct ScriptValue* value);
bool Debug_SetStackValue(int32_t index, int32_t position, const ScriptValue* value);
bool Debug_SetQueueValue(int32_t index, int32_t position, const ScriptValue* value);
bool Debug_SetPriorityValue(int32_t index, int32_t position, const ScriptValue* value);
bool Debug_SetMapValue(int32_t index, int32_t position, const ScriptValue* value);
bool Debug_SetGridValue(int32_t index, int32_t x, int32_t y, const ScriptValue* value);

// Back to the process-start state: no server, not linked, nothing kept.
void Debug_ResetLink();
