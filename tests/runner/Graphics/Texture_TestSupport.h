// Shared by the texture, path, background, font and grid tests: a small game-data file builder, a
// trace-console capture, and script error reports taken headless (recorded, no dialog).
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Code/Code_ErrorReport.h"

// Bytes of a game-data file under construction. Offsets count from the start of the file; the
// first 8 bytes are a placeholder header so that no record sits at offset 0.
class GameDataBuilder {
public:
    GameDataBuilder() : bytes(8, 0) {}
    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t U32(uint32_t v) {
        uint32_t at = Here();
        uint8_t b[4];
        memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
        return at;
    }
    uint32_t I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    uint32_t F32(float v) {
        uint32_t u;
        memcpy(&u, &v, 4);
        return U32(u);
    }
    uint32_t I16(int16_t v) {
        uint32_t at = Here();
        uint8_t b[2];
        memcpy(b, &v, 2);
        bytes.insert(bytes.end(), b, b + 2);
        return at;
    }
    // A text with its length word in front; the text's own offset is returned.
    uint32_t Text(const char* text) {
        U32(static_cast<uint32_t>(strlen(text)));
        uint32_t at = Here();
        bytes.insert(bytes.end(), text, text + strlen(text) + 1);
        while (bytes.size() % 4)
            bytes.push_back(0);
        return at;
    }
    // Overwrites a word written earlier.
    void Patch(uint32_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
    // A resource list: count, then the offsets; returns its offset.
    uint32_t List(const std::vector<uint32_t>& offsets) {
        uint32_t at = U32(static_cast<uint32_t>(offsets.size()));
        for (uint32_t o : offsets)
            U32(o);
        return at;
    }
    GameDataView View() { return GameDataView(bytes.data(), static_cast<uint32_t>(bytes.size())); }

    std::vector<uint8_t> bytes;
};

// Collects the trace console's lines for the life of the object.
class TraceCapture : public tagIConsole {
public:
    TraceCapture() : saved(TraceConsole) { TraceConsole = this; }
    ~TraceCapture() override { TraceConsole = saved; }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[2048];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        lines.emplace_back(text);
    }
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    tagIConsole* saved;
};

// Script error reports while it lives: no dialog (headless), the last text readable.
class ScriptErrorCapture {
public:
    ScriptErrorCapture() : savedHeadless(HeadlessMode) {
        HeadlessMode = true;
        Error_ResetReportState();
    }
    ~ScriptErrorCapture() {
        Error_ResetReportState();
        HeadlessMode = savedHeadless;
    }
    bool Reported() const { return Error_GetLastErrorText() != nullptr; }
    // True when the last report carries the text.
    bool Reported(const std::string& text) const {
        const char* last = Error_GetLastErrorText();
        return last && std::string(last).find(text) != std::string::npos;
    }
    void Forget() { Error_ResetReportState(); }

private:
    bool savedHeadless;
};
