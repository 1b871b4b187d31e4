#include "resources/Resources.h"

namespace wq {

namespace {
constexpr uint32_t kGrey = 0xC0C0C0;  // (192, 192, 192)
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Every room definition puts view 0 at (0, 0); only the match room enables views.
const RoomView kFullScreenView = {true, 0, 0, 1920, 1080, 0, 0, 1920, 1080, 999, 999, 64, 64, -1};

std::vector<RoomDef> MakeRooms() {
    return {
        // The first room: first-run set-up, then on to save_warn. Placement (0, 0) chosen.
        {room::dev_init,
         "dev_init",
         1920,
         1080,
         60,
         kGrey,
         false,
         false,
         {},
         {{0, 0, obj::obj_devcodeinit}},
         nullptr},
        {room::save_warn,
         "save_warn",
         1920,
         1080,
         60,
         kWhite,
         false,
         false,
         {},
         {{0, 32, obj::intro_info}},
         nullptr},
        {room::intro,
         "intro",
         1920,
         1080,
         60,
         kBlack,
         false,
         false,
         {},
         {{0, 0, obj::obj_intro_v2}},
         nullptr},
        {room::intro_movie,
         "intro_movie",
         1920,
         1080,
         60,
         kBlack,
         false,
         false,
         {},
         {{0, 0, obj::obj_video_player}},
         nullptr},
        {room::main, "main", 1920, 1080, 60, kGrey, false, false, {}, {{0, 0, obj::obj_menu}}, nullptr},
        // The match room: defined empty; its creation code makes readytoload, obj_scroll, sidebar,
        // tick, ingame_sys and audio_engine at (0, 0), in that order.
        {room::offline,
         "offline",
         12000,
         8192,
         60,
         kBlack,
         false,
         true,
         {
             kFullScreenView,
             {false, 11744, 0, 256, 1080, 1664, 0, 256, 1080, 999, 999, 64, 64, -1},  // the sidebar column
             {false, 0, 0, 256, 256, 1665, 1, 254, 254, 999, 999, 64, 64, -1},        // the minimap
         },
         {},
         "wql_Room_offline_Create"},
    };
}
}  // namespace

std::span<const RoomDef> Rooms() {
    static const std::vector<RoomDef> rooms = MakeRooms();
    return rooms;
}

}  // namespace wq
