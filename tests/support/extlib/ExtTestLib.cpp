// A small outside library for the external-call tests: functions of each shape the trampolines
// serve, a counter of calls, and a "RegisterCallbacks" export that keeps what it is handed.
#include <cstdio>
#include <cstring>

extern "C" {

static int g_calls = 0;
static void* g_callbacks[4] = {};
static int g_registerCalls = 0;
static char g_text[256];

__attribute__((visibility("default"))) double ext_calls() {
    return g_calls;
}

__attribute__((visibility("default"))) double ext_add(double a, double b) {
    ++g_calls;
    return a + b;
}

// Six reals in order: a weighted sum shows each lands in its own place.
__attribute__((visibility("default"))) double ext_six(double a, double b, double c, double d, double e,
                                                      double f) {
    ++g_calls;
    return a + 10 * b + 100 * c + 1000 * d + 10000 * e + 100000 * f;
}

__attribute__((visibility("default"))) double ext_sixteen(double a0, double a1, double a2, double a3,
                                                          double a4, double a5, double a6, double a7,
                                                          double a8, double a9, double a10, double a11,
                                                          double a12, double a13, double a14, double a15) {
    ++g_calls;
    return a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11 + a12 + a13 + a14 + a15 * 1000;
}

// A real and a text: the text's length plus the real.
__attribute__((visibility("default"))) double ext_length_plus(double a, const char* s) {
    ++g_calls;
    return a + (s ? static_cast<double>(strlen(s)) : -1000.0);
}

// Text in, text out: "<s>|<n>".
__attribute__((visibility("default"))) const char* ext_echo(const char* s, double n) {
    ++g_calls;
    snprintf(g_text, sizeof g_text, "%s|%g", s ? s : "(null)", n);
    return g_text;
}

__attribute__((visibility("default"))) const char* ext_null_text() {
    ++g_calls;
    return nullptr;
}

__attribute__((visibility("default"))) double ext_register_calls() {
    return g_registerCalls;
}

__attribute__((visibility("default"))) double ext_callbacks_set() {
    int n = 0;
    for (void* p : g_callbacks)
        n += p != nullptr;
    return n;
}

// Builds a map with the handed-over routines and queues it for asynchronous event `event`.
__attribute__((visibility("default"))) double ext_raise(double event) {
    using CreateMap = int (*)(int, ...);
    using AddReal = bool (*)(int, const char*, double);
    using AddString = bool (*)(int, const char*, const char*);
    using Queue = void (*)(int, int);
    const int map =
        reinterpret_cast<CreateMap>(g_callbacks[1])(1, "id", 7.0, static_cast<const char*>(nullptr));
    reinterpret_cast<AddReal>(g_callbacks[2])(map, "value", 2.5);
    reinterpret_cast<AddString>(g_callbacks[3])(map, "text", "hello");
    reinterpret_cast<Queue>(g_callbacks[0])(map, static_cast<int>(event));
    return map;
}

__attribute__((visibility("default"))) double ext_RegisterCallbacks(void* a, void* b, void* c, void* d) {
    ++g_registerCalls;
    g_callbacks[0] = a;
    g_callbacks[1] = b;
    g_callbacks[2] = c;
    g_callbacks[3] = d;
    return 0;
}
}
