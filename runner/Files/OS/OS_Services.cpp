#include <cstring>
#include <vector>

#include "Files/Async/Async.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Frame.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Process.h"
#include "Files/OS/OS.h"
#include "Platform/MemoryManager.h"

namespace {

bool g_pauseRequested = false;
bool g_osPaused = false;

// The queue of posts waiting for an achievement back end; kept across runs in the save area.
constexpr int32_t kQueueLimit = 2048;
constexpr const char* kPlayerName = "player";
std::vector<AchievementPost> g_queue;

std::string CacheFileName() {
    return std::string(kPlayerName) + "achievementcache.dat";
}

void PauseEventTick() {
    if (g_pauseRequested) {
        TraceConsole->Output("Pause event has been registered for this frame\n");
        g_osPaused = true;
        g_pauseRequested = false;
    } else if (g_osPaused) {
        TraceConsole->Output("Pause event has been unregistered\n");
        g_osPaused = false;
    }
}

// There is no achievement back end here, so the queue is never sent.
void AchievementsTick() {}

bool LaunchFailed(const char* trace) {
    TraceConsole->Output("%s", trace);
    Builtin_ReportError("Could not launch openUrl");
    return true;
}

}  // namespace

void Platform_NotifyPause() {
    g_pauseRequested = true;
}

void Platform_ServiceTick() {
    AchievementsTick();
    PauseEventTick();
}

// The step's service turn.
void Async_ServicesTick() {
    Platform_ServiceTick();
}

bool Platform_OSPaused() {
    return g_osPaused;
}

void Platform_Shutdown() {
    Achievements_WriteCache();
}

void Achievements_Append(uint32_t kind, const std::string& name, const uint8_t value[4]) {
    if (static_cast<int32_t>(g_queue.size()) > kQueueLimit) return;
    AchievementPost post{kind, name, {value[0], value[1], value[2], value[3]}};
    g_queue.push_back(std::move(post));
    Achievements_WriteCache();
}

std::vector<AchievementPost> Achievements_ParseCache(const uint8_t* bytes, int64_t size) {
    // Records: u32 kind, the name and its NUL, 4 value bytes; a record cut short ends the file.
    std::vector<AchievementPost> posts;
    int64_t at = 0;
    while (bytes && at + 4 < size) {
        const uint32_t kind = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
        const auto* name = reinterpret_cast<const char*>(bytes + at + 4);
        const auto* end = static_cast<const uint8_t*>(memchr(name, 0, static_cast<size_t>(size - at - 4)));
        if (!end || end + 5 > bytes + size) break;
        posts.push_back({kind, std::string(name, reinterpret_cast<const char*>(end)), {end[1], end[2], end[3], end[4]}});
        at = end + 5 - bytes;
    }
    return posts;
}

void Achievements_LoadCache() {
    if (!g_queue.empty()) return;
    int64_t size = 0;
    auto* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveFile(CacheFileName().c_str(), &size));
    if (!bytes) return;
    for (const AchievementPost& post : Achievements_ParseCache(bytes, size))
        Achievements_Append(post.kind, post.name, post.value);
    MM_FREE(bytes);
}

void Achievements_WriteCache() {
    if (g_queue.empty()) return;  // an emptied queue leaves the old file in place
    std::vector<uint8_t> out;
    for (const AchievementPost& post : g_queue) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(post.kind >> shift));
        out.insert(out.end(), post.name.begin(), post.name.end());
        out.push_back(0);
        out.insert(out.end(), post.value, post.value + 4);
    }
    LoadSave_WriteSaveFile(CacheFileName().c_str(), out.data(), static_cast<int64_t>(out.size()));
}

int32_t Achievements_Count() {
    return static_cast<int32_t>(g_queue.size());
}

const AchievementPost* Achievements_At(int32_t index) {
    return index >= 0 && index < Achievements_Count() ? &g_queue[static_cast<size_t>(index)] : nullptr;
}

bool Achievements_Enabled() {
    return false;
}

std::string OS_NormaliseUrl(const char* url) {
    std::string text = url ? url : "";
    for (char& c : text)
        if (c == '\\') c = '/';
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '/' following a '/' goes, unless that pair is the "//" right after the scheme's ':'.
        if (text[i] == '/' && !out.empty() && out.back() == '/') {
            const bool afterScheme = out.size() >= 2 && out[out.size() - 2] == ':' && (i < 2 || text[i - 2] == ':');
            if (!afterScheme) continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

int32_t OS_OpenUrl(const char* url) {
    const std::string address = OS_NormaliseUrl(url);
    // Only web addresses reach the browser; everything else (file: forms, mail, other schemes)
    // takes the failure path.
    if (!Shell_IsWebAddress(address.c_str())) {
        LaunchFailed("OpenURL: Failed to identify registry key.");
        return 1;
    }
    if (!Shell_Open(address.c_str(), nullptr, nullptr)) {
        LaunchFailed("OpenURL: ShellExecute failed.");
        return 1;
    }
    return 0;
}

void Platform_ResetState() {
    g_pauseRequested = false;
    g_osPaused = false;
    g_queue.clear();
}
