#include "game/sidebar/SidebarFixture.h"

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"

using namespace wq;

namespace match_test {

std::vector<std::vector<uint8_t>> SidebarTest::packets;

namespace {

BuiltinRoutine g_send = nullptr;

// network_send_packet: the bytes as they leave, then the runtime's own routine.
void CaptureSend(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    if (argc >= 3) {
        const int32_t size = ScriptValue_ToInt32(&args[2]);
        IBuffer* buffer = Buffer_Get(ScriptValue_ToInt32(&args[1]));
        std::vector<uint8_t> bytes;
        if (buffer && size > 0) bytes.assign(buffer->Data(), buffer->Data() + size);
        SidebarTest::packets.push_back(bytes);
    }
    g_send(result, self, other, argc, args);
}

}  // namespace

void SidebarTest::SetUp() {
    MatchTest::SetUp();
    packets.clear();
    StartUnitMatch();
    ASSERT_NE(Bar(), nullptr);
    Slot(Bar(), bv::view_xview, 1) = kStrip;
    Slot(Bar(), bv::view_yview, 1) = 0;
    // The console is closed and the player is in the match.
    Slot(Console(), bv::visible) = 0;
    Var(Controller(), iv::my_state) = 0;
}

void SidebarTest::TearDown() {
    packets.clear();
    MatchTest::TearDown();
}

CInstance* SidebarTest::Bar() {
    std::vector<int32_t> ids = IdsOf(obj::sidebar);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

void SidebarTest::Append(InstanceVar list, double value) {
    Call(fn::ds_list_add, {Var(Bar(), list), value});
}

void SidebarTest::AddItem(int tab, double id, const Item& item) {
    static const InstanceVar kLists[4][5] = {
        {iv::real_1, iv::cost_1, iv::time_1, iv::c_w_1, iv::c_h_1},
        {iv::real_2, iv::cost_2, iv::time_2, iv::c_w_2, iv::c_h_2},
        {iv::real_3, iv::cost_3, iv::time_3, iv::c_w_3, iv::c_h_3},
        {iv::real_4, iv::cost_4, iv::time_4, iv::c_w_4, iv::c_h_4},
    };
    const InstanceVar* l = kLists[tab - 1];
    Append(l[0], id);
    Append(l[1], item.cost);
    Append(l[2], item.time);
    Append(l[3], item.width);
    Append(l[4], item.height);
}

void SidebarTest::ConnectClient() {
    CInstance* client = Make(obj::client_main);
    ASSERT_NE(client, nullptr);
    clientBuffer = Call(fn::buffer_create, {4096, 0, 1}).Int();
    Var(client, iv::client_buffer) = clientBuffer;
    Var(client, iv::socket) = 77;
    CaptureSends();
}

void SidebarTest::CaptureSends() {
    int id = -1;
    ASSERT_TRUE(Function_Find("network_send_packet", &id));
    BuiltinRoutine routine = nullptr;
    Function_GetInfo(id, nullptr, &routine, nullptr, nullptr);
    if (routine != CaptureSend) g_send = routine;
    Function_Replace("network_send_packet", CaptureSend);
}

std::vector<std::vector<uint32_t>> SidebarTest::Words() const {
    std::vector<std::vector<uint32_t>> out;
    for (const std::vector<uint8_t>& p : packets) {
        std::vector<uint32_t> words;
        for (size_t i = 0; i + 4 <= p.size(); i += 4)
            words.push_back(p[i] | p[i + 1] << 8 | p[i + 2] << 16 | static_cast<uint32_t>(p[i + 3]) << 24);
        out.push_back(words);
    }
    return out;
}

}  // namespace match_test
