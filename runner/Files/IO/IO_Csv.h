// CSV files and line splitting: load_csv reads a comma-separated text file into a new ds_grid,
// one grid row per line and one column per field of the first line, every cell a string.
#pragma once

#include <cstdint>
#include <vector>

// Rows of a text: CR is one break, LF is one unless it directly follows a CR; text after the last
// break is one more row. An empty text has none.
int32_t Text_CountLines(const char* text);
// Cuts the text in place at its line breaks (each becomes a zero byte) and gives the start of each
// of `rows` rows; an empty line is an empty text. Empty for an empty text or no rows.
std::vector<char*> Text_SplitLines(char* text, int32_t rows);
// 1 plus the commas outside quoted fields.
int32_t CSV_CountColumns(const char* row);

// Where parsed cells go. The ds_grid table provides this; until one is installed load_csv
// answers -1.
struct CsvGridApi {
    // A new width × height grid in the lowest free slot; its index.
    int32_t (*create)(int32_t width, int32_t height);
    // Stores a string cell; false when no grid has the index. Cells outside the grid are ignored.
    bool (*setCell)(int32_t grid, int32_t x, int32_t y, const char* text);
    void (*destroy)(int32_t grid);
};
void CSV_SetGridApi(const CsvGridApi* api);  // null: none

// Splits each row into fields and hands each to `cell` (context, column, row, text). A comma
// outside quotes ends a field; a field that starts with a quote is quoted until a quote followed by
// a comma or the row's end; a doubled quote yields one quote, a lone one is dropped.
using CsvCellFn = void (*)(void* context, int32_t column, int32_t row, const char* text);
void CSV_ParseLines(const std::vector<char*>& rows, CsvCellFn cell, void* context);

// The grid index of the file's contents (save area first, then the bundle), or -1.
int32_t CSV_Load(const char* name);
