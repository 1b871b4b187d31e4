// The main menu's fixture: the console as start-up makes it, then room main entered as the game
// enters it (its obj_menu made and its Create run), over loopback only. The match port is a free
// one of the test's own, so the match objects the menu starts listen where nothing else does.
//
//   OnlineMenu();                                 // beta 0: the lobby endpoints are opened
//   Deliver(menu, Data(socket, {4, 100}));        // a networking event of one menu
//   FakeMaster master;                            // a POSIX peer with the runtime's framing
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/console/ConsoleFixture.h"

namespace menu_test {

// A master server on 127.0.0.1: accepts one connection, greets it as the runtime's servers do,
// reads framed packets and sends framed packets. Driven from the test's thread between steps.
class FakeMaster {
public:
    FakeMaster();
    ~FakeMaster();
    int32_t port = 0;
    // Accepts and finishes the handshake as far as the bytes allow; true once it is done.
    bool Serve();
    // The next whole packet's payload, when one has arrived.
    bool Take(std::vector<uint8_t>* packet);
    void SendPacket(const std::vector<uint8_t>& payload);

private:
    int listener_ = -1, peer_ = -1;
    int stage_ = 0;  // 0 waiting, 1 greeted, 2 confirmed
    std::vector<uint8_t> in_;
};

class MenuTest : public console_test::ConsoleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Enters room main with obj_console.beta at `beta`; the room's menu.
    CInstance* EnterMain(double beta = 1);
    CInstance* OnlineMenu() { return EnterMain(0); }
    // A second online menu in the same room, its ping port apart from every other menu's.
    CInstance* AnotherMenu();
    void SeparatePorts(CInstance* menu);

    // One networking event of one menu, async_load the map for its duration.
    void Deliver(CInstance* menu, int32_t map);
    int32_t Data(double socket, const std::vector<uint8_t>& bytes, const char* ip = "127.0.0.1");
    int32_t Event(double type, double id, double socket, const char* ip = "127.0.0.1");

    // Steps until `done` holds, at most `limit` steps; whether it did.
    template <class F>
    bool StepUntil(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Perform(CInstance* self, int32_t type, int32_t number) {
        ControllerTest::Perform(self, type, number);
    }
    void UserEvent(CInstance* menu, int n);
    std::vector<double> List(CInstance* menu, wq::InstanceVar list) { return Numbers(Var(menu, list).Get()); }
    std::vector<std::string> TextList(CInstance* menu, wq::InstanceVar list) {
        return Texts(Var(menu, list).Get());
    }
    void Append(CInstance* menu, wq::InstanceVar list, const wq::Value& value);
    static size_t CountOf(int32_t object) { return IdsOf(object).size(); }
};

}  // namespace menu_test
