#include "Host/Host_DialogProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr size_t kOutputCap = 4096;

std::string FindOnPath(const char* name) {
    const char* path = getenv("PATH");
    if (!path) return {};
    const char* start = path;
    for (const char* p = path;; ++p) {
        if (*p == ':' || *p == '\0') {
            std::string folder(start, p);
            if (!folder.empty()) {
                std::string candidate = folder + "/" + name;
                struct stat info;
                if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                    access(candidate.c_str(), X_OK) == 0)
                    return candidate;
            }
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return {};
}

bool IsKdialog(const std::string& program) {
    const size_t slash = program.rfind('/');
    return program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "kdialog") == 0;
}

// Patterns as the dialog programs take them: separated by spaces, not ';'.
std::string Patterns(const std::string& patterns) {
    std::string out = patterns;
    for (char& c : out)
        if (c == ';') c = ' ';
    return out;
}

std::string StartPath(const FileDialogRequest& request) {
    std::string start = request.initialFolder;
    if (!start.empty() && start.back() != '/') start += '/';
    return start + request.defaultName;
}

}  // namespace

std::string DialogProgram_Find() {
    std::string found = FindOnPath("zenity");
    return found.empty() ? FindOnPath("kdialog") : found;
}

bool DialogProgram_Run(const std::string& program, const std::vector<std::string>& arguments,
                       std::string* output) {
    output->clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    // Read to the end, keeping at most the cap: a program that writes more is drained, not kept.
    bool overflow = false;
    char chunk[1024];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (output->size() + static_cast<size_t>(n) > kOutputCap)
            overflow = true;
        else
            output->append(chunk, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || overflow) {
        output->clear();
        return false;
    }
    if (!output->empty() && output->back() == '\n') output->pop_back();
    return true;
}

bool DialogProgram_ChooseFile(const FileDialogRequest& request, std::string* path) {
    const std::string program = DialogProgram_Find();
    if (program.empty()) return false;
    std::vector<std::string> args;
    if (IsKdialog(program)) {
        args.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
        const std::string start = StartPath(request);
        args.push_back(start.empty() ? "." : start);
        std::string filter;
        for (const auto& [name, patterns] : request.filters) {
            if (!filter.empty()) filter += '\n';
            filter += Patterns(patterns) + "|" + name;
        }
        if (!filter.empty()) args.push_back(filter);
        if (!request.title.empty()) {
            args.push_back("--title");
            args.push_back(request.title);
        }
    } else {
        args.push_back("--file-selection");
        if (request.save) {
            args.push_back("--save");
            args.push_back("--confirm-overwrite");
        }
        if (!request.title.empty()) args.push_back("--title=" + request.title);
        const std::string start = StartPath(request);
        if (!start.empty()) args.push_back("--filename=" + start);
        for (const auto& [name, patterns] : request.filters)
            args.push_back("--file-filter=" + name + " | " + Patterns(patterns));
    }
    std::string chosen;
    if (!DialogProgram_Run(program, args, &chosen) || chosen.empty()) return false;
    if (request.save && !request.defaultExtension.empty()) {
        const size_t slash = chosen.rfind('/');
        const size_t dot = chosen.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            chosen += "." + request.defaultExtension;
    }
    *path = chosen;
    return true;
}

bool DialogProgram_AskText(const char* title, const char* prompt, const char* defaultText, bool hidden,
                           std::string* text) {
    const std::string program = DialogProgram_Find();
    if (program.empty()) return false;
    std::vector<std::string> args;
    if (IsKdialog(program)) {
        args.push_back(hidden ? "--password" : "--inputbox");
        args.push_back(prompt ? prompt : "");
        if (!hidden) args.push_back(defaultText ? defaultText : "");
        if (title && *title) {
            args.push_back("--title");
            args.push_back(title);
        }
    } else {
        args.push_back("--entry");
        if (title && *title) args.push_back(std::string("--title=") + title);
        args.push_back(std::string("--text=") + (prompt ? prompt : ""));
        args.push_back(std::string("--entry-text=") + (defaultText ? defaultText : ""));
        if (hidden) args.push_back("--hide-text");
    }
    return DialogProgram_Run(program, args, text);
}
