// The intro video's scripts: video_init binds the video player library's 17 functions on the
// calling instance (their ids in its EXT_VIDEO_* variables) and starts the library on the game's
// graphics device; every other script forwards one call with its arguments unchanged. With the
// library missing every id is -1, so every call does nothing and answers -1.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {
// external_define(dll_name, name, 0, 0, argument count, argument types...): 0 real, 1 text.
Value Define(const ScriptScope& s, const char* name, std::initializer_list<int> types) {
    const int* t = types.begin();
    switch (types.size()) {
        case 0:
            return s.Call(fn::external_define, {s.Self(iv::dll_name), name, 0, 0, 0});
        case 1:
            return s.Call(fn::external_define, {s.Self(iv::dll_name), name, 0, 0, 1, t[0]});
        case 2:
            return s.Call(fn::external_define, {s.Self(iv::dll_name), name, 0, 0, 2, t[0], t[1]});
        default:
            return s.Call(fn::external_define, {s.Self(iv::dll_name), name, 0, 0, 3, t[0], t[1], t[2]});
    }
}

struct Declaration {
    InstanceVar id;
    const char* name;
    std::initializer_list<int> types;
};
}  // namespace

WQ_SCRIPT(wql_Script_video_init) {
    s.Line(2);
    s.Self(iv::dll_name) = "video_player.dll";
    static const Declaration kDeclarations[] = {
        {iv::EXT_VIDEO_INIT, "init", {1}},
        {iv::EXT_VIDEO_LOAD, "load", {0, 0, 1}},
        {iv::EXT_VIDEO_DRAW, "draw", {}},
        {iv::EXT_VIDEO_POSITION, "setPosition", {0, 0}},
        {iv::EXT_VIDEO_PLAY, "play", {}},
        {iv::EXT_VIDEO_STOP, "stop", {}},
        {iv::EXT_VIDEO_PAUSE, "pause", {}},
        {iv::EXT_VIDEO_RESTART, "restart", {}},
        {iv::EXT_VIDEO_PLAY_STATUS, "getPlaying", {}},
        {iv::EXT_VIDEO_FULLSCREEN, "setFullscreen", {0, 0, 0}},
        {iv::EXT_VIDEO_SCALE, "setScale", {0, 0}},
        {iv::EXT_VIDEO_ROTATE, "setRotation", {0}},
        {iv::EXT_VIDEO_ALPHA, "setAlpha", {0}},
        {iv::EXT_VIDEO_VOLUME_SET, "setVolume", {0}},
        {iv::EXT_VIDEO_VOLUME_GET, "getVolume", {}},
        {iv::EXT_VIDEO_GET_VERSION, "getVersion", {}},
        {iv::EXT_VIDEO_UNLOAD, "release", {}},
    };
    int line = 3;
    for (const Declaration& d : kDeclarations) {
        s.Line(line++);
        s.Self(d.id) = Define(s, d.name, d.types);
    }
    s.Line(line);
    return s.Return(s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_INIT), s.Call(fn::window_device, {})}));
}

WQ_SCRIPT(wql_Script_video_load) {
    s.Line(2);
    s.Self(iv::retval) =
        s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_LOAD), s.Arg(0), s.Arg(1), s.Arg(2)});
    s.Line(3);
    return s.Return(s.Self(iv::retval));
}

WQ_SCRIPT(wql_Script_video_draw) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_DRAW)});
}

WQ_SCRIPT(wql_Script_video_position) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_POSITION), s.Arg(0), s.Arg(1)});
}

WQ_SCRIPT(wql_Script_video_play) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_PLAY)});
}

WQ_SCRIPT(wql_Script_video_stop) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_STOP)});
}

WQ_SCRIPT(wql_Script_video_pause) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_PAUSE)});
}

WQ_SCRIPT(wql_Script_video_restart) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_RESTART)});
}

WQ_SCRIPT(wql_Script_video_play_status) {
    s.Line(2);
    s.Self(iv::retval) = s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_PLAY_STATUS)});
    s.Line(3);
    return s.Return(s.Self(iv::retval));
}

WQ_SCRIPT(wql_Script_video_fullscreen) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_FULLSCREEN), s.Arg(0), s.Arg(1), s.Arg(2)});
}

WQ_SCRIPT(wql_Script_video_scale) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_SCALE), s.Arg(0), s.Arg(1)});
}

WQ_SCRIPT(wql_Script_video_rotate) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_ROTATE), s.Arg(0)});
}

WQ_SCRIPT(wql_Script_video_alpha) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_ALPHA), s.Arg(0)});
}

WQ_SCRIPT(wql_Script_video_volume_set) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_VOLUME_SET), s.Arg(0)});
}

WQ_SCRIPT(wql_Script_video_volume_get) {
    s.Line(2);
    return s.Return(s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_VOLUME_GET)}));
}

WQ_SCRIPT(wql_Script_video_get_version) {
    s.Line(2);
    return s.Return(s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_GET_VERSION)}));
}

WQ_SCRIPT(wql_Script_video_unload) {
    s.Line(2);
    s.Call(fn::external_call, {s.Self(iv::EXT_VIDEO_UNLOAD)});
}
