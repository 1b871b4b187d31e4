#include "Files/IO/IO_Csv.h"

#include <cstring>
#include <string>

#include "Files/DataStructures/DS_Grid.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

char g_emptyRow[1] = {'\0'};

void KeepCell(void* context, int32_t column, int32_t row, const char* text) {
    static_cast<CsvTable*>(context)->cells.push_back(CsvCell{column, row, text});
}

}  // namespace

int32_t Text_CountLines(const char* text) {
    if (!text) return 0;
    int32_t rows = 0;
    bool textAfterBreak = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' || (*p == '\n' && (p == text || p[-1] != '\r'))) {
            ++rows;
            textAfterBreak = false;
        } else if (*p != '\n') {
            textAfterBreak = true;
        }
    }
    return textAfterBreak ? rows + 1 : rows;
}

std::vector<char*> Text_SplitLines(char* text, int32_t rows) {
    std::vector<char*> starts;
    if (!text || !*text || rows <= 0) return starts;
    starts.assign(static_cast<size_t>(rows), g_emptyRow);
    size_t slot = 0;
    bool rowMayStart = true, previousWasCR = false;
    for (char* p = text; *p; ++p) {
        if (*p == '\r') {
            *p = '\0';
            ++slot;
            rowMayStart = true;
            previousWasCR = true;
        } else if (*p == '\n') {
            *p = '\0';
            if (!previousWasCR) ++slot;
            rowMayStart = true;
            previousWasCR = false;
        } else {
            if (rowMayStart && slot < starts.size()) starts[slot] = p;
            rowMayStart = false;
            previousWasCR = false;
        }
    }
    return starts;
}

int32_t CSV_CountColumns(const char* row) {
    if (!row) return 1;
    int32_t columns = 1;
    bool inQuotes = false, fieldStart = true;
    for (const char* p = row; *p; ++p) {
        if (*p == '"') {
            if (inQuotes && (p[1] == ',' || p[1] == '\0')) {
                inQuotes = false;
            } else if (!inQuotes && fieldStart) {
                inQuotes = true;
            }
        } else if (*p == ',' && !inQuotes) {
            ++columns;
            fieldStart = true;
            continue;
        }
        fieldStart = false;
    }
    return columns;
}

void CSV_ParseLines(const std::vector<char*>& rows, CsvCellFn cell, void* context) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* row = rows[i];
        const int32_t r = static_cast<int32_t>(i);
        std::string work;
        int32_t column = 0;
        bool inQuotes = false, afterComma = false, quotePending = false;
        for (size_t k = 0; row[k]; ++k) {
            const char c = row[k];
            if (c == ',' && !inQuotes) {
                cell(context, column++, r, work.c_str());
                work.clear();
                afterComma = true;
                continue;
            }
            if (c == '"') {
                if (inQuotes && (row[k + 1] == ',' || row[k + 1] == '\0')) {
                    inQuotes = false;
                } else if (k == 0 || afterComma) {
                    inQuotes = true;
                } else if (!quotePending) {
                    quotePending = true;
                } else {
                    work += '"';
                    quotePending = false;
                }
            } else {
                work += c;
            }
            afterComma = false;
        }
        cell(context, column, r, work.c_str());
    }
}

bool CSV_ReadFile(const char* name, CsvTable* table) {
    *table = CsvTable{};
    if (!name) return false;
    int64_t size = 0;
    void* data = nullptr;
    if (LoadSave_SaveFileExists(name)) {
        data = LoadSave_ReadSaveFile(name, &size);
    } else if (LoadSave_BundleFileExists(name)) {
        data = LoadSave_ReadBundleFile(name, &size);
    }
    if (!data) return false;
    // The contents end at the file's size or at a zero byte before it.
    std::string text(static_cast<const char*>(data),
                     strnlen(static_cast<const char*>(data), static_cast<size_t>(size)));
    MM_FREE(data);
    const int32_t rows = Text_CountLines(text.c_str());
    const std::vector<char*> starts = Text_SplitLines(text.data(), rows);
    if (starts.empty()) return false;
    table->width = CSV_CountColumns(starts[0]);
    table->height = rows;
    CSV_ParseLines(starts, KeepCell, table);
    return true;
}

int32_t CSV_Load(const char* name) {
    CsvTable table;
    if (!CSV_ReadFile(name, &table)) return -1;
    const int32_t grid = DsGrid_Create(table.width, table.height);
    if (grid < 0) return -1;
    for (const CsvCell& cell : table.cells)
        DsGrid_SetString(grid, cell.column, cell.row, cell.text.c_str());
    return grid;
}
