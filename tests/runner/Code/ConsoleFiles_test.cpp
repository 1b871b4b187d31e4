#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Files/Code/Code_Console.h"

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ConsoleFiles, TraceGoesToDebugOutputAndMessagesToOutput) {
    std::string dir = ::testing::TempDir();
    std::string trace = dir + "console_trace.txt";
    std::string messages = dir + "console_messages.txt";
    std::remove(trace.c_str());
    std::remove(messages.c_str());
    bool headless = HeadlessMode;
    HeadlessMode = true;
    ConsoleDebugOutputFile = trace.c_str();
    ConsoleOutputFile = messages.c_str();

    TraceConsole->Output("stage %d\n", 1);
    MessageConsole->Output("%s\n", "hello");
    TraceConsole->Output("stage %d\n", 2);
    TraceConsole->Output(nullptr);
    // Cut at 4,095 characters per call.
    MessageConsole->Output("%s", std::string(5000, 'y').c_str());

    ConsoleDebugOutputFile = nullptr;
    ConsoleOutputFile = nullptr;
    HeadlessMode = headless;
    EXPECT_EQ(ReadAll(trace), "stage 1\nstage 2\n");
    EXPECT_EQ(ReadAll(messages), "hello\n" + std::string(4095, 'y'));
    std::remove(trace.c_str());
    std::remove(messages.c_str());
}
}  // namespace
