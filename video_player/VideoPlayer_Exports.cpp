// The video library's 17 exports: C linkage, the names and argument types the game's video scripts
// declare with external_define, a real result each. Kept apart from every system header, since
// some of the names (pause) are also C library functions.
#include "VideoPlayer_Player.h"

#define VIDEO_EXPORT extern "C" __attribute__((visibility("default")))

VIDEO_EXPORT double init(const char* device) {
    return videoplayer::Init(device);
}
VIDEO_EXPORT double load(double x, double y, const char* file) {
    return videoplayer::Load(x, y, file);
}
VIDEO_EXPORT double draw() {
    return videoplayer::Draw();
}
VIDEO_EXPORT double setPosition(double x, double y) {
    return videoplayer::SetPosition(x, y);
}
VIDEO_EXPORT double play() {
    return videoplayer::Play();
}
VIDEO_EXPORT double stop() {
    return videoplayer::Stop();
}
VIDEO_EXPORT double pause() {
    return videoplayer::Pause();
}
VIDEO_EXPORT double restart() {
    return videoplayer::Restart();
}
VIDEO_EXPORT double getPlaying() {
    return videoplayer::GetPlaying();
}
VIDEO_EXPORT double setFullscreen(double a, double b, double c) {
    return videoplayer::SetFullscreen(a, b, c);
}
VIDEO_EXPORT double setScale(double xscale, double yscale) {
    return videoplayer::SetScale(xscale, yscale);
}
VIDEO_EXPORT double setRotation(double angle) {
    return videoplayer::SetRotation(angle);
}
VIDEO_EXPORT double setAlpha(double alpha) {
    return videoplayer::SetAlpha(alpha);
}
VIDEO_EXPORT double setVolume(double volume) {
    return videoplayer::SetVolume(volume);
}
VIDEO_EXPORT double getVolume() {
    return videoplayer::GetVolume();
}
VIDEO_EXPORT double getVersion() {
    return videoplayer::GetVersion();
}
VIDEO_EXPORT double release() {
    return videoplayer::Release();
}
