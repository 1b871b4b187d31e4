#include "Files/Function/Function_Builtin.h"

#include "Files/GameData/GameData_File.h"

BuiltinDataVersion Builtin_LoadedData() {
    return {GameVersion2, GameData_Generation >= 800};
}

bool Builtin_RowApplies(const BuiltinRow& row, BuiltinDataVersion data) {
    switch (row.data) {
        case BuiltinData::Version1:
            return !data.version2;
        case BuiltinData::Version2:
            return data.version2;
        case BuiltinData::Before800:
            return !data.generation800;
        case BuiltinData::From800:
            return data.generation800;
        case BuiltinData::All:
            break;
    }
    return true;
}

void Builtin_AddRows(const BuiltinRow* rows, size_t count, BuiltinDataVersion data) {
    for (size_t i = 0; i < count; ++i)
        if (Builtin_RowApplies(rows[i], data))
            Function_Add(rows[i].name, rows[i].routine, rows[i].argumentCount, rows[i].flag);
}
