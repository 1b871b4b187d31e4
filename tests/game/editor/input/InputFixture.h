// The editor input fixture: the editor fixture with the lock released, a hidden rules editor (the
// selection block and the dialogs need one), the pointer placed in view pixels, the mouse and key
// events of editor_ui run as the runtime runs them, and an in-process loopback relay: every packet
// the editor sent goes through the match server's own check and re-encoding (sender kind 2) and is
// delivered to the client, which applies it.
//
//   StartInput();
//   At(900, 500); Press();                 // the left press at view (900, 500)
//   Held(); Release();
//   std::vector<std::vector<uint32_t>> m = Sent();   // the u32 fields of each packet, then forgotten
//   Relay();                               // the packets through the server to the client
#pragma once

#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Phases.h"
#include "editor/Editor_Kit.h"
#include "game/editor/EditorFixture.h"
#include "net/Net_Catalogue.h"
#include "net/Server_Decode.h"

namespace editor_test {

class InputTest : public EditorTest {
protected:
    void StartInput() {
        StartEditor();
        wq::Global(wq::gv::development) = 0;
        wq::Global(wq::gv::iam) = 1;
        wq::Of(wq::obj::audio_engine, wq::iv::ui_max) = 10;
        Var(editor, wq::iv::lock) = 0;
        if (IdsOf(wq::obj::obj_ruled).empty()) Make(wq::obj::obj_ruled);
        for (int32_t id : IdsOf(wq::obj::obj_ruled))
            Instance_FindById(id)->visible = false;
    }
    double ViewX() const { return wq::Slot(editor, wq::bv::view_xview, 0).Real(); }
    double ViewY() const { return wq::Slot(editor, wq::bv::view_yview, 0).Real(); }
    // The pointer at view pixel (vx, vy).
    void At(double vx, double vy) { PointAt(ViewX() + vx, ViewY() + vy); }
    void Press() { Perform(editor, EVENT_MOUSE, 53); }
    void Press(double vx, double vy) {
        At(vx, vy);
        Press();
    }
    void Held() { Perform(editor, EVENT_MOUSE, 50); }
    void RightPress() { Perform(editor, EVENT_MOUSE, 54); }
    void Release() { Perform(editor, EVENT_MOUSE, 56); }
    // A key press event; `pressed` are the keys that went down in this step.
    void Key(int key, std::initializer_list<int> pressed = {}) {
        Input({.keys = pressed});
        Perform(editor, EVENT_KEYPRESS, key);
    }
    // Ctrl as the window reports it: the step's key tables and the newest key state
    // (keyboard_check_direct).
    void HoldCtrl(bool down = true) {
        Window_PostMessage(WindowMessage_Make(down ? WM_KEYDOWN : WM_KEYUP, 17));
        Window_PumpMessages();
        HoldKey(17, down);
    }
    // The editor's cursor cell (its step event's copy of mouse_pos).
    void Cursor(int column, int row) {
        Var(editor, wq::iv::mouse_xx_z) = CellX(column, row);
        Var(editor, wq::iv::mouse_yy_z) = CellY(column, row);
    }
    std::vector<std::vector<uint32_t>> Sent() {
        std::vector<std::vector<uint32_t>> out;
        for (const std::vector<uint8_t>& p : packets)
            out.push_back(U32s(p));
        packets.clear();
        return out;
    }
    // Every captured packet through the server's check (the sender on side iam, the editor on);
    // what it takes goes to the client as the server relays it. Answers how many were relayed.
    int Relay() {
        const auto sent = packets;
        packets.clear();
        int relayed = 0;
        for (const std::vector<uint8_t>& bytes : sent) {
            const net::ServerDecoded d = net::DecodeFromClient(
                bytes.data(), bytes.size(),
                {.side = static_cast<int>(wq::Global(wq::gv::iam).Real()), .greeted = true, .editing = true});
            if (d.verdict != net::ServerVerdict::Take) continue;
            net::Message m = *d.message;
            m.kind = 2;
            Deliver(net::Encode(m).bytes());
            ++relayed;
        }
        return relayed;
    }
    void Deliver(const std::vector<uint8_t>& bytes) {
        const int32_t buffer = Buffer_Create(static_cast<int32_t>(bytes.size()), 0, 1);
        std::memcpy(Buffer_Get(buffer)->Data(), bytes.data(), bytes.size());
        const int32_t map = DsMap_CreateFromPairs(
            {{"type", 3, nullptr}, {"id", 77, nullptr}, {"buffer", static_cast<double>(buffer), nullptr}});
        AsyncLoadMap = map;
        for (int32_t id : IdsOf(wq::obj::client_main))
            Perform(Instance_FindById(id), EVENT_OTHER, 68);
        AsyncLoadMap = -1;
        CallByName("ds_map_destroy", {map});
        Buffer_Delete(buffer);
    }
    std::vector<double> UiSounds() const {
        return Numbers(wq::Of(wq::obj::audio_engine, wq::iv::ui_list).Get());
    }
    void SetEd(wq::InstanceVar v, double value) { Var(editor, v) = value; }
    double Level(int column, int row) {
        return wq::GridGet(Var(Controller(), wq::iv::ds_grid).Int(), column, row).Real();
    }
    double Clip(int g, int cx, int cy) const {
        return wq::GridGet(Var(editor, editor::kClipboardGrids[g]).Int(), cx, cy).Real();
    }
};

}  // namespace editor_test
