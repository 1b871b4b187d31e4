// The console's and the start-up's tests run on the match controller's fixture (the game's own
// data file, headless backends, a save area and game folder of the test's own), in a room of
// their choosing.
#pragma once

#include <string>

#include "game/match/ControllerFixture.h"

namespace console_test {

class ConsoleTest : public match_test::ControllerTest {
protected:
    void SetUp() override;
    // The match room without its creation code: a room with nothing in it.
    void StartEmptyRoom();
    // A room as the game enters it, its instances' Create events run.
    void StartRoom(int32_t room);
    // Files: the game folder (beside the game data) and the save area.
    void WriteGameFile(const std::string& name, const std::string& text) const;
    void WriteSaveFile(const std::string& name, const std::string& text) const;
    std::string ReadSaveFile(const std::string& name) const;
    bool SaveFileExists(const std::string& name) const;
    // The content archives the build writes beside the game, copied into the game folder.
    void CopyContentArchives() const;
    // A key goes down (and up) as the window sends it.
    void PressKey(int key);
    void ReleaseKey(int key);
    // The console's text lines, newest first.
    std::vector<std::string> ConsoleLines() const;
    // The index of the room the game is in.
    static int32_t RoomIndex();
    static double Builtin(CInstance* instance, wq::BuiltinVar var) { return wq::Slot(instance, var).Get().Real(); }
    double DisplayWidth() const;
    double DisplayHeight() const;
};

}  // namespace console_test
