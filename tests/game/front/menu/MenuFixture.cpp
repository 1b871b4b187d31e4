#include "game/front/menu/MenuFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"
#include "front/menu/Menu.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace menu_test {

namespace {

int32_t FreePort() {
    int32_t id = -1;
    if (Network_CreateServer(NETWORK_TCP, 0, 1, false, &id) != NetworkCreate::Ok) return 0;
    const int32_t port = Network_ServerPort(id);
    Network_DestroySocket(id);
    return port;
}

}  // namespace

FakeMaster::FakeMaster() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t n = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
}

FakeMaster::~FakeMaster() {
    if (peer_ >= 0) close(peer_);
    if (listener_ >= 0) close(listener_);
}

bool FakeMaster::Serve() {
    if (peer_ < 0) {
        peer_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer_ < 0) return false;
    }
    if (stage_ == 0) {
        uint8_t greeting[net::kGreetingSize];
        net::MakeGreeting(greeting);
        if (send(peer_, greeting, sizeof greeting, MSG_NOSIGNAL) != sizeof greeting) return false;
        stage_ = 1;
    }
    uint8_t chunk[4096];
    for (ssize_t got; (got = recv(peer_, chunk, sizeof chunk, 0)) > 0;)
        in_.insert(in_.end(), chunk, chunk + got);
    if (stage_ == 1 && in_.size() >= net::kReplySize) {
        if (!net::IsReply(in_.data(), net::kReplySize)) return false;
        in_.erase(in_.begin(), in_.begin() + net::kReplySize);
        uint8_t confirm[net::kConfirmSize];
        net::MakeConfirm(confirm);
        send(peer_, confirm, sizeof confirm, MSG_NOSIGNAL);
        stage_ = 2;
    }
    return stage_ == 2;
}

bool FakeMaster::Take(std::vector<uint8_t>* packet) {
    Serve();
    if (stage_ != 2 || in_.size() < net::kHeaderSize) return false;
    const uint32_t size = net::GetU32(in_.data() + 8);
    if (in_.size() < net::kHeaderSize + size) return false;
    packet->assign(in_.begin() + net::kHeaderSize, in_.begin() + net::kHeaderSize + size);
    in_.erase(in_.begin(), in_.begin() + net::kHeaderSize + size);
    return true;
}

void FakeMaster::SendPacket(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(net::kHeaderSize);
    net::MakeHeader(bytes.data(), static_cast<uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void MenuTest::SetUp() {
    ConsoleTest::SetUp();
    Network_SetListenAddress("127.0.0.1");
    net::SetMatchPort(FreePort());
    menu::SetMasterForTests("", menu::kMasterPort);
    StartEmptyRoom();
    ASSERT_NE(Make(obj::obj_console), nullptr);
    Step();  // the settings pass
}

void MenuTest::TearDown() {
    menu::SetMasterForTests("", menu::kMasterPort);
    ConsoleTest::TearDown();
}

CInstance* MenuTest::EnterMain(double beta) {
    Var(Console(), iv::beta) = beta;
    Slot(Console(), bv::room) = room::main;
    Step();
    if (RoomIndex() != room::main) return nullptr;
    const std::vector<int32_t> ids = IdsOf(obj::obj_menu);
    CInstance* menu = ids.size() == 1 ? Instance_FindById(ids[0]) : nullptr;
    if (menu && beta == 0) SeparatePorts(menu);
    return menu;
}

CInstance* MenuTest::AnotherMenu() {
    CInstance* menu = Make(obj::obj_menu);
    SeparatePorts(menu);
    return menu;
}

// The random ping port may be taken (by another test process, or the other menu's lobby port):
// the menu then moves to another one, as a new menu would draw.
void MenuTest::SeparatePorts(CInstance* menu) {
    for (int tries = 0; tries < 50; ++tries) {
        const double port = Real(menu, iv::my_port);
        bool clash = Real(menu, iv::server_id) < 0;
        for (int32_t id : IdsOf(obj::obj_menu)) {
            CInstance* other = Instance_FindById(id);
            if (other == menu) continue;
            const double p = Real(other, iv::my_port);
            clash = clash || (port >= p - 1 && port <= p + 1);
        }
        if (!clash) break;
        if (Real(menu, iv::server_id) >= 0) Call(fn::network_destroy, {Var(menu, iv::server_id).Get()});
        Var(menu, iv::my_port) = 8000 + (static_cast<int>(port) - 8000 + 7 + tries) % 999;
        Var(menu, iv::server_id) = Call(fn::network_create_server, {0, Var(menu, iv::my_port).Get(), 8});
    }
}

void MenuTest::Deliver(CInstance* menu, int32_t map) {
    AsyncLoadMap = map;
    Perform(menu, EVENT_OTHER, 68);
    AsyncLoadMap = -1;
    CallByName("ds_map_destroy", {map});
}

int32_t MenuTest::Data(double socket, const std::vector<uint8_t>& bytes, const char* ip) {
    const int32_t buffer = Buffer_Create(static_cast<int32_t>(std::max<size_t>(bytes.size(), 1)), 0, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!bytes.empty()) std::memcpy(b->Data(), bytes.data(), bytes.size());
    b->size = static_cast<int32_t>(bytes.size());
    return DsMap_CreateFromPairs({{"type", 3, nullptr},
                                  {"id", socket, nullptr},
                                  {"buffer", static_cast<double>(buffer), nullptr},
                                  {"size", static_cast<double>(bytes.size()), nullptr},
                                  {"ip", 0, ip},
                                  {"port", 0, nullptr}});
}

int32_t MenuTest::Event(double type, double id, double socket, const char* ip) {
    return DsMap_CreateFromPairs({{"type", type, nullptr},
                                  {"id", id, nullptr},
                                  {"socket", socket, nullptr},
                                  {"ip", 0, ip},
                                  {"port", 0, nullptr}});
}

void MenuTest::UserEvent(CInstance* menu, int n) {
    Perform(menu, EVENT_OTHER, 10 + n);
}

void MenuTest::Append(CInstance* menu, InstanceVar list, const Value& value) {
    Call(fn::ds_list_add, {Var(menu, list).Get(), value});
}

}  // namespace menu_test
