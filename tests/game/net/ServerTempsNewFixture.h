// The second server object's fixture: the match server's fixture with temps_new as the server, and
// the small helpers its tests share.
//
//   StartServer(3);                              // temps_new, tick_k 200, tick_stretch 5
//   Join(3);
//   EXPECT_EQ(Broadcasts({201, 202, 203}), (std::vector<U>{{2, 140, 1, 0}}));
#pragma once

#include <vector>

#include "game/net/ServerFixture.h"

namespace net_test {

class ServerTempsNewTest : public ServerTest {
protected:
    using U = std::vector<uint32_t>;

    void SetUp() override {
        ServerTest::SetUp();
        serverObject = wq::obj::temps_new;
    }
    // Every packet of a broadcast went to the listed sockets in order, with the same bytes; the
    // fields of each broadcast.
    std::vector<U> Broadcasts(const std::vector<double>& sockets) {
        std::vector<std::vector<uint8_t>> sent = Take();
        std::vector<U> out;
        EXPECT_EQ(sent.size() % sockets.size(), 0u);
        for (size_t at = 0; at + sockets.size() <= sent.size(); at += sockets.size()) {
            for (size_t i = 0; i < sockets.size(); ++i) {
                EXPECT_EQ(sentTo[at + i], sockets[i]);
                EXPECT_EQ(sent[at + i], sent[at]);
            }
            out.push_back(U32s(sent[at]));
        }
        return out;
    }
    void Fill(wq::InstanceVar v, const std::vector<double>& values) {
        for (double x : values)
            Call(wq::fn::ds_list_add, {Var(server, v), x});
    }
    void Funds(int side, double v) { Var(server, wq::iv::player_funds).Set(side, v); }
    double Funds(int side) { return Var(server, wq::iv::player_funds).At(side).Real(); }
    void SetCell(int column, int row, double v) {
        Call(wq::fn::ds_grid_set, {Var(server, wq::iv::ds_security), column, row, v});
    }
    static void Building(int column, int side, double id) {
        Call(wq::fn::ds_grid_set, {wq::Of(wq::obj::sidebar, wq::iv::primaries), column, side, id});
    }
    static bool ListExists(const wq::Value& index) { return Call(wq::fn::ds_exists, {index, 2}).Truth(); }
};

}  // namespace net_test
