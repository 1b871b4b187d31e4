#include "support/ForkedTests.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// LeakSanitizer's check on demand, when the sanitizer is linked in.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace forked_tests {

namespace {

// A child's exit status that asks the parent to prepare and run the test again.
constexpr int kPrepareRequest = 97;
// A child that runs longer than this is stopped (SIGALRM) and its test fails.
constexpr unsigned kDefaultTimeoutSeconds = 600;

Preparation g_preparation = nullptr;
Release g_release = nullptr;
bool g_inChild = false;
bool g_prepared = false;
bool g_preparationFailed = false;

// gtest's filter pattern: '*' any run of characters, '?' one character.
bool Glob(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') return Glob(pattern + 1, text) || (*text && Glob(pattern, text + 1));
    if (*text == '\0') return false;
    return (*pattern == '?' || *pattern == *text) && Glob(pattern + 1, text + 1);
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(':', start);
        if (end == std::string::npos) end = patterns.size();
        if (Glob(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

// "POSITIVE[-NEGATIVE]", each a ':' list; an empty positive part means every test.
bool FilterMatches(const std::string& filter, const std::string& name) {
    const size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    if (positive.empty()) positive = "*";
    if (!MatchesAny(positive, name)) return false;
    return dash == std::string::npos || !MatchesAny(filter.substr(dash + 1), name);
}

int EnvInt(const char* name, int fallback) {
    const char* text = getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    return (*end == '\0' && value >= 0 && value < 1000000) ? static_cast<int>(value) : fallback;
}

// The tests gtest would run here: filtered, then this shard's share, then shuffled.
std::vector<std::string> SelectedTests() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> names;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            const std::string name = std::string(suite.name()) + "." + test.name();
            const bool disabled = strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                                  strncmp(test.name(), "DISABLED_", 9) == 0;
            if ((withDisabled || !disabled) && FilterMatches(filter, name)) names.push_back(name);
        }
    }
    const int shards = EnvInt("GTEST_TOTAL_SHARDS", 1), index = EnvInt("GTEST_SHARD_INDEX", 0);
    if (shards > 1 && index < shards) {
        std::vector<std::string> share;
        for (size_t k = 0; k < names.size(); ++k)
            if (static_cast<int>(k % static_cast<size_t>(shards)) == index) share.push_back(names[k]);
        names.swap(share);
        printf("Note: This is test shard %d of %d.\n", index + 1, shards);
    }
    // The children run one test each: they must not shard again.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    if (GTEST_FLAG_GET(shuffle)) {
        int seed = GTEST_FLAG_GET(random_seed);
        if (seed == 0) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            seed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 99999) + 1;
        }
        printf("Note: Randomizing tests' orders with a seed of %d .\n", seed);
        std::mt19937 random(static_cast<uint32_t>(seed));
        std::shuffle(names.begin(), names.end(), random);
    }
    return names;
}

bool LeakCheckAsked() {
    const char* asked = getenv("PLOVIK_TEST_LEAK_CHECK");
    return asked && *asked && strcmp(asked, "0") != 0;
}

// Runs one test in a child; its exit status as waitpid gives it.
int RunChild(const std::string& name, unsigned timeout) {
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return -1;
    }
    if (pid == 0) {
        g_inChild = true;
        GTEST_FLAG_SET(filter, name);
        GTEST_FLAG_SET(shuffle, false);
        alarm(timeout);
        int result = RUN_ALL_TESTS();
        // The leak check, when asked for, runs now, while the prepared state is still reachable:
        // the process ends without taking it apart. It scans the whole loaded game, which costs
        // about as much as a test, so a normal run leaves it out.
        if (LeakCheckAsked() && __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0) {
            printf("[  FAILED  ] %s leaked memory\n", name.c_str());
            result = 1;
        }
        fflush(stdout);
        fflush(stderr);
        _exit(result);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

int RunForked() {
    const std::vector<std::string> names = SelectedTests();
    const unsigned timeout = static_cast<unsigned>(EnvInt("PLOVIK_TEST_TIMEOUT", kDefaultTimeoutSeconds));
    printf("[==========] Running %zu tests, each in a process of its own.\n", names.size());
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        int status = RunChild(name, timeout);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kPrepareRequest && !g_prepared) {
            printf("[ PREPARE  ] the state the tests share\n");
            fflush(stdout);
            g_prepared = g_preparation && g_preparation();
            g_preparationFailed = !g_prepared;
            if (g_preparationFailed) printf("[  FAILED  ] the preparation failed: every test that needs it fails\n");
            status = RunChild(name, timeout);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        failed.push_back(name);
        if (WIFSIGNALED(status))
            printf("[  FAILED  ] %s: its process ended on signal %d%s\n", name.c_str(), WTERMSIG(status),
                   WTERMSIG(status) == SIGALRM ? " (it ran past the time limit)" : "");
        else if (!WIFEXITED(status))
            printf("[  FAILED  ] %s: its process could not be run\n", name.c_str());
    }
    if (g_prepared && g_release) g_release();
    printf("[==========] %zu tests ran.\n", names.size());
    printf("[  PASSED  ] %zu tests.\n", names.size() - failed.size());
    if (!failed.empty()) {
        printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
        for (const std::string& name : failed)
            printf("[  FAILED  ] %s\n", name.c_str());
    }
    fflush(stdout);
    return failed.empty() ? 0 : 1;
}

}  // namespace

bool SetPreparation(Preparation prepare, Release release) {
    g_preparation = prepare;
    g_release = release;
    return true;
}

bool UsePrepared() {
    if (!g_inChild || g_preparationFailed) return false;
    if (g_prepared) return true;
    if (!g_preparation) return false;
    fflush(stdout);
    fflush(stderr);
    _exit(kPrepareRequest);
}

bool InChild() {
    return g_inChild;
}

int Main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* inProcess = getenv("PLOVIK_TEST_IN_PROCESS");
    if ((inProcess && *inProcess && strcmp(inProcess, "0") != 0) || GTEST_FLAG_GET(list_tests) ||
        !GTEST_FLAG_GET(output).empty() || GTEST_FLAG_GET(repeat) != 1)
        return RUN_ALL_TESTS();
    return RunForked();
}

}  // namespace forked_tests
