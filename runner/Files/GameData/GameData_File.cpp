#include "Files/GameData/GameData_File.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Value.h"
#include "Files/Extension/Extension.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Interpreter/VM.h"
#include "Files/Language/Language_Main.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Shader/Shader.h"
#include "Files/Sound/Sound.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/View/View.h"
#include "Platform/MemoryManager.h"

GameDataHeader GameData_Header;
int32_t FormatVersion = 0;
bool GameVersion2 = false;
bool ScriptObjectMode = false;
bool GameData_NewLayout = false;
int32_t GameData_Generation = 800;
bool GameData_SteamBuild = false;
bool GameData_ForceWindowed = false;
GameDataView GameData_File;

namespace {

// ---- Chunk tags ----
enum class Tag {
    GEN8,
    GEN7,
    GENL,
    OPTN,
    LANG,
    EXTN,
    SOND,
    AUDO,
    AGRP,
    SPRT,
    BGND,
    PATH,
    SCPT,
    GLOB,
    SHDR,
    FONT,
    TMLN,
    OBJT,
    ROOM,
    TPAG,
    CODE,
    FUNC,
    TXTR,
    VARI,
    STRG,
    DAFL,
    HELP,
    RASP,
    PSPS,
    STAT,
    Count
};
constexpr const char* kTagNames[] = {"GEN8", "GEN7", "GENL", "OPTN", "LANG", "EXTN", "SOND", "AUDO",
                                     "AGRP", "SPRT", "BGND", "PATH", "SCPT", "GLOB", "SHDR", "FONT",
                                     "TMLN", "OBJT", "ROOM", "TPAG", "CODE", "FUNC", "TXTR", "VARI",
                                     "STRG", "DAFL", "HELP", "RASP", "PSPS", "STAT"};
static_assert(sizeof kTagNames / sizeof kTagNames[0] == static_cast<size_t>(Tag::Count));

int TagIndex(const char* tag) {
    for (int i = 0; i < static_cast<int>(Tag::Count); ++i)
        if (memcmp(kTagNames[i], tag, 4) == 0) return i;
    return -1;
}
bool IsHeader(int tag) {
    return tag == static_cast<int>(Tag::GEN8) || tag == static_cast<int>(Tag::GEN7) ||
           tag == static_cast<int>(Tag::GENL);
}

// Chunks other areas read, with the reset of each area's manager.
struct AreaChunk {
    Tag tag;
    bool (*read)(GameDataView& file, uint32_t offset, uint32_t length);
    void (*reset)();
};
constexpr AreaChunk kAreaChunks[] = {
    {Tag::EXTN, EXTN_Load, Extension_Init}, {Tag::SOND, SOND_Load, Sound_Init},
    {Tag::AUDO, AUDO_Load, Audio_ClearData},     {Tag::AGRP, AGRP_Load, AudioGroup_Init},
    {Tag::SPRT, SPRT_Load, Sprite_Init},    {Tag::BGND, BGND_Load, Background_Init},
    {Tag::PATH, PATH_Load, Path_Init},      {Tag::SHDR, SHDR_Load, Shader_Init},
    {Tag::FONT, FONT_Load, Font_Init},
};

const AreaChunk* AreaChunkOf(Tag tag) {
    for (const AreaChunk& c : kAreaChunks)
        if (c.tag == tag) return &c;
    return nullptr;
}

char g_lastError[1100];

// ---- Tables kept by the pre-pass ----
std::vector<uint32_t> g_strings;  // text offsets
bool g_hasBytecode = false;
std::vector<uint32_t> g_codeEntries;  // entry offsets
bool g_codeChunkKnown = false;
uint32_t g_codeChunkOffset = 0, g_codeChunkLength = 0;
uint32_t g_variChunkOffset = 0, g_variChunkWords = 0;

std::vector<TexturePageEntry> g_pages;
std::vector<std::pair<uint32_t, int32_t>> g_pageByOffset;  // sorted by file offset
std::vector<int32_t> g_textureSlots;

// Texts handed out and words patched, kept from the pre-pass to the end of the main pass.
GameDataMarks g_marks;
const uint8_t* g_markedData = nullptr;
uint32_t g_markedSize = 0;

void SetLastError(const char* detail) {
    snprintf(g_lastError, sizeof g_lastError, "Error on load\n%s\n",
             detail && *detail ? detail : "invalid game data");
}

void FreeHeaderTexts(GameDataHeader& h) {
    MemoryManager::Free(h.configName);
    MemoryManager::Free(h.projectName);
    MemoryManager::Free(h.displayName);
    h = GameDataHeader();
}

char* CopyText(const char* text) {
    return text ? String_Duplicate(text) : nullptr;
}

// Reads the header record into `h` (texts copied). Fields a format does not have keep their
// defaults; a field the format has must fit inside the record.
bool ParseHeader(GameDataView& file, uint32_t offset, uint32_t length, GameDataHeader* h) {
    FreeHeaderTexts(*h);
    if (!file.Contains(offset, length) || length < 48)
        return file.Fail("the header record is cut short (%u bytes)", length);
    const uint8_t* r = file.Data() + offset;
    auto fits = [&](uint32_t at, uint32_t bytes) { return static_cast<uint64_t>(at) + bytes <= length; };
    auto text = [&](uint32_t at, const char* what, const char** out) {
        return file.Text(GameData_LoadU32(r + at), out, what);
    };
    h->present = true;
    h->debugFlag = r[GEN8_DEBUG];
    h->formatVersion = r[GEN8_FORMAT];
    const char* fileName = nullptr;
    const char* config = nullptr;
    const char* project = nullptr;
    if (!text(GEN8_FILE_NAME, "the game's file name", &fileName) ||
        !text(GEN8_CONFIG, "the configuration name", &config) ||
        !text(GEN8_PROJECT, "the project name", &project))
        return false;
    h->fileName = fileName;
    h->configName = CopyText(config);
    h->projectName = CopyText(project);
    h->lastInstanceId = GameData_LoadI32(r + GEN8_LAST_INSTANCE);
    h->lastTileId = GameData_LoadI32(r + GEN8_LAST_TILE);
    h->gameId = GameData_LoadI32(r + GEN8_GAME_ID);
    memcpy(h->guid, r + GEN8_GUID, sizeof h->guid);
    h->major = GameData_LoadI32(r + GEN8_MAJOR);
    const int32_t format = h->formatVersion;
    if (format >= 8) {
        if (!fits(GEN8_INFO, 4)) return file.Fail("the header record is cut short (%u bytes)", length);
        h->minor = GameData_LoadI32(r + GEN8_MINOR);
        h->release = GameData_LoadI32(r + GEN8_RELEASE);
        h->build = GameData_LoadI32(r + GEN8_BUILD);
        h->windowWidth = GameData_LoadI32(r + GEN8_WIDTH);
        h->windowHeight = GameData_LoadI32(r + GEN8_HEIGHT);
        h->infoFlags = GameData_LoadU32(r + GEN8_INFO);
        if (GameData_ForceWindowed) h->infoFlags &= ~GEN8_INFO_FULLSCREEN;
    }
    uint32_t need = format >= 14   ? GEN8_FIELD_124 + 4
                    : format >= 13 ? GEN8_STEAM_ID + 4
                    : format >= 12 ? GEN8_FEATURES + 8
                    : format >= 11 ? GEN8_FIELD_104 + 8
                    : format >= 10 ? GEN8_DISPLAY_NAME + 4
                                   : 0;
    if (!fits(0, need)) return file.Fail("the header record is cut short (%u bytes)", length);
    if (format >= 10) {
        const char* display = nullptr;
        if (!text(GEN8_DISPLAY_NAME, "the display name", &display)) return false;
        h->displayName = CopyText(display);
    }
    if (format >= 11) memcpy(&h->field104, r + GEN8_FIELD_104, 8);
    if (format >= 12) memcpy(&h->featureFlags, r + GEN8_FEATURES, 8);
    if (format >= 13) h->steamAppId = GameData_LoadI32(r + GEN8_STEAM_ID);
    if (format >= 14) h->field124 = GameData_LoadI32(r + GEN8_FIELD_124);
    if (format >= 14 && h->major >= 2) {
        // After the room order: five 8-byte values, then the game speed.
        if (!fits(GEN8_ROOM_COUNT, 4)) return file.Fail("the header record is cut short (%u bytes)", length);
        uint64_t rooms = GameData_LoadU32(r + GEN8_ROOM_COUNT);
        uint64_t at = GEN8_ROOM_COUNT + 4 + 4 * rooms + 40;
        if (at + 4 > length) return file.Fail("the header record is cut short before the game speed");
        h->hasGameSpeed = true;
        h->gameSpeed = GameData_LoadF32(r + at);
    }
    return true;
}

// ---- Container ----
struct ChunkList {
    GameDataChunk* chunks = nullptr;
    int32_t count = 0;
    ~ChunkList() { delete[] chunks; }
    const GameDataChunk* Find(Tag tag) const {
        for (int32_t i = 0; i < count; ++i)
            if (memcmp(chunks[i].tag, kTagNames[static_cast<int>(tag)], 4) == 0) return &chunks[i];
        return nullptr;
    }
};

// The bounds that occurrence patches of the variable and function records may touch.
bool PatchWordInCode(GameDataView& file, uint64_t at, const char* what) {
    if (!g_codeChunkKnown || at < g_codeChunkOffset ||
        at + 4 > static_cast<uint64_t>(g_codeChunkOffset) + g_codeChunkLength)
        return file.Fail("an occurrence of %s lies outside the code", what);
    return true;
}

// ---- Pre-pass tables ----
bool ReadStrings(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 5, "string", &count, &entries))
        return false;
    g_strings.clear();
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        const char* text = nullptr;
        if (entries[i] == 0) {
            g_strings.push_back(0);
            continue;
        }
        ok = file.Text(entries[i] + 4, &text, "a string-table entry");
        g_strings.push_back(entries[i] + 4);
    }
    delete[] entries;
    return ok;
}

bool ReadCodeList(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    const uint32_t entrySize = GameData_NewLayout ? 20 : 8;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, entrySize, "code entry", &count,
                         &entries))
        return false;
    g_codeEntries.assign(entries, entries + count);
    delete[] entries;
    for (int32_t i = 0; i < count; ++i) {
        if (g_codeEntries[i] == 0) return file.Fail("code entry %d is missing", i);
        GameDataCodeEntry entry;
        const char* name = nullptr;
        if (!file.Text(GameData_LoadU32(file.Data() + g_codeEntries[i]), &name, "a code entry's name"))
            return false;
        if (!GameData_GetCodeEntry(i, &entry))
            return file.Fail("the bytecode of code entry %d (%s) lies outside the file", i, name ? name : "");
    }
    return true;
}

void LoadCodeEntry(CCode* code, int32_t index) {
    GameDataCodeEntry entry;
    if (!GameData_GetCodeEntry(index, &entry)) return;
    code->name = entry.name;
    code->startOffset = entry.startOffset;
    code->localCount = entry.localCount;
    code->argumentCount = entry.argumentCount;
    code->code = Interpreter_BufferForCodeEntry(index);
}

// ---- Reset ----
void RunReset(Tag tag) {
    AreaChunkOf(tag)->reset();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool GameData_SkipChunk(const char* tag) {
    TraceConsole->Output("WARNING: no reader for chunk %s; skipped\n", tag);
    return true;
}


const char* GameData_LastError() {
    return g_lastError;
}

void GameData_ReportLoadError(const char* text) {
    TraceConsole->Output("%s", text);
    Error_ShowMessage(text, true);
    ErrorHandlers handlers = Error_GetHandlers();
    if (ChainedGameRunning) {
        if (handlers.endGame) handlers.endGame();
    } else if (handlers.terminate) {
        handlers.terminate(1);
    }
}

int32_t GameData_StringCount() {
    return static_cast<int32_t>(g_strings.size());
}
const char* GameData_String(int32_t index) {
    if (index < 0 || index >= GameData_StringCount() || g_strings[index] == 0) return nullptr;
    return reinterpret_cast<const char*>(GameData_File.Data() + g_strings[index]);
}

bool GameData_HasBytecode() {
    return g_hasBytecode;
}
int32_t GameData_CodeEntryCount() {
    return static_cast<int32_t>(g_codeEntries.size());
}

bool GameData_GetCodeEntry(int32_t index, GameDataCodeEntry* out) {
    if (index < 0 || index >= GameData_CodeEntryCount() || GameData_File.Empty()) return false;
    const GameDataView& file = GameData_File;
    uint32_t at = g_codeEntries[index];
    if (at == 0) return false;
    const uint8_t* e = file.Data() + at;
    GameDataCodeEntry entry{};
    uint32_t nameOffset = GameData_LoadU32(e);
    uint32_t nameLength = nameOffset >= 4 && file.Contains(nameOffset - 4, 4)
                              ? GameData_LoadU32(file.Data() + nameOffset - 4)
                              : 0;
    if (nameOffset == 0 || !file.Contains(nameOffset, static_cast<uint64_t>(nameLength) + 1) ||
        file.Data()[nameOffset + nameLength] != 0)
        return false;
    entry.name = reinterpret_cast<const char*>(file.Data() + nameOffset);
    entry.length = GameData_LoadU32(e + 4);
    uint64_t start;
    if (GameData_NewLayout) {
        entry.localCount = static_cast<uint16_t>(GameData_LoadU32(e + 8) & 0xFFFF);
        entry.argumentCount = static_cast<uint16_t>(GameData_LoadU32(e + 8) >> 16);
        int64_t relative = GameData_LoadI32(e + 12);
        int64_t s = static_cast<int64_t>(at) + 12 + relative;
        if (s < 0) return false;
        start = static_cast<uint64_t>(s);
        entry.field16 = GameData_LoadU32(e + 16);
        entry.startOffset = static_cast<int32_t>(entry.field16);
    } else {
        start = static_cast<uint64_t>(at) + 8;
    }
    if (!file.Contains(start, entry.length)) return false;
    entry.bytecode = file.Data() + start;
    *out = entry;
    return true;
}

bool GameData_HasCode() {
    return CompiledCode || g_hasBytecode;
}

bool GameData_CodeIdValid(int32_t id) {
    if (id == -1) return true;
    if (CompiledCode) return id >= 0 && id < Code_GetSource().compiledCount;
    if (g_hasBytecode) return id >= 0 && id < GameData_CodeEntryCount();
    return true;  // no code: ids are not used
}

int32_t GameData_TexturePageCount() {
    return static_cast<int32_t>(g_pages.size());
}
TexturePageEntry* GameData_TexturePage(int32_t index) {
    return (index >= 0 && index < GameData_TexturePageCount()) ? &g_pages[index] : nullptr;
}
TexturePageEntry* GameData_FindTexturePage(uint32_t fileOffset) {
    if (fileOffset == 0) return nullptr;
    auto it =
        std::lower_bound(g_pageByOffset.begin(), g_pageByOffset.end(), std::make_pair(fileOffset, INT32_MIN));
    if (it == g_pageByOffset.end() || it->first != fileOffset) return nullptr;
    return &g_pages[it->second];
}
int32_t GameData_TextureCount() {
    return static_cast<int32_t>(g_textureSlots.size());
}
int32_t GameData_TextureSlot(int32_t index) {
    return (index >= 0 && index < GameData_TextureCount()) ? g_textureSlots[index] : -1;
}

// ---- Container ----

bool GameData_ParseContainer(GameDataView& file, GameDataChunk** chunks, int32_t* count) {
    *chunks = nullptr;
    *count = 0;
    const uint32_t size = file.Size();
    if (file.Empty() || size < 8) return file.Fail("the game data file is too short (%u bytes)", size);
    const uint8_t* d = file.Data();
    if (memcmp(d, "FORM", 4) != 0) return file.Fail("the game data file does not start with FORM");
    uint32_t declared = GameData_LoadU32(d + 4);
    if (declared != size - 8)
        return file.Fail("the game data file's header gives a length of %u, but %u bytes follow it", declared,
                         size - 8);

    std::vector<GameDataChunk> list;
    bool seen[static_cast<int>(Tag::Count)] = {};
    uint64_t at = 8;
    while (at < size) {
        if (size - at < 8)
            return file.Fail("the chunk header at offset %llu is cut short",
                             static_cast<unsigned long long>(at));
        GameDataChunk c{};
        memcpy(c.tag, d + at, 4);
        c.tag[4] = 0;
        for (int i = 0; i < 4; ++i)
            if (static_cast<unsigned char>(c.tag[i]) < 32 || static_cast<unsigned char>(c.tag[i]) > 126)
                c.tag[i] = '?';
        c.length = GameData_LoadU32(d + at + 4);
        c.offset = static_cast<uint32_t>(at + 8);
        int tag = TagIndex(c.tag);
        if (tag < 0) {
            TraceConsole->Output("unknown Chunk %s:%d\n", c.tag,
                                 static_cast<int32_t>(GameData_LoadU32(d + at)));
            return file.Fail("unknown chunk \"%s\" at offset %llu", c.tag,
                             static_cast<unsigned long long>(at));
        }
        if (c.length > size - c.offset)
            return file.Fail("chunk %s at offset %llu (%u bytes) runs past the end of the file", c.tag,
                             static_cast<unsigned long long>(at), c.length);
        bool header = IsHeader(tag);
        if (list.empty() && !header)
            return file.Fail("the game data file does not start with its header (found %s)", c.tag);
        if (seen[tag] || (header && !list.empty())) return file.Fail("chunk %s appears twice", c.tag);
        if (tag == static_cast<int>(Tag::TPAG) && seen[static_cast<int>(Tag::TXTR)])
            return file.Fail("chunk TPAG must come before TXTR");
        seen[tag] = true;
        list.push_back(c);
        at = static_cast<uint64_t>(c.offset) + c.length;
    }
    if (list.empty() || list.front().length == 0) return file.Fail("the game data file has no header");
    *chunks = new GameDataChunk[list.size()];
    std::copy(list.begin(), list.end(), *chunks);
    *count = static_cast<int32_t>(list.size());
    return true;
}

// ---- Readers ----

bool GEN8_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    if (!ParseHeader(file, offset, length, &GameData_Header)) return false;
    const GameDataHeader& h = GameData_Header;
    FormatVersion = h.formatVersion;
    GameData_NewLayout = FormatVersion >= 15;
    GameVersion2 = h.major >= 2;
    Room_SetLastInstanceId(h.lastInstanceId);
    Room_SetLastTileId(h.lastTileId);
    if (!RoomOrder_Load(file, offset, length, FormatVersion)) return false;
    if (ScriptObjectMode) ScriptObject_InitStandard();
    if (h.hasGameSpeed) MasterTimingSource.SetFPS(h.gameSpeed);
    return true;
}

bool VARI_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    if (!file.Contains(offset, length)) return file.Fail("the variable record lies outside the file");
    const uint8_t* r = file.Data() + offset;
    uint32_t entrySize = GameData_NewLayout ? 20 : 12;
    uint32_t first = 0;
    Code_Variable_NewLayout = GameData_NewLayout;  // names by scope and slot
    int32_t globals = 0, instances = 0;
    if (GameData_NewLayout) {
        if (length < 12) return file.Fail("the variable record is cut short");
        globals = GameData_LoadI32(r);
        instances = GameData_LoadI32(r + 4);
        int32_t locals = GameData_LoadI32(r + 8);
        if (instances == 0) instances = 2;
        if (globals < 0 || instances < 0 || locals < 0 || globals > 1000000 || instances > 1000000)
            return file.Fail("the variable record gives impossible counts (%d, %d, %d)", globals, instances,
                             locals);
        Code_Variable_SetCounts(globals, instances);
        TraceConsole->Output("got %d global variables\n", globals);
        TraceConsole->Output("got %d instance variables\n", instances);
        TraceConsole->Output("got %d local variables\n", locals);
        first = 12;
    }
    if ((length - first) % entrySize != 0) return file.Fail("the variable record has a partial entry");
    for (uint32_t at = first; at < length; at += entrySize) {
        const uint8_t* e = r + at;
        const char* name = nullptr;
        if (!file.Text(GameData_LoadU32(e), &name, "a variable's name")) return false;
        if (!name) return file.Fail("a variable has no name");
        int32_t id;
        uint32_t occurrences, o;
        if (GameData_NewLayout) {
            int32_t type = GameData_LoadI32(e + 4);
            int32_t slot = GameData_LoadI32(e + 8);
            int32_t scope = slot == VARIABLE_SCOPE_BUILTIN ? slot : type;
            if (scope == VARIABLE_SCOPE_GLOBAL && (slot < 0 || slot >= globals))
                return file.Fail("global variable %s has slot %d of %d", name, slot, globals);
            if (scope == VARIABLE_SCOPE_INSTANCE && (slot < 0 || slot >= instances))
                return file.Fail("instance variable %s has slot %d of %d", name, slot, instances);
            if (scope != VARIABLE_SCOPE_BUILTIN && slot < 0)
                return file.Fail("variable %s has slot %d", name, slot);
            id = Code_Variable_Register(name, scope, slot);
            occurrences = GameData_LoadU32(e + 12);
            o = GameData_LoadU32(e + 16);
        } else {
            id = Code_Variable_Find(name);
            occurrences = GameData_LoadU32(e + 4);
            o = GameData_LoadU32(e + 8);
        }
        if (id < 0) return file.Fail("Unable to find variable %s", name);
        if (occurrences > file.Size() / 4)
            return file.Fail("variable %s claims %u occurrences", name, occurrences);
        const int bits = GameData_NewLayout ? 28 : 29;
        uint64_t position = o;
        for (uint32_t k = 0; k < occurrences; ++k) {
            uint64_t word = position + 4;
            if (!PatchWordInCode(file, word, name)) return false;
            uint32_t w = GameData_LoadU32(file.Data() + word);
            if (!file.PatchWord(word, (w & 0xF0000000u) | (static_cast<uint32_t>(id) & 0x0FFFFFFFu),
                                "an occurrence of a variable"))
                return false;
            int32_t advance = static_cast<int32_t>(w << (32 - bits)) >> (32 - bits);
            int64_t next = static_cast<int64_t>(position) + advance;
            if (next < 0) return file.Fail("an occurrence of variable %s lies outside the code", name);
            position = static_cast<uint64_t>(next);
        }
    }
    return true;
}

bool FUNC_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    if (!file.Contains(offset, length)) return file.Fail("the function record lies outside the file");
    const uint8_t* r = file.Data() + offset;
    uint32_t first = 0, end = length;
    if (GameData_NewLayout) {
        if (length < 4) return file.Fail("the function record is cut short");
        uint32_t count = GameData_LoadU32(r);
        if (static_cast<uint64_t>(count) * 12 > length - 4)
            return file.Fail("the function record claims %u functions, more than it holds", count);
        first = 4;
        end = 4 + count * 12;
    } else if (length % 12 != 0) {
        return file.Fail("the function record has a partial entry");
    }
    for (uint32_t at = first; at < end; at += 12) {
        const uint8_t* e = r + at;
        const char* name = nullptr;
        if (!file.Text(GameData_LoadU32(e), &name, "a function's name")) return false;
        int id = -1;
        if (!name || !Function_Find(name, &id) || id < 0)
            return file.Fail("Unable to find function %s", name ? name : "");
        uint32_t occurrences = GameData_LoadU32(e + 4);
        if (occurrences > file.Size() / 4)
            return file.Fail("function %s claims %u occurrences", name, occurrences);
        uint64_t position = GameData_LoadU32(e + 8);
        for (uint32_t k = 0; k < occurrences; ++k) {
            uint64_t word = position + 4;
            if (!PatchWordInCode(file, word, name)) return false;
            int32_t old = GameData_LoadI32(file.Data() + word);
            if (!file.PatchWord(word, static_cast<uint32_t>(id), "an occurrence of a function")) return false;
            int64_t next = static_cast<int64_t>(position) + old;
            if (next < 0) return file.Fail("an occurrence of function %s lies outside the code", name);
            position = static_cast<uint64_t>(next);
        }
    }
    if (!GameData_NewLayout || end == length) return true;

    // Local variable names per code entry: u32 record count, then records
    // {u32 local count n, code name, n local names}.
    GameDataRecord tables(file, static_cast<uint64_t>(offset) + end, static_cast<uint64_t>(offset) + length,
                          "the local variable tables");
    uint32_t records;
    if (!tables.U32(&records)) return false;
    std::vector<const char*> names;
    for (uint32_t i = 0; i < records; ++i) {
        uint32_t n;
        const char* codeName = nullptr;
        if (!tables.U32(&n) || !tables.Text(&codeName) || !tables.Has(4ull * n)) return false;
        names.assign(n, nullptr);
        for (uint32_t k = 0; k < n; ++k)
            if (!tables.Text(&names[k])) return false;
        Code_Variable_AddLocalNames(codeName ? codeName : "", static_cast<int32_t>(n), names.data());
    }
    return true;
}

bool CODE_Fixup(GameDataView& file, uint32_t, uint32_t) {
    if (GameData_NewLayout) return true;
    static const uint8_t kNewOpcode[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                           20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
    static const uint32_t kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < GameData_CodeEntryCount(); ++i) {
        GameDataCodeEntry entry;
        if (!GameData_GetCodeEntry(i, &entry)) return file.Fail("code entry %d lies outside the file", i);
        const uint64_t start = static_cast<uint64_t>(entry.bytecode - file.Data());
        for (uint64_t at = 0; at + 4 <= entry.length;) {
            uint32_t w = GameData_LoadU32(file.Data() + start + at);
            uint32_t old = (w >> 24) & 0x1F;
            uint32_t now = kNewOpcode[old];
            uint32_t rewritten = (w & ~(0x1Fu << 24)) | (now << 24);
            if (now == 21) rewritten = (rewritten & ~(0xFFu << 8)) | (((old - 16) & 0xFF) << 8);
            if (!file.PatchWord(start + at, rewritten, "the bytecode fix-up")) return false;
            at += 4;
            if (w & (1u << 30)) at += kOperandSize[(w >> 16) & 0xF];
        }
    }
    return true;
}

bool TPAG_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, TPAG_ENTRY_SIZE,
                         "texture page entry", &count, &entries))
        return false;
    g_pages.assign(static_cast<size_t>(count), TexturePageEntry{});
    g_pageByOffset.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == 0) continue;
        const uint8_t* e = file.Data() + entries[i];
        int16_t* fields = &g_pages[i].x;
        int16_t values[11];
        for (int k = 0; k < 11; ++k)
            values[k] = GameData_LoadI16(e + 2 * k);
        memcpy(fields, values, sizeof values);
        g_pageByOffset.emplace_back(entries[i], i);
    }
    delete[] entries;
    std::sort(g_pageByOffset.begin(), g_pageByOffset.end());
    return true;
}

bool TXTR_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 8, "texture", &count, &entries))
        return false;
    g_textureSlots.assign(static_cast<size_t>(count), -1);
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        uint32_t flags = GameData_LoadU32(file.Data() + entries[i]);
        uint32_t png = GameData_LoadU32(file.Data() + entries[i] + 4);
        if (png == 0) continue;
        if (!file.Contains(png, 1)) {
            ok = file.Fail("the image of texture %d lies outside the file", i);
            break;
        }
        g_textureSlots[i] = GR_Texture_CreateFromImageFile(file.Data() + png, file.Size() - png,
                                                           static_cast<int32_t>(flags & 1));
    }
    delete[] entries;
    if (!ok) return false;
    for (TexturePageEntry& page : g_pages) {
        if (page.page >= 0 && page.page < count)
            page.page = static_cast<int16_t>(g_textureSlots[page.page]);
        else
            TraceConsole->Output("what!!!!\n");
    }
    return true;
}

// ---- Passes ----

void GameData_ResetManagers() {
    RunReset(Tag::SOND);
    RunReset(Tag::SPRT);
    RunReset(Tag::BGND);
    RunReset(Tag::PATH);
    Script_FreeAll();
    RunReset(Tag::FONT);
    TimeLine_Init();
    Object_Init();
    Room_Init();
    Options_SetDefaults();
    RunReset(Tag::EXTN);
    RunReset(Tag::AUDO);
    RunReset(Tag::AGRP);
    RunReset(Tag::SHDR);
    Language_Free();
    Code_FreeAll();
    Interpreter_FreeCodeEntryBuffers();
    g_pages.clear();
    g_pageByOffset.clear();
    g_textureSlots.clear();
}

void GameData_ResetPaths() {
    RunReset(Tag::PATH);
}

void GameData_Forget() {
    GameData_File = GameDataView();
    g_marks.Release();
    g_markedData = nullptr;
    FreeHeaderTexts(GameData_Header);
    FormatVersion = 0;
    GameVersion2 = false;
    ScriptObjectMode = false;
    GameData_NewLayout = false;
    GameData_Generation = 800;
    GameData_SteamBuild = false;
    g_strings.clear();
    g_hasBytecode = false;
    Interpreter_FreeCodeEntryBuffers();
    g_codeEntries.clear();
    g_codeChunkKnown = false;
    g_codeChunkOffset = g_codeChunkLength = 0;
    g_variChunkOffset = g_variChunkWords = 0;
    g_pages.clear();
    g_pageByOffset.clear();
    g_textureSlots.clear();
    g_lastError[0] = 0;
}

bool GameData_PrePass(uint8_t* data, uint32_t size) {
    GameData_Forget();
    GameData_File = GameDataView(data, size);
    g_marks.Reset(size);
    g_markedData = data;
    g_markedSize = size;
    GameData_File.AttachMarks(&g_marks);
    GameDataView& file = GameData_File;
    ChunkList list;
    bool ok = GameData_ParseContainer(file, &list.chunks, &list.count);
    if (const GameDataChunk* code = ok ? list.Find(Tag::CODE) : nullptr) {
        g_codeChunkKnown = true;
        g_codeChunkOffset = code->offset;
        g_codeChunkLength = code->length;
    }
    for (int32_t i = 0; ok && i < list.count; ++i) {
        const GameDataChunk& c = list.chunks[i];
        if (c.length == 0) continue;
        int tag = TagIndex(c.tag);
        if (tag == static_cast<int>(Tag::STRG)) {
            TraceConsole->Output("ID_STRG\n");
            ok = ReadStrings(file, c.offset, c.length);
        } else if (IsHeader(tag)) {
            TraceConsole->Output("Get Header Information\n");
            ok = ParseHeader(file, c.offset, c.length, &GameData_Header);
            if (!ok) break;
            const GameDataHeader& h = GameData_Header;
            FormatVersion = h.formatVersion;
            GameData_SteamBuild = (h.infoFlags & GEN8_INFO_STEAM) != 0 || ChainedGameRunning;
            ScriptObjectMode = FormatVersion >= 8 && (h.infoFlags & GEN8_INFO_SCRIPT_OBJECTS) != 0;
            GameData_NewLayout = FormatVersion >= 15;
            GameData_Generation = 800;
            GameVersion2 = h.major >= 2;
        } else if (tag == static_cast<int>(Tag::CODE)) {
            TraceConsole->Output("Code_Load()\n");
            g_hasBytecode = true;
            ok = ReadCodeList(file, c.offset, c.length);
        } else if (tag == static_cast<int>(Tag::VARI)) {
            TraceConsole->Output("VARI_Load()\n");
            ok = VARI_Load(file, c.offset, c.length);
            g_variChunkOffset = c.offset;
            g_variChunkWords = c.length / 4;
        }
    }
    if (ok && g_hasBytecode && !CompiledCode) {
        CodeSource source;
        source.bytecodeEntryCount = GameData_CodeEntryCount();
        source.loadEntry = LoadCodeEntry;
        Code_SetSource(source);
    }
    if (!ok) {
        SetLastError(file.Error());
        GameData_ResetManagers();  // whatever an earlier load left is not this game
    }
    return ok;
}

bool GameData_ProcessChunks(uint8_t* data, uint32_t size) {
    TraceConsole->Output("initialise everything!\n");
    GameData_ResetManagers();
    if (GameVersion2) View_ResetCameras();

    // The global object, sized for the larger of the global and instance counts.
    CompiledGameInfo* info = GameData_GetCompiledGame();
    int32_t globals = Code_Variable_GlobalCount();
    int32_t instances = Code_Variable_InstanceCount();
    if (info && info->globalCount > 0) globals = info->globalCount;
    if (info && info->instanceSlotCount > 0) instances = info->instanceSlotCount;
    Variable_Global_Create(std::max(globals, instances));
    if (info && info->initGlobals) info->initGlobals(GlobalObject);

    GameData_File = GameDataView(data, size);
    if (data != g_markedData || size != g_markedSize) {
        // No pre-pass of these bytes: nothing handed out or patched yet.
        g_marks.Reset(size);
        g_markedData = data;
        g_markedSize = size;
    }
    GameData_File.AttachMarks(&g_marks);
    GameDataView& file = GameData_File;
    file.ClearError();
    ChunkList list;
    bool ok = GameData_ParseContainer(file, &list.chunks, &list.count);
    if (ok) {
        if (const GameDataChunk* pages = list.Find(Tag::TPAG); pages && pages->length > 0)
            ok = TPAG_Load(file, pages->offset, pages->length);
    }
    for (int32_t i = 0; ok && i < list.count; ++i) {
        const GameDataChunk& c = list.chunks[i];
        TraceConsole->Output("Process Chunk: %s   %d\n", c.tag, static_cast<int32_t>(c.length));
        if (c.length == 0) continue;
        MemoryManager::PushTag(kTagNames[TagIndex(c.tag)]);
        switch (static_cast<Tag>(TagIndex(c.tag))) {
            case Tag::GEN7:
            case Tag::GENL:
                GameData_Generation = 700;
                ok = GEN8_Load(file, c.offset, c.length);
                break;
            case Tag::GEN8:
                ok = GEN8_Load(file, c.offset, c.length);
                break;
            case Tag::OPTN:
                ok = OPTN_Load(file, c.offset, c.length);
                break;
            case Tag::LANG:
                ok = LANG_Load(file, c.offset, c.length);
                break;
            case Tag::SCPT:
                ok = SCPT_Load(file, c.offset, c.length);
                break;
            case Tag::GLOB:
                ok = GLOB_Load(file, c.offset, c.length);
                break;
            case Tag::TMLN:
                ok = TMLN_Load(file, c.offset, c.length);
                break;
            case Tag::OBJT:
                ok = OBJT_Load(file, c.offset, c.length);
                break;
            case Tag::ROOM:
                ok = ROOM_Load(file, c.offset, c.length);
                break;
            case Tag::CODE:
                ok = CODE_Fixup(file, c.offset, c.length);
                break;
            case Tag::FUNC:
                ok = FUNC_Load(file, c.offset, c.length);
                break;
            case Tag::TXTR:
                ok = TXTR_Load(file, c.offset, c.length);
                break;
            case Tag::EXTN:
            case Tag::SOND:
            case Tag::AUDO:
            case Tag::AGRP:
            case Tag::SPRT:
            case Tag::BGND:
            case Tag::PATH:
            case Tag::SHDR:
            case Tag::FONT:
                ok = AreaChunkOf(static_cast<Tag>(TagIndex(c.tag)))->read(file, c.offset, c.length);
                break;
            default:
                break;  // TPAG (read above), VARI and STRG (pre-pass), and the unused chunks
        }
        MemoryManager::PopTag();
    }

    // Cross-checks that need every table: the room order and the rooms' instances.
    if (ok) ok = Room_CheckOrder(file);
    if (ok) ok = Room_CheckInstanceObjects(file);
    // Bytecode is checked once, whole, before anything can run it.
    if (ok && g_hasBytecode && !CompiledCode) {
        std::string refusal;
        if (!Interpreter_PrepareLoadedCode(&refusal)) ok = file.Fail("%s", refusal.c_str());
    }

    // Every patch is done: later readers of the file need no marks.
    GameData_File.AttachMarks(nullptr);
    g_marks.Release();
    g_markedData = nullptr;
    if (ok) {
        if (ScriptObjectMode) ScriptObject_CreateResourceObject();
        if (info && info->variableNames)
            for (CompiledVariableName* v = info->variableNames; v->name; ++v)
                v->id = Code_Variable_Find(v->name);
        if (info && info->builtinNames) Function_ResolveCompiledNames(info->builtinNames);
        if (info && info->kitBuiltinNames) Function_ResolveCompiledNames(info->kitBuiltinNames);
        return true;
    }
    if (!file.Failed()) file.Fail("a chunk reader failed");
    SetLastError(file.Error());
    // Nothing of a failed load stays behind.
    GameData_ResetManagers();
    return false;
}
