#include "common/Common_Packet.h"

#include "resources/Resources.h"

using namespace wq;

namespace {
constexpr int32_t kBufferU32 = 5, kSeekStart = 0;
}  // namespace

namespace common {

void SendU32Packet(Scope& s, std::initializer_list<Value> fields) {
    for (With with(s, obj::client_main); with.Next();) {
        Value buffer = s.Self(iv::client_buffer);
        s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
        for (const Value& field : fields)
            s.Call(fn::buffer_write, {buffer, kBufferU32, field});
        s.Call(fn::network_send_packet, {s.Self(iv::socket), buffer, s.Call(fn::buffer_tell, {buffer})});
    }
}

}  // namespace common
