// The settings file: the settings pass (obj_console Alarm 2, once, the step after the console is
// made) and the settings writer (obj_console_child user event 0, after each volume change).
#include "front/console/Console_Settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace wq;

namespace front {

const Setting kSettings[kSettingCount] = {
    {iv::g_tree, 0, 3},         {iv::g_particle, 0, 3},   {iv::g_outline, 0, 1}, {iv::g_res_width, 1, 16384},
    {iv::g_res_height, 1, 16384}, {iv::g_screen, 0, 1},   {iv::s_master, 0, 1},  {iv::s_soundtrack, 0, 1},
    {iv::s_voice, 0, 1},        {iv::s_weapon, 0, 1},     {iv::s_warhead, 0, 1}, {iv::s_ui, 0, 1},
    {iv::o_linedraw, 0, 1},     {iv::g_aa, 0, 8},         {iv::g_vs, 0, 1},      {iv::o_team, 0, 2},
};

Value ConfigPath(const Scope& s) {
    Value folder = s.Self(bv::working_directory);
    return folder + "config.txt";
}

}  // namespace front

namespace {

using front::kSettingCount;
using front::kSettings;

// What the default file holds; the window size is the display's.
Value DefaultOf(const Scope& s, int i) {
    static const double kDefaults[kSettingCount] = {1, 1, 1, 0, 0, 1, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 2, 0, 0};
    if (i == 3) return s.Call(fn::display_get_width);  // g_res_width
    if (i == 4) return s.Call(fn::display_get_height);
    return Value(kDefaults[i]);
}

// The whole file as the text reader passes over it.
std::string FileText(const Scope& s, const Value& path) {
    std::string text;
    Value file = s.Call(fn::file_text_open_read, {path});
    if (file.Real() < 0) return text;
    while (s.Call(fn::file_text_eof, {file}).Real() < 0.5) {
        Value line = s.Call(fn::file_text_readln, {file});
        const char* part = line.Text();
        if (!part || !*part) break;
        text += part;
    }
    s.Call(fn::file_text_close, {file});
    return text;
}

// For each setting, whether its number was written in hexadecimal, found by passing over the text
// the way the reads of the settings pass do: blanks and line ends, a number, then the rest of its
// line.
void HexFlags(const std::string& text, bool (&hex)[kSettingCount]) {
    size_t at = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        hex[i] = false;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (at < text.size()) {
            const char* start = text.c_str() + at;
            char* end = nullptr;
            std::strtod(start, &end);
            size_t sign = (*start == '+' || *start == '-') ? 1 : 0;
            hex[i] = end > start && start[sign] == '0' && (start[sign + 1] == 'x' || start[sign + 1] == 'X');
            at += static_cast<size_t>(end - start);
        }
        if (i + 1 < kSettingCount) {
            const size_t feed = text.find('\n', at);
            at = feed == std::string::npos ? text.size() : feed + 1;
        }
    }
}

}  // namespace

WQ_EVENT(wql_Object_obj_console_Alarm_2) {
    // Quick-start mode: the first map load opens the start map in the editor where view 0 is.
    s.Line(1);
    if (Eq(s.Self(iv::beta), 1)) {
        s.Line(2);
        s.Self(iv::mem_pos_x) = s.Self(bv::view_xview, 0).Get();
        s.Self(iv::mem_pos_y) = s.Self(bv::view_yview, 0).Get();
        s.Self(iv::mem_pos) = 1;
        s.Self(iv::mem_ed) = 1;
        s.Self(iv::load_map) = "m012";
        s.Self(iv::save_map) = "";
    }

    // No file yet: the defaults.
    s.Line(5);
    Value path = front::ConfigPath(s);
    if (s.Call(fn::file_exists, {path}).Real() < 0.5) {
        s.Line(6);
        Value file = s.Call(fn::file_text_open_write, {path});
        for (int i = 0; i < kSettingCount; ++i) {
            s.Call(fn::file_text_write_real, {file, DefaultOf(s, i)});
            if (i + 1 < kSettingCount) s.Call(fn::file_text_writeln, {file});
        }
        s.Call(fn::file_text_close, {file});
    }

    s.Line(25);
    path = front::ConfigPath(s);
    if (s.Call(fn::file_exists, {path}).Real() >= 0.5) {
        s.Line(26);
        Value file = s.Call(fn::file_text_open_read, {path});
        for (int i = 0; i < kSettingCount; ++i) {
            s.Self(kSettings[i].var) = s.Call(fn::file_text_read_real, {file});
            if (i + 1 < kSettingCount) s.Call(fn::file_text_readln, {file});
        }
        s.Call(fn::file_text_close, {file});

        // A number the game cannot use (infinite, not a number, written in hexadecimal, or outside
        // the setting's range) reads as the setting's default; the file stays as it is.
        bool hex[kSettingCount];
        HexFlags(FileText(s, path), hex);
        for (int i = 0; i < kSettingCount; ++i) {
            const double v = s.Self(kSettings[i].var).Real();
            if (hex[i] || !std::isfinite(v) || v < kSettings[i].low || v > kSettings[i].high)
                s.Self(kSettings[i].var) = DefaultOf(s, i);
        }
    }

    s.Line(60);
    s.UserEvent(0);  // apply the display settings
}

WQ_EVENT(wql_Object_obj_console_child_Other_10) {  // user event 0: save the settings
    s.Line(1);
    Value file = s.Call(fn::file_text_open_write, {front::ConfigPath(s)});
    for (int i = 0; i < kSettingCount; ++i) {
        s.Line(2 + 2 * i);
        s.Call(fn::file_text_write_real, {file, Of(obj::obj_console, kSettings[i].var)});
        if (i + 1 < kSettingCount) s.Call(fn::file_text_writeln, {file});
    }
    s.Line(33);
    s.Call(fn::file_text_close, {file});
    s.Line(34);
    if (InstanceExists(s, obj::esc_menu)) {
        s.Line(35);
        for (With with(s, obj::esc_menu); with.Next();)
            s.UserEvent(6);  // the Esc menu refreshes its option texts
    }
}
