// game_files: writes the game's text content beside the game from the sources in content/.
//   game_files --content <content folder> --out <folder of the game> [--stamp <file>]
// Sources: rules/<ruleset>.rules, maps/<map>.map, config.settings, news.txt, firstrun/newdev.txt.
// A bad source is refused with "file:line: message" and exit code 1; nothing is written then.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "GameFiles.h"

namespace fs = std::filesystem;
using namespace gamefiles;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path.string() + ":1: cannot be read");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Sources of one kind: <folder>/<name><extension>, sorted by name.
std::vector<fs::path> SourcesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The settings source: the 16 settings by name, in the file's order.
std::string ConfigFile(const std::string& text, const std::string& file) {
    static const char* const names[16] = {"g_tree",    "g_particle", "g_outline", "g_res_width", "g_res_height",
                                          "g_screen",  "s_master",   "s_soundtrack", "s_voice",  "s_weapon",
                                          "s_warhead", "s_ui",       "o_linedraw", "g_aa",      "g_vs",
                                          "o_team"};
    std::string out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, n = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) Refuse(file, lineNo, "expected \"name = value\"");
        std::string name = line.substr(first, eq - first);
        name.erase(name.find_last_not_of(" \t") + 1);
        if (n >= 16 || name != names[n])
            Refuse(file, lineNo, "expected the setting \"" + std::string(n < 16 ? names[n] : "(none)") + "\"");
        const std::string value = line.substr(eq + 1);
        char* end = nullptr;
        const double v = strtod(value.c_str(), &end);
        if (end == value.c_str() || value.find_first_not_of(" \t", static_cast<size_t>(end - value.c_str())) != std::string::npos)
            Refuse(file, lineNo, "\"" + value + "\" is not a number");
        if (n > 0) out += "\r\n";
        AppendNumber(out, v);
        ++n;
    }
    if (n != 16) Refuse(file, lineNo, "the settings file names 16 settings");
    return out;
}

// The ruleset a map source names, by its "ruleset = X" line.
std::string RulesetOfMap(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        if (key != "ruleset") continue;
        std::string v = line.substr(eq + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t") + 1);
        return v;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content, out, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--content") {
            content = argv[i + 1];
        } else if (opt == "--out") {
            out = argv[i + 1];
        } else if (opt == "--stamp") {
            stamp = argv[i + 1];
        } else {
            std::cerr << "game_files: unknown option " << opt << "\n";
            return 2;
        }
    }
    if (content.empty() || out.empty()) {
        std::cerr << "usage: game_files --content <folder> --out <folder> [--stamp <file>]\n";
        return 2;
    }

    // Everything is made in memory first: a refused source writes nothing.
    std::vector<std::pair<fs::path, std::string>> files;
    std::vector<std::pair<fs::path, std::vector<std::pair<std::string, std::string>>>> archives;
    std::vector<fs::path> cleared;
    try {
        std::map<std::string, Ruleset> rulesets;
        std::string rulelist;
        for (const fs::path& src : SourcesIn(content / "rules", ".rules")) {
            const std::string name = src.stem().string();
            Ruleset rules = ParseRuleset(Read(src), src.string(), name);
            const fs::path base = fs::path("user") / "ruled" / name;
            cleared.push_back(out / base);
            for (int k = 0; k < kKindCount; ++k) {
                const Kind kind = static_cast<Kind>(k);
                std::vector<std::string> definitions;
                for (const Definition& def : rules.Of(kind)) {
                    definitions.push_back(DefinitionFile(kind, def));
                    files.emplace_back(base / KindWord(kind) / (def.name + ".txt"), definitions.back());
                }
                files.emplace_back(base / "compiled" / CompiledFile(kind), CompileKind(kind, definitions));
            }
            files.emplace_back(fs::path(name) / "faction_default.txt", MenuFactionFile(rules));
            rulelist += name + "\r\n";
            rulesets.emplace(name, std::move(rules));
        }
        files.emplace_back("rulelist.txt", rulelist);

        std::string maplist;
        for (const fs::path& src : SourcesIn(content / "maps", ".map")) {
            const std::string text = Read(src);
            const std::string rulesName = RulesetOfMap(text);
            const auto rules = rulesets.find(rulesName);
            if (rules == rulesets.end()) Refuse(src.string(), 1, "no ruleset \"" + rulesName + "\" in rules/");
            const std::string name = src.stem().string();
            files.emplace_back(name + ".txt", MapFile(ParseMap(text, src.string(), name, rules->second)));
            maplist += name + "\r\n";
        }
        files.emplace_back("maplist.txt", maplist);

        const fs::path settings = content / "config.settings";
        files.emplace_back("config.txt", ConfigFile(Read(settings), settings.string()));
        files.emplace_back("news_home.txt", WithCrLf(Read(content / "news.txt")));

        // First run: the marker newdev.txt comes from userfiles.zip (or comeon.zip), the build
        // counter from content.zip.
        const std::string newdev = WithCrLf(Read(content / "firstrun" / "newdev.txt"));
        archives.push_back({"userfiles.zip", {{"newdev.txt", newdev}}});
        archives.push_back({"comeon.zip", {{"newdev.txt", newdev}}});
        archives.push_back({"content.zip", {{"build_id_default.txt", "[build_id_default]\r\n\r\n" + Number(0)}}});
    } catch (const SourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    std::error_code ec;
    for (const fs::path& dir : cleared)
        fs::remove_all(dir, ec);
    for (const auto& [rel, bytes] : files) {
        const fs::path path = out / rel;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::cerr << "game_files: cannot write " << path << "\n";
            return 1;
        }
    }
    for (const auto& [rel, entries] : archives) {
        std::string reason;
        if (!WriteZip((out / rel).string(), entries, reason)) {
            std::cerr << "game_files: cannot write " << (out / rel) << ": " << reason << "\n";
            return 1;
        }
    }
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "content written\n";
    return 0;
}
