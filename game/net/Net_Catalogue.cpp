#include "net/Net_Catalogue.h"

#include <algorithm>
#include <cmath>

namespace net {

namespace {

// Layouts by shape of the row.
constexpr Layout None{};
constexpr Layout Fields(const char* head) {
    return Layout{head};
}
constexpr Layout Entries(const char* head, int8_t countAt, const char* entry, uint32_t maxCount) {
    return Layout{head, countAt, entry, maxCount};
}
constexpr Layout kTrigger{"uuuuu", -1, "", kMaxTriggerEntries, Shape::Trigger};

// Every message of the game. Relayed messages travel both ways with the same fields; the server
// renumbers 110 to 109 and 109 to 106 on the way. Orders (1) and unit functions (430) reach the
// clients in the server's own layouts, at most 50 entries each; a client's order carries at most
// the 1017 unit ids a 4096-byte message holds.
//
//  id     to the server                       to the clients                  client reads, editor
constexpr MessageRow kRows[] = {
    {1, Entries("sssss", 1, "s", 1017), Entries("uu", 1, "uuss", 50), true, false},
    {2, Fields("uuuuuuu"), Fields("uuuuuuu"), true, false},
    {3, Fields("uuuuuu"), Fields("uuuuuu"), true, false},
    {4, Fields("uuu"), Fields("uuu"), true, false},
    {6, None, Fields(""), false, false},
    {8, None, Fields(""), false, false},
    {9, None, Fields("uu"), false, false},
    {10, Fields("tt"), Fields(""), true, false},
    {11, None, Fields("u"), true, false},
    {100, None, Fields("u"), true, false},
    {101, Fields("uuuuuuuuuuu"), Fields("uuuuuuuuuuu"), true, true},
    {102, Fields("uuu"), Fields("uuu"), true, true},
    {103, Fields("uuuuuuu"), Fields("uuuuuuu"), true, true},
    {104, Fields("uuuu"), Fields("uuuu"), true, true},
    {105, Fields("uuuu"), Fields("uuuu"), true, true},
    {106, Fields("uuuu"), Fields("uuuu"), true, true},
    {107, Fields("uuuu"), Fields("uuuu"), true, true},
    {108, Fields("uuuu"), Fields("uuuu"), true, true},
    {109, Fields("uuuu"), Fields("uuuu"), true, true},
    {110, Fields("uuuu"), None, false, true},
    {120, Fields("uuuuuuuuuu"), Fields("uuuuuuuuuu"), true, true},
    {128, Fields("uuuu"), Fields("uuuu"), true, true},
    {129, Fields("uuuu"), Fields("uuuu"), true, true},
    {131, Fields("uuuu"), Fields("uuuu"), true, true},
    {132, Fields("uuuu"), Fields("uuuu"), true, true},
    {140, None, Fields("uu"), true, false},
    {150, Fields("u"), Fields("u"), true, false},
    {151, None, Fields(""), true, false},
    {152, None, Fields("u"), false, false},
    {170, None, Fields("u"), false, false},
    {171, None, Fields("t"), false, false},
    {172, Fields("t"), None, false, false},
    {250, Fields("uu"), None, false, false},
    {430, Fields("uuu"), Entries("uu", 1, "uuu", 50), true, false},
    {700, Fields("uuu"), None, false, false},
    {701, None, Fields("uuuuu"), true, false},
    {702, None, Fields("uuu"), false, false},
    {703, Fields("uuu"), None, false, false},
    {704, None, Fields("uuuu"), true, false},
    {705, Fields("uuuu"), None, false, false},
    {706, None, Fields("uuuuu"), true, false},
    {800, Fields("uuu"), None, false, false},
    {801, None, Fields("uuuu"), true, false},
    {1090, None, Fields(""), false, false},
    {1799, None, Fields("u"), true, false},
    {2000, Fields("uuuuuuuu"), Fields("uuuuuuuu"), true, true},
    {2001, kTrigger, kTrigger, true, true},
    {2400, Fields("uuuu"), Fields("uuuu"), true, true},
    {2401, Fields("uuuu"), None, false, true},
    {2555, Fields("uuuu"), Fields("uuuu"), true, true},
    {2556, Fields("uuuu"), Fields("uuuu"), true, true},
    {3000, Fields("ut"), Fields("ut"), true, false},
    {3702, None, Fields("uuu"), true, false},
};

bool ReadField(PacketReader& r, char type, Message& m) {
    switch (type) {
        case 'u': m.words.push_back(r.u32()); break;
        case 's': m.words.push_back(r.s32()); break;
        case 't': m.texts.emplace_back(r.text()); break;
        default: return false;
    }
    return r.ok();
}

bool ReadFields(PacketReader& r, const char* fields, Message& m) {
    for (const char* f = fields; *f; ++f)
        if (!ReadField(r, *f, m)) return false;
    return true;
}

// A condition or action list of message 2001: a count, then per entry its type and that type's
// parameters.
bool ReadTriggerEntries(PacketReader& r, const int* parameters, int types, Message& m) {
    const uint32_t count = r.u32();
    if (!r.ok() || count > kMaxTriggerEntries) return false;
    m.words.push_back(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = r.u32();
        if (!r.ok() || type < 1 || type > static_cast<uint32_t>(types)) return false;
        m.words.push_back(type);
        // Each value is read only once its bytes are there: a long count cannot run ahead.
        if (!r.need(4u * static_cast<size_t>(parameters[type]))) return false;
        for (int p = 0; p < parameters[type]; ++p)
            m.words.push_back(r.u32());
    }
    return true;
}

int32_t g_matchPort = kDefaultMatchPort;

}  // namespace

std::span<const MessageRow> Catalogue() {
    return kRows;
}

const MessageRow* FindMessage(uint32_t id) {
    const auto* row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                       [](const MessageRow& r, uint32_t v) { return r.id < v; });
    return row != std::end(kRows) && row->id == id ? row : nullptr;
}

std::optional<Message> Parse(const uint8_t* data, size_t size, uint32_t kind) {
    if (!data || size > kMaxMessage) return std::nullopt;
    PacketReader r(data, size);
    Message m;
    m.kind = r.u32();
    m.id = r.u32();
    if (!r.ok() || m.kind != kind) return std::nullopt;
    const MessageRow* row = FindMessage(m.id);
    if (!row) return std::nullopt;
    const Layout& layout = kind == kFromClient ? row->toServer : row->toClients;
    if (!layout.Travels() || !ReadFields(r, layout.head, m)) return std::nullopt;
    if (layout.shape == Shape::Trigger) {
        if (!ReadTriggerEntries(r, triggers::kConditionParameters, triggers::kConditionKinds, m) ||
            !ReadTriggerEntries(r, triggers::kActionParameters, triggers::kActionKinds, m))
            return std::nullopt;
    } else if (layout.countAt >= 0) {
        const double count = m.words[static_cast<size_t>(layout.countAt)];
        if (count < 0 || count > layout.maxCount) return std::nullopt;
        const size_t entryBytes = 4 * std::char_traits<char>::length(layout.entry);
        if (!r.need(entryBytes * static_cast<size_t>(count))) return std::nullopt;
        for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
            if (!ReadFields(r, layout.entry, m)) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return m;
}

PacketWriter Encode(const Message& m) {
    PacketWriter w(m.kind, m.id);
    const MessageRow* row = FindMessage(m.id);
    if (!row) return w;
    const Layout& layout = m.kind == kFromClient ? row->toServer : row->toClients;
    if (!layout.Travels()) return w;
    size_t word = 0, text = 0;
    auto put = [&](char type) {
        if (type == 't') {
            w.text(text < m.texts.size() ? m.texts[text++] : std::string());
        } else {
            const double v = word < m.words.size() ? m.words[word++] : 0;
            if (type == 's')
                w.s32(v);
            else
                w.u32(v);
        }
    };
    for (const char* f = layout.head; *f; ++f)
        put(*f);
    if (layout.shape == Shape::Trigger) {
        while (word < m.words.size())
            put('u');
    } else if (layout.countAt >= 0 && static_cast<size_t>(layout.countAt) < m.words.size()) {
        const double count = m.words[static_cast<size_t>(layout.countAt)];
        for (int32_t i = 0; i < static_cast<int32_t>(std::min<double>(count, layout.maxCount)); ++i)
            for (const char* f = layout.entry; *f; ++f)
                put(*f);
    }
    return w;
}

void MapCellOf(double x, double y, double* column, double* row) {
    *column = std::floor((x - 5888) / 64 + (y + 1952 + 18) / 32);
    *row = std::floor((y + 1952 + 18) / 32 - (x - 5888) / 64);
}

bool CellOnMap(double x, double y) {
    double column = 0, row = 0;
    MapCellOf(x, y, &column, &row);
    return column >= 0 && column < kMapCells && row >= 0 && row < kMapCells;
}

int32_t MatchPort() {
    return g_matchPort;
}

void SetMatchPort(int32_t port) {
    g_matchPort = port > 0 && port < 65536 ? port : kDefaultMatchPort;
}

}  // namespace net
