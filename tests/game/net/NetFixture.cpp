#include "game/net/NetFixture.h"

#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace net_test {

void NetTest::StartNet() {
    // No client of a test may reach a server of the machine.
    Network_SetListenAddress("127.0.0.1");
    net::SetMatchPort(ClosedPort());
    StartUnitMatch();
    client = StartClient(kSocket);
    ASSERT_NE(client, nullptr);
    Global(gv::iam) = 1;
    Global(gv::tickrate2) = 100;
    Of(obj::obj_console, iv::tick_stretch) = 20;
}

void NetTest::ReceiveBytes(const std::vector<uint8_t>& bytes, double socket) {
    const int32_t buffer = Buffer_Create(static_cast<int32_t>(std::max<size_t>(bytes.size(), 1)), 0, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!bytes.empty()) std::memcpy(b->Data(), bytes.data(), bytes.size());
    if (bytes.empty()) b->size = 0;
    const int32_t map = DsMap_CreateFromPairs(
        {{"type", 3, nullptr}, {"id", socket, nullptr}, {"buffer", static_cast<double>(buffer), nullptr}});
    AsyncLoadMap = map;
    for (int32_t id : IdsOf(obj::client_main))
        Perform(Instance_FindById(id), EVENT_OTHER, 68);
    AsyncLoadMap = -1;
    CallByName("ds_map_destroy", {map});
    Buffer_Delete(buffer);
}

void NetTest::Receive(const net::PacketWriter& message, double socket) {
    ReceiveBytes(message.bytes(), socket);
}

void NetTest::Notice(double type, double socket) {
    const int32_t map = DsMap_CreateFromPairs({{"type", type, nullptr}, {"id", socket, nullptr}});
    AsyncLoadMap = map;
    for (int32_t id : IdsOf(obj::client_main))
        Perform(Instance_FindById(id), EVENT_OTHER, 68);
    AsyncLoadMap = -1;
    CallByName("ds_map_destroy", {map});
}

CInstance* NetTest::Unit(double uId, double side, double x, double y) {
    return NewUnit({.x = x, .y = y, .side = side, .fixedId = true, .uId = uId});
}

int32_t NetTest::ClosedPort() {
    int32_t id = -1;
    if (Network_CreateServer(NETWORK_TCP, 0, 1, false, &id) != NetworkCreate::Ok) return net::kDefaultMatchPort;
    const int32_t port = Network_ServerPort(id);
    Network_DestroySocket(id);
    return port;
}

}  // namespace net_test
