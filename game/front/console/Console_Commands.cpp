// The console's command line: the any-key event keeps the typed line and on Enter runs the parser
// (user event 1), then adds its reply as the newest console line.
//
// Commands: "list units", "list lights", "directory", "quit", "donate <all|1-8> <amount>" and
// "serverstats <0|1>". The parser takes a keyword as soon as the characters read so far equal it,
// skips the one character after it, and answers through respond_string and respond_colour.
#include "kit/Kit.h"
#include "net/Net_TestOptions.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215, kGreen = 65280, kYellow = 65535;

void AddLine(const Scope& s, CInstance* console, const Value& text, int32_t colour) {
    s.Call(fn::ds_list_insert, {Slot(console, iv::print_string), 0, text});
    net::test::ConsoleLine(text);
    s.Call(fn::ds_list_insert, {Slot(console, iv::colour_string), 0, colour});
}

void Reply(const Scope& s, const Value& text) {
    s.Self(iv::respond_string) = text;
    s.Self(iv::respond_colour) = kWhite;
}

// One line per instance, green, newest on top; the count goes into `counter`.
void List(Scope& s, int32_t object, bool withName, const char* what) {
    CInstance* console = s.self;
    for (With with(s, object); with.Next();) {
        Value line = s.Call(fn::string, {s.Self(bv::id)}) + " / " + s.Call(fn::string, {s.Self(iv::u_id)});
        if (withName) line = line + " / " + s.Call(fn::string, {s.Self(iv::myname)});
        AddLine(s, console, line, kGreen);
        Slot(console, iv::counter) += 1;
    }
    Reply(s, "Successfully listed " + s.Call(fn::string, {s.Self(iv::counter)}) + " " + what + ".");
}

// The amount is the word after the target's separator.
Value ThirdWord(const Scope& s, const Value& line, int32_t position) {
    const int32_t length = s.Call(fn::string_length, {line}).Int();
    Value word = "";
    for (int32_t at = position + 1; at <= length; ++at) {
        Value c = s.Call(fn::string_char_at, {line, at});
        if (Eq(c, " ")) break;
        word = word + c;
    }
    return word;
}

void Donate(Scope& s, int32_t position) {
    s.Self(iv::arg3) = ThirdWord(s, s.Self(iv::input_string), position);
    // Funds are the match's shared state: in a match of several players a donation would make
    // the players' games differ.
    if (Gt(s.Self(iv::exp_players), 1)) {
        Reply(s, "Not available in network matches.");
        return;
    }
    CInstance* console = s.self;
    const Value amount = s.Call(fn::real, {s.Self(iv::arg3)});
    const bool all = Eq(s.Self(iv::arg2), "all");
    const Value side = s.Call(fn::real, {s.Self(iv::arg2)});
    for (With with(s, obj::ai); with.Next();)
        if (all || Eq(s.Self(iv::slot), side)) s.Self(iv::funds) += amount;
    Value amountText = s.Call(fn::string, {Slot(console, iv::arg3)});
    if (all)
        AddLine(s, console, "All players have been been donated: $" + amountText, kYellow);
    else
        AddLine(
            s, console,
            "Player " + s.Call(fn::string, {Slot(console, iv::arg2)}) + " has been donated: $" + amountText,
            kYellow);
}

void ServerStats(Scope& s, int shown) {
    for (With with(s, obj::temps); with.Next();)
        s.Self(iv::stats) = shown;
    Reply(s, shown ? "Server stats are shown." : "Server stats are hidden.");
}

bool OneOf(const Value& v, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (Eq(v, w)) return true;
    return false;
}

}  // namespace

WQ_EVENT(wql_Object_obj_console_Other_11) {  // user event 1: the parser
    s.Line(1);
    for (InstanceVar v : {iv::arg1, iv::arg2, iv::arg3})
        s.Self(v) = "";
    s.Self(iv::counter) = 0;
    int32_t position = 1, word = 0, stage = 0;
    s.Line(3);
    while (position <= s.Call(fn::string_length, {s.Self(iv::input_string)}).Int()) {
        s.Line(4);
        Value c = s.Call(fn::string_char_at, {s.Self(iv::input_string), position});
        if (word == 0) s.Self(iv::arg1) = s.Self(iv::arg1).Get() + c;
        if (word == 1) s.Self(iv::arg2) = s.Self(iv::arg2).Get() + c;

        s.Line(8);
        if (stage == 0) {
            const Value first = s.Self(iv::arg1);
            if (Eq(first, "list")) {
                stage = 1, ++word, ++position;
            } else if (Eq(first, "donate")) {
                stage = 2, ++word, ++position;
            } else if (Eq(first, "serverstats")) {
                stage = 4, ++word, ++position;
            } else if (Eq(first, "directory")) {
                Reply(s, s.Call(fn::string, {s.Self(bv::working_directory)}));
            } else if (Eq(first, "quit")) {
                s.Call(fn::game_end);
                return;
            }
        }
        s.Line(30);
        if (stage == 1) {
            if (Eq(s.Self(iv::arg2), "units")) return List(s, obj::test_u, true, "units");
            if (Eq(s.Self(iv::arg2), "lights")) return List(s, obj::light, false, "lights");
        }
        s.Line(50);
        if (stage == 2 && OneOf(s.Self(iv::arg2), {"all", "1", "2", "3", "4", "5", "6", "7", "8"}))
            stage = 3, ++word, ++position;
        s.Line(60);
        if (stage == 3) return Donate(s, position);
        s.Line(70);
        if (stage == 4) {
            if (Eq(s.Self(iv::arg2), "0")) return ServerStats(s, 0);
            if (Eq(s.Self(iv::arg2), "1")) return ServerStats(s, 1);
        }
        ++position;
    }
}

WQ_EVENT(wql_Object_obj_console_KeyPress_1) {  // any key: the typed line, and Enter
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1)) return;
    s.Line(2);
    if (s.Call(fn::keyboard_check_pressed, {13}).Real() > 0.5 && !Eq(s.Self(iv::input_string), "")) {
        s.Line(3);
        s.UserEvent(1);
        s.Line(4);
        s.Call(fn::ds_list_insert, {s.Self(iv::print_string), 0, s.Self(iv::respond_string)});
        net::test::ConsoleLine(s.Self(iv::respond_string));
        s.Call(fn::ds_list_insert, {s.Self(iv::colour_string), 0, s.Self(iv::respond_colour)});
        s.Line(6);
        s.Self(bv::keyboard_string) = "";
    }
    s.Line(8);
    s.Self(iv::input_string) = s.Self(bv::keyboard_string).Get();
}
