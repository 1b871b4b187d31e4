#include "game/net/ServerFixture.h"

#include <cstdio>
#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"

using namespace wq;

namespace net_test {

void ServerTest::SetUp() {
    NetTest::SetUp();
    net::Server_Reset();
    net::SetMatchSeed(0x12345678u);
}

void ServerTest::TearDown() {
    net::Server_Reset();
    NetTest::TearDown();
}

void ServerTest::StartServer(double expected) {
    StartNet();
    Var(Console(), iv::exp_players) = expected;
    Var(Console(), iv::tick_stretch) = 5;
    for (int32_t id : IdsOf(obj::tick))
        Var(Instance_FindById(id), iv::tick_k) = 200;
    server = Make(serverObject);
    ASSERT_NE(server, nullptr);
    ASSERT_GE(Real(server, iv::server_id), 0);
    packets.clear();
    packetSockets.clear();
}

void ServerTest::Deliver(int32_t map) {
    AsyncLoadMap = map;
    Perform(server, EVENT_OTHER, 68);
    AsyncLoadMap = -1;
    CallByName("ds_map_destroy", {map});
}

void ServerTest::Connect(double socket) {
    Deliver(DsMap_CreateFromPairs(
        {{"type", 1, nullptr}, {"id", Real(server, iv::server_id), nullptr}, {"socket", socket, nullptr}}));
}

void ServerTest::Lose(double socket) {
    Deliver(DsMap_CreateFromPairs(
        {{"type", 2, nullptr}, {"id", Real(server, iv::server_id), nullptr}, {"socket", socket, nullptr}}));
}

void ServerTest::SendBytes(double socket, const std::vector<uint8_t>& bytes) {
    const int32_t buffer = Buffer_Create(static_cast<int32_t>(std::max<size_t>(bytes.size(), 1)), 0, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!bytes.empty()) std::memcpy(b->Data(), bytes.data(), bytes.size());
    Deliver(DsMap_CreateFromPairs(
        {{"type", 3, nullptr}, {"id", socket, nullptr}, {"buffer", static_cast<double>(buffer), nullptr}}));
    Buffer_Delete(buffer);
}

void ServerTest::Send(double socket, const net::PacketWriter& message) {
    SendBytes(socket, message.bytes());
}

void ServerTest::Join(int count) {
    for (int i = 0; i < count; ++i) {
        const double socket = nextSocket++;
        Connect(socket);
        Send(socket, W(1, net::kHelloId).text(net::kHelloText));
    }
    Take();
}

void ServerTest::Step(int count) {
    for (int i = 0; i < count; ++i)
        Perform(server, EVENT_STEP, 0);
}

std::vector<std::vector<uint8_t>> ServerTest::Take() {
    std::vector<std::vector<uint8_t>> out = std::move(packets);
    sentTo = std::move(packetSockets);
    packets.clear();
    packetSockets.clear();
    return out;
}

void ServerTest::WriteSidebar(const std::vector<SidebarItem>& items) {
    std::string text = "[Sidebar Default]\r\n\r\n";
    for (size_t i = 0; i < items.size(); ++i) {
        const SidebarItem& item = items[i];
        char line[512];
        std::snprintf(line, sizeof line, "item%zu\r\n%zu 0 0 0 0 0 0 0 0 %g ", i + 1, i + 1, item.time);
        text += line;
        text += item.costText.empty()
                    ? (std::snprintf(line, sizeof line, "%g ", item.cost), std::string(line))
                    : item.costText + " ";
        std::snprintf(line, sizeof line, "%g 0 0 0 0 0 \r\n\r\n", item.category);
        text += line;
    }
    WriteFile("user/ruled/test/compiled/sidebar_default.txt", text);
}

std::vector<double> ServerTest::List(InstanceVar v) {
    return Numbers(Var(server, v));
}

double ServerTest::Cell(int column, int row) {
    return Call(fn::ds_grid_get, {Var(server, iv::ds_security), column, row}).Real();
}

bool ServerTest::Listed(double socket) {
    for (double s : List(iv::socketlist))
        if (s == socket) return true;
    return false;
}

}  // namespace net_test
