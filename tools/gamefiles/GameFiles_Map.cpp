// The start map: its source (properties, a terrain sketch and instances) and the map file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "GameFiles.h"
#include "triggers/TriggerCounts.h"

namespace gamefiles {

namespace {

constexpr int kSides = 9;     // sides 0 to 8
constexpr int kSlots = 8;     // map slots 1 to 8
constexpr int kBotProps = 7;  // computer-player properties per side
constexpr int kCells = kMapSize * kMapSize;

// Positions in the property line, counted from 0.
constexpr int kBaseRgb = 0, kBlend = 3, kHeightOffset = 4, kBounds = 5, kWeather = 9, kSlotsAt = 10,
              kAllyAt = 34, kBotPropAt = 115, kAllowTab = 178, kAllowAlly = 179, kResourceWorth = 180,
              kResponseAt = 181, kPropertyCount = 190;

enum Section { kLights, kResources, kTriggers, kWaypoints, kFoliage, kUnits, kSoundscapes };
const char* const kSectionHeaders[7] = {
    "[Light Instances]",   "[Resource Instances]", "[Trigger Instances]",   "[Waypoint Instances]",
    "[Foliage Instances]", "[Unit Instances]",     "[Soundscape Instances]"};

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// Splits off the first `count` blank-separated words; the rest of the text (trimmed) is the tail.
std::vector<std::string> Words(const std::string& text, size_t count, std::string* tail) {
    std::vector<std::string> words;
    size_t i = 0;
    while (words.size() < count) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t')
            ++j;
        words.push_back(text.substr(i, j - i));
        i = j;
    }
    if (tail) *tail = Trim(text.substr(std::min(i, text.size())));
    return words;
}

struct Reader {
    const std::string& file;
    int line = 0;
    double Num(const std::string& word) const {
        char* end = nullptr;
        const double v = strtod(word.c_str(), &end);
        if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(v))
            Refuse(file, line, "\"" + word + "\" is not a number");
        return v;
    }
    int Int(const std::string& word, int lo, int hi, const char* what) const {
        const double v = Num(word);
        if (v != std::floor(v) || v < lo || v > hi)
            Refuse(file, line,
                   std::string(what) + " " + word + " is not a whole number from " + std::to_string(lo) +
                       " to " + std::to_string(hi));
        return static_cast<int>(v);
    }
    // Exactly `count` numbers.
    std::vector<double> Nums(const std::string& text, size_t count, const char* what) const {
        std::string tail;
        std::vector<std::string> words = Words(text, count, &tail);
        if (words.size() != count || !tail.empty())
            Refuse(file, line, std::string(what) + " takes " + std::to_string(count) + " numbers");
        std::vector<double> out;
        for (const auto& w : words)
            out.push_back(Num(w));
        return out;
    }
};

struct TerrainKey {
    int background = 8;
    double left = 0, top = 0;
    int height = 0;
};

double CellX(int c, int r) {
    return 5888.0 + 32.0 * (c - r);
}
double CellY(int c, int r) {
    return 16.0 * (c + r) - 1952.0;
}
// The cell under a room point, as the game's grid scripts find it (-1 far off the map).
int ToCell(double v) {
    v = std::floor(v);
    return v >= -1.0 && v <= kMapSize ? static_cast<int>(v) : -1;
}
int GridX(double x, double y) {
    return ToCell((y + 1970.0) / 32.0 + (x - 5888.0) / 64.0);
}
int GridY(double x, double y) {
    return ToCell((y + 1970.0) / 32.0 - (x - 5888.0) / 64.0);
}

void AddDisk(std::vector<double>& grid, double xm, double ym, double radius, double value) {
    const double r2 = radius * radius;
    const double last = kMapSize - 1;
    const int x0 = static_cast<int>(std::max(0.0, std::floor(xm - radius) - 1));
    const int x1 = static_cast<int>(std::min(last, std::ceil(xm + radius) + 1));
    const int y0 = static_cast<int>(std::max(0.0, std::floor(ym - radius) - 1));
    const int y1 = static_cast<int>(std::min(last, std::ceil(ym + radius) + 1));
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const double dx = x - xm, dy = y - ym;
            if (dy * dy + dx * dx <= r2)
                grid[static_cast<size_t>(x) * kMapSize + static_cast<size_t>(y)] += value;
        }
}

}  // namespace

void AppendGridText(std::string& out, const std::vector<double>& cells, int width, int height) {
    static const char hex[] = "0123456789ABCDEF";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const unsigned b = (v >> (8 * i)) & 0xFFu;
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    };
    out.reserve(out.size() + 24 + static_cast<size_t>(width) * static_cast<size_t>(height) * 24 + 2);
    put32(602);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
        put32(0);
        uint64_t bits;
        static_assert(sizeof bits == sizeof(double));
        memcpy(&bits, &cells[i], sizeof bits);
        for (int k = 0; k < 8; ++k) {
            const unsigned b = static_cast<unsigned>((bits >> (8 * k)) & 0xFFu);
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
}

MapSource ParseMap(const std::string& text, const std::string& file, const std::string& mapName,
                   const Ruleset& rules) {
    if (!IsPlainName(mapName)) Refuse(file, 1, "the map name \"" + mapName + "\" is not a plain name");
    MapSource map;
    map.name = mapName;
    map.properties.assign(kPropertyCount, 0.0);
    auto& p = map.properties;
    // The controller's defaults: each side allied with itself, every computer-player switch on,
    // a response of 60, tab and alliances allowed, fields worth 1200.
    for (int a = 0; a < kSides; ++a) {
        p[static_cast<size_t>(kAllyAt + a * kSides + a)] = 1;
        for (int k = 0; k < kBotProps; ++k)
            p[static_cast<size_t>(kBotPropAt + a * kBotProps + k)] = 1;
        p[static_cast<size_t>(kResponseAt + a)] = 60;
    }
    p[kAllowTab] = 1;
    p[kAllowAlly] = 1;
    p[kResourceWorth] = 1200;
    p[kBounds + 0] = 640;
    p[kBounds + 1] = 11360;
    p[kBounds + 2] = 640;
    p[kBounds + 3] = 7552;

    Reader in{file};
    std::map<char, TerrainKey> keys;
    std::pair<double, double> cliff{0, 0};
    int scale = 0;
    std::vector<std::string> sketch;
    int sketchLine = 0;
    bool inSketch = false, rulesetSet = false;
    std::string part = "properties";
    struct LightSource {
        int line;
        double xx, yy, multi, dropoff, red, green, blue;
    };
    std::vector<LightSource> lights;
    struct Placed {
        int line;
        int c, r;
    };
    std::vector<Placed> units;

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++in.line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inSketch) {
            if (static_cast<int>(sketch.size()) < kMapSize / scale) {
                sketch.push_back(line);
                continue;
            }
            inSketch = false;
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (trimmed == "[properties]" || trimmed == "[terrain]" || trimmed == "[instances]") {
            part = trimmed.substr(1, trimmed.size() - 2);
            continue;
        }
        std::string rest;
        const std::vector<std::string> head = Words(trimmed, 1, &rest);
        const std::string& word = head[0];

        if (part == "properties") {
            const size_t eq = trimmed.find('=');
            if (eq == std::string::npos) Refuse(file, in.line, "expected \"name = value\"");
            const std::string lhs = Trim(trimmed.substr(0, eq));
            const std::string value = Trim(trimmed.substr(eq + 1));
            std::string lhsRest;
            const std::vector<std::string> lw = Words(lhs, 1, &lhsRest);
            if (lw.empty()) Refuse(file, in.line, "expected \"name = value\"");
            const std::string& key = lw[0];
            if (key == "ruleset") {
                if (value != rules.name)
                    Refuse(file, in.line,
                           "the map's ruleset \"" + value + "\" is not \"" + rules.name + "\"");
                map.ruleset = value;
                rulesetSet = true;
            } else if (key == "note") {
                map.note = value;
            } else if (key == "base_rgb") {
                const auto v = in.Nums(value, 3, "base_rgb");
                for (int i = 0; i < 3; ++i)
                    p[static_cast<size_t>(kBaseRgb + i)] = v[static_cast<size_t>(i)];
            } else if (key == "blend_multiplier") {
                p[kBlend] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "height_offset") {
                p[kHeightOffset] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "bounds") {
                const auto v = in.Nums(value, 4, "bounds (x1 x2 y1 y2)");
                if (v[0] >= v[1] || v[2] >= v[3]) Refuse(file, in.line, "the bounds are empty");
                for (int i = 0; i < 4; ++i)
                    p[static_cast<size_t>(kBounds + i)] = v[static_cast<size_t>(i)];
            } else if (key == "weather") {
                p[kWeather] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "allow_tab") {
                p[kAllowTab] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "allow_ally") {
                p[kAllowAlly] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "resource_worth") {
                p[kResourceWorth] = in.Nums(value, 1, key.c_str())[0];
            } else if (key == "slot") {
                // slot N = <in play> <spawn> <faction name>
                const int slot = in.Int(lhsRest, 1, kSlots, "slot");
                std::string faction;
                const auto w = Words(value, 2, &faction);
                if (w.size() != 2 || faction.empty())
                    Refuse(file, in.line, "a slot is \"slot N = <in play> <spawn> <faction>\"");
                const int id = rules.IdOf(Kind::Faction, faction);
                if (id == 0)
                    Refuse(file, in.line, "slot " + lhsRest + " names no faction \"" + faction + "\"");
                const size_t at = static_cast<size_t>(kSlotsAt + 3 * (slot - 1));
                p[at] = id;
                p[at + 1] = in.Num(w[0]);
                p[at + 2] = in.Num(w[1]);
            } else if (key == "ally") {
                std::string none;
                const auto ab = Words(lhsRest, 2, &none);
                if (ab.size() != 2 || !none.empty())
                    Refuse(file, in.line, "an alliance is \"ally A B = value\"");
                const int a = in.Int(ab[0], 0, kSides - 1, "side");
                const int b = in.Int(ab[1], 0, kSides - 1, "side");
                p[static_cast<size_t>(kAllyAt + a * kSides + b)] = in.Nums(value, 1, "ally")[0];
            } else if (key == "bot") {
                const int side = in.Int(lhsRest, 0, kSides - 1, "side");
                const auto v = in.Nums(value, kBotProps, "bot");
                for (int k = 0; k < kBotProps; ++k)
                    p[static_cast<size_t>(kBotPropAt + side * kBotProps + k)] = v[static_cast<size_t>(k)];
            } else if (key == "response") {
                const int side = in.Int(lhsRest, 0, kSides - 1, "side");
                p[static_cast<size_t>(kResponseAt + side)] = in.Nums(value, 1, "response")[0];
            } else {
                Refuse(file, in.line, "unknown property \"" + key + "\"");
            }
            continue;
        }

        if (part == "terrain") {
            if ((word == "scale" || word == "cliff") && !rest.empty() && rest[0] == '=')
                rest = Trim(rest.substr(1));
            if (word == "scale") {
                scale = in.Int(rest, 1, kMapSize, "scale");
                if (kMapSize % scale != 0) Refuse(file, in.line, "the scale must divide 380");
            } else if (word == "cliff") {
                const auto v = in.Nums(rest, 2, "cliff (left top)");
                cliff = {v[0], v[1]};
            } else if (word == "key") {
                // key C = <background> <left> <top> <height>
                const size_t eq = rest.find('=');
                const std::string ch = Trim(rest.substr(0, eq == std::string::npos ? 0 : eq));
                if (eq == std::string::npos || ch.size() != 1)
                    Refuse(file, in.line, "a key is \"key C = <background> <left> <top> <height>\"");
                const auto v = in.Nums(rest.substr(eq + 1), 4, "a key");
                TerrainKey k;
                const bool tileSet =
                    v[0] == std::floor(v[0]) && ((v[0] >= 8 && v[0] <= 13) || (v[0] >= 16 && v[0] <= 21));
                if (!tileSet)
                    Refuse(file, in.line,
                           "background " + Number(v[0]) + "is not a tile set (8 to 13, 16 to 21)");
                k.background = static_cast<int>(v[0]);
                k.left = v[1];
                k.top = v[2];
                k.height = in.Int(Words(rest.substr(eq + 1), 4, nullptr)[3], 0, 16, "height");
                keys[ch[0]] = k;
            } else if (word == "sketch") {
                if (scale == 0) Refuse(file, in.line, "the scale comes before the sketch");
                inSketch = true;
                sketchLine = in.line + 1;
            } else {
                Refuse(file, in.line, "unknown terrain line \"" + word + "\"");
            }
            continue;
        }

        // Instances: each placed by cell (column, row).
        auto cellOf = [&](const std::vector<double>& v) {
            for (int i = 0; i < 2; ++i)
                if (v[static_cast<size_t>(i)] != std::floor(v[static_cast<size_t>(i)]) ||
                    v[static_cast<size_t>(i)] < 0 || v[static_cast<size_t>(i)] >= kMapSize)
                    Refuse(file, in.line, "a cell lies outside the 380 x 380 map");
            return std::pair<int, int>{static_cast<int>(v[0]), static_cast<int>(v[1])};
        };
        auto record = [&](Section s, std::vector<double> numbers) {
            auto& list = map.instances[s];
            numbers.insert(numbers.begin(), static_cast<double>(list.size() + 1));
            list.push_back(std::move(numbers));
        };
        if (word == "light") {
            const auto v = in.Nums(rest, 7, "a light (column row radius dropoff red green blue)");
            const auto [c, r] = cellOf(v);
            if (v[3] <= 0) Refuse(file, in.line, "a light's dropoff must be above 0");
            if (v[2] <= 0 || v[2] > kMapSize)
                Refuse(file, in.line, "a light's radius is above 0 and at most 380");
            if (v[2] / v[3] > 1000) Refuse(file, in.line, "a light makes more than 1000 disks");
            lights.push_back({in.line, CellX(c, r), CellY(c, r), v[2], v[3], v[4], v[5], v[6]});
            record(kLights, {CellX(c, r), CellY(c, r), v[2], v[3], v[4], v[5], v[6]});
        } else if (word == "resource" || word == "waypoint") {
            const auto v = in.Nums(rest, 2, "a resource or waypoint (column row)");
            const auto [c, r] = cellOf(v);
            record(word == "resource" ? kResources : kWaypoints, {CellX(c, r), CellY(c, r)});
        } else if (word == "foliage") {
            const auto v = in.Nums(rest, 3, "foliage (column row type)");
            const auto [c, r] = cellOf(v);
            record(kFoliage, {CellX(c, r), CellY(c, r), v[2]});
        } else if (word == "soundscape") {
            const auto v = in.Nums(rest, 7, "a soundscape (column row sound volume radius global disabled)");
            const auto [c, r] = cellOf(v);
            record(kSoundscapes, {CellX(c, r), CellY(c, r), v[2], v[3], v[4], v[5], v[6]});
        } else if (word == "unit") {
            // unit <column> <row> <side> <angle> <unit name>
            std::string name;
            const auto w = Words(rest, 4, &name);
            if (w.size() != 4 || name.empty())
                Refuse(file, in.line, "a unit is \"unit <column> <row> <side> <angle> <unit name>\"");
            const auto [c, r] = cellOf({in.Num(w[0]), in.Num(w[1])});
            const int side = in.Int(w[2], 0, kSlots, "side");
            const double angle = in.Num(w[3]);
            const int id = rules.IdOf(Kind::Unit, name);
            if (id == 0) Refuse(file, in.line, "names no unit \"" + name + "\"");
            // The unit's category is that of the sidebar entry that builds it.
            double category = 0;
            for (const Definition& s : rules.Of(Kind::Sidebar))
                if (s.field[4] == id) category = s.field[11];
            units.push_back({in.line, c, r});
            record(kUnits, {CellX(c, r), CellY(c, r), static_cast<double>(side), static_cast<double>(id),
                            category, angle, angle, static_cast<double>(side), 0});
        } else if (word == "trigger") {
            // trigger <column> <row> <fire once> <disabled> if <kind> <parameters> ... then <kind> ...
            std::string tail;
            const auto w = Words(rest, 4, &tail);
            if (w.size() != 4)
                Refuse(file, in.line, "a trigger is \"trigger <column> <row> <fire once> <disabled> ...\"");
            const auto [c, r] = cellOf({in.Num(w[0]), in.Num(w[1])});
            std::vector<double> conditions, actions;
            int conditionCount = 0, actionCount = 0;
            std::vector<std::string> words = Words(tail, 1u << 16, nullptr);
            for (size_t i = 0; i < words.size();) {
                const bool condition = words[i] == "if";
                if (!condition && words[i] != "then")
                    Refuse(file, in.line, "a trigger row begins with \"if\" or \"then\"");
                if (i + 1 >= words.size()) Refuse(file, in.line, "a trigger row names no kind");
                const int kind = condition
                                     ? in.Int(words[i + 1], 1, triggers::kConditionKinds, "a condition kind")
                                     : in.Int(words[i + 1], 1, triggers::kActionKinds, "an action kind");
                const int count =
                    condition ? triggers::ConditionParameters(kind) : triggers::ActionParameters(kind);
                if (i + 2 + static_cast<size_t>(count) > words.size())
                    Refuse(file, in.line,
                           "the trigger row of kind " + words[i + 1] + " takes " + std::to_string(count) +
                               " parameters");
                auto& out = condition ? conditions : actions;
                out.push_back(kind);
                for (int k = 0; k < count; ++k)
                    out.push_back(in.Num(words[i + 2 + static_cast<size_t>(k)]));
                ++(condition ? conditionCount : actionCount);
                i += 2 + static_cast<size_t>(count);
            }
            std::vector<double> fields = {CellX(c, r),
                                          CellY(c, r),
                                          in.Num(w[2]),
                                          in.Num(w[3]),
                                          static_cast<double>(conditionCount),
                                          static_cast<double>(actionCount)};
            fields.insert(fields.end(), conditions.begin(), conditions.end());
            fields.insert(fields.end(), actions.begin(), actions.end());
            record(kTriggers, std::move(fields));
        } else {
            Refuse(file, in.line, "unknown instance \"" + word + "\"");
        }
    }
    if (!rulesetSet) Refuse(file, in.line, "the map names no ruleset");
    if (scale == 0 || static_cast<int>(sketch.size()) != kMapSize / scale)
        Refuse(file, in.line,
               "the terrain sketch needs " + std::to_string(scale ? kMapSize / scale : 0) + " rows");

    // Terrain: the sketch, one character per scale x scale cells; rows of the sketch are map rows.
    std::vector<TerrainKey> cell(kCells);
    for (size_t i = 0; i < sketch.size(); ++i) {
        const std::string& row = sketch[i];
        if (static_cast<int>(row.size()) != kMapSize / scale)
            Refuse(file, sketchLine + static_cast<int>(i),
                   "a sketch row holds " + std::to_string(kMapSize / scale) + " characters");
        for (size_t j = 0; j < row.size(); ++j) {
            const auto k = keys.find(row[j]);
            if (k == keys.end())
                Refuse(file, sketchLine + static_cast<int>(i), std::string("no key for '") + row[j] + "'");
            for (int dr = 0; dr < scale; ++dr)
                for (int dc = 0; dc < scale; ++dc) {
                    const size_t c = j * static_cast<size_t>(scale) + static_cast<size_t>(dc);
                    const size_t r = i * static_cast<size_t>(scale) + static_cast<size_t>(dr);
                    cell[c * kMapSize + r] = k->second;
                }
        }
    }
    auto isFree = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= kMapSize || r >= kMapSize) return false;
        const TerrainKey& k = cell[static_cast<size_t>(c) * kMapSize + static_cast<size_t>(r)];
        const bool water = k.background == 9 && k.left == 0 && k.top == 64;
        return k.height * 64.0 == p[kHeightOffset] && !water;
    };
    // The playable bounds' corners and every placed unit stand on free cells.
    for (int corner = 0; corner < 4; ++corner) {
        const double x = p[static_cast<size_t>(kBounds + (corner & 1))];
        const double y = p[static_cast<size_t>(kBounds + 2 + (corner >> 1))];
        if (!isFree(GridX(x, y), GridY(x, y)))
            Refuse(file, in.line,
                   "the bounds' corner (" + Trim(Number(x)) + ", " + Trim(Number(y)) +
                       ") is not on a free cell");
    }
    for (const Placed& u : units)
        if (!isFree(u.c, u.r)) Refuse(file, u.line, "the unit does not stand on a free cell");

    // Tile records, column by column: every cell but plain ground grass.
    std::string& tiles = map.tileData;
    tiles.reserve(static_cast<size_t>(kCells) * 48);
    for (int c = 0; c < kMapSize; ++c)
        for (int r = 0; r < kMapSize; ++r) {
            const TerrainKey& k = cell[static_cast<size_t>(c) * kMapSize + static_cast<size_t>(r)];
            if (k.background == 8 && k.height <= 0) continue;
            AppendNumber(tiles, CellX(c, r));
            AppendNumber(tiles, CellY(c, r));
            AppendNumber(tiles, k.left);
            AppendNumber(tiles, k.top);
            AppendNumber(tiles, c);
            AppendNumber(tiles, r);
            AppendNumber(tiles, k.background);
            AppendNumber(tiles, 16.0 * (c + r) - 1968.0);
            AppendNumber(tiles, k.height);
            for (int level = k.height; level >= 1; --level) {
                AppendNumber(tiles, cliff.first);
                AppendNumber(tiles, cliff.second);
            }
            tiles += "\r\n";
        }

    // Light: each light adds its colour with disks of radius l_multi, l_multi - l_dropoff, ... while
    // the radius is above 0.
    for (auto& g : map.light)
        g.assign(kCells, 0.0);
    for (const LightSource& l : lights) {
        double radius = l.multi;
        do {
            const double gx = GridX(l.xx, l.yy) + 0.5, gy = GridY(l.xx, l.yy) + 0.5;
            AddDisk(map.light[0], gx, gy, radius, l.red);
            AddDisk(map.light[1], gx, gy, radius, l.green);
            AddDisk(map.light[2], gx, gy, radius, l.blue);
            radius -= l.dropoff;
        } while (radius > 0);
    }
    return map;
}

std::string MapFile(const MapSource& map) {
    std::string out;
    out.reserve(map.tileData.size() + 3 * 3465650 + 4096);
    out += "[Map Properties]\r\n";
    for (double v : map.properties)
        AppendNumber(out, v);
    out += "\r\n";
    out += map.ruleset + "\r\n";
    out += map.note + "\r\n";
    AppendNumber(out, 2);
    out += "\r\n\r\n";

    out += "[Tile Data]\r\n";
    out += map.tileData;
    out += "\r\n";

    out += "[Light Mapping]\r\n\r\n";
    for (const auto& grid : map.light) {
        AppendGridText(out, grid, kMapSize, kMapSize);
        out += "\r\n";
    }
    out += "\r\n";

    for (int s = 0; s < 7; ++s) {
        out += kSectionHeaders[s];
        out += "\r\n\r\n";
        AppendNumber(out, static_cast<double>(map.instances[static_cast<size_t>(s)].size()));
        out += "\r\n";
        for (const auto& rec : map.instances[static_cast<size_t>(s)]) {
            for (double v : rec)
                AppendNumber(out, v);
            out += "\r\n";
        }
        if (s != kSoundscapes) out += "\r\n";
    }
    return out;
}

}  // namespace gamefiles
