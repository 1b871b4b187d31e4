#include "Files/Script/Script_Class.h"

#include <cstring>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

CScript::CScript(const char* name) : name(name ? name : "") {}

CScript::~CScript() {
    CStream_Delete(textStream);
    delete code;
    MemoryManager::Free(sourceText);
}

bool CScript::Load(GameDataView& file, uint32_t offset) {
    uint32_t nameOffset, field;
    if (!file.U32(offset, &nameOffset, "a script entry") ||
        !file.U32(static_cast<uint64_t>(offset) + 4, &field, "a script entry"))
        return false;
    const char* text = nullptr;
    if (!file.Text(nameOffset, &text, "a script's name")) return false;
    name = text ? text : "";
    CStream_Delete(textStream);
    textStream = nullptr;
    delete code;
    code = nullptr;
    MemoryManager::Free(sourceText);
    sourceText = nullptr;
    if (GameData_HasCode()) {
        codeIndex = static_cast<int32_t>(field);
        if (codeIndex < 0 || !GameData_CodeIdValid(codeIndex))
            return file.Fail("script %s names code %d, outside the game's code", name, codeIndex);
        return true;
    }
    const char* source = nullptr;
    if (!file.Text(field, &source, "a script's source")) return false;
    sourceText = String_Duplicate(source ? source : "");
    return true;
}

bool CScript::Compile() {
    if (CompiledCode) {
        const CodeSource& source = Code_GetSource();
        if (!source.compiled || codeIndex < 0 || codeIndex >= source.compiledCount) return false;
        compiledEntry = &source.compiled[codeIndex];
        return true;
    }
    if (GameData_HasBytecode()) {
        delete code;
        code = new CCode(codeIndex, 0);
        return true;
    }
    return false;
}

char* CScript::GetText() const {
    if (sourceText) return String_Duplicate(sourceText);
    if (textStream && textStream->GetSize() > 0) {
        // The stored text is scrambled; undo it on a copy.
        int64_t size = textStream->GetSize();
        CStream copy(size);
        copy.Write(textStream->GetBuffer(), size);
        copy.Descramble(Stream_ScriptTextSeed, 0, size);
        char* text =
            static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(size) + 1, __FILE__, __LINE__, true));
        memcpy(text, copy.GetBuffer(), static_cast<size_t>(size));
        return text;
    }
    return static_cast<char*>(MemoryManager::Alloc(1, __FILE__, __LINE__, true));
}
