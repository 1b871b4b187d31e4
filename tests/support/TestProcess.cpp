// Settings every test process runs with, however it is started (ctest, a shuffled run, by hand):
// gtest_discover_tests of CMake 3.25 passes only the first variable of an ENVIRONMENT list to the
// tests it finds, so the list in tests/CMakeLists.txt does not reach them all. A value the caller
// sets still wins.
#include <cstdlib>

// Mesa's software rasteriser without worker threads: LeakSanitizer's scan at exit stops every
// thread and crashes on llvmpipe's.
namespace {
const int kRasteriserThreads = setenv("LP_NUM_THREADS", "0", 0);
// Sound plays on OpenAL Soft's null output: no device is touched (mix tests use a loopback device).
const int kSoundOutput = setenv("ALSOFT_DRIVERS", "null", 0);
}  // namespace

// The leak scan does not follow the dynamic TLS blocks of loaded libraries: with the GL driver and
// the HTTP client's libraries loaded together, reading their records crashes the scan at exit.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
