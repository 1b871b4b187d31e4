// The bytecode assembler (see Assembler.h for the notation).
#include "Assembler.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace gamedata {
namespace {

enum Form { TWO, ONE, BRANCH, BREAK };
struct Op {
    const char* name;
    uint8_t opcode;
    Form form;
};
// Longer names first, so that "push.l" is tried before "push".
const Op kOps[] = {
    {"pushenv", 0xBA, BRANCH}, {"popenv", 0xBB, BRANCH}, {"push.i", 0x84, ONE}, {"push.l", 0xC1, ONE},
    {"push.g", 0xC2, ONE},     {"push.b", 0xC3, ONE},    {"pushv", 0x80, ONE},  {"break", 0xFF, BREAK},
    {"popv", 0x05, TWO},       {"conv", 0x07, TWO},      {"push", 0xC0, ONE},   {"popz", 0x9E, ONE},
    {"call", 0xD9, ONE},       {"exit", 0x9D, ONE},      {"mul", 0x08, TWO},    {"div", 0x09, TWO},
    {"rem", 0x0A, TWO},        {"mod", 0x0B, TWO},       {"add", 0x0C, TWO},    {"sub", 0x0D, TWO},
    {"and", 0x0E, TWO},        {"xor", 0x10, TWO},       {"neg", 0x11, TWO},    {"not", 0x12, TWO},
    {"shl", 0x13, TWO},        {"shr", 0x14, TWO},       {"set", 0x15, TWO},    {"pop", 0x45, TWO},
    {"dup", 0x86, ONE},        {"ret", 0x9C, ONE},       {"bt", 0xB7, BRANCH},  {"bf", 0xB8, BRANCH},
    {"or", 0x0F, TWO},         {"b", 0xB6, BRANCH},
};
constexpr int kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
const char* const kCompare[] = {"", "LT", "LE", "EQ", "NE", "GE", "GT"};

// The suffixes of a mnemonic after its name; false when the rest is not all suffixes.
bool Suffixes(const std::string& rest, std::vector<int>* types) {
    static const std::pair<const char*, int> kSuffix[] = {{".ds", 7}, {".del", 8}, {".clr", 9}, {".d", 0},
                                                          {".f", 1},  {".i", 2},   {".l", 3},   {".b", 4},
                                                          {".v", 5},  {".s", 6},   {".e", 15}};
    size_t at = 0;
    while (at < rest.size()) {
        bool found = false;
        for (const auto& [text, type] : kSuffix) {
            size_t n = strlen(text);
            if (rest.compare(at, n, text) == 0) {
                types->push_back(type);
                at += n;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool ParseInt(const std::string& s, int64_t* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = strtoll(s.c_str(), &end, 0);
    return end && *end == 0;
}

struct Line {
    int number;
    std::string mnemonic;
    std::string operand;
};

class Assembler {
public:
    Assembler(Assembly* out, const AssemblyResolver* r) : out_(out), r_(r) {}

    bool Run(const std::string& text) {
        std::vector<Line> lines;
        std::vector<std::pair<int, std::string>> sources;  // before instruction k: a source line
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        // Pass 1: labels, lengths, source lines.
        uint32_t offset = 0;
        std::vector<std::pair<size_t, std::string>> srcBefore;  // (instruction count, text)
        while (std::getline(in, raw)) {
            ++number;
            std::string l = Trim(StripComment(raw));
            if (l.empty()) continue;
            if (l.rfind(".src", 0) == 0) {
                std::string t = l.size() > 4 ? l.substr(l[4] == ' ' ? 5 : 4) : "";
                srcBefore.emplace_back(lines.size(), t);
                continue;
            }
            if (l.back() == ':' && l.find(' ') == std::string::npos) {
                labels_[l.substr(0, l.size() - 1)] = offset;
                continue;
            }
            Line line{number, l, ""};
            size_t space = l.find_first_of(" \t");
            if (space != std::string::npos) {
                line.mnemonic = l.substr(0, space);
                line.operand = Trim(l.substr(space + 1));
            }
            const Op* op;
            std::vector<int> types;
            if (!Match(line.mnemonic, &op, &types)) return Fail(number, "unknown instruction " + line.mnemonic);
            offsets_.push_back(offset);
            offset += 4 + (Has(*op, types) ? kOperandSize[types.empty() ? 0 : types[0]] : 0);
            lines.push_back(line);
        }
        // Pass 2: emit.
        size_t nextSource = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            bool newSource = false;
            while (nextSource < srcBefore.size() && srcBefore[nextSource].first == k) {
                position_ = static_cast<int32_t>(out_->source.size());
                out_->source += srcBefore[nextSource].second + "\n";
                ++nextSource;
                newSource = true;
            }
            if (newSource) {
                out_->debugPairs.push_back(static_cast<int32_t>(offsets_[k]));
                out_->debugPairs.push_back(position_);
            }
            if (!Emit(lines[k], offsets_[k])) return false;
        }
        while (nextSource < srcBefore.size())
            out_->source += srcBefore[nextSource++].second + "\n";
        return true;
    }

private:
    static std::string StripComment(const std::string& s) {
        bool quoted = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '"') quoted = !quoted;
            if (s[i] == ';' && !quoted) return s.substr(0, i);
        }
        return s;
    }
    static std::string Trim(const std::string& s) {
        size_t a = s.find_first_not_of(" \t\r");
        if (a == std::string::npos) return "";
        size_t b = s.find_last_not_of(" \t\r");
        return s.substr(a, b - a + 1);
    }
    static bool Has(const Op& op, const std::vector<int>& types) {
        if (op.opcode == 0xC0 || op.opcode == 0xC1 || op.opcode == 0xC2 || op.opcode == 0xC3) return true;
        if (op.opcode == 0x45) return !types.empty() && types[0] != 15;
        if (op.opcode == 0xD9) return types.empty() || types[0] != 5;  // call.v has no operand
        return false;
    }
    bool Match(const std::string& mnemonic, const Op** found, std::vector<int>* types) {
        for (const Op& op : kOps) {
            size_t n = strlen(op.name);
            if (mnemonic.compare(0, n, op.name) != 0) continue;
            std::vector<int> t;
            if (!Suffixes(mnemonic.substr(n), &t)) continue;
            size_t want = op.form == TWO ? 2 : op.form == ONE ? 1 : 0;
            if (t.size() != want) continue;
            *found = &op;
            *types = t;
            return true;
        }
        return false;
    }

    bool Fail(int line, const std::string& why) {
        out_->error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    void Word(uint32_t w) {
        for (int i = 0; i < 4; ++i)
            out_->bytecode.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    void Bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out_->bytecode.insert(out_->bytecode.end(), b, b + n);
    }

    bool Target(const Line& l, uint32_t at, int32_t* words) {
        int64_t target;
        auto it = labels_.find(l.operand);
        if (it != labels_.end()) {
            target = it->second;
        } else if (!ParseInt(l.operand, &target)) {
            return Fail(l.number, "unknown label " + l.operand);
        }
        *words = static_cast<int32_t>((target - static_cast<int64_t>(at)) / 4);
        return true;
    }

    // "self.$x$", "other.$x$[]", "stack.$x$", "inst:100003.$x$", "-8.$x$", "-13.$#258$" (a number).
    bool Variable(const Line& l, uint32_t at, uint32_t* ref, int32_t* immediate) {
        const std::string& s = l.operand;
        size_t dot = s.find(".$");
        if (dot == std::string::npos || s.find('$', dot + 2) == std::string::npos)
            return Fail(l.number, "a variable is written target.$name$");
        size_t close = s.find('$', dot + 2);
        std::string target = s.substr(0, dot), name = s.substr(dot + 2, close - dot - 2);
        std::string rest = s.substr(close + 1);
        *ref = 0;
        if (rest != "[]") *ref |= 1u << 31;
        if (!rest.empty() && rest != "[]") return Fail(l.number, "unexpected " + rest);
        int32_t t = INT32_MIN;
        static const std::map<std::string, int32_t> kTargets = {{"self", -1},   {"other", -2}, {"all", -3},
                                                               {"noone", -4}, {"global", -5}, {"local", -7}};
        int64_t n;
        if (target == "stack") {
            *immediate = 0;
        } else if (auto it = kTargets.find(target); it != kTargets.end()) {
            t = it->second;
        } else if (target.rfind("inst:", 0) == 0 && ParseInt(target.substr(5), &n)) {
            t = static_cast<int32_t>(n);
            *ref |= 1u << 30;
        } else if (ParseInt(target, &n)) {
            t = static_cast<int32_t>(n);
        } else {
            return Fail(l.number, "unknown target " + target);
        }
        if (t != INT32_MIN) {
            *ref |= 1u << 29;
            *immediate = (*ref & (1u << 30)) ? t - 100000 : t;
        }
        if (!name.empty() && name[0] == '#') {
            // A number in place of a name (an argument scope's levels and argument): written as
            // it stands, with no variable record.
            if (!ParseInt(name.substr(1), &n) || n < 0 || n > 0x0FFFFFFF)
                return Fail(l.number, "bad variable number " + name);
            *ref |= static_cast<uint32_t>(n);
            return true;
        }
        int32_t id = 0;
        if (r_ && r_->variable) id = r_->variable(name, t);
        *ref |= static_cast<uint32_t>(id) & 0x0FFFFFFFu;
        out_->variables.push_back({name, t, at});
        return true;
    }

    bool Emit(const Line& l, uint32_t at) {
        const Op* op;
        std::vector<int> types;
        Match(l.mnemonic, &op, &types);
        uint8_t opcode = op->opcode;
        int t1 = types.size() > 0 ? types[0] : 0, t2 = types.size() > 1 ? types[1] : 0;
        if (opcode == 0xD9 && t1 == 5) opcode = 0x99;
        uint32_t word = static_cast<uint32_t>(opcode) << 24 | static_cast<uint32_t>(t1) << 16 | static_cast<uint32_t>(t2) << 20;
        int64_t n = 0;
        switch (op->form) {
            case BRANCH: {
                if (opcode == 0xBB && l.operand == "leave") {
                    Word(0xBBF00000u);
                    return true;
                }
                // "pushenv end object": a with block over an object value (bit 23).
                Line target = l;
                uint32_t objectMode = 0;
                const std::string suffix = " object";
                if (opcode == 0xBA && target.operand.size() > suffix.size() &&
                    target.operand.compare(target.operand.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    target.operand.resize(target.operand.size() - suffix.size());
                    objectMode = 0x800000u;
                }
                int32_t words;
                if (!Target(target, at, &words)) return false;
                Word(static_cast<uint32_t>(opcode) << 24 | (static_cast<uint32_t>(words) & 0x7FFFFFu) | objectMode);
                return true;
            }
            case BREAK:
                if (!ParseInt(l.operand, &n)) return Fail(l.number, "break takes a number");
                Word(0xFF0F0000u | (static_cast<uint32_t>(n) & 0xFFFF));
                return true;
            default:
                break;
        }
        if (opcode == 0x15) {
            int kind = 0;
            for (int k = 1; k <= 6; ++k)
                if (l.operand == kCompare[k]) kind = k;
            if (!kind && !(ParseInt(l.operand, &n) && (kind = static_cast<int>(n)) > 0))
                return Fail(l.number, "set takes LT, LE, EQ, NE, GE or GT");
            Word(word | static_cast<uint32_t>(kind) << 8);
            return true;
        }
        if (opcode == 0x45 && t1 == 15) {
            std::istringstream parts(l.operand);
            std::string a, b;
            parts >> a >> b;
            int64_t x = 0, y = 0;
            if (!ParseInt(a, &x) || (!b.empty() && !ParseInt(b, &y))) return Fail(l.number, "pop.e takes one or two numbers");
            Word(word | (static_cast<uint32_t>(x) & 0xFF) | (static_cast<uint32_t>(y) & 0xFF) << 8);
            return true;
        }
        if (opcode == 0x45 || opcode == 0xC1 || opcode == 0xC2 || opcode == 0xC3 || (opcode == 0xC0 && t1 == 5)) {
            uint32_t ref;
            int32_t immediate = 0;
            if (!Variable(l, at, &ref, &immediate)) return false;
            Word(word | 0x40000000u | (static_cast<uint32_t>(immediate) & 0xFFFF));
            Bytes(&ref, 4);
            return true;
        }
        if (opcode == 0xD9) {
            size_t open = l.operand.find('('), close = l.operand.find(')');
            if (open == std::string::npos || close == std::string::npos || !ParseInt(l.operand.substr(open + 1, close - open - 1), &n))
                return Fail(l.number, "a call is written name(argument count)");
            std::string name = l.operand.substr(0, open);
            int64_t id = 0;
            if (!ParseInt(name, &id)) {
                id = (r_ && r_->function) ? r_->function(name) : 0;
                out_->functions.push_back({name, 0, at});
            }
            Word(word | (static_cast<uint32_t>(n) & 0xFFFF));
            int32_t v = static_cast<int32_t>(id);
            Bytes(&v, 4);
            return true;
        }
        if (opcode == 0xC0) {
            switch (t1) {
                case 0: {
                    double d = strtod(l.operand.c_str(), nullptr);
                    Word(word | 0x40000000u);
                    Bytes(&d, 8);
                    return true;
                }
                case 1: {
                    float f = strtof(l.operand.c_str(), nullptr);
                    Word(word | 0x40000000u);
                    Bytes(&f, 4);
                    return true;
                }
                case 2:
                case 4: {
                    int32_t v;
                    if (l.operand == "true" || l.operand == "false") {
                        v = l.operand == "true";
                    } else if (ParseInt(l.operand, &n)) {
                        v = static_cast<int32_t>(n);
                    } else {
                        return Fail(l.number, "a number is wanted");
                    }
                    Word(word | 0x40000000u);
                    Bytes(&v, 4);
                    return true;
                }
                case 3: {
                    if (!ParseInt(l.operand, &n)) return Fail(l.number, "a number is wanted");
                    Word(word | 0x40000000u);
                    Bytes(&n, 8);
                    return true;
                }
                case 6:
                case 7: {
                    if (l.operand.size() < 2 || l.operand.front() != '"' || l.operand.back() != '"')
                        return Fail(l.number, "a string is written in quotation marks");
                    std::string text = l.operand.substr(1, l.operand.size() - 2);
                    int32_t v = (r_ && r_->string) ? r_->string(text) : 0;
                    Word(word | 0x40000000u);
                    out_->strings.push_back({text, 0, at + 4});
                    Bytes(&v, 4);
                    return true;
                }
                case 15:
                    if (!ParseInt(l.operand, &n)) return Fail(l.number, "a number is wanted");
                    Word(word | (static_cast<uint32_t>(n) & 0xFFFF));
                    return true;
                default:
                    return Fail(l.number, "push cannot take that type");
            }
        }
        // push.i, pushv, dup and call.v (its argument count) take an immediate; the rest nothing.
        if (opcode == 0x84 || opcode == 0x80 || opcode == 0x86 || opcode == 0x99) {
            if (!ParseInt(l.operand, &n)) return Fail(l.number, "a number is wanted");
            Word(word | (static_cast<uint32_t>(n) & 0xFFFF));
            return true;
        }
        // An operator may name its mode (the script-object forms): add.v.v 1.
        if (opcode >= 0x07 && opcode <= 0x14 && !l.operand.empty()) {
            if (!ParseInt(l.operand, &n) || n < 0 || n > 15) return Fail(l.number, "an operator's mode is 0 to 15");
            Word(word | static_cast<uint32_t>(n) << 8);
            return true;
        }
        if (!l.operand.empty()) return Fail(l.number, "unexpected operand " + l.operand);
        Word(word);
        return true;
    }

    Assembly* out_;
    const AssemblyResolver* r_;
    std::map<std::string, uint32_t> labels_;
    std::vector<uint32_t> offsets_;
    int32_t position_ = 0;
};

}  // namespace

bool Assemble(const std::string& text, Assembly* out, const AssemblyResolver* resolver) {
    *out = Assembly{};
    Assembler a(out, resolver);
    return a.Run(text);
}

int32_t AddCode(GameData& g, const std::string& name, const Assembly& code, uint16_t locals, uint16_t arguments,
                std::string* error) {
    g.writeCode = true;
    const int32_t index = static_cast<int32_t>(g.code.size());
    CodeEntry entry{name, code.bytecode, locals, arguments};
    for (const AssemblyUse& s : code.strings)
        g.codeStrings.push_back({index, s.offset, s.name});
    for (const AssemblyUse& v : code.variables) {
        const int32_t scope = v.target == -5 ? -5 : v.target == -7 ? -7 : -1;
        Variable* found = nullptr;
        for (Variable& d : g.variables)
            if (d.name == v.name && d.instanceType == scope && d.id != -6) found = &d;
        if (!found)
            for (Variable& d : g.variables)
                if (d.name == v.name && d.id == -6) found = &d;
        if (!found) {
            if (error) *error = "variable " + v.name + " is not declared";
            return -1;
        }
        found->occurrences.push_back({index, v.offset});
    }
    for (const AssemblyUse& f : code.functions) {
        auto it = std::find_if(g.functions.begin(), g.functions.end(), [&](const Function& x) { return x.name == f.name; });
        if (it == g.functions.end()) {
            g.functions.push_back({f.name, {}});
            it = g.functions.end() - 1;
        }
        it->occurrences.push_back({index, f.offset});
    }
    g.code.push_back(std::move(entry));
    return index;
}

}  // namespace gamedata
