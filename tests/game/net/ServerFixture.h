// The match server's fixture: the unit match of the net fixture, one temps on an ephemeral port of
// 127.0.0.1 whose sends are captured (`packets`, `packetSockets`), networking events delivered to
// it alone as the runtime delivers them, clients that join with their hello, and the compiled
// sidebar file of the ruleset.
//
//   StartServer();                               // temps, tick_k 200, tick_stretch 5
//   Join(3);                                     // sockets 201, 202, 203 on sides 1, 2, 3
//   Send(202, W(1, 250).u32(2).u32(0));          // a message of the client on socket 202
//   WriteSidebar({Item(80, 1, 3)});              // item 1: cost 80, category 1, time 3
#pragma once

#include <string>
#include <vector>

#include "game/net/NetFixture.h"

namespace net_test {

// One record of the compiled sidebar file: cost (number 11), category (12), time (10).
struct SidebarItem {
    double cost = 0, category = 1, time = 1;
    std::string costText;  // the cost as the file spells it, when given
};
inline SidebarItem Item(double cost, double category, double time, std::string costText = "") {
    SidebarItem item;
    item.cost = cost;
    item.category = category;
    item.time = time;
    item.costText = std::move(costText);
    return item;
}

class ServerTest : public NetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The match, the captured client object and the server (temps unless serverObject says).
    void StartServer(double expected = 8);
    CInstance* server = nullptr;
    int32_t serverObject = wq::obj::temps;

    static net::PacketWriter W(uint32_t kind, uint32_t id) { return net::PacketWriter(kind, id); }
    // Networking events of the server: a connection of its listener, a lost one, data.
    void Connect(double socket);
    void Lose(double socket);
    void Send(double socket, const net::PacketWriter& message);
    void SendBytes(double socket, const std::vector<uint8_t>& bytes);
    // Any networking event of the server: async_load is the map for its duration, then destroyed.
    void Deliver(int32_t map);
    // Connection and hello of the next sockets, 201, 202 ... (the lowest free sides).
    void Join(int count);
    double nextSocket = 201;
    void Step(int count = 1);

    // The packets captured since the last call, and the sockets they went to.
    std::vector<std::vector<uint8_t>> Take();
    std::vector<double> sentTo;

    void WriteSidebar(const std::vector<SidebarItem>& items);
    std::vector<double> List(wq::InstanceVar v);
    double Cell(int column, int row);
    // Whether the socket is in socketlist.
    bool Listed(double socket);
};

}  // namespace net_test
