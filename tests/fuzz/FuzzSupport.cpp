#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Files/Background/Background_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Base/Base_Random.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_Compiled.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Language/Language_Main.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Run/Run_Save.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "fuzz/FuzzTarget.h"

namespace {
class QuietConsole : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};
QuietConsole g_quiet;
std::string g_scratch;
}  // namespace

const char* Fuzz_ScratchFolder() {
    if (g_scratch.empty()) {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/isofront_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        g_scratch = pattern;
        // Removed when the process ends normally (a crash leaves it for the post-mortem).
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_scratch, ignored);
        });
    }
    return g_scratch.c_str();
}

void Fuzz_EmptyScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Fuzz_ScratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void Fuzz_SilenceConsoles() {
    TraceConsole = &g_quiet;
    MessageConsole = &g_quiet;
}

void Fuzz_IgnoreFatalErrors() {
    Error_SetHandlers({[](const char*, bool) {}, [](int) {}, nullptr});
    Error_ResetState();
}

void Fuzz_ResetRuntime() {
    Runtime_ResetAll();
}
