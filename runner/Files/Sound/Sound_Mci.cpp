// The CD operations as command strings, and the small interpreter that takes them.
#include "Files/Sound/Sound_Mci.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kUnrecognised = 263;

struct MciState {
    std::vector<std::string> sent;
    const char* (*answer)(const char*) = nullptr;
    char reply[256] = {};
    char command[256] = {};
};
MciState g;

// An integer (a minus sign allowed) at `p`; advances past it.
bool Number(const char*& p) {
    if (*p == '-') ++p;
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    while (isdigit(static_cast<unsigned char>(*p)))
        ++p;
    return true;
}

// The pattern's '#' stands for an integer, '@' for an integer or t:m:s; the rest is literal.
bool Matches(const char* pattern, const char* text) {
    for (; *pattern; ++pattern) {
        if (*pattern == '#' || *pattern == '@') {
            if (!Number(text)) return false;
            if (*pattern == '@' && *text == ':') {
                ++text;
                if (!Number(text) || *text++ != ':' || !Number(text)) return false;
            }
        } else if (*text++ != *pattern) {
            return false;
        }
    }
    return *text == 0;
}

// Every command the CD operations send; nothing else is accepted.
bool Accepted(const char* command) {
    static const char* const kCommands[] = {
        "close cdaudio", "open cdaudio", "stop cdaudio", "pause cdaudio", "play cdaudio",
        "status cdaudio media present", "status cdaudio number of tracks", "status cdaudio mode",
        "status cdaudio position", "status cdaudio length wait", "status cdaudio length track #",
        "set cdaudio time format tmsf", "set cdaudio time format tmsf wait", "set cdaudio time format ms wait",
        "set cdaudio time format milliseconds wait", "set cdaudio door open", "set cdaudio door closed",
        "play cdaudio from @", "seek cdaudio to @", "play cdaudio from # to #",
    };
    for (const char* pattern : kCommands)
        if (Matches(pattern, command)) return true;
    return false;
}

// Sends with the shared answer buffer (20 characters at most, as every CD command passes).
const char* Cd(const char* command) {
    Mci_Send(command, g.reply, 20);
    return g.reply;
}
const char* CdFormat(const char* format, int32_t a, int32_t b = 0) {
    snprintf(g.command, sizeof g.command, format, a, b);
    return Cd(g.command);
}

void Open() {
    Cd("open cdaudio");
}

// The two-character field at `at` of a tt:mm:ss:ff answer; 0 when the answer does not reach it.
int32_t Field(const char* answer, size_t at) {
    if (strlen(answer) <= at) return 0;
    char two[3] = {answer[at], answer[at + 1], 0};
    return atoi(two);
}

}  // namespace

int32_t Mci_Send(const char* command, char* reply, int32_t replySize) {
    if (reply && replySize > 0) reply[0] = 0;
    if (!command || !Accepted(command)) return kUnrecognised;
    g.sent.emplace_back(command);
    const char* answer = g.answer ? g.answer(command) : nullptr;
    if (!answer) answer = strcmp(command, "status cdaudio media present") == 0 ? "false" : "";
    if (reply && replySize > 0) snprintf(reply, static_cast<size_t>(replySize), "%s", answer);
    return 0;
}

const std::vector<std::string>& Mci_Sent() {
    return g.sent;
}
void Mci_Record(const char* command) {
    g.sent.emplace_back(command);
}
void Mci_ClearSent() {
    g.sent.clear();
}
void Mci_SetAnswers(const char* (*answer)(const char*)) {
    g.answer = answer;
}
void Mci_Reset() {
    g = MciState();
}

void CD_Init() {
    Cd("close cdaudio");
    Cd("open cdaudio");
}

bool CD_Present() {
    Open();
    return strcmp(Cd("status cdaudio media present"), "true") == 0;
}

int32_t CD_TrackCount() {
    Open();
    if (!CD_Present()) return 0;
    return atoi(Cd("status cdaudio number of tracks"));
}

bool CD_IsPlaying() {
    Open();
    if (!CD_Present()) return false;
    return strcmp(Cd("status cdaudio mode"), "playing") == 0;
}

bool CD_IsPaused() {
    Open();
    if (!CD_Present()) return false;
    const char* mode = Cd("status cdaudio mode");
    return strcmp(mode, "paused") == 0 || strcmp(mode, "stopped") == 0;
}

int32_t CD_Track() {
    Open();
    Cd("set cdaudio time format tmsf wait");
    if (!CD_Present()) return 0;
    return Field(Cd("status cdaudio position"), 0);
}

int32_t CD_Length() {
    Open();
    Cd("set cdaudio time format ms wait");
    int32_t length = 0;
    if (CD_Present()) length = atoi(Cd("status cdaudio length wait"));
    Cd("set cdaudio time format tmsf wait");
    return length;
}

int32_t CD_TrackLength(int32_t track) {
    Open();
    if (track <= 0 || track > CD_TrackCount()) return 0;
    Cd("set cdaudio time format milliseconds wait");
    int32_t length = 0;
    if (CD_Present()) length = atoi(CdFormat("status cdaudio length track %d", track));
    Cd("set cdaudio time format tmsf wait");
    return length;
}

int32_t CD_Position() {
    Open();
    Cd("set cdaudio time format milliseconds wait");
    int32_t position = 0;
    if (CD_Present()) position = atoi(Cd("status cdaudio position"));
    Cd("set cdaudio time format tmsf wait");
    return position;
}

int32_t CD_TrackPosition() {
    Open();
    Cd("set cdaudio time format tmsf wait");
    if (!CD_Present()) return 0;
    const char* answer = Cd("status cdaudio position");
    return (Field(answer, 3) * 60 + Field(answer, 6)) * 1000;
}

void CD_Play(int32_t first, int32_t last) {
    if (!CD_Present()) return;
    Cd("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    if (last < CD_TrackCount())
        CdFormat("play cdaudio from %d to %d", first, last + 1);
    else
        CdFormat("play cdaudio from %d", first);
}

void CD_Stop() {
    if (CD_Present()) Cd("stop cdaudio");
}
void CD_Pause() {
    if (CD_Present()) Cd("pause cdaudio");
}
void CD_Resume() {
    if (CD_Present()) Cd("play cdaudio");
}

void CD_SetPosition(int32_t ms) {
    if (!CD_Present()) return;
    Cd("set cdaudio time format milliseconds wait");
    if (CD_IsPlaying())
        CdFormat("play cdaudio from %d", ms);
    else
        CdFormat("seek cdaudio to %d", ms);
    Cd("set cdaudio time format tmsf");
}

void CD_SetTrackPosition(int32_t ms) {
    if (!CD_Present()) return;
    const int32_t track = CD_Track();
    if (track <= 0) return;
    char position[64];
    snprintf(position, sizeof position, "%d:%d:%d", track, ms / 60000, (ms % 60000) / 1000);
    Cd("set cdaudio time format tmsf wait");
    const bool playing = CD_IsPlaying();
    snprintf(g.command, sizeof g.command, "%s%s", playing ? "play cdaudio from " : "seek cdaudio to ", position);
    Cd(g.command);
    Cd("set cdaudio time format tmsf");
}

void CD_OpenDoor() {
    Open();
    Cd("set cdaudio door open");
}
void CD_CloseDoor() {
    Open();
    Cd("set cdaudio door closed");
}

std::string Mci_Command(const char* command) {
    char answer[256] = {};
    Mci_Send(command, answer, 255);
    return answer;
}
