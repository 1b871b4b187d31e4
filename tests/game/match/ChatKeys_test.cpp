// The controller's Enter and Escape keys: the chat entry and its message 3000, and the in-game menu.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int32_t kBufferFixed = 0, kBufferU8 = 1, kBufferU32 = 5;

class ChatKeys : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Global(gv::iam) = 4;
        StartMatch();
        ctrl = Controller();
        Slot(Console(), bv::visible) = 0;
        CInstance* client = Make(obj::client_main);
        buffer = Call(fn::buffer_create, {512, kBufferFixed, 1}).Int();
        Var(client, iv::client_buffer) = buffer;
        Var(client, iv::socket) = 9;
        RecordCalls({"network_send_packet"});
    }
    void Enter() { Perform(ctrl, EVENT_KEYPRESS, 13); }
    void Type(const char* text) { Slot(ctrl, bv::keyboard_string) = text; }
    uint32_t U32At(int offset) {
        return static_cast<uint32_t>(CallByName("buffer_peek", {buffer, offset, kBufferU32}).Real());
    }
    // The bytes of the last packet sent, after its 12-byte head.
    std::string SentText() {
        std::vector<std::string> sent = CallsOf("network_send_packet");
        EXPECT_FALSE(sent.empty());
        const int length = std::stoi(sent.back().substr(sent.back().rfind(' ') + 1));
        std::string text;
        for (int i = 12; i < length; ++i)
            text += static_cast<char>(CallByName("buffer_peek", {buffer, i, kBufferU8}).Int());
        return text;
    }
    CInstance* ctrl = nullptr;
    int32_t buffer = -1;
};

TEST_F(ChatKeys, EnterTypeEnterSendsTheLine) {
    Type("left over");
    Enter();
    EXPECT_EQ(Real(ctrl, iv::message_on), 1);
    EXPECT_EQ(Real(ctrl, iv::message_target), 32);
    EXPECT_STREQ(Slot(ctrl, bv::keyboard_string).Get().Text(), "");
    EXPECT_TRUE(CallsOf("network_send_packet").empty());
    Type("attack now");
    Enter();
    EXPECT_EQ(Real(ctrl, iv::message_on), 0);
    EXPECT_EQ(Real(ctrl, iv::message_target), 0);
    EXPECT_STREQ(Slot(ctrl, bv::keyboard_string).Get().Text(), "");
    EXPECT_EQ(CallsOf("network_send_packet"),
              std::vector<std::string>{"9 " + std::to_string(buffer) + " " + std::to_string(12 + 11)});
    EXPECT_EQ(U32At(0), 1u);
    EXPECT_EQ(U32At(4), 3000u);
    EXPECT_EQ(U32At(8), 4u);
    EXPECT_EQ(SentText(), std::string("attack now") + '\0');
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ChatKeys, AnEmptyLineSendsOnlyTheZeroByte) {
    Enter();
    Enter();
    EXPECT_EQ(SentText(), std::string(1, '\0'));
}

TEST_F(ChatKeys, ControlCharactersGoAndTheLineStopsAt255Bytes) {
    Enter();
    Type("a\tb\x7f" "c\r\n");
    Enter();
    EXPECT_EQ(SentText(), std::string("abc") + '\0');
    Enter();
    Type(std::string(300, 'x').c_str());
    Enter();
    EXPECT_EQ(SentText(), std::string(255, 'x') + '\0');
    // A two-byte character across the limit is dropped whole.
    Enter();
    Type((std::string(254, 'y') + "\xc3\xa9").c_str());
    Enter();
    EXPECT_EQ(SentText(), std::string(254, 'y') + '\0');
}

TEST_F(ChatKeys, EnterDoesNothingWhileAnotherWindowIsInFront) {
    Slot(Console(), bv::visible) = 1;
    Enter();
    EXPECT_EQ(Real(ctrl, iv::message_on), 0);
    Slot(Console(), bv::visible) = 0;
    Make(obj::unit_ed_prop);
    Enter();
    EXPECT_EQ(Real(ctrl, iv::message_on), 0);
    EXPECT_TRUE(CallsOf("network_send_packet").empty());
}

TEST_F(ChatKeys, EscapeOpensOneMenuAndNotOverTheConsole) {
    Slot(Console(), bv::visible) = 1;
    Perform(ctrl, EVENT_KEYPRESS, 27);
    EXPECT_TRUE(IdsOf(obj::esc_menu).empty());
    Slot(Console(), bv::visible) = 0;
    Enter();  // the chat entry open: it stays open
    Perform(ctrl, EVENT_KEYPRESS, 27);
    Perform(ctrl, EVENT_KEYPRESS, 27);
    EXPECT_EQ(IdsOf(obj::esc_menu).size(), 1u);
    EXPECT_EQ(Real(ctrl, iv::message_on), 1);
}

TEST_F(ChatKeys, KOneAndTwoDoNothing) {
    Var(ctrl, iv::message_on) = 0;
    for (int key : {75, 49, 50})
        Perform(ctrl, EVENT_KEYPRESS, key);
    EXPECT_EQ(Real(ctrl, iv::message_on), 0);
    EXPECT_TRUE(IdsOf(obj::esc_menu).empty());
    EXPECT_TRUE(CallsOf("network_send_packet").empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test
