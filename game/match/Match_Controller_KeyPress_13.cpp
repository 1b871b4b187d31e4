// ingame_sys key press Enter: opens the chat entry, and pressed again sends the typed line to the
// match server (message 3000) and closes it. Not while the console, the rules editor or the unit
// property editor is in front.
#include <string>

#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr int32_t kBufferU32 = 5, kBufferString = 11, kSeekStart = 0;
constexpr size_t kChatBytes = 255;

// The line as the server may show it: no control characters, at most 255 bytes, cut at a
// character boundary.
std::string ChatLine(const char* typed) {
    std::string line;
    for (const char* c = typed ? typed : ""; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b >= 0x20 && b != 0x7F) line += *c;
    }
    if (line.size() > kChatBytes) {
        size_t end = kChatBytes;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        line.resize(end);
    }
    return line;
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_KeyPress_13) {
    s.Line(1);
    if (s.Call(fn::instance_exists, {obj::unit_ed_prop}).Truth()) return;
    if (!Eq(Of(obj::obj_console, bv::visible), 0)) return;
    if (!Eq(match::OrZero(Of(obj::obj_ruled, bv::visible)), 0)) return;
    s.Line(3);
    s.Self(iv::message_on) = Le(s.Self(iv::message_on), 0.5) ? 1 : 0;
    s.Line(4);
    if (Eq(s.Self(iv::message_on), 1)) {
        s.Self(bv::keyboard_string) = "";
        s.Self(iv::message_target) = 32;
    }
    s.Line(9);
    if (Eq(s.Self(iv::message_on), 0)) {
        Value typed = s.Self(bv::keyboard_string);
        Value line = ChatLine(typed.Text()).c_str();
        for (With with(s, obj::client_main); with.Next();) {
            Value buffer = s.Self(iv::client_buffer);
            s.Line(11);
            s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
            s.Call(fn::buffer_write, {buffer, kBufferU32, 1});
            s.Call(fn::buffer_write, {buffer, kBufferU32, 3000});
            s.Call(fn::buffer_write, {buffer, kBufferU32, Global(gv::iam)});
            s.Call(fn::buffer_write, {buffer, kBufferString, line});
            s.Line(16);
            s.Call(fn::network_send_packet, {s.Self(iv::socket), buffer, s.Call(fn::buffer_tell, {buffer})});
        }
        s.Line(18);
        s.Self(bv::keyboard_string) = "";
        s.Self(iv::message_target) = 0;
    }
}
