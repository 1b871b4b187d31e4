// The video library's player behind its 17 exports (VideoPlayer_Player.h). One video at a time: `load` opens a file of the
// bundle folder through the runtime's resolver, `play` starts it on the game's clock, `draw` shows
// the frame the clock has reached through the runtime's drawing table (VideoDeviceTable.h: this
// library makes no graphics calls), and the video stops playing after its last frame. There is
// no sound: the volume is only kept.
#include <time.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Extension/VideoDeviceTable.h"
#include "VideoPlayer_Decoder.h"
#include "VideoPlayer_Player.h"

namespace {

using videoplayer::TheoraStream;

constexpr double kVersion = 1;

struct Player {
    const VideoDeviceTable* table = nullptr;
    TheoraStream video;
    std::vector<uint32_t> pixels;
    int32_t texture = -1;
    bool uploaded = false;  // the texture holds the frame decoded last

    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0, alpha = 1;
    double volume = 1;
    bool fullscreen = false;
    double screenWidth = 0, screenHeight = 0;

    bool playing = false;
    bool paused = false;
    bool ended = false;     // the stream has no frame left
    int64_t frames = 0;     // frames decoded since the start
    int64_t start = 0;      // the clock's reading at the video's time 0 (pauses move it on)
    int64_t pausedAt = 0;
};

Player g_player;

int64_t Now() {
    if (g_player.table) return g_player.table->clock_microseconds();
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void FreeTexture() {
    if (g_player.texture >= 0 && g_player.table) g_player.table->free_texture(g_player.texture);
    g_player.texture = -1;
    g_player.uploaded = false;
}

// Back before the first frame, not playing.
void Rewind() {
    Player& p = g_player;
    const bool moved = p.frames > 0 || p.ended;
    p.playing = p.paused = p.ended = false;
    p.frames = 0;
    p.uploaded = false;
    if (moved && p.video.IsOpen()) p.video.Rewind();
}

void Start() {
    Player& p = g_player;
    p.playing = true;
    p.paused = false;
    p.start = Now();
}

// Decodes up to the frame the clock has reached; after the last frame's time the video stops.
void Advance() {
    Player& p = g_player;
    if (!p.playing || p.paused || !p.video.IsOpen()) return;
    const int64_t elapsed = Now() - p.start;
    // Frame k shows from k / fps; the target is the frame on screen now.
    const __int128 target = elapsed < 0 ? 0
                                        : static_cast<__int128>(elapsed) * p.video.fpsNumerator() /
                                              (static_cast<__int128>(1000000) * p.video.fpsDenominator());
    while (!p.ended && p.frames <= target) {
        if (p.video.NextFrame()) {
            ++p.frames;
            p.uploaded = false;
        } else {
            p.ended = true;
        }
    }
    if (p.ended && target >= p.frames) p.playing = false;
}

bool Finite(double v) {
    return std::isfinite(v);
}

}  // namespace

namespace videoplayer {

// The runtime's drawing table (window_device()); 1 when it is one this library can use, else 0
// (then nothing is drawn and no file is loaded).
double Init(const char* device) {
    FreeTexture();
    g_player.video.Close();
    Rewind();
    const auto* table = reinterpret_cast<const VideoDeviceTable*>(device);
    g_player.table = nullptr;
    if (!table || table->magic != VIDEO_DEVICE_TABLE_MAGIC || table->version < 1 ||
        table->size < sizeof(VideoDeviceTable))
        return 0;
    g_player.table = table;
    return 1;
}

// Opens a video file of the bundle folder at (x, y), stopped before its first frame: 1, or 0 (with
// nothing loaded) for a name the runtime refuses or a file that is not Ogg Theora.
double Load(double x, double y, const char* file) {
    Player& p = g_player;
    FreeTexture();
    p.video.Close();
    Rewind();
    if (Finite(x)) p.x = x;
    if (Finite(y)) p.y = y;
    if (!p.table || !file) return 0;
    char path[4096];
    if (!p.table->resolve_bundle_file(file, path, sizeof path)) return 0;
    if (!p.video.Open(videoplayer::OpenFileSource(path))) return 0;
    p.pixels.assign(static_cast<size_t>(p.video.width()) * static_cast<size_t>(p.video.height()), 0xFF000000u);
    return 1;
}

double Draw() {
    Player& p = g_player;
    Advance();
    if (!p.table || !p.video.IsOpen() || p.frames == 0) return 0;
    if (!p.uploaded) {
        p.video.Convert(p.pixels.data());
        const int32_t w = p.video.width(), h = p.video.height();
        if (p.texture < 0 || !p.table->update_texture(p.texture, w, h, p.pixels.data())) {
            FreeTexture();
            p.texture = p.table->create_texture(w, h, p.pixels.data());
        }
        p.uploaded = p.texture >= 0;
    }
    if (p.texture < 0) return 0;
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    float xs = static_cast<float>(p.xscale), ys = static_cast<float>(p.yscale), angle = static_cast<float>(p.angle);
    if (p.fullscreen) {
        x = y = 0;
        xs = static_cast<float>(p.screenWidth / p.video.width());
        ys = static_cast<float>(p.screenHeight / p.video.height());
        angle = 0;
    }
    p.table->draw_texture(p.texture, x, y, xs, ys, angle, static_cast<float>(p.alpha));
    return 1;
}

double SetPosition(double x, double y) {
    if (Finite(x)) g_player.x = x;
    if (Finite(y)) g_player.y = y;
    return 0;
}

// Starts the video, or goes on after a pause; a video that ended or was stopped starts again from
// its first frame.
double Play() {
    Player& p = g_player;
    if (!p.video.IsOpen()) return 0;
    if (p.playing && p.paused) {
        p.start += Now() - p.pausedAt;
        p.paused = false;
    } else if (!p.playing) {
        if (p.frames > 0) Rewind();
        Start();
    }
    Advance();
    return 1;
}

// Stops and goes back before the first frame (nothing is drawn until it plays again).
double Stop() {
    Rewind();
    return 0;
}

// Holds the frame on screen; the video still counts as playing.
double Pause() {
    Player& p = g_player;
    if (p.playing && !p.paused) {
        p.paused = true;
        p.pausedAt = Now();
    }
    return 0;
}

// Plays again from the first frame.
double Restart() {
    Player& p = g_player;
    if (!p.video.IsOpen()) return 0;
    Rewind();
    if (!p.video.IsOpen()) return 0;
    Start();
    Advance();
    return 1;
}

// 1 from play or restart until the last frame's time has passed, stop or release; else 0.
double GetPlaying() {
    Advance();
    return g_player.playing ? 1 : 0;
}

// While on, the frame fills width x height from the top-left corner, unturned. The game's two
// callers give the arguments as (width, height, on) and as (on, width, height): a first argument of
// 0 or 1 with a larger third one is read the second way.
double SetFullscreen(double a, double b, double c) {
    Player& p = g_player;
    double on = c, width = a, height = b;
    if ((a == 0 || a == 1) && c > 1) {
        on = a;
        width = b;
        height = c;
    }
    p.fullscreen = on > 0.5 && Finite(width) && Finite(height) && width > 0 && height > 0;
    if (p.fullscreen) {
        p.screenWidth = width;
        p.screenHeight = height;
    }
    return 0;
}

double SetScale(double xscale, double yscale) {
    if (Finite(xscale)) g_player.xscale = xscale;
    if (Finite(yscale)) g_player.yscale = yscale;
    return 0;
}

double SetRotation(double angle) {
    if (Finite(angle)) g_player.angle = angle;
    return 0;
}

double SetAlpha(double alpha) {
    if (Finite(alpha)) g_player.alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    return 0;
}

double SetVolume(double volume) {
    g_player.volume = volume;
    return 0;
}

double GetVolume() {
    return g_player.volume;
}

double GetVersion() {
    return kVersion;
}

// Closes the video and frees its texture; the settings stay.
double Release() {
    FreeTexture();
    g_player.video.Close();
    Rewind();
    return 0;
}

}  // namespace videoplayer
