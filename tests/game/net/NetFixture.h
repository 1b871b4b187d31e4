// The network client's fixture: the match fixture's match and captured client (socket 77), and
// messages from the server delivered to the client's networking event as the runtime delivers
// them: async_load with "type", "id" and a buffer holding the bytes.
//
//   StartNet();                                  // match, client, side 1, a tick at tickrate2 100
//   Receive(net::PacketWriter(2, 140).u32(2).u32(0));
//   CInstance* u = Unit(17, 1);                  // a unit with u_id 17 of side 1
#pragma once

#include <vector>

#include "game/fixture/MatchFixture.h"
#include "net/Net_Packet.h"

namespace net_test {

class NetTest : public match_test::MatchTest {
protected:
    static constexpr double kSocket = 77;

    void StartNet();
    // One networking event of every client with data on `socket` (the client's by default).
    void Receive(const net::PacketWriter& message, double socket = kSocket);
    void ReceiveBytes(const std::vector<uint8_t>& bytes, double socket = kSocket);
    // Any other networking event: type 1, 2 or 4.
    void Notice(double type, double socket = kSocket);
    static CInstance* Unit(double uId, double side, double x = 320, double y = 320);
    // An ephemeral port nothing listens on (a server made on it and closed again).
    static int32_t ClosedPort();

    CInstance* client = nullptr;
};

}  // namespace net_test
