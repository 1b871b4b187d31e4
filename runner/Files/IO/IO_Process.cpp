#include "Files/IO/IO_Process.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_Window.h"
#include "Platform/MemoryManager.h"

extern char** environ;

namespace {

bool g_executeEnabled = false;

bool RealSpawn(const std::vector<std::string>& argv, const char* folder, bool wait) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder && *folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    if (!wait) {
        // Reaped in the background so no zombie stays behind.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
        return true;
    }
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        Window_PumpMessages();
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

ProcessSpawnRoutine g_spawn = RealSpawn;

void RealExit(int code) {
    TempFolder_Free();
    fflush(nullptr);
    MemoryManager::FlushLog();
    _exit(code);
}
ProcessExitRoutine g_exit = RealExit;

bool IsExecutableFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

// A scheme such as "mailto:" or "file://": letters, digits, '+', '-', '.' and then ':', at least
// two characters long (so "C:" is a drive, not a scheme).
bool HasScheme(const char* text) {
    size_t n = 0;
    while (text[n] && (isalnum(static_cast<unsigned char>(text[n])) || text[n] == '+' || text[n] == '-' ||
                       text[n] == '.'))
        ++n;
    return n >= 2 && text[n] == ':' && isalpha(static_cast<unsigned char>(text[0]));
}

}  // namespace

void Process_SetExecuteEnabled(bool enabled) {
    g_executeEnabled = enabled;
}
bool Process_ExecuteEnabled() {
    return g_executeEnabled;
}
void Process_Exit(int code) {
    g_exit(code);
}
void Process_SetExitRoutine(ProcessExitRoutine routine) {
    g_exit = routine ? routine : RealExit;
}
void Process_SetSpawnRoutine(ProcessSpawnRoutine routine) {
    g_spawn = routine ? routine : RealSpawn;
}

std::vector<std::string> Process_SplitArguments(const char* text) {
    std::vector<std::string> words;
    if (!text) return words;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\' && p[1] == '"') {
            word += '"';
            inWord = true;
            ++p;
        } else if (*p == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *p;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool Process_Execute(const char* program, const char* arguments, const char* folder, int wait) {
    if (!g_executeEnabled || !program || !*program) return false;
    std::vector<std::string> argv{program};
    for (std::string& word : Process_SplitArguments(arguments))
        argv.push_back(std::move(word));
    return g_spawn(argv, folder, wait == 1);
}

bool Shell_IsWebAddress(const char* text) {
    return text && (strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0);
}

bool Shell_Open(const char* file, const char* parameters, const char* folder) {
    if (!file || !*file) return false;
    if (Shell_IsWebAddress(file)) return g_spawn({"xdg-open", file}, folder, false);
    if (HasScheme(file) || !g_executeEnabled) return false;
    if (IsExecutableFile(file)) {
        std::vector<std::string> argv{file};
        for (std::string& word : Process_SplitArguments(parameters))
            argv.push_back(std::move(word));
        return g_spawn(argv, folder, false);
    }
    return g_spawn({"xdg-open", file}, folder, false);
}

char* CurrentDirectory_Get() {
    char cwd[PATH_MAX];
    const char* text = getcwd(cwd, sizeof cwd) ? cwd : "";
    const size_t n = strlen(text);
    char* copy = static_cast<char*>(MemoryManager::Alloc(n + 1, "Files/IO/IO_Process", __LINE__, false));
    memcpy(copy, text, n + 1);
    return copy;
}

void Process_Reset() {
    g_executeEnabled = false;
    g_spawn = RealSpawn;
    g_exit = RealExit;
}
