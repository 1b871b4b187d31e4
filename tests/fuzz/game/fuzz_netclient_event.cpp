// The network client's networking event on one packet from the server, against a small match: the
// game's own data file, a started match with six units of three sides (ids 1-6), a unit of id 17,
// a resource, and the client on its socket. Each input is delivered twice, with the map editor off
// and then on, so the editor's messages reach their actions too.
//
// What must hold: no sanitizer finding and no script error; an input the decoder refuses changes
// nothing of the client's message id; afterwards the match is still whole (controller, console,
// client and tick exist, and the units keep their ids).
//
// Between inputs the match goes back to its start as far as a packet can move it: instances made by
// the input are removed, the lists messages append to are emptied, the globals and the pending room
// change are restored, and the consoles' lines dropped. Should a packet ever remove part of the
// match, the next input starts a fresh one.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Run/Run_PendingRoom.h"
#include "fuzz/FuzzTarget.h"
#include "game/net/NetFixture.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace {

class EventHarness : public net_test::NetTest {
public:
    void TestBody() override {}

    void Open() {
        SetUp();
        StartNet();
        for (int i = 1; i <= 6; ++i)
            Unit(i, 1 + i % 3, 256 + 64 * i, 320);
        Unit(17, 1, 640, 352);
        CallByName("random_set_seed", {1799});
        baseline_ = LiveIds();
    }

    void Close() { TearDown(); }

    // One delivery; false when the match is no longer whole.
    bool Deliver(const uint8_t* data, size_t size, bool editing) {
        Var(Controller(), iv::editing) = editing ? 1 : 0;
        const double before = Real(client, iv::msgid);
        ReceiveBytes(std::vector<uint8_t>(data, data + size));
        if (!errors.empty()) {
            for (const std::string& e : errors)
                fprintf(stderr, "script error: %s\n", e.c_str());
            __builtin_trap();
        }
        const std::optional<net::Message> m = net::Parse(data, size, net::kFromServer);
        if (!m && Real(client, iv::msgid) != before) __builtin_trap();
        return Whole();
    }

    // Back to the start of the match, as far as a packet can move it.
    void Restore() {
        std::vector<CInstance*> made;
        for (int32_t id : LiveIds())
            if (!baseline_.count(id))
                if (CInstance* i = Instance_FindById(id)) made.push_back(i);
        for (CInstance* i : made)
            if (!i->marked) Instance_Destroy(i);
        if (CurrentRoom) CurrentRoom->RemoveMarkedInstances();
        PendingRoom = ROOM_NONE;
        Global(gv::iam) = 1;
        Global(gv::tickrate2) = 100;
        Var(client, iv::msgid) = 0;
        Var(client, iv::onceonly) = 0;
        CInstance* ctrl = Controller();
        for (InstanceVar v : {iv::prime_side, iv::prime_type, iv::prime_id, iv::prime_timestamp})
            if (Var(ctrl, v).Get().Kind() == ValueKind::Real) Call(fn::ds_list_clear, {Var(ctrl, v).Get()});
        CallByName("random_set_seed", {1799});
        trace.lines.clear();
        message.lines.clear();
    }

private:
    static std::set<int32_t> LiveIds() {
        std::set<int32_t> ids;
        for (int32_t b = 0; b <= InstanceIdMap.Mask(); ++b)
            for (auto* node = InstanceIdMap.BucketHead(b); node; node = node->next)
                if (node->value && !node->value->marked) ids.insert(node->value->id);
        return ids;
    }

    bool Whole() const {
        if (!Controller() || !Console() || IdsOf(obj::tick).empty()) return false;
        for (int32_t id : baseline_) {
            const CInstance* i = Instance_FindById(id);
            if (!i || i->marked) return false;
        }
        return true;
    }

    std::set<int32_t> baseline_;
};

std::unique_ptr<EventHarness>& Harness() {
    static std::unique_ptr<EventHarness> harness;
    return harness;
}

}  // namespace

FUZZ_TARGET(netclient_event) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<EventHarness>& h = Harness();
    if (!h) {
        h = std::make_unique<EventHarness>();
        h->Open();
        // The match closes with the process, so that the leak check at exit sees only real leaks.
        std::atexit([] {
            if (Harness()) Harness()->Close();
            Harness().reset();
        });
    }
    bool whole = true;
    for (bool editing : {false, true}) {
        whole = h->Deliver(data, size, editing) && whole;
        h->Restore();
        if (!whole) break;
    }
    if (!whole) {
        // A fresh match for the next input.
        h->Close();
        h = std::make_unique<EventHarness>();
        h->Open();
    }
    return 0;
}
