#include "Files/Function/Function_Action.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Dialog.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Window.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Particles/Particles.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Script/Script_Main.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Platform/MemoryManager.h"

ActionParticleState ActionParticles;

namespace {

ActionParticleLayer* g_particles = Particles_ActionLayer();

#define NEED_ARGS(n) \
    if (argc < (n)) return
#define NEED_SELF_ARGS(n) \
    if (argc < (n) || !self) return

void Report(const char* text) {
    Error_ReportScriptError(text, false);
}

void Offset(CInstance* self, float* x, float* y) {
    if (ArgumentRelative && self) {
        *x += self->x;
        *y += self->y;
    }
}

void SetBool(ScriptValue* result, bool value) {
    Result_SetReal(result, value ? 1.0 : 0.0);
}

// An argument's text as the actions show it: the text form with the "#" convention.
std::string ArgText(ScriptValue* args, int argc, int i) {
    if (i >= argc) return {};
    return Dialog_ValueText(&args[i]);
}

const char* ArgString(ScriptValue* args, int argc, int i) {
    if (i >= argc) return nullptr;
    return QZGS(args, i);
}

// ---- Rows that do nothing ----
BUILTIN(F_ActionNothing) {}

// ---- Relative flag ----
BUILTIN(F_ActionSetRelative) {
    NEED_ARGS(1);
    ArgumentRelative = QZGB(args, 0);
}

// ---- Motion ----

constexpr int kMaxDraws = 1000;

// 3 x 3 pad read from the bottom row up; position 4 stops.
constexpr float kPadAngle[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

void Action_Move(CInstance* self, const char* directions, float speed) {
    if (!directions || strlen(directions) != 9) {
        Report("Wrong argument to action_move().");
        return;
    }
    if (!strchr(directions, '1')) return;
    if (ArgumentRelative) speed += self->speed;
    self->SetSpeed(speed);
    // Draws until a marked position comes up; an unseeded generator (every draw 0) would never
    // end, so after many draws the first marked position is taken.
    int32_t position = static_cast<int32_t>(Random_Int(9));
    for (int draws = 1; directions[position] != '1'; ++draws)
        position = draws < kMaxDraws ? static_cast<int32_t>(Random_Int(9))
                                     : static_cast<int32_t>(strchr(directions, '1') - directions);
    if (position == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
    } else {
        self->SetDirection(kPadAngle[position]);
    }
}

BUILTIN(F_ActionMove) {
    if (!self) return;
    Action_Move(self, ArgString(args, argc, 0), argc > 1 ? QZGF(args, 1) : 0.0f);
}

BUILTIN(F_ActionSetMotion) {
    NEED_SELF_ARGS(2);
    const float direction = QZGF(args, 0), speed = QZGF(args, 1);
    if (ArgumentRelative) {
        self->AddMotion(direction, speed);
    } else {
        self->SetDirection(direction);
        self->SetSpeed(speed);
    }
}

BUILTIN(F_ActionSetHSpeed) {
    NEED_SELF_ARGS(1);
    float h = QZGF(args, 0);
    if (ArgumentRelative) h += self->hspeed;
    self->SetHSpeed(h);
}

BUILTIN(F_ActionSetVSpeed) {
    NEED_SELF_ARGS(1);
    float v = QZGF(args, 0);
    if (ArgumentRelative) v += self->vspeed;
    self->SetVSpeed(v);
}

BUILTIN(F_ActionSetGravity) {
    NEED_SELF_ARGS(2);
    const float direction = QZGF(args, 0), amount = QZGF(args, 1);
    if (ArgumentRelative) {
        self->gravity_direction += direction;
        self->gravity += amount;
    } else {
        self->gravity_direction = direction;
        self->gravity = amount;
    }
}

BUILTIN(F_ActionSetFriction) {
    NEED_SELF_ARGS(1);
    const float f = QZGF(args, 0);
    self->friction = ArgumentRelative ? self->friction + f : f;
}

BUILTIN(F_ActionMoveTo) {
    NEED_SELF_ARGS(2);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    self->SetPosition(x, y);
}

BUILTIN(F_ActionMoveStart) {
    if (!self) return;
    self->SetPosition(self->xstart, self->ystart);
}

int32_t RandomIn(int32_t low, int32_t high) {
    // A range without width stays at its low end (the draw still advances the sequence).
    return low + static_cast<int32_t>(Random_Int(high - low));
}

BUILTIN(F_ActionMoveRandom) {
    NEED_SELF_ARGS(2);
    const int32_t hsnap = QZGI32(args, 0), vsnap = QZGI32(args, 1);
    if (!CurrentRoom) return;
    const int32_t w = CurrentRoom->width, h = CurrentRoom->height;
    int32_t xlow = 0, xhigh = w, ylow = 0, yhigh = h;
    if (Sprite_Exists(self->sprite_index) || Sprite_Exists(self->mask_index)) {
        self->EnsureBoundingBox();
        xlow = static_cast<int32_t>(std::lround(self->x - self->bbox_left));
        xhigh = static_cast<int32_t>(std::lround(w + self->x - self->bbox_right));
        ylow = static_cast<int32_t>(std::lround(self->y - self->bbox_top));
        yhigh = static_cast<int32_t>(std::lround(h + self->y - self->bbox_bottom));
    }
    for (int attempt = 0; attempt < 99; ++attempt) {
        float x = static_cast<float>(RandomIn(xlow, xhigh));
        float y = static_cast<float>(RandomIn(ylow, yhigh));
        if (hsnap > 0) x = static_cast<float>(hsnap) * std::floor(x / static_cast<float>(hsnap));
        if (vsnap > 0) y = static_cast<float>(vsnap) * std::floor(y / static_cast<float>(vsnap));
        if (Instance_PlaceFree(self, x, y)) {
            self->SetPosition(x, y);
            return;
        }
    }
}

BUILTIN(F_ActionReverseXDir) {
    if (self) self->SetHSpeed(-self->hspeed);
}

BUILTIN(F_ActionReverseYDir) {
    if (self) self->SetVSpeed(-self->vspeed);
}

// ---- Paths and motion planning ----

BUILTIN(F_ActionPath) {
    NEED_SELF_ARGS(4);
    self->StartPath(QZGI32(args, 0), QZGF(args, 1), 1.0f, 0.0f, !QZGB(args, 3), QZGI32(args, 2));
}

BUILTIN(F_ActionPathEnd) {
    if (self) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

BUILTIN(F_ActionPathPosition) {
    NEED_SELF_ARGS(1);
    float p = QZGF(args, 0);
    if (ArgumentRelative) p += self->path_position;
    self->SetPathPosition(p);
}

BUILTIN(F_ActionPathSpeed) {
    NEED_SELF_ARGS(1);
    float s = QZGF(args, 0);
    if (ArgumentRelative) s += self->path_speed;
    self->SetPathSpeed(s);
}

BUILTIN(F_ActionLinearStep) {
    NEED_SELF_ARGS(4);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    Instance_StepLinear(self, x, y, QZGF(args, 2), -3, QZGB(args, 3));
}

BUILTIN(F_ActionPotentialStep) {
    NEED_SELF_ARGS(4);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    Instance_StepPotential(self, x, y, QZGF(args, 2), -3, QZGI32(args, 3) > 0);
}

// ---- Instances ----

// A new instance of the object at x, y (relative offsets); `moving` sets its speed and direction
// before its Create event.
void CreateAt(CInstance* self, int32_t object, float x, float y, bool moving, float speed, float direction) {
    if (!Object_Exists(object)) {
        char text[256];
        snprintf(text, sizeof text, "Creating instance for non-existing object: %d", object);
        Report(text);
        return;
    }
    Offset(self, &x, &y);
    if (!CurrentRoom) return;
    CInstance* instance = CurrentRoom->CreateInstance(x, y, object);
    if (!instance) return;
    if (moving) {
        instance->SetSpeed(speed);
        instance->SetDirection(direction);
    }
    PerformEvent(instance, instance, instance->object_index, EVENT_CREATE, 0);
}

BUILTIN(F_ActionCreateObject) {
    NEED_ARGS(3);
    CreateAt(self, QZGI32(args, 0), QZGF(args, 1), QZGF(args, 2), false, 0, 0);
}

BUILTIN(F_ActionCreateObjectMotion) {
    NEED_ARGS(5);
    CreateAt(self, QZGI32(args, 0), QZGF(args, 1), QZGF(args, 2), true, QZGF(args, 3), QZGF(args, 4));
}

BUILTIN(F_ActionCreateObjectRandom) {
    NEED_ARGS(6);
    const int32_t objects[4] = {QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3)};
    bool any = false;
    for (int32_t o : objects)
        any = any || Object_Exists(o);
    if (!any) return;
    int32_t pick = objects[Random_Int(4)];
    for (int draws = 1; !Object_Exists(pick) && draws < kMaxDraws; ++draws)
        pick = objects[Random_Int(4)];
    for (int i = 0; !Object_Exists(pick); ++i)  // see Action_Move
        pick = objects[i];
    CreateAt(self, pick, QZGF(args, 4), QZGF(args, 5), false, 0, 0);
}

BUILTIN(F_ActionChangeObject) {
    NEED_SELF_ARGS(2);
    Instance_Change(self, QZGI32(args, 0), QZGB(args, 1));
}

BUILTIN(F_ActionKillObject) {
    action_kill_object_direct(self);
}

// ---- Sprites ----

BUILTIN(F_ActionSetSprite) {
    NEED_SELF_ARGS(2);
    Instance_SetSprite(self, QZGI32(args, 0));
    const float scale = QZGF(args, 1);
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

BUILTIN(F_ActionSpriteSet) {
    NEED_SELF_ARGS(3);
    Instance_SetSprite(self, QZGI32(args, 0));
    const float subimage = QZGF(args, 1);
    if (subimage >= 0) self->image_index = subimage;
    self->image_speed = QZGF(args, 2);
}

BUILTIN(F_ActionSpriteTransform) {
    NEED_SELF_ARGS(4);
    const float xscale = QZGF(args, 0), yscale = QZGF(args, 1);
    const int32_t mirror = QZGI32(args, 3);
    self->SetImageXScale(xscale);
    self->SetImageYScale(yscale);
    self->SetImageAngle(QZGF(args, 2));
    if (mirror == 1 || mirror == 3) self->SetImageXScale(-xscale);
    if (mirror == 2 || mirror == 3) self->SetImageYScale(-yscale);
}

BUILTIN(F_ActionSpriteColor) {
    NEED_SELF_ARGS(2);
    self->image_blend = QZGI32(args, 0);
    self->image_alpha = QZGF(args, 1);
}

// ---- Sounds ----
// Games that select the audio engine play through it; the others through the legacy layer.

BUILTIN(F_ActionSound) {
    NEED_ARGS(2);
    const int32_t sound = QZGI32(args, 0);
    const bool loop = QZGB(args, 1);
    if (Option_NewAudio) {
        Audio_PlaySoundSimple(sound, 1, loop ? 1 : 0);
        return;
    }
    if (!Sound_Exists(sound)) return Report("Trying to play non-existing sound.");
    Sound_PlayOnce(sound, loop);
}

BUILTIN(F_ActionEndSound) {
    NEED_ARGS(1);
    const int32_t sound = QZGI32(args, 0);
    if (Option_NewAudio) return Audio_StopSound(sound);
    if (!Sound_Exists(sound)) return Report("Trying to stop non-existing sound.");
    Sound_Stop(sound);
}

BUILTIN(F_ActionIfSound) {
    NEED_ARGS(1);
    const int32_t sound = QZGI32(args, 0);
    SetBool(result, Option_NewAudio ? Audio_IsPlaying(sound) : Sound_Exists(sound) && Sound_IsPlaying(sound));
}

// ---- Rooms ----

BUILTIN(F_ActionPreviousRoom) {
    Room_GotoPrevious();
}
BUILTIN(F_ActionNextRoom) {
    action_next_room_direct();
}
BUILTIN(F_ActionCurrentRoom) {
    Room_Restart();
}
BUILTIN(F_ActionAnotherRoom) {
    NEED_ARGS(1);
    Room_Goto(QZGI32(args, 0));
}
BUILTIN(F_ActionIfPreviousRoom) {
    SetBool(result, CurrentRoomIndex != Room_First());
}
BUILTIN(F_ActionIfNextRoom) {
    SetBool(result, CurrentRoomIndex != Room_Last());
}

// ---- Alarms, sleeping, timelines ----

BUILTIN(F_ActionSetAlarm) {
    NEED_ARGS(2);
    action_set_alarm_direct(self, QZGI32(args, 0), QZGI32(args, 1));
}

BUILTIN(F_ActionSleep) {
    NEED_ARGS(2);
    const double milliseconds = QZGR(args, 0);
    if (QZGB(args, 1)) {
        DrawRoom();
        End_Frame(true);
        Start_Frame();
    }
    Timing_Wait(std::llround(milliseconds * 1000.0));
}

BUILTIN(F_ActionSetTimeline) {
    NEED_SELF_ARGS(2);
    self->timeline_index = QZGI32(args, 0);
    self->timeline_position = QZGF(args, 1);
    self->timeline_running = true;
}

BUILTIN(F_ActionSetTimelinePosition) {
    NEED_SELF_ARGS(1);
    const float p = QZGF(args, 0);
    self->timeline_position = ArgumentRelative ? self->timeline_position + p : p;
}

BUILTIN(F_ActionSetTimelineSpeed) {
    NEED_SELF_ARGS(1);
    const float s = QZGF(args, 0);
    self->timeline_speed = ArgumentRelative ? self->timeline_speed + s : s;
}

BUILTIN(F_ActionTimelineSet) {
    NEED_SELF_ARGS(4);
    self->timeline_index = QZGI32(args, 0);
    self->timeline_position = QZGF(args, 1);
    self->timeline_running = QZGI32(args, 2) == 0;
    self->timeline_loop = QZGI32(args, 3) == 1;
}

BUILTIN(F_ActionTimelineStart) {
    if (self) self->timeline_running = true;
}
BUILTIN(F_ActionTimelinePause) {
    if (self) self->timeline_running = false;
}
BUILTIN(F_ActionTimelineStop) {
    if (!self) return;
    self->timeline_position = 0;
    self->timeline_running = false;
}

// ---- Game and resources ----

BUILTIN(F_ActionEndGame) {
    PendingRoom = ROOM_END_GAME;
}
BUILTIN(F_ActionRestartGame) {
    PendingRoom = ROOM_RESTART;
}

bool FileThere(const char* file) {
    if (!file || !File_Exists(file)) {
        Report("File does not exist.");
        return false;
    }
    return true;
}

BUILTIN(F_ActionReplaceSprite) {
    NEED_ARGS(3);
    const int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) {
        Report("Trying to replace non-existing resource.");
        return;
    }
    const char* file = QZGS(args, 1);
    if (!FileThere(file)) return;
    Sprite_Replace(index, file, QZGI32(args, 2), sprite->precise, sprite->transparent, sprite->smooth, sprite->preload,
                   sprite->xOrigin, sprite->yOrigin);
}

BUILTIN(F_ActionReplaceSound) {
    NEED_ARGS(2);
    const int32_t index = QZGI32(args, 0);
    if (!Sound_Exists(index)) {
        Report("Trying to replace non-existing resource.");
        return;
    }
    const char* file = QZGS(args, 1);
    if (!FileThere(file)) return;
    int32_t kind = 0;
    bool preload = true;
    Sound_GetInfo(index, &kind, &preload);
    Sound_Replace(index, file, kind, preload);
}

BUILTIN(F_ActionReplaceBackground) {
    NEED_ARGS(2);
    const int32_t index = QZGI32(args, 0);
    CBackground* background = Background_Get(index);
    if (!background) {
        Report("Trying to replace non-existing resource.");
        return;
    }
    const char* file = QZGS(args, 1);
    if (!FileThere(file)) return;
    Background_Replace(index, file, background->GetTransparent(), background->GetSmooth(), background->GetPreload());
}

// ---- Questions ----

BUILTIN(F_ActionIfEmpty) {
    NEED_SELF_ARGS(3);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    SetBool(result, QZGI32(args, 2) == 0 ? Instance_PlaceFree(self, x, y) : Instance_PlaceEmpty(self, x, y));
}

BUILTIN(F_ActionIfCollision) {
    NEED_SELF_ARGS(3);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    SetBool(result, QZGI32(args, 2) == 0 ? !Instance_PlaceEmpty(self, x, y) : !Instance_PlaceFree(self, x, y));
}

BUILTIN(F_ActionIfObject) {
    NEED_SELF_ARGS(3);
    const int32_t object = QZGI32(args, 0);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    SetBool(result, Instance_PlaceMeeting(self, object, x, y));
}

BUILTIN(F_ActionIfNumber) {
    NEED_ARGS(3);
    const double n = Instance_Number(QZGI32(args, 0));
    const double number = QZGR(args, 1);
    const int32_t operation = QZGI32(args, 2);
    SetBool(result, operation == 1 ? n < number : operation == 2 ? n > number : n == number);
}

BUILTIN(F_ActionIfQuestion) {
    NEED_ARGS(1);
    const std::string text = ArgText(args, argc, 0);
    const bool yes = Dialog_Question("", text.c_str());
    IO_Clear();
    SetBool(result, yes);
}

BUILTIN(F_ActionIfDice) {
    NEED_ARGS(1);
    const double sides = QZGR(args, 0);
    if (sides <= 1) {
        SetBool(result, true);
        return;
    }
    const double bound = std::round(sides * 1000.0);
    const int32_t n = bound > 2147483647.0 ? 2147483647 : static_cast<int32_t>(bound);
    SetBool(result, Random_Int(n) <= 1000);
}

BUILTIN(F_ActionIfMouse) {
    NEED_ARGS(1);
    const int32_t button = QZGI32(args, 0);
    if (button >= 1 && button <= 3)
        SetBool(result, IO_MouseButtonDown(button, 0) || IO_MouseButtonReleased(button, 0));
    else
        SetBool(result, IO_GetMouseButton(0) == 0);
}

bool Misaligned(double position, double snap) {
    if (snap <= 0) return false;
    return std::fabs(position - std::round(position / snap) * snap) >= 0.001;
}

BUILTIN(F_ActionIfAligned) {
    NEED_SELF_ARGS(2);
    SetBool(result, !Misaligned(self->x, QZGR(args, 0)) && !Misaligned(self->y, QZGR(args, 1)));
}

BUILTIN(F_ActionIfVariable) {
    NEED_ARGS(3);
    SetBool(result, Action_CompareValues(&args[0], &args[1], QZGI32(args, 2)));
}

BUILTIN(F_ActionIf) {
    NEED_ARGS(1);
    Result_SetCopy(result, &args[0]);
}

// ---- Score, lives, health ----

bool Compare(double value, double against, int32_t operation) {
    return operation == 1 ? value < against : operation == 2 ? value > against : value == against;
}

BUILTIN(F_ActionSetScore) {
    NEED_ARGS(1);
    const int32_t n = QZGI32(args, 0);
    Score = ArgumentRelative ? Score + n : n;
}

BUILTIN(F_ActionIfScore) {
    NEED_ARGS(2);
    SetBool(result, Compare(Score, QZGR(args, 0), QZGI32(args, 1)));
}

// The caption text followed by the number, at x, y (relative offsets).
void DrawCaptioned(CInstance* self, ScriptValue* args, int argc, double number) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    std::string text = ArgText(args, argc, 2);
    char digits[32];
    snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(number));
    text += digits;
    GR_Text_Draw(x, y, text.data(), -1, -1);
}

BUILTIN(F_ActionDrawScore) {
    NEED_ARGS(3);
    DrawCaptioned(self, args, argc, Score);
}

BUILTIN(F_ActionSetLife) {
    NEED_ARGS(1);
    const int32_t n = QZGI32(args, 0);
    const int32_t old = Lives;
    Lives = ArgumentRelative ? Lives + n : n;
    if (old > 0 && Lives <= 0) PerformEventAll(EVENT_OTHER, 6);
}

BUILTIN(F_ActionIfLife) {
    NEED_ARGS(2);
    SetBool(result, Compare(Lives, QZGI32(args, 0), QZGI32(args, 1)));
}

BUILTIN(F_ActionDrawLife) {
    NEED_ARGS(3);
    DrawCaptioned(self, args, argc, Lives);
}

BUILTIN(F_ActionDrawLifeImages) {
    NEED_ARGS(3);
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Offset(self, &x, &y);
    CSprite* sprite = Sprite_Get(QZGI32(args, 2));
    if (!sprite) return;
    for (int32_t i = 0; i < Lives; ++i)
        SpriteDraw(sprite, 0, x + static_cast<float>(i * sprite->width), y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
}

BUILTIN(F_ActionSetHealth) {
    NEED_ARGS(1);
    const double v = QZGR(args, 0);
    const double old = Health;
    Health = ArgumentRelative ? Health + v : v;
    if (old > 0 && Health <= 0) PerformEventAll(EVENT_OTHER, 9);
}

BUILTIN(F_ActionIfHealth) {
    NEED_ARGS(2);
    SetBool(result, Compare(Health, QZGR(args, 0), QZGI32(args, 1)));
}

constexpr int32_t kBackColours[17] = {0,        0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080,
                                      0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                      0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
// Bar colours 2..17: one colour for the whole bar.
constexpr int32_t kBarColours[18] = {0,        0,        0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF,
                                     0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                     0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

BUILTIN(F_ActionDrawHealth) {
    NEED_ARGS(6);
    float x1 = QZGF(args, 0), y1 = QZGF(args, 1), x2 = QZGF(args, 2), y2 = QZGF(args, 3);
    Offset(self, &x1, &y1);
    Offset(self, &x2, &y2);
    const int32_t back = QZGI32(args, 4), bar = QZGI32(args, 5);
    const int32_t backColour = back >= 0 && back <= 16 ? kBackColours[back] : 0;
    int32_t low = 0, middle = 0, high = 0;
    if (bar == 0) {
        low = 0x0000FF, middle = 0x00FFFF, high = 0x00FF00;
    } else if (bar == 1) {
        low = 0x000000, middle = 0x808080, high = 0xFFFFFF;
    } else if (bar >= 2 && bar <= 17) {
        low = middle = high = kBarColours[bar];
    }
    GR_Draw_Healthbar(x1, y1, x2, y2, static_cast<float>(Health), backColour, low, middle, high, 0, QZGB(args, 4),
                      true);
}

BUILTIN(F_ActionHighscoreShow) {
    if (!CurrentRoom) return;
    const int32_t w = CurrentRoom->width / 2, h = CurrentRoom->height / 2;
    Highscore_Draw(w - 100, h - 100, w + 100, h + 100);
}

BUILTIN(F_ActionHighscoreClear) {
    Highscore_Clear();
}

BUILTIN(F_ActionSetCaption) {
    NEED_ARGS(6);
    const char* names[6] = {"show_score", "caption_score", "show_lives", "caption_lives", "show_health",
                            "caption_health"};
    for (int i = 0; i < 6; ++i) {
        const int32_t id = Variable_BuiltIn_Find(names[i]);
        if (id >= 0) Variable_Set(self, id, ARRAY_INDEX_WHOLE, &args[i]);
    }
}

// ---- Drawing ----

BUILTIN(F_ActionDrawSprite) {
    NEED_ARGS(4);
    CSprite* sprite = Sprite_Get(QZGI32(args, 0));
    if (!sprite) {
        Report("Trying to draw a non-existing sprite.");
        return;
    }
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    int32_t frame = QZGI32(args, 3);
    if (frame < 0) frame = self ? static_cast<int32_t>(std::floor(self->image_index)) : 0;
    SpriteDraw(sprite, frame, x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
}

BUILTIN(F_ActionDrawBackground) {
    NEED_ARGS(4);
    CBackground* background = Background_Get(QZGI32(args, 0));
    if (!background) {
        Report("Trying to draw a non-existing background.");
        return;
    }
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    const bool tiled = QZGI32(args, 3) > 0;
    const float w = CurrentRoom ? static_cast<float>(CurrentRoom->width) : 0.0f;
    const float h = CurrentRoom ? static_cast<float>(CurrentRoom->height) : 0.0f;
    background->DrawTiled(x, y, 1.0f, 1.0f, tiled, tiled, 0.0f, 0.0f, w, h, 0xFFFFFF, 1.0f);
}

BUILTIN(F_ActionDrawText) {
    NEED_ARGS(3);
    std::string text = ArgText(args, argc, 0);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    GR_Text_Draw(x, y, text.data(), -1, -1);
}

BUILTIN(F_ActionDrawTextTransformed) {
    NEED_ARGS(6);
    std::string text = ArgText(args, argc, 0);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    GR_Text_DrawTransformed(x, y, text.data(), -1, -1, QZGF(args, 3), QZGF(args, 4), QZGF(args, 5));
}

BUILTIN(F_ActionDrawVariable) {
    NEED_ARGS(3);
    std::string text = ScriptValue_TextForm(&args[0]);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    GR_Text_Draw(x, y, text.data(), -1, -1);
}

// The four corners of a shape, relative offsets on both.
void Corners(CInstance* self, ScriptValue* args, float* x1, float* y1, float* x2, float* y2) {
    *x1 = QZGF(args, 0), *y1 = QZGF(args, 1), *x2 = QZGF(args, 2), *y2 = QZGF(args, 3);
    Offset(self, x1, y1);
    Offset(self, x2, y2);
}

BUILTIN(F_ActionDrawRectangle) {
    NEED_ARGS(5);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    GR_Draw_Rectangle(x1, y1, x2, y2, QZGI32(args, 4) > 0);
}

BUILTIN(F_ActionDrawGradientHor) {
    NEED_ARGS(6);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    const int32_t c1 = QZGI32(args, 4), c2 = QZGI32(args, 5);
    GR_Draw_RectangleColour(x1, y1, x2, y2, c1, c2, c2, c1, false);
}

BUILTIN(F_ActionDrawGradientVert) {
    NEED_ARGS(6);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    const int32_t c1 = QZGI32(args, 4), c2 = QZGI32(args, 5);
    GR_Draw_RectangleColour(x1, y1, x2, y2, c1, c1, c2, c2, false);
}

BUILTIN(F_ActionDrawEllipse) {
    NEED_ARGS(5);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    GR_Draw_Ellipse(x1, y1, x2, y2, QZGB(args, 4));
}

BUILTIN(F_ActionDrawEllipseGradient) {
    NEED_ARGS(6);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    GR_Draw_EllipseColour(x1, y1, x2, y2, QZGI32(args, 4), QZGI32(args, 5), false);
}

BUILTIN(F_ActionDrawLine) {
    NEED_ARGS(4);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    GR_Draw_Line(x1, y1, x2, y2);
}

BUILTIN(F_ActionDrawArrow) {
    NEED_ARGS(5);
    float x1, y1, x2, y2;
    Corners(self, args, &x1, &y1, &x2, &y2);
    GR_Draw_Arrow(x1, y1, x2, y2, QZGF(args, 4));
}

BUILTIN(F_ActionColor) {
    NEED_ARGS(1);
    GR_Draw_SetColour(QZGI32(args, 0));
}

BUILTIN(F_ActionFont) {
    NEED_ARGS(2);
    GR_Text_SetFont(QZGI32(args, 0));
    GR_Text_SetHAlign(QZGI32(args, 1));
}

// ---- Window and outside world ----

BUILTIN(F_ActionMessage) {
    NEED_ARGS(1);
    const std::string text = ArgText(args, argc, 0);
    Dialog_ShowMessage(Dialog_Caption(), text.c_str());
    IO_Clear();
}

BUILTIN(F_ActionShowInfo) {
    IO_Clear();
}

BUILTIN(F_ActionShowVideo) {
    NEED_ARGS(3);
    (void)QZGS(args, 0);
    Splash.fullscreen = QZGB(args, 1);
    Splash.main = !Splash.fullscreen;
    (void)QZGB(args, 2);
    IO_Clear();  // the video check reports the file present and shows nothing
}

BUILTIN(F_ActionWebpage) {
    const char* address = ArgString(args, argc, 0);
    char* folder = CurrentDirectory_Get();
    const bool opened = address && Shell_IsWebAddress(address) && Shell_Open(address, "", folder);
    MemoryManager::Free(folder);
    if (!opened) Report("Failed to open the webpage.");
}

BUILTIN(F_ActionSetCursor) {
    NEED_ARGS(2);
    CursorSprite = QZGI32(args, 0);
    const bool show = QZGI32(args, 1) > 0;
    if (show)
        Window_Options.flags |= OPTION_ALLOW_CURSOR;
    else
        Window_Options.flags &= ~static_cast<uint32_t>(OPTION_ALLOW_CURSOR);
    Window_SetCursor(show ? 0 : -1);
}

BUILTIN(F_ActionFullscreen) {
    NEED_ARGS(1);
    const int32_t action = QZGI32(args, 0);
    if (action == 1)
        Window_SetFullscreen(false);
    else if (action == 2)
        Window_SetFullscreen(true);
    else
        Window_SetFullscreen(!Window_GetFullscreen());
}

BUILTIN(F_ActionSnapshot) {
    const char* file = ArgString(args, argc, 0);
    if (!file || !*file) {
        Report("Trying to save screen to empty image file name.");
        return;
    }
    Screen_Save(file);
}

BUILTIN(F_ActionEffect) {
    NEED_ARGS(6);
    float x = QZGF(args, 1), y = QZGF(args, 2);
    Offset(self, &x, &y);
    if (g_particles)
        g_particles->Effect(QZGI32(args, 0), x, y, QZGI32(args, 3), QZGI32(args, 4), QZGB(args, 5));
}

// ---- CD: no CD audio drive on this platform ----

BUILTIN(F_ActionCdNothing) {}
BUILTIN(F_ActionCdAnswerNo) {
    SetBool(result, false);
}

// ---- Particles ----

bool Slot(int32_t slot) {
    return slot >= 0 && slot < ACTION_PARTICLE_SLOTS;
}

int32_t System() {
    if (ActionParticles.system < 0 && g_particles) ActionParticles.system = g_particles->SystemCreate();
    return ActionParticles.system;
}

// The type of a slot, made when it has none; -1 for a slot outside 0..15.
int32_t TypeOf(int32_t slot) {
    System();
    if (!Slot(slot)) return -1;
    if (ActionParticles.types[slot] < 0 && g_particles) ActionParticles.types[slot] = g_particles->TypeCreate();
    return ActionParticles.types[slot];
}

BUILTIN(F_ActionPartsystCreate) {
    NEED_ARGS(1);
    const int32_t system = System();
    if (g_particles && system >= 0) {
        g_particles->SystemClear(system);
        g_particles->SystemDepth(system, QZGR(args, 0));
    }
    for (int i = 0; i < ACTION_PARTICLE_SLOTS; ++i)
        ActionParticles.types[i] = ActionParticles.emitters[i] = -1;
}

BUILTIN(F_ActionPartsystDestroy) {
    if (ActionParticles.system >= 0 && g_particles) g_particles->SystemDestroy(ActionParticles.system);
    ActionParticles.system = -1;
}

BUILTIN(F_ActionPartsystClear) {
    if (ActionParticles.system >= 0 && g_particles) g_particles->ParticlesClear(ActionParticles.system);
}

BUILTIN(F_ActionParttypeCreateOld) {
    NEED_ARGS(6);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type < 0 || !g_particles) return;
    g_particles->TypeShape(type, QZGI32(args, 1));
    g_particles->TypeSize(type, QZGR(args, 2), QZGR(args, 3), 0, 0);
    g_particles->TypeColour2(type, QZGI32(args, 4), QZGI32(args, 5));
}

BUILTIN(F_ActionParttypeCreate) {
    NEED_ARGS(6);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type < 0 || !g_particles) return;
    g_particles->TypeShape(type, QZGI32(args, 1));
    g_particles->TypeSprite(type, QZGI32(args, 2), true, false, false);
    g_particles->TypeSize(type, QZGR(args, 3), QZGR(args, 4), QZGR(args, 5), 0);
}

BUILTIN(F_ActionParttypeColor) {
    NEED_ARGS(6);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type < 0 || !g_particles) return;
    if (QZGI32(args, 1) == 0)
        g_particles->TypeColourMix(type, QZGI32(args, 2), QZGI32(args, 3));
    else
        g_particles->TypeColour2(type, QZGI32(args, 2), QZGI32(args, 3));
    g_particles->TypeAlpha2(type, QZGR(args, 4), QZGR(args, 5));
}

BUILTIN(F_ActionParttypeLife) {
    NEED_ARGS(3);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type >= 0 && g_particles) g_particles->TypeLife(type, QZGI32(args, 1), QZGI32(args, 2));
}

BUILTIN(F_ActionParttypeSpeed) {
    NEED_ARGS(6);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type < 0 || !g_particles) return;
    g_particles->TypeSpeed(type, QZGR(args, 1), QZGR(args, 2), -QZGR(args, 5), 0);
    g_particles->TypeDirection(type, QZGR(args, 3), QZGR(args, 4), 0, 0);
}

BUILTIN(F_ActionParttypeGravity) {
    NEED_ARGS(3);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type >= 0 && g_particles) g_particles->TypeGravity(type, QZGR(args, 1), QZGR(args, 2));
}

BUILTIN(F_ActionParttypeSecondary) {
    NEED_ARGS(5);
    const int32_t type = TypeOf(QZGI32(args, 0));
    if (type < 0 || !g_particles) return;
    const int32_t stepSlot = QZGI32(args, 1), deathSlot = QZGI32(args, 3);
    g_particles->TypeStep(type, QZGI32(args, 2), Slot(stepSlot) ? ActionParticles.types[stepSlot] : -1);
    g_particles->TypeDeath(type, QZGI32(args, 4), Slot(deathSlot) ? ActionParticles.types[deathSlot] : -1);
}

BUILTIN(F_ActionPartemitCreate) {
    NEED_ARGS(6);
    const int32_t system = System();
    const int32_t slot = QZGI32(args, 0);
    if (!Slot(slot)) return;
    if (ActionParticles.emitters[slot] < 0 && g_particles)
        ActionParticles.emitters[slot] = g_particles->EmitterCreate(system);
    if (g_particles)
        g_particles->EmitterRegion(system, ActionParticles.emitters[slot], QZGR(args, 2), QZGR(args, 3),
                                   QZGR(args, 4), QZGR(args, 5), QZGI32(args, 1), 0);
}

BUILTIN(F_ActionPartemitDestroy) {
    NEED_ARGS(1);
    const int32_t system = System();
    const int32_t slot = QZGI32(args, 0);
    if (!Slot(slot) || ActionParticles.emitters[slot] < 0) return;
    if (g_particles) g_particles->EmitterDestroy(system, ActionParticles.emitters[slot]);
    ActionParticles.emitters[slot] = -1;
}

void Emit(ScriptValue* args, bool burst) {
    const int32_t system = System();
    const int32_t slot = QZGI32(args, 0), typeSlot = QZGI32(args, 1);
    if (!Slot(slot) || ActionParticles.emitters[slot] < 0) {
        Report("The particle emitter must first be created.");
        return;
    }
    const int32_t type = Slot(typeSlot) ? ActionParticles.types[typeSlot] : -1;
    if (!g_particles) return;
    if (burst)
        g_particles->EmitterBurst(system, ActionParticles.emitters[slot], type, QZGI32(args, 2));
    else
        g_particles->EmitterStream(system, ActionParticles.emitters[slot], type, QZGI32(args, 2));
}

BUILTIN(F_ActionPartemitBurst) {
    NEED_ARGS(3);
    Emit(args, true);
}

BUILTIN(F_ActionPartemitStream) {
    NEED_ARGS(3);
    Emit(args, false);
}

// ---- Code ----

BUILTIN(F_ActionExecuteScript) {
    NEED_ARGS(1);
    const int32_t script = QZGI32(args, 0);
    // Always five arguments after the index; those not passed are undefined.
    ScriptValue copies[5];
    for (int i = 0; i < 5; ++i) {
        ScriptValue_SetUndefined(&copies[i]);
        if (i + 1 < argc) ScriptValue_CopyInto(&copies[i], &args[i + 1]);
    }
    const bool pendingBefore = ScriptErrorPending;
    Script_Perform(script, self, other, 5, result, copies);
    if (ScriptErrorPending && !pendingBefore) {
        const char* text = Error_GetLastErrorText();
        Report(text ? text : "");
    }
    for (ScriptValue& v : copies)
        ScriptValue_Release(&v);
}

BUILTIN(F_ActionInherited) {
    CObjectWq* object = Object_Data(CurrentEvent.event_object);
    if (!object || !Object_Exists(object->parentIndex)) return;
    PerformEventAsObject(self, other, object->parentIndex, CurrentEvent.event_type, CurrentEvent.event_number);
}

// The order of the rows is their ids; the eight rows registered by other libraries
// (action_move_point, action_snap, action_wrap, action_move_contact, action_bounce,
// action_kill_position, action_save_game, action_load_game) keep their places there.
const BuiltinRow kRows[] = {
    {"action_path_old", F_ActionNothing, 3, 0},
    {"action_set_sprite", F_ActionSetSprite, 2, 0},
    {"action_draw_font", F_ActionNothing, 1, 0},
    {"action_draw_font_old", F_ActionNothing, 6, 0},
    {"action_fill_color", F_ActionNothing, 1, 0},
    {"action_fill_colour", F_ActionNothing, 1, 0},
    {"action_line_color", F_ActionNothing, 1, 0},
    {"action_line_colour", F_ActionNothing, 1, 0},
    {"action_highscore", F_ActionNothing, 0, 0},
    {"action_set_relative", F_ActionSetRelative, 1, 0},
    {"action_move", F_ActionMove, 2, 0},
    {"action_set_motion", F_ActionSetMotion, 2, 0},
    {"action_set_hspeed", F_ActionSetHSpeed, 1, 0},
    {"action_set_vspeed", F_ActionSetVSpeed, 1, 0},
    {"action_set_gravity", F_ActionSetGravity, 2, 0},
    {"action_set_friction", F_ActionSetFriction, 1, 0},
    {"action_move_to", F_ActionMoveTo, 2, 0},
    {"action_move_start", F_ActionMoveStart, 0, 0},
    {"action_move_random", F_ActionMoveRandom, 2, 0},
    {"action_reverse_xdir", F_ActionReverseXDir, 0, 0},
    {"action_reverse_ydir", F_ActionReverseYDir, 0, 0},
    {"action_path", F_ActionPath, 4, 0},
    {"action_path_end", F_ActionPathEnd, 0, 0},
    {"action_path_position", F_ActionPathPosition, 1, 0},
    {"action_path_speed", F_ActionPathSpeed, 1, 0},
    {"action_linear_step", F_ActionLinearStep, 4, 0},
    {"action_potential_step", F_ActionPotentialStep, 4, 0},
    {"action_kill_object", F_ActionKillObject, 0, 0},
    {"action_create_object", F_ActionCreateObject, 3, 0},
    {"action_create_object_motion", F_ActionCreateObjectMotion, 5, 0},
    {"action_create_object_random", F_ActionCreateObjectRandom, 6, 0},
    {"action_change_object", F_ActionChangeObject, 2, 0},
    {"action_sprite_set", F_ActionSpriteSet, 3, 0},
    {"action_sprite_transform", F_ActionSpriteTransform, 4, 1},
    {"action_sprite_color", F_ActionSpriteColor, 2, 1},
    {"action_sprite_colour", F_ActionSpriteColor, 2, 1},
    {"action_sound", F_ActionSound, 2, 0},
    {"action_end_sound", F_ActionEndSound, 1, 0},
    {"action_if_sound", F_ActionIfSound, 1, 0},
    {"action_another_room", F_ActionAnotherRoom, 1, 0},
    {"action_current_room", F_ActionCurrentRoom, 0, 0},
    {"action_previous_room", F_ActionPreviousRoom, 0, 0},
    {"action_next_room", F_ActionNextRoom, 0, 0},
    {"action_if_previous_room", F_ActionIfPreviousRoom, 0, 0},
    {"action_if_next_room", F_ActionIfNextRoom, 0, 0},
    {"action_set_alarm", F_ActionSetAlarm, 2, 0},
    {"action_sleep", F_ActionSleep, 2, 0},
    {"action_set_timeline", F_ActionSetTimeline, 2, 0},
    {"action_set_timeline_position", F_ActionSetTimelinePosition, 1, 0},
    {"action_set_timeline_speed", F_ActionSetTimelineSpeed, 1, 0},
    {"action_timeline_set", F_ActionTimelineSet, 4, 0},
    {"action_timeline_start", F_ActionTimelineStart, 0, 0},
    {"action_timeline_pause", F_ActionTimelinePause, 0, 0},
    {"action_timeline_stop", F_ActionTimelineStop, 0, 0},
    {"action_message", F_ActionMessage, 1, 0},
    {"action_show_info", F_ActionShowInfo, 0, 0},
    {"action_show_video", F_ActionShowVideo, 3, 1},
    {"action_end_game", F_ActionEndGame, 0, 0},
    {"action_restart_game", F_ActionRestartGame, 0, 0},
    {"action_replace_sprite", F_ActionReplaceSprite, 3, 1},
    {"action_replace_sound", F_ActionReplaceSound, 2, 1},
    {"action_replace_background", F_ActionReplaceBackground, 2, 1},
    {"action_if_empty", F_ActionIfEmpty, 3, 0},
    {"action_if_collision", F_ActionIfCollision, 3, 0},
    {"action_if", F_ActionIf, 1, 0},
    {"action_if_number", F_ActionIfNumber, 3, 0},
    {"action_if_object", F_ActionIfObject, 3, 0},
    {"action_if_question", F_ActionIfQuestion, 1, 0},
    {"action_if_dice", F_ActionIfDice, 1, 0},
    {"action_if_mouse", F_ActionIfMouse, 1, 0},
    {"action_if_aligned", F_ActionIfAligned, 2, 0},
    {"action_execute_script", F_ActionExecuteScript, 6, 0},
    {"action_inherited", F_ActionInherited, 0, 0},
    {"action_if_variable", F_ActionIfVariable, 3, 0},
    {"action_draw_variable", F_ActionDrawVariable, 3, 0},
    {"action_set_score", F_ActionSetScore, 1, 0},
    {"action_if_score", F_ActionIfScore, 2, 0},
    {"action_draw_score", F_ActionDrawScore, 3, 0},
    {"action_highscore_show", F_ActionHighscoreShow, 11, 0},
    {"action_highscore_clear", F_ActionHighscoreClear, 0, 0},
    {"action_set_life", F_ActionSetLife, 1, 0},
    {"action_if_life", F_ActionIfLife, 2, 0},
    {"action_draw_life", F_ActionDrawLife, 3, 0},
    {"action_draw_life_images", F_ActionDrawLifeImages, 3, 0},
    {"action_set_health", F_ActionSetHealth, 1, 0},
    {"action_if_health", F_ActionIfHealth, 2, 0},
    {"action_draw_health", F_ActionDrawHealth, 6, 0},
    {"action_set_caption", F_ActionSetCaption, 6, 0},
    {"action_partsyst_create", F_ActionPartsystCreate, 1, 1},
    {"action_partsyst_destroy", F_ActionPartsystDestroy, 0, 1},
    {"action_partsyst_clear", F_ActionPartsystClear, 0, 1},
    {"action_parttype_create_old", F_ActionParttypeCreateOld, 6, 1},
    {"action_parttype_create", F_ActionParttypeCreate, 6, 1},
    {"action_parttype_color", F_ActionParttypeColor, 6, 1},
    {"action_parttype_colour", F_ActionParttypeColor, 6, 1},
    {"action_parttype_life", F_ActionParttypeLife, 3, 1},
    {"action_parttype_speed", F_ActionParttypeSpeed, 6, 1},
    {"action_parttype_gravity", F_ActionParttypeGravity, 3, 1},
    {"action_parttype_secondary", F_ActionParttypeSecondary, 5, 1},
    {"action_partemit_create", F_ActionPartemitCreate, 6, 1},
    {"action_partemit_destroy", F_ActionPartemitDestroy, 1, 1},
    {"action_partemit_burst", F_ActionPartemitBurst, 3, 1},
    {"action_partemit_stream", F_ActionPartemitStream, 3, 1},
    {"action_cd_play", F_ActionCdNothing, 2, 1},
    {"action_cd_stop", F_ActionCdNothing, 0, 1},
    {"action_cd_pause", F_ActionCdNothing, 0, 1},
    {"action_cd_resume", F_ActionCdNothing, 0, 1},
    {"action_cd_present", F_ActionCdAnswerNo, 0, 1},
    {"action_cd_playing", F_ActionCdAnswerNo, 0, 1},
    {"action_set_cursor", F_ActionSetCursor, 2, 1},
    {"action_webpage", F_ActionWebpage, 1, 1},
    {"action_draw_sprite", F_ActionDrawSprite, 4, 0},
    {"action_draw_background", F_ActionDrawBackground, 4, 0},
    {"action_draw_text", F_ActionDrawText, 3, 0},
    {"action_draw_text_transformed", F_ActionDrawTextTransformed, 6, 1},
    {"action_draw_rectangle", F_ActionDrawRectangle, 5, 0},
    {"action_draw_gradient_hor", F_ActionDrawGradientHor, 6, 1},
    {"action_draw_gradient_vert", F_ActionDrawGradientVert, 6, 1},
    {"action_draw_ellipse", F_ActionDrawEllipse, 5, 0},
    {"action_draw_ellipse_gradient", F_ActionDrawEllipseGradient, 6, 1},
    {"action_draw_line", F_ActionDrawLine, 4, 0},
    {"action_draw_arrow", F_ActionDrawArrow, 5, 0},
    {"action_color", F_ActionColor, 1, 0},
    {"action_colour", F_ActionColor, 1, 0},
    {"action_font", F_ActionFont, 2, 0},
    {"action_fullscreen", F_ActionFullscreen, 1, 0},
    {"action_snapshot", F_ActionSnapshot, 1, 1},
    {"action_effect", F_ActionEffect, 6, 1},
};

}  // namespace

bool Action_CompareValues(const ScriptValue* a, const ScriptValue* b, int32_t operation) {
    double d = 0;
    if (a->Kind() != b->Kind()) {
        Report("Cannot compare arguments.");
        return false;
    }
    if (a->Is(ValueKind::String)) {
        if (a->str == b->str) {
            d = 0;
        } else {
            const char* ta = ScriptValue_GetText(a);
            const char* tb = ScriptValue_GetText(b);
            if (!ta || !tb) {
                d = 1;
            } else {
                const int c = strcmp(ta, tb);  // unsigned bytes
                d = c < 0 ? -1 : c > 0 ? 1 : 0;
            }
        }
    } else if (a->Is(ValueKind::Real)) {
        d = a->real - b->real;
    }
    switch (operation) {
        case 1:
            return d < 0;
        case 2:
            return d > 0;
        case 3:
            return d <= 0;
        case 4:
            return d >= 0;
        default:
            return d == 0;
    }
}

ActionParticleLayer* ActionParticles_Get() {
    return g_particles;
}

void ActionParticles_Set(ActionParticleLayer* layer) {
    g_particles = layer ? layer : Particles_ActionLayer();
}

void ActionFunctions_Register() {
    ActionParticles = ActionParticleState();
    Builtin_AddRows(kRows);
}

void Function_Action_ResetState() {
    ActionParticles = ActionParticleState();
    g_particles = Particles_ActionLayer();
}

void action_set_relative_direct(bool relative) {
    ArgumentRelative = relative;
}

void action_set_alarm_direct(CInstance* self, int32_t steps, int32_t alarm) {
    if (!self) return;
    if (ArgumentRelative) {
        const int32_t current = self->GetAlarm(alarm);
        if (current >= 0) steps += current;
    }
    self->SetAlarm(alarm, steps);
}

void action_kill_object_direct(CInstance* self) {
    Instance_Destroy(self);
}

void action_next_room_direct() {
    Room_GotoNext();
}
