#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Console.h"

TEST(ErrStreamConsole, GrowsAndKeepsEverything) {
    TErrStreamConsole console;
    std::string chunk(1000, 'x');
    for (int i = 0; i < 200; ++i) console.Output("%s", chunk.c_str());
    EXPECT_EQ(std::string(console.Text()).size(), 200000u);
    EXPECT_GE(console.Capacity(), 200002u);
}
