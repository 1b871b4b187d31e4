// CSV text (load_csv): line splitting, column counting and field parsing.
#include <cstring>
#include <vector>

#include "Files/IO/IO_Csv.h"
#include "fuzz/FuzzTarget.h"

namespace {
void Cell(void* context, int32_t column, int32_t row, const char* text) {
    *static_cast<size_t*>(context) += strlen(text) + static_cast<size_t>(column) + static_cast<size_t>(row);
}
}  // namespace

FUZZ_TARGET(csv) {
    // The reader keeps no state between files.
    std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    text.push_back('\0');
    const int32_t rows = Text_CountLines(text.data());
    std::vector<char*> lines = Text_SplitLines(text.data(), rows);
    if (static_cast<int32_t>(lines.size()) > rows) __builtin_trap();
    size_t total = 0;
    for (char* line : lines)
        total += static_cast<size_t>(CSV_CountColumns(line));
    CSV_ParseLines(lines, Cell, &total);
    return 0;
}
