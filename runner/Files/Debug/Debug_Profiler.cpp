#include "Files/Debug/Debug_Profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Run/Run_Timing.h"

bool Profiler_Active = false;
uint64_t Profiler_PreviousBookkeeping = 0;

namespace {

const char* const kEngineZones[PZ_COUNT] = {
    "HandleCollision",
    "Collision_Instance",
    "Compute_BoundingBox",
    "PreciseCollision",
    "HandleStep",
    "HandleInstanceMovement",
    "PhysicsWorldUpdate",
    "UpdateActiveLists",
    "HandleAlarm",
    "HandleMouse",
    "HandleOther",
    "ParticleSystem_UpdateAll",
    "DrawRoom",
    "DrawTheRoom",
    "GraphicsFlush",
    "SpriteDraw",
    "SpriteDrawSimple",
    "SoundTick",
    "ProcessMessages",
    "Mainloop_Process",
    "RoomSpeedSync",
    "DoAStep",
    "RoundTrip",
    "ProfileCode",
    "TickDebugger",
    "Start_Frame",
    "End_Frame",
};

struct Node {
    uint32_t key = 0;
    uint64_t calls = 0;
    uint64_t time = 0;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    int32_t frameTime = 0;
};

struct StackEntry {
    int32_t category;
    int32_t id;
    int32_t node;
    uint64_t start;
};

struct ProfilerState {
    bool initialised = false, enabled = false, suspended = false, inFrame = false;
    bool debuggerMode = false, hasDumpFile = false;
    std::string dumpFile;
    std::string gamePath;
    int32_t interval = 0;
    uint64_t bookkeeping = 0;
    std::vector<StackEntry> stack;
    std::vector<Node> nodes;
    int32_t current = 0;
    uint32_t frameCount = 0;
    uint64_t totalFrameTime = 0, totalStepTime = 0, lastStepTime = 0, wallTime = 0;
    uint64_t frameStart = 0, stepStart = 0, lastDump = 0;
    int32_t builtinCount = 0, codeCount = 0;
    std::vector<std::string> codeNames;
    bool codeNamesBuilt = false;
    std::vector<int32_t> samples;
};
ProfilerState P;

uint64_t Now() {
    return static_cast<uint64_t>(Timing_Now());
}

uint32_t KeyOf(int32_t category, int32_t id) {
    return (static_cast<uint32_t>(category) << 28) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu);
}

void AppendRoot() {
    P.nodes.clear();
    P.nodes.push_back(Node{});
    P.current = 0;
}

std::string NameOf(uint32_t key) {
    const int32_t category = static_cast<int32_t>(key >> 28);
    const int32_t id = static_cast<int32_t>(key & 0x0FFFFFFFu);
    switch (category) {
        case PROFILE_BUILTIN: {
            if (id < P.builtinCount) {
                const char* name = nullptr;
                if (Function_GetInfo(id, &name, nullptr, nullptr, nullptr) && name) return name;
            }
            return "<?>";
        }
        case PROFILE_CODE:
            if (id < static_cast<int32_t>(P.codeNames.size()) && !P.codeNames[id].empty())
                return P.codeNames[id];
            return "<?>";
        case PROFILE_ENGINE:
            if (id < PZ_COUNT) return std::string("[") + kEngineZones[id] + "]";
            return "<?>";
        default:
            return "<?>";
    }
}

// One line into a 1024-byte buffer, written with a line feed.
void Line(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(FILE* f, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, 1023, format, args);
    va_end(args);
    fputs(text, f);
    fputc('\n', f);
}

template <typename T>
void Put(IBuffer* buffer, T value) {
    buffer->WriteBytes(&value, sizeof value, 1);
}

}  // namespace

void Profiler_Init(const char* dumpFile, int32_t intervalSeconds, const char* gamePath) {
    Profiler_Shutdown();
    P.initialised = true;
    P.debuggerMode = dumpFile == nullptr;
    P.hasDumpFile = dumpFile != nullptr;
    P.interval = intervalSeconds;
    P.gamePath = gamePath ? gamePath : "";
    P.stack.reserve(10);
    P.nodes.reserve(128);
    P.builtinCount = Function_Count();
    P.codeCount = Code_Count();
    Profiler_Active = false;
    AppendRoot();
    if (P.debuggerMode) P.samples.reserve(0x8000);
    if (dumpFile) {
        P.enabled = true;
        std::string name = dumpFile;
        const size_t slash = name.find_last_of("/\\");
        if (slash == std::string::npos || slash == 0) {
            char path[1024];
            if (LoadSave_GetSavePath(path, sizeof path, dumpFile)) name = path;
        }
        P.dumpFile = name;
    }
}

void Profiler_BeginFrame() {
    if (!P.enabled || P.suspended) {
        Profiler_Active = false;
        P.frameStart = 0;
        return;
    }
    Profiler_Active = true;
    P.inFrame = true;
    Profiler_PreviousBookkeeping = P.bookkeeping;
    P.bookkeeping = 0;
    P.stack.clear();
    P.current = 0;
    const uint64_t now = Now();
    if (P.frameStart != 0) P.wallTime += now - P.frameStart;
    P.frameStart = now;
}

void Profiler_BeginZone(int32_t category, int32_t id) {
    const uint64_t t0 = Now();
    const uint32_t key = KeyOf(category, id);
    int32_t found = -1, last = -1;
    for (int32_t i = P.nodes[P.current].firstChild; i >= 0; i = P.nodes[i].nextSibling) {
        if (P.nodes[i].key == key) {
            found = i;
            break;
        }
        last = i;
    }
    if (found < 0) {
        Node node;
        node.key = key;
        found = static_cast<int32_t>(P.nodes.size());
        P.nodes.push_back(node);
        if (last < 0)
            P.nodes[P.current].firstChild = found;
        else
            P.nodes[last].nextSibling = found;
    }
    P.current = found;
    const uint64_t t1 = Now();
    P.bookkeeping += t1 - t0;
    P.stack.push_back({category, id, found, t1 - P.bookkeeping});
}

void Profiler_EndZone() {
    const uint64_t now = Now();
    if (P.stack.empty()) return;
    const StackEntry top = P.stack.back();
    P.stack.pop_back();
    const uint64_t elapsed = now - P.bookkeeping - top.start;
    Node& node = P.nodes[top.node];
    node.calls += 1;
    node.time += static_cast<uint32_t>(elapsed);
    node.frameTime += static_cast<int32_t>(elapsed);
    P.current = P.stack.empty() ? 0 : P.stack.back().node;
}

void Profiler_BeginStep() {
    P.stepStart = Now() - P.bookkeeping;
    P.lastStepTime = 0;
    Profiler_BeginZone(PROFILE_ENGINE, PZ_DoAStep);
}

void Profiler_EndStep() {
    Profiler_EndZone();
    P.lastStepTime = Now() - P.bookkeeping - P.stepStart;
    P.totalStepTime += P.lastStepTime;
}

void Profiler_EndFrame() {
    P.inFrame = false;
    if (!Profiler_Active) return;
    const uint64_t now = Now();
    P.frameCount += 1;
    const uint64_t frameTime = now - P.bookkeeping - P.frameStart;
    P.totalFrameTime += frameTime;
    if (P.debuggerMode) {
        P.samples.push_back(static_cast<int32_t>(frameTime));
        P.samples.push_back(static_cast<int32_t>(P.lastStepTime));
        P.samples.push_back(static_cast<int32_t>(P.nodes.size()));
        if (P.nodes.size() > 1)
            for (Node& n : P.nodes) {
                P.samples.push_back(static_cast<int32_t>(n.key >> 28) * 100000 +
                                    static_cast<int32_t>(n.key & 0x0FFFFFFFu));
                P.samples.push_back(n.frameTime);
                n.frameTime = 0;
                P.samples.push_back(static_cast<int32_t>((static_cast<uint32_t>(n.nextSibling) << 16) |
                                                         (static_cast<uint32_t>(n.firstChild) & 0xFFFFu)));
            }
    }
    if (P.hasDumpFile && P.interval > 0) {
        if (P.lastDump == 0) P.lastDump = now;
        const uint32_t span = static_cast<uint32_t>(P.interval) * 1000000u;
        if (now - P.lastDump > span) {
            Profiler_Dump();
            P.lastDump = now;
        }
    }
}

void Profiler_SetSuspended(bool suspended) {
    P.suspended = suspended;
    if (suspended) Profiler_Active = false;
}

void Profiler_SetEnabled(bool enabled) {
    P.enabled = enabled;
    if (!enabled) Profiler_Active = false;
}

void Profiler_Dump() {
    if (!P.initialised) return;
    if (TraceConsole) TraceConsole->Output("Dumping profile data to %s\n", P.dumpFile.c_str());
    FILE* f = File_OpenUTF8(P.dumpFile.c_str(), "w");
    if (!f) {
        if (TraceConsole) TraceConsole->Output("...FAILED to open file\n");
        return;
    }
    if (!P.codeNamesBuilt) {
        P.codeNames.assign(static_cast<size_t>(std::max(P.codeCount, 0)), std::string());
        for (int32_t i = 0; i < Code_Count(); ++i) {
            const CCode* code = Code_Get(i);
            if (code && code->index >= 0 && code->index < P.codeCount && code->name)
                P.codeNames[code->index] = code->name;
        }
        P.codeNamesBuilt = true;
    }
    const float frames = static_cast<float>(P.frameCount);
    const float averageFrame = static_cast<float>(P.totalFrameTime) / 1000.0f / frames;
    const float averageStep = static_cast<float>(P.totalStepTime) / 1000.0f / frames;

    struct Row {
        uint32_t key;
        uint64_t calls;
        uint64_t time;
    };
    std::vector<Row> rows;
    for (size_t i = 1; i < P.nodes.size(); ++i) {
        const Node& n = P.nodes[i];
        auto same = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == n.key; });
        if (same == rows.end()) {
            rows.push_back({n.key, n.calls, n.time});
        } else {
            same->calls += n.calls;
            same->time += n.time;
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.time > b.time; });

    Line(f, "%s (%s)\n", P.gamePath.c_str(), "Linux");
    Line(f, "%-30s %d", "Frame Count:", static_cast<int32_t>(P.frameCount));
    Line(f, "%-30s %d", "Frame total ms:", static_cast<int32_t>(P.totalFrameTime / 1000));
    Line(f, "%-30s %.2f", "Average frame time(ms):", static_cast<double>(averageFrame));
    Line(f, "%-30s %.2f", "Average step time(ms):", static_cast<double>(averageStep));
    Line(f, "%s", "");
    Line(f, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Row& r : rows) {
        const float perFrame = static_cast<float>(static_cast<double>(r.time) / frames * 0.001);
        const float perCall =
            static_cast<float>(static_cast<double>(r.time) / static_cast<double>(r.calls) * 0.001);
        const float callsPerFrame = static_cast<float>(static_cast<double>(r.calls) / frames);
        Line(f, "%-50s %-12.3f %-12.3f %.3f", NameOf(r.key).c_str(), static_cast<double>(perFrame),
             static_cast<double>(perCall), static_cast<double>(callsPerFrame));
    }
    fclose(f);
}

void Profiler_WriteSamples(IBuffer* buffer) {
    if (P.inFrame || P.frameCount == 0) {
        Put<uint32_t>(buffer, 0);
        return;
    }
    Put<uint32_t>(buffer, P.frameCount);
    Put<float>(buffer, static_cast<float>(P.totalFrameTime) / 1000.0f);
    Put<float>(buffer, static_cast<float>(P.totalStepTime) / 1000.0f);
    Put<float>(buffer, static_cast<float>(P.wallTime) / 1000.0f);
    Put<uint32_t>(buffer, static_cast<uint32_t>(P.nodes.size()));
    if (P.nodes.size() > 1)
        for (const Node& n : P.nodes) {
            Put<int32_t>(buffer, static_cast<int32_t>(n.key >> 28) * 100000 +
                                     static_cast<int32_t>(n.key & 0x0FFFFFFFu));
            Put<int32_t>(buffer, static_cast<int32_t>(static_cast<uint32_t>(n.calls)));
            Put<int32_t>(buffer, static_cast<int32_t>(static_cast<uint32_t>(n.time)));
            Put<uint32_t>(buffer, static_cast<uint32_t>(n.firstChild));
            Put<uint32_t>(buffer, static_cast<uint32_t>(n.nextSibling));
        }
    if (P.debuggerMode) {
        Put<int32_t>(buffer, 1);
        if (!P.samples.empty())
            buffer->WriteBytes(P.samples.data(), sizeof(int32_t), static_cast<int32_t>(P.samples.size()));
        P.samples.clear();
    } else {
        Put<int32_t>(buffer, 0);
    }
    Profiler_ResetTotals();
}

void Profiler_ResetTotals() {
    P.frameCount = 0;
    P.totalFrameTime = P.totalStepTime = P.wallTime = 0;
    P.stack.clear();
    AppendRoot();
}

void Profiler_Shutdown() {
    P = ProfilerState{};
    Profiler_Active = false;
    Profiler_PreviousBookkeeping = 0;
}

bool Profiler_HasDumpFile() {
    return P.initialised && P.hasDumpFile;
}

const char* Profiler_DumpPath() {
    return P.dumpFile.c_str();
}

int32_t Profiler_NodeCount() {
    return static_cast<int32_t>(P.nodes.size());
}

ProfilerNodeView Profiler_Node(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(P.nodes.size())) return {0, 0, 0, -1, -1};
    const Node& n = P.nodes[index];
    return {n.key, n.calls, n.time, n.firstChild, n.nextSibling};
}

uint32_t Profiler_FrameCount() {
    return P.frameCount;
}
