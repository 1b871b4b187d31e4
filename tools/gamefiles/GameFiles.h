// The game's text content, generated from the readable sources in content/: the ruleset (its
// definition files and the compiled files the game reads), the start map, the list files, the
// settings file, the news and the menu's faction file, and the first-run archives.
//
// A source that cannot be used is refused with a SourceError whose text is "file:line: message".
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gamefiles {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "file:line: message".
[[noreturn]] void Refuse(const std::string& file, int line, const std::string& message);

// One number as the game's text files hold it: "%g" and one blank.
void AppendNumber(std::string& out, double value);
std::string Number(double value);

// A ruleset or map name, or a definition name: one plain path component of [A-Za-z0-9 _.-], not
// empty, not "." or "..".
bool IsPlainName(const std::string& name);

// The six kinds of definition, in compile order.
enum class Kind { Sidebar = 0, Unit = 1, Weapon = 2, String = 3, Script = 4, Faction = 5 };
constexpr int kKindCount = 6;
constexpr int kFieldCount = 255;  // fields 1 to 255 of a numeric definition
const char* KindWord(Kind kind);        // "sidebar", "unit" ... (the source tag and the folder)
const char* CompiledFile(Kind kind);    // "sidebar_default.txt", "prod_default.txt" ...
const char* CompiledHeader(Kind kind);  // "[Sidebar Default]", "[Prod Default]" ...

struct Definition {
    std::string name;
    int line = 0;  // where the definition starts in its source
    std::array<double, kFieldCount + 1> field{};  // field[1..255]; field[0] unused
    std::string text;  // the string kind's text
};

struct Ruleset {
    std::string name;  // the folder name, "tasty5"
    std::array<std::vector<Definition>, kKindCount> kinds;
    const std::vector<Definition>& Of(Kind kind) const { return kinds[static_cast<int>(kind)]; }
    // The record id of a definition (its position in its kind plus one), or 0 when none is so named.
    int IdOf(Kind kind, const std::string& name) const;
};

// Reads a ruleset source (labelled fields per definition) and checks every reference.
Ruleset ParseRuleset(const std::string& text, const std::string& file, const std::string& rulesetName);

// A definition file: the name, CR LF, then the 255 values (or the string's text), no line end.
std::string DefinitionFile(Kind kind, const Definition& def);
// Compiles one kind from its definition files, listed in order: the header, an empty line, then
// per definition its line 1, the id and its line 2, and an empty line.
std::string CompileKind(Kind kind, const std::vector<std::string>& definitionFiles);
// The menu's faction list file: a header, an empty line, then one faction name per line.
std::string MenuFactionFile(const Ruleset& rules);

// The start map.
struct MapSource {
    std::string name;
    std::string ruleset;
    std::string note;
    std::vector<double> properties;  // the 190 numbers of the property line
    std::string tileData;            // the tile records, each line ended
    std::array<std::vector<double>, 3> light;  // red, green, blue: 380 x 380, cell [x * 380 + y]
    // The instance sections' records, each a line of numbers, in section order.
    std::array<std::vector<std::vector<double>>, 7> instances;
};
constexpr int kMapSize = 380;
// Reads a map source (properties, a terrain sketch and instances); factions, units and the
// ruleset are checked against the rules.
MapSource ParseMap(const std::string& text, const std::string& file, const std::string& mapName,
                   const Ruleset& rules);
// The map file, byte for byte.
std::string MapFile(const MapSource& map);
// The text form of a grid of reals as the runtime's grid writer gives it: uppercase hexadecimal of
// 602, the width, the height, then per cell (x-major) the kind word 0 and the double.
void AppendGridText(std::string& out, const std::vector<double>& cells, int width, int height);

// Text with every line ended by CR LF (LF or CR LF in, an unended last line ended as well).
std::string WithCrLf(const std::string& text);

// Writes a zip archive of (name, bytes) entries; false with a reason when it cannot.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              std::string& reason);

}  // namespace gamefiles
