// A stand-in for the video player library in the tests of the video scripts: the 17 exports with
// the argument types the scripts declare, a play state that ends after a set number of draws, and
// a log of the calls.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string g_log;
const void* g_device = nullptr;
int g_playing = 0;
int g_framesLeft = 0;
double g_volume = 1.0;

void Note(const char* format, double a = 0, double b = 0, double c = 0) {
    char line[160];
    snprintf(line, sizeof line, format, a, b, c);
    g_log += line;
    g_log += ";";
}
}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT double init(const char* device) {
    g_device = device;
    Note("init");
    return 1;
}
EXPORT double load(double x, double y, const char* file) {
    Note("load %g %g", x, y);
    g_log += file ? file : "(null)";
    g_log += ";";
    g_framesLeft = 3;
    return file && strcmp(file, "intro.ogv") == 0 ? 1 : 0;
}
EXPORT double draw() {
    Note("draw");
    if (g_playing && --g_framesLeft <= 0) g_playing = 0;
    return 0;
}
EXPORT double setPosition(double x, double y) {
    Note("setPosition %g %g", x, y);
    return 0;
}
EXPORT double play() {
    Note("play");
    g_playing = 1;
    return 0;
}
EXPORT double stop() {
    Note("stop");
    g_playing = 0;
    return 0;
}
EXPORT double pause() {
    Note("pause");
    return 0;
}
EXPORT double restart() {
    Note("restart");
    g_playing = 1;
    g_framesLeft = 3;
    return 0;
}
EXPORT double getPlaying() {
    return g_playing;
}
EXPORT double setFullscreen(double w, double h, double on) {
    Note("setFullscreen %g %g %g", w, h, on);
    return 0;
}
EXPORT double setScale(double x, double y) {
    Note("setScale %g %g", x, y);
    return 0;
}
EXPORT double setRotation(double angle) {
    Note("setRotation %g", angle);
    return 0;
}
EXPORT double setAlpha(double alpha) {
    Note("setAlpha %g", alpha);
    return 0;
}
EXPORT double setVolume(double volume) {
    g_volume = volume;
    Note("setVolume %g", volume);
    return 0;
}
EXPORT double getVolume() {
    return g_volume;
}
EXPORT double getVersion() {
    return 3;
}
EXPORT double release() {
    Note("release");
    g_playing = 0;
    return 0;
}
// For the tests: the log of calls and the device pointer init was given.
EXPORT const char* stub_log() {
    return g_log.c_str();
}
// The device pointer init was given, as a number (the tests use one below 2^53).
EXPORT double stub_device() {
    return static_cast<double>(reinterpret_cast<uintptr_t>(g_device));
}
