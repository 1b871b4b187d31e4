// The sidebar's test fixture: the match fixture's match with its one sidebar, catalogue entries
// written straight into the tab lists, and a client whose sends are captured byte for byte.
//
//   AddItem(3, 40, {.cost = 500, .time = 120});   // tab 3 gains item 40 on its next row
//   ConnectClient();                               // client_main; packets[] holds each send
//   PointAtStrip(64 * 2 + 10, 388 + 64 * 2 + 10);  // over row 2 of tab 3
//   Perform(Bar(), EVENT_OTHER, 11);               // user event 1
#pragma once

#include <cstdint>
#include <vector>

#include "game/fixture/MatchFixture.h"

namespace match_test {

struct Item {
    double cost = 0, time = 0;
    double width = 1, height = 1;
};

class SidebarTest : public MatchTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static CInstance* Bar();
    static double Get(wq::InstanceVar v) { return Real(Bar(), v); }
    static wq::Cell Set(wq::InstanceVar v) { return Var(Bar(), v); }
    // Entry `id` appended to tab `tab`'s item, price, time and footprint lists.
    static void AddItem(int tab, double id, const Item& item = {});
    static void Append(wq::InstanceVar list, double value);

    // The sidebar strip (view_xview[1]) lies right of the whole 12000-pixel match room, so that
    // every map point is left of it.
    static constexpr double kStrip = 12000;
    void PointAtStrip(double dx, double y) { PointAt(kStrip + dx, y); }

    // A client_main with a 4096-byte buffer and socket 77; every network_send_packet is captured.
    void ConnectClient();
    // Only the capture, for tests without a client.
    void CaptureSends();
    // The captured packets as little-endian 32-bit words.
    std::vector<std::vector<uint32_t>> Words() const;
    int32_t clientBuffer = -1;

public:
    // Every packet sent, as it left.
    static std::vector<std::vector<uint8_t>> packets;

protected:

    void Event(int32_t type, int32_t number) { Perform(Bar(), type, number); }
    void UserEvent(int n) { Event(EVENT_OTHER, 10 + n); }
};

}  // namespace match_test
