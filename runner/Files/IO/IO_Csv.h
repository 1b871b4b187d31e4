// CSV files and line splitting: load_csv reads a comma-separated text file into a new ds_grid,
// one grid row per line and one column per field of the first line, every cell a string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rows of a text: CR is one break, LF is one unless it directly follows a CR; text after the last
// break is one more row. An empty text has none.
int32_t Text_CountLines(const char* text);
// Cuts the text in place at its line breaks (each becomes a zero byte) and gives the start of each
// of `rows` rows; an empty line is an empty text. Empty for an empty text or no rows.
std::vector<char*> Text_SplitLines(char* text, int32_t rows);
// 1 plus the commas outside quoted fields.
int32_t CSV_CountColumns(const char* row);

// Splits each row into fields and hands each to `cell` (context, column, row, text). A comma
// outside quotes ends a field; a field that starts with a quote is quoted until a quote followed by
// a comma or the row's end; a doubled quote yields one quote, a lone one is dropped.
using CsvCellFn = void (*)(void* context, int32_t column, int32_t row, const char* text);
void CSV_ParseLines(const std::vector<char*>& rows, CsvCellFn cell, void* context);

// A CSV file read whole: its size in cells (the first row's columns by the number of rows) and
// every field of every row in reading order (fields past the first row's width included).
struct CsvCell {
    int32_t column;
    int32_t row;
    std::string text;
};
struct CsvTable {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<CsvCell> cells;
};
// The file from the save area, else the bundle; false, with an empty table, for a missing or empty
// file. The contents end at the file's size or at a zero byte before it.
bool CSV_ReadFile(const char* name, CsvTable* table);

// A new ds_grid of the file's size holding its cells as strings (cells outside it are dropped); -1
// for a file CSV_ReadFile refuses or when no grid can be made.
int32_t CSV_Load(const char* name);
