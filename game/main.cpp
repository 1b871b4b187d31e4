// isofront: the runtime with the compiled game. The game data comes from a file named with -game
// or a data.win beside the executable.
//
// Until the game can be played, "-demo" runs the small demo of demo.gamedata.txt with its own code
// table instead of the game's: a controller that reports the room it entered and then once a
// second, and balls that bounce inside the room, all printing to the trace console.
#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Main.h"
#include "resources/CompiledGame.h"

namespace {

// Object indices of the demo, as demo.gamedata.txt declares them.
constexpr int32_t kDemoBall = 1;
constexpr int32_t kControllerAlarm = 0;

int32_t CountBalls() {
    InstanceList* balls = Object_Instances(kDemoBall);
    return balls ? balls->count : 0;
}

void ControllerCreate(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    TraceConsole->Output("Plovik demo: entered room %s with %d balls\n", Room_GetName(CurrentRoomIndex),
                         CountBalls());
    self->SetAlarm(kControllerAlarm, CurrentRoom ? CurrentRoom->speed : 60);
}

// Once a second: a report; the first room hands over to the next after five.
void ControllerAlarm(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    static int seconds = 0;
    ++seconds;
    TraceConsole->Output("Plovik demo: %d s, %d balls in room %s\n", seconds, CountBalls(),
                         Room_GetName(CurrentRoomIndex));
    if (CurrentRoomIndex == Room_First() && seconds % 5 == 0)
        Room_GotoNext();
    else
        self->SetAlarm(kControllerAlarm, CurrentRoom ? CurrentRoom->speed : 60);
}

void BallCreate(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    self->SetHSpeed(3.0f);
    self->SetVSpeed(2.0f);
}

// Intersect boundary: turn back toward the room.
void BallBoundary(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    if (!CurrentRoom) return;
    if ((self->x < 0 && self->hspeed < 0) || (self->x > CurrentRoom->width && self->hspeed > 0))
        self->SetHSpeed(-self->hspeed);
    if ((self->y < 0 && self->vspeed < 0) || (self->y > CurrentRoom->height && self->vspeed > 0))
        self->SetVSpeed(-self->vspeed);
    TraceConsole->Output("Plovik demo: ball %d bounced at %.0f,%.0f\n", self->id, self->x, self->y);
}

// In the order of demo.gamedata.txt's code statements.
const CompiledCodeEntry kDemoCode[] = {
    {"wql_Object_demo_controller_Create_0", ControllerCreate},
    {"wql_Object_demo_controller_Alarm_0", ControllerAlarm},
    {"wql_Object_demo_ball_Create_0", BallCreate},
    {"wql_Object_demo_ball_Other_1", BallBoundary},
};

CompiledGameInfo* DemoGame() {
    static CompiledGameInfo info;
    info.codeTable = kDemoCode;
    info.codeCount = static_cast<int32_t>(sizeof kDemoCode / sizeof kDemoCode[0]);
    return &info;
}

}  // namespace

int main(int argc, char** argv) {
    // "-demo" is the executable's own word; the runtime never sees it.
    std::vector<char*> words;
    bool demo = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && strcmp(argv[i], "-demo") == 0)
            demo = true;
        else
            words.push_back(argv[i]);
    }
    words.push_back(nullptr);
    GameData_SetCompiledGame(demo ? DemoGame() : wq::CompiledGame_Info());
    return Runner_Main(static_cast<int>(words.size()) - 1, words.data());
}
