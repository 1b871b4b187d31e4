// The main menu's shared pieces: lobby message bytes, sending, the field checks, its lists, its
// command-line options and the state it keeps per instance.
#include <arpa/inet.h>

#include <chrono>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "front/menu/Menu.h"

using namespace wq;

namespace menu {

namespace {

constexpr double kBufferU8 = 1, kBufferString = 11;

std::unordered_map<int32_t, MenuNet>& Nets() {
    static std::unordered_map<int32_t, MenuNet> nets;
    return nets;
}

// The length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the valid, printable character at `at`, 0 when there is none.
size_t Character(std::string_view text, size_t at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const size_t n = SequenceLength(lead);
    if (n == 0 || at + n > text.size()) return 0;
    if (n == 1) return (lead < 0x20 || lead == 0x7F) ? 0 : 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<uint8_t>(text[at + k]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<uint8_t>(text[at + 1]);
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    if (lead == 0xC2 && second < 0xA0) return 0;  // C1 controls
    return n;
}

}  // namespace

LobbyMessage& LobbyMessage::Byte(double value) {
    fields_.push_back({false, value, {}});
    return *this;
}

LobbyMessage& LobbyMessage::Text(std::string_view text) {
    fields_.push_back({true, 0, std::string(text)});
    return *this;
}

std::vector<uint8_t> LobbyMessage::Bytes() const {
    std::vector<uint8_t> out;
    for (const Field& f : fields_) {
        if (f.text) {
            out.insert(out.end(), f.chars.begin(), f.chars.end());
            out.push_back(0);
        } else {
            out.push_back(static_cast<uint8_t>(static_cast<int64_t>(f.number)));
        }
    }
    return out;
}

int LobbyReader::Byte() {
    if (!ok_ || at_ >= size_) {
        ok_ = false;
        return 0;
    }
    return data_[at_++];
}

std::string LobbyReader::Text() {
    if (!ok_) return {};
    const void* end = at_ < size_ ? memchr(data_ + at_, 0, size_ - at_) : nullptr;
    if (!end) {
        ok_ = false;
        return {};
    }
    const size_t length = static_cast<const uint8_t*>(end) - (data_ + at_);
    std::string text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length + 1;
    return text;
}

void Send(Scope& s, const Value& socket, const LobbyMessage& message) {
    const Value buffer = s.Self(iv::menu_buffer);
    s.Call(fn::buffer_seek, {buffer, 0, 0});
    for (const LobbyMessage::Field& f : message.Fields()) {
        if (f.text)
            s.Call(fn::buffer_write, {buffer, kBufferString, Value(f.chars.c_str())});
        else
            s.Call(fn::buffer_write, {buffer, kBufferU8, f.number});
    }
    s.Call(fn::network_send_packet, {socket, buffer, s.Call(fn::buffer_tell, {buffer})});
}

void SendToMembers(Scope& s, const LobbyMessage& message) {
    const std::vector<double> sockets = Numbers(s, iv::socket_c_list);
    for (double socket : sockets)
        Send(s, socket, message);
}

bool IsPlayerName(std::string_view text, size_t limit) {
    if (text.size() > limit) return false;
    for (size_t at = 0; at < text.size();) {
        const size_t n = Character(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string ToPlayerName(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = Character(text, at);
        if (n == 0) {
            ++at;
            continue;
        }
        if (out.size() + n > kMaxNameBytes) break;
        out.append(text.substr(at, n));
        at += n;
    }
    return out;
}

bool IsIPv4(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool ParsePort(const std::string& text, int32_t* port) {
    if (text.empty() || text.size() > 5) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < kLowestPort || value > kHighestPort) return false;
    *port = value;
    return true;
}

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MenuNet& Net(const Scope& s) {
    return Nets()[s.Self(bv::id).Get().Int()];
}

MenuNet& NetOf(int32_t instanceId) {
    return Nets()[instanceId];
}

void ForgetNet(const Scope& s) {
    Nets().erase(s.Self(bv::id).Get().Int());
}

Value NewList(Scope& s) {
    return s.Call(fn::ds_list_create);
}

void Add(Scope& s, InstanceVar list, const Value& value) {
    s.Call(fn::ds_list_add, {s.Self(list), value});
}

int32_t Size(const Scope& s, InstanceVar list) {
    return s.Call(fn::ds_list_size, {s.Self(list)}).Int();
}

Value At(const Scope& s, InstanceVar list, int32_t index) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), index});
}

void Clear(Scope& s, InstanceVar list) {
    s.Call(fn::ds_list_clear, {s.Self(list)});
}

void Delete(Scope& s, InstanceVar list, int32_t index) {
    s.Call(fn::ds_list_delete, {s.Self(list), index});
}

void Replace(Scope& s, InstanceVar list, int32_t index, const Value& value) {
    s.Call(fn::ds_list_replace, {s.Self(list), index, value});
}

int32_t Find(const Scope& s, InstanceVar list, const Value& value) {
    return s.Call(fn::ds_list_find_index, {s.Self(list), value}).Int();
}

std::vector<double> Numbers(const Scope& s, InstanceVar list) {
    std::vector<double> out;
    const int32_t n = Size(s, list);
    for (int32_t i = 0; i < n; ++i)
        out.push_back(At(s, list, i).Real());
    return out;
}

namespace {
struct MasterOverride {
    std::string host;
    int32_t port = kMasterPort;
};
MasterOverride& Master() {
    static MasterOverride master;
    return master;
}
}  // namespace

void SetMasterForTests(const std::string& host, int32_t port) {
    Master().host = host;
    Master().port = port;
}

std::pair<std::string, int32_t> SplitMasterAddress(const std::string& word) {
    const size_t colon = word.rfind(':');
    if (colon != std::string::npos && colon > 0 && colon + 1 < word.size() && word.size() - colon <= 6) {
        int32_t port = 0;
        bool digits = true;
        for (size_t i = colon + 1; i < word.size() && digits; ++i) {
            digits = word[i] >= '0' && word[i] <= '9';
            port = port * 10 + (word[i] - '0');
        }
        if (digits && port >= 1 && port <= 65535) return {word.substr(0, colon), port};
    }
    return {word, kMasterPort};
}

std::string MasterHost(const Scope& s) {
    return Master().host.empty() ? SplitMasterAddress(OptionValue(s, "-master")).first : Master().host;
}

int32_t MasterPort(const Scope& s) {
    return Master().host.empty() ? SplitMasterAddress(OptionValue(s, "-master")).second : Master().port;
}

std::string OptionValue(const Scope& s, const char* option) {
    const int32_t count = s.Call(fn::parameter_count).Int();
    for (int32_t i = 0; i < count; ++i) {
        Value word = s.Call(fn::parameter_string, {i});
        if (word.Text() && std::strcmp(word.Text(), option) == 0) {
            Value next = s.Call(fn::parameter_string, {i + 1});
            return next.Text() ? next.Text() : "";
        }
    }
    return "";
}

bool HasOption(const Scope& s, const char* option) {
    const int32_t count = s.Call(fn::parameter_count).Int();
    for (int32_t i = 0; i < count; ++i) {
        Value word = s.Call(fn::parameter_string, {i});
        if (word.Text() && std::strcmp(word.Text(), option) == 0) return true;
    }
    return false;
}

LobbyMessage RosterMessage(Scope& s) {
    LobbyMessage m(kToMenu, kRoster);
    const int32_t n = Size(s, iv::s_name_list);
    m.Byte(n);
    const InstanceVar* roster = HostRoster();
    for (int32_t i = 0; i < n; ++i) {
        Value name = At(s, roster[0], i);
        m.Text(name.Text() ? name.Text() : "");
        for (int c = 1; c < 6; ++c)
            m.Byte(At(s, roster[c], i).Real());
    }
    return m;
}

}  // namespace menu
