// Tests that each run in a process of their own, forked from one parent that can hold costly state
// prepared once (the loaded game): every test starts from the same prepared state without paying
// for it, and nothing a test leaves behind reaches another.
//
// The test executable's main (ForkedTestsMain.cpp) picks the tests as gtest would (filter, shard,
// shuffle with a printed seed) and forks a child for each. A fixture that can start from the
// prepared state registers its preparation once; the first child that asks for it sends the parent
// to prepare, then runs again from the prepared state.
//
//   static const bool registered = forked_tests::SetPreparation(&LoadGameOnce, &UnloadGame);
//   void MyFixture::SetUp() {
//       if (forked_tests::UsePrepared()) { ... per-test set-up only ... }
//       else { ... everything, as in a process of its own ... }
//   }
//
// A child ends without taking the prepared state apart; PLOVIK_TEST_LEAK_CHECK=1 runs the leak
// sanitizer's check at the end of each child (it scans the whole prepared state: slow).
// PLOVIK_TEST_IN_PROCESS=1 (or --gtest_list_tests, --gtest_output, --gtest_repeat) runs every test in
// the one process as plain gtest does; UsePrepared is then always false.
#pragma once

namespace forked_tests {

// The preparation: run once in the parent, outside any test. False when it failed; the tests that
// asked for it then prepare for themselves. The parent ends by releasing what it prepared. The
// prepared state must hold no threads (a child would inherit none of them).
using Preparation = bool (*)();
using Release = void (*)();
bool SetPreparation(Preparation prepare, Release release);

// True in a child whose parent holds the prepared state. In a child whose parent has not prepared
// it yet, the child ends here and the parent prepares and runs the test again. False when tests run
// in one process, or the preparation failed.
bool UsePrepared();

// True in a child process (one test, then the process ends).
bool InChild();

// The test executable's main (ForkedTestsMain.cpp).
int Main(int argc, char** argv);

}  // namespace forked_tests
