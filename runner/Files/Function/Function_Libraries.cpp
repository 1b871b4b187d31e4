// The built-in libraries in registration order. A row's place in this walk is its function id,
// which compiled code holds: a new library or row goes where its id may change nothing already
// given out (in practice: at the end of its library, and new libraries before "Quexo..").
// A library with a log line and no rows is one that is not built yet.
#include "Files/Function/Function_Libraries.h"

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Event.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Input.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Function/Function_Platform.h"
#include "Files/Function/Function_Network.h"
#include "Files/Function/Function_Particle.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Function_View.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/Layer/Layer.h"
#include "Files/Run/Run_Save.h"
#include "Files/Steam/Steam.h"

namespace {

struct Library {
    const char* log;         // the trace line before it; null: none
    void (*registers[8])();  // its tables, in order (null-ended)
};

const Library kLibraries[] = {
    // The cameras hold the first ids (they were once registered at the start of the run).
    {nullptr, {RegisterCameraBuiltins}},
    {"InitWQLFunctions\n", {}},  // the heading of the walk
    {"HighScore..", {}},  // the table itself is loaded by the start sequence after the walk
    {"Game..",
     {MotionFunctions_Register, CollisionFunctions_Register, InstanceFunctions_Register,
      SaveGameFunctions_Register, GameControlFunctions_Register, ContainmentFunctions_Register}},
    {"Math..",
     {ArrayFunctions_Register, MathFunctions_Register, StringFunctions_Register, GeometryFunctions_Register}},
    {"Graphic..", {Function_Draw_Register}},
    {"Action..", {ActionFunctions_Register}},
    {"File..", {FileBuiltins_Register}},
    {"Resource..", {ResourceFunctions_Register}},
    {"Interaction..", {Function_Input_Register, Function_Dialog_Register}},
    {"3D..", {Graphics3DFunctions_Register, Model3DFunctions_Register}},
    {"Particle..", {ParticleFunctions_Register}},
    {"Misc..", {EventFunctions_Register, Function_Misc_Register, ExternalFunctions_Register, DateFunctions_Register}},
    {"DS..", {RegisterDataStructureFunctions}},
    {"Sound..", {RegisterSoundBuiltins}},
    {"Physics..", {PhysicsFunctions_Register}},
    {"Gamepad..", {GamepadFunctions_Register}},
    {"Buffers..", {BufferFunctions_Register, VertexBuilderFunctions_Register}},
    {"Networking..", {NetworkFunctions_Register}},
    {"Shaders..", {RegisterVertexFormatBuiltins, ShaderFunctions_Register, Steam_RegisterBuiltins, Push_RegisterBuiltins}},
    {"Quexo..", {Platform_RegisterServiceBuiltins, Win8_RegisterBuiltins}},
    {"Fini\n", {}},
    // The layer built-ins come after the closing line, with none of their own.
    {nullptr, {LayerFunctions_Register}},
};

}  // namespace

void Function_RegisterLibraries() {
    for (const Library& library : kLibraries) {
        if (library.log) TraceConsole->Output("%s", library.log);
        for (void (*add)() : library.registers) {
            if (!add) break;
            add();
        }
    }
}
