// editor_ui's palette events: user event 0 (the tile picker of the current tile set), 1 (the
// object palette of the tab in list_type), 2 and 3 (the terrain and object category tabs).
#include <cmath>
#include <string>

#include "Files/Object/Object_Instance.h"
#include "common/Common_Files.h"
#include "editor/Editor_Kit.h"
#include "editor/Editor_Records.h"
#include "editor/menus/Menus.h"

using namespace wq;

namespace {

// ---- Category tabs ----

const char* const kTerrainLabels[] = {"Grass", "Stone",       "Concrete", "Urban Roads", "Cliffs", "Water",
                                      "Shore", "Urban Shore", "Debris",   "Metal",       "Special"};
const char* const kObjectLabels[] = {"Base",     "Defence", "Infantry", "Vehicles",   "Waypoint", "Trigger",
                                     "Resource", "Light",   "Foliage",  "Soundscape", "Eraser"};
constexpr int32_t kTerrainSlots = 14;  // indices 11 to 13 have no tab
constexpr double kTabTop = 94, kTabPitch = 32;
constexpr double kTerrainTabX = 2, kObjectTabX = 1714;

// One column of tabs; tab i's get_type is i + firstType.
void BuildTabs(Scope& s, int32_t object, double x, const char* const* labels, int32_t count, int32_t slots,
               int32_t firstType) {
    for (With with(s, obj::unit_ed_s); with.Next();)
        InstanceDestroy(s);
    for (With with(s, obj::tile_ed_s); with.Next();)
        InstanceDestroy(s);
    menus::UiSound(s, snd::c_1);
    for (int32_t i = 0; i < slots; ++i) {
        s.Self(iv::i) = i;
        s.Self(iv::string_get) = i < count ? labels[i] : "";
        if (menus::TextOf(s.Self(iv::string_get).Get()).empty()) continue;
        const int32_t tab =
            InstanceCreate(s.Self(bv::view_xview, 0).Real() + x,
                           s.Self(bv::view_yview, 0).Real() + kTabTop + kTabPitch * i, object);
        if (tab < 0) continue;
        Of(tab, iv::string_get) = s.Self(iv::string_get).Get();
        Of(tab, iv::get_type) = i + firstType;
    }
}

// ---- Object palette ----

constexpr int32_t kUnitRows = 8, kColumns = 3;
constexpr int32_t kFoliageRows = 12;
const int32_t kPaletteObjects[] = {obj::unit_s,    obj::light_s,    obj::deb_s,    obj::waypoint_s,
                                   obj::trigger_s, obj::resource_s, obj::eraser_s, obj::soundscape_s};

struct Art {
    int32_t category;
    int32_t sprite;
};
const Art kArts[] = {{1, spr::spr_conyard_test}, {1, spr::default_building_spr},
                     {3, spr::test_inf},         {4, spr::tank_1_i},
                     {4, spr::spr_jet_1},        {4, spr::tank_2_i},
                     {4, spr::spr_tank_4},       {2, spr::spr_test_defence},
                     {3, spr::spr_inf_2},        {4, spr::spr_harvester},
                     {4, spr::spr_chopper1},     {2, spr::spr_defence_2},
                     {1, spr::spr_barracks},     {4, spr::spr_beast_tank},
                     {1, spr::spr_refinery},     {1, spr::spr_tech},
                     {1, spr::spr_warfac},       {4, spr::spr_mag},
                     {2, spr::spr_launchpad},    {4, spr::spr_artillery}};
constexpr int32_t kArtCount = static_cast<int32_t>(std::size(kArts));

// A button's cell variable, 0 when its object has no Create to set it.
Value CellOf(int32_t button, InstanceVar var) {
    CInstance* instance = Instance_FindById(button);
    if (!instance || Slot(instance, var).Kind() == ValueKind::Unset) return Value(0);
    return Slot(instance, var).Get();
}

// The fields a palette button takes, in this order in the record's values.
constexpr std::initializer_list<int32_t> kPaletteFields = {
    editor::kFieldArt, editor::kFieldHasTurret, editor::kFieldTurretType, editor::kFieldTurretOffsetZ};

void UnitButton(Scope& s, const editor::ProductionRecord& record, double art, int32_t column, int32_t row) {
    const int32_t button = InstanceCreate(0, 0, obj::unit_s);
    if (button < 0) return;
    const int32_t whole = static_cast<int32_t>(std::trunc(art));
    Of(button, iv::turret_offset_z) = record.values[3];
    Of(button, iv::c_c_art) = record.values[0];
    Of(button, iv::hasturret) = record.values[1];
    Of(button, iv::turrettype) = record.values[2];
    Of(button, iv::label) = record.name;
    Of(button, iv::xxx) = column;
    Of(button, iv::yyy) = s.Self(iv::yyspace).Get() + row;
    Of(button, iv::c_cat) = s.Self(iv::list_type).Get();
    Of(button, iv::c_id) = record.id;
    Of(button, bv::sprite_index) =
        whole >= 1 && whole <= kArtCount ? kArts[whole - 1].sprite : spr::spr_empty;
}

// Tabs 1 to 4: the records of the ruleset's production file whose art falls in the tab, three to
// a row, eight rows at most; a record id below 1 ends its row.
void UnitButtons(Scope& s) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    if (!file.IsOpen()) return;
    bool done = false;
    for (int32_t row = 0; row < kUnitRows && !done; ++row) {
        s.Self(iv::i) = row;
        for (int32_t column = 0; column < kColumns;) {
            s.Self(iv::j) = column;
            const editor::ProductionRecord record = editor::ReadNextProductionRecord(file, kPaletteFields);
            s.Self(iv::label) = record.name;
            s.Self(iv::c_c_id) = record.id;
            if (Lt(record.id, 1)) break;
            const double art = record.values[0].Real();
            const int32_t whole = static_cast<int32_t>(std::trunc(art));
            if (whole >= 1 && whole <= kArtCount) s.Self(iv::get_type) = kArts[whole - 1].category;
            const bool made = Eq(s.Self(iv::get_type).Get(), s.Self(iv::list_type).Get());
            if (made) UnitButton(s, record, art, column, row);
            if (file.Eof()) {
                done = true;
                break;
            }
            if (made) ++column;
        }
        if (file.Eof()) done = true;
    }
}

void ToolButton(Scope& s, int32_t object, int32_t sprite) {
    const int32_t button = InstanceCreate(0, 0, object);
    if (button < 0) return;
    Of(button, iv::sprite_set) = sprite;
    Of(button, iv::xxx) = CellOf(button, iv::xxx);
    Of(button, iv::yyy) = CellOf(button, iv::yyy) + s.Self(iv::yyspace).Get();
}

void CountedButton(Scope& s, int32_t object, int32_t sprite, int32_t column, double row,
                   const std::string& label) {
    const int32_t button = InstanceCreate(0, 0, object);
    if (button < 0) return;
    Of(button, iv::xxx) = column;
    Of(button, iv::yyy) = row;
    Of(button, iv::sprite_set) = sprite;
    Of(button, iv::amtype) = s.Self(iv::testcount).Get();
    s.Self(iv::testcount) += 1;
    Of(button, iv::label) = label.c_str();
}

std::string FoliageLabel(int32_t row, int32_t column) {
    static const char* const kKinds[] = {"Foliage", "Debris", "Natural"};
    if (row == 0) return std::string("% ") + kKinds[column];
    return std::string(column == 0 ? "Tree" : kKinds[column]) + " " + std::to_string(row);
}

}  // namespace

// User event 0: the tile picker, one tile_s per 64 x 32 cell of the tile set image (a part cell
// at the right or bottom edge counts), the chosen tile cleared.
WQ_EVENT(wql_Object_editor_ui_Other_10) {
    s.Line(1);
    s.Self(iv::tile_selected) = 0;
    for (With with(s, obj::tile_s); with.Next();)
        InstanceDestroy(s);
    s.Line(3);
    const double rows = s.Call(fn::background_get_height, {s.Self(iv::tile_set)}).Real() / 32;
    const double columns = s.Call(fn::background_get_width, {s.Self(iv::tile_set)}).Real() / 64;
    for (int32_t i = 0; Lt(i, rows); ++i) {
        s.Self(iv::i) = i;
        for (int32_t j = 0; Lt(j, columns); ++j) {
            s.Self(iv::j) = j;
            const int32_t tile = InstanceCreate(0, 0, obj::tile_s);
            if (tile < 0) continue;
            Of(tile, iv::xxx) = j;
            Of(tile, iv::yyy) = i;
        }
    }
}

// User event 1: the object palette of the tab in list_type, every earlier button removed first.
WQ_EVENT(wql_Object_editor_ui_Other_11) {
    s.Line(1);
    s.Self(iv::testcount) = 0;
    s.Self(iv::yyspace) = 0;
    const Value tab = s.Self(iv::list_type).Get();
    if (Eq(tab, 1) || Eq(tab, 5)) s.Self(iv::yyspace) = 0.5;
    s.Line(3);
    for (int32_t object : kPaletteObjects)
        for (With with(s, object); with.Next();)
            InstanceDestroy(s);
    s.Line(5);
    if (Ge(tab, 1) && Le(tab, 4)) {
        UnitButtons(s);
    } else if (Eq(tab, 5)) {
        ToolButton(s, obj::waypoint_s, spr::waypoint_spr);
    } else if (Eq(tab, 6)) {
        ToolButton(s, obj::trigger_s, spr::spr_trigger);
    } else if (Eq(tab, 7)) {
        ToolButton(s, obj::resource_s, spr::spr_resource_2);
    } else if (Eq(tab, 8)) {
        ToolButton(s, obj::light_s, spr::spr_light);
    } else if (Eq(tab, 9)) {
        s.Self(iv::testcount) = 0;
        for (int32_t row = 0; row < kFoliageRows; ++row)
            for (int32_t column = 0; column < kColumns; ++column)
                CountedButton(s, obj::deb_s, spr::spr_debris_ed, column, s.Self(iv::yyspace).Real() + row,
                              FoliageLabel(row, column));
    } else if (Eq(tab, 10)) {
        CountedButton(s, obj::soundscape_s, spr::spr_soundscape, 0, 0, "Soundscape");
    } else if (Eq(tab, 11)) {
        const char* const sizes[] = {"1x1", "2x2", "3x3"};
        for (int32_t column = 0; column < kColumns; ++column)
            CountedButton(s, obj::eraser_s, spr::spr_erase, column, 0, sizes[column]);
    }
}

// User event 2: the terrain category tabs at the view's left edge.
WQ_EVENT(wql_Object_editor_ui_Other_12) {
    s.Line(1);
    BuildTabs(s, obj::tile_ed_s, kTerrainTabX, kTerrainLabels,
              static_cast<int32_t>(std::size(kTerrainLabels)), kTerrainSlots, 0);
}

// User event 3: the object category tabs at the view's right edge.
WQ_EVENT(wql_Object_editor_ui_Other_13) {
    s.Line(1);
    BuildTabs(s, obj::unit_ed_s, kObjectTabX, kObjectLabels, static_cast<int32_t>(std::size(kObjectLabels)),
              static_cast<int32_t>(std::size(kObjectLabels)), 1);
}
