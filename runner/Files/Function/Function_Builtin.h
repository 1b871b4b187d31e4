// The one shape of a built-in: the routine signature and the row a library registers it with.
//
// A library defines its routines with BUILTIN and ends with one table of rows, in the order the
// names get their ids:
//
//   BUILTIN(F_DrawGetColour) { Result_SetReal(result, GR_Draw_GetColour() & 0xFFFFFFu); }
//   const BuiltinRow kRows[] = {
//       {"draw_get_colour", F_DrawGetColour, 0, 0},
//       {"sprite_add", F_SpriteAdd, 8, 1, BuiltinData::Before800},
//   };
//   void Function_Draw_Register() { Builtin_AddRows(kRows); }
//
// The libraries themselves are listed, in order, in Function_Libraries.cpp; the recipe is in
// CONVENTIONS.md. Plain forwarders to a C++ function need no routine of their own: see
// Function_Bind.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Function/Function_Table.h"

// Defines a routine of the BuiltinRoutine signature; every parameter may go unused.
#define BUILTIN(name)                                                                 \
    void name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self, \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int argc,           \
              [[maybe_unused]] ScriptValue* args)

// Which loaded games have a row (by the header read before the registration).
enum class BuiltinData : uint8_t {
    All,
    Version1,   // header major version 1 or lower
    Version2,   // header major version 2 or higher (GameVersion2)
    Before800,  // generation-700 headers (GameData_Generation < 800)
    From800,    // generation-800 headers
};

struct BuiltinRow {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
    uint8_t flag;           // stored for Function_GetInfo, not acted on
    BuiltinData data = BuiltinData::All;
};

// The loaded game as far as the rows ask.
struct BuiltinDataVersion {
    bool version2;
    bool generation800;
};
// From the header the pre-pass read (GameVersion2, GameData_Generation).
BuiltinDataVersion Builtin_LoadedData();
bool Builtin_RowApplies(const BuiltinRow& row, BuiltinDataVersion data);

// Function_Add for each row that applies to `data`, in table order.
void Builtin_AddRows(const BuiltinRow* rows, size_t count, BuiltinDataVersion data);
template <size_t N>
void Builtin_AddRows(const BuiltinRow (&rows)[N]) {
    Builtin_AddRows(rows, N, Builtin_LoadedData());
}
