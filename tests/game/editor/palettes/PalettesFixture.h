// The palettes' fixture: the placed objects' fixture (editor unlocked, client on socket 77, relay)
// with the palettes the editor built at its start removed, buttons made where a test wants them,
// the pointer placed in view pixels and the UI sounds and packets read back.
//
//   StartPalettes();
//   CInstance* b = NewButton(obj::waypoint_s, 0, 0);   // created, laid out, shown (alarm 0)
//   At(1712 + 30, 110);                                 // the pointer on its tile
//   ForAll(obj::waypoint_s, EVENT_MOUSE, 53);           // a left press reaches every button
#pragma once

#include <vector>

#include "Files/Object/Object_Instance.h"
#include "game/editor/placed/PlacedFixture.h"

namespace palettes_test {

inline constexpr int32_t kPaletteObjects[] = {wq::obj::tile_s,    wq::obj::unit_s,   wq::obj::waypoint_s,
                                              wq::obj::trigger_s, wq::obj::light_s,  wq::obj::resource_s,
                                              wq::obj::deb_s,     wq::obj::eraser_s, wq::obj::soundscape_s,
                                              wq::obj::tile_ed_s, wq::obj::unit_ed_s};

class PalettesTest : public placed_test::PlacedTest {
protected:
    void StartPalettes() {
        StartPlaced();
        wq::Of(wq::obj::audio_engine, wq::iv::ui_max) = 100;
        for (int32_t object : kPaletteObjects)
            DestroyAll(object);
        Var(editor, wq::iv::list_type) = 1;
    }
    static CInstance* NewButton(int32_t object, double column, double row) {
        CInstance* b = Make(object);
        wq::Slot(b, wq::iv::xxx) = column;
        wq::Slot(b, wq::iv::yyy) = row;
        Perform(b, EVENT_ALARM, 0);
        return b;
    }
    double ViewX() const { return wq::Slot(editor, wq::bv::view_xview, 0).Real(); }
    double ViewY() const { return wq::Slot(editor, wq::bv::view_yview, 0).Real(); }
    // The pointer at view pixel (vx, vy).
    void At(double vx, double vy) { PointAt(ViewX() + vx, ViewY() + vy); }
    std::vector<double> UiSounds() const {
        return Numbers(wq::Of(wq::obj::audio_engine, wq::iv::ui_list).Get());
    }
    size_t SoundCount(int32_t sound) const {
        size_t n = 0;
        for (double s : UiSounds())
            n += s == sound;
        return n;
    }
    std::vector<std::vector<uint32_t>> Sent() const {
        std::vector<std::vector<uint32_t>> out;
        for (const auto& p : packets)
            out.push_back(U32s(p));
        return out;
    }
    static bool Picked(CInstance* b) { return Real(b, wq::iv::selected) == 1; }
};

}  // namespace palettes_test
