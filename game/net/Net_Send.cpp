#include "net/Net_Send.h"

#include "resources/Resources.h"

using namespace wq;

namespace net {

namespace {
constexpr int32_t kSeekStart = 0;
}  // namespace

void SendThrough(Scope& s, const Value& buffer, const Value& socket, const PacketWriter& message) {
    s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
    for (const PacketWriter::Field& f : message.fields()) {
        const int32_t type = static_cast<int32_t>(f.type);
        if (f.type == PacketWriter::Type::Text)
            s.Call(fn::buffer_write, {buffer, type, f.text.c_str()});
        else
            s.Call(fn::buffer_write, {buffer, type, f.number});
    }
    s.Call(fn::network_send_packet, {socket, buffer, s.Call(fn::buffer_tell, {buffer})});
}

void SendFromClients(Scope& s, const PacketWriter& message) {
    for (With with(s, obj::client_main); with.Next();)
        SendThrough(s, s.Self(iv::client_buffer), s.Self(iv::socket), message);
}

}  // namespace net
