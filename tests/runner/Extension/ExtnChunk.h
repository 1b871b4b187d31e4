// Builds an EXTN chunk for the data-file writer from a small description of packages.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GameDataWriter.h"

namespace extn {

struct Function {
    std::string name;
    int32_t id = 0;
    int32_t callingKind = 12;
    int32_t returnKind = 2;
    std::string external;
    std::vector<int32_t> kinds;
};
struct File {
    std::string fileName;
    std::string finalFunction, initFunction;
    int32_t kind = 1;
    std::vector<Function> functions;
};
struct Package {
    std::string name, second, third;
    std::vector<File> files;
    bool absent = false;  // an empty entry of the package table
};

class ChunkBuilder {
public:
    gamedata::RawChunk Build(const std::vector<Package>& packages) {
        c = gamedata::RawChunk{"EXTN", {}, {}, {}};
        Word(static_cast<uint32_t>(packages.size()));
        const uint32_t list = Reserve(packages.size());
        for (size_t i = 0; i < packages.size(); ++i) {
            if (packages[i].absent) continue;
            Offset(list + 4 * static_cast<uint32_t>(i));
            const Package& p = packages[i];
            Text(p.name);
            Text(p.second);
            Text(p.third);
            Word(static_cast<uint32_t>(p.files.size()));
            const uint32_t files = Reserve(p.files.size());
            for (size_t f = 0; f < p.files.size(); ++f) {
                Offset(files + 4 * static_cast<uint32_t>(f));
                const File& file = p.files[f];
                Text(file.fileName);
                Text(file.finalFunction);
                Text(file.initFunction);
                Word(static_cast<uint32_t>(file.kind));
                Word(static_cast<uint32_t>(file.functions.size()));
                const uint32_t functions = Reserve(file.functions.size());
                for (size_t n = 0; n < file.functions.size(); ++n) {
                    Offset(functions + 4 * static_cast<uint32_t>(n));
                    const Function& fn = file.functions[n];
                    Text(fn.name);
                    Word(static_cast<uint32_t>(fn.id));
                    Word(static_cast<uint32_t>(fn.callingKind));
                    Word(static_cast<uint32_t>(fn.returnKind));
                    Text(fn.external);
                    Word(static_cast<uint32_t>(fn.kinds.size()));
                    for (int32_t k : fn.kinds)
                        Word(static_cast<uint32_t>(k));
                }
            }
        }
        return c;
    }

private:
    uint32_t Pos() const { return static_cast<uint32_t>(c.bytes.size()); }
    void Word(uint32_t v) {
        uint8_t b[4];
        memcpy(b, &v, 4);
        c.bytes.insert(c.bytes.end(), b, b + 4);
    }
    uint32_t Reserve(size_t words) {
        const uint32_t at = Pos();
        for (size_t i = 0; i < words; ++i)
            Word(0);
        return at;
    }
    // The word at `at` points at the next record.
    void Offset(uint32_t at) {
        const uint32_t here = Pos();
        memcpy(&c.bytes[at], &here, 4);
        c.chunkOffsets.push_back(at);
    }
    void Text(const std::string& text) {
        c.strings.emplace_back(Pos(), text);
        Word(0);
    }
    gamedata::RawChunk c;
};

inline gamedata::RawChunk Chunk(const std::vector<Package>& packages) {
    return ChunkBuilder().Build(packages);
}

}  // namespace extn
