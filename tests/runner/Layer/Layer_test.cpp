// Room layers: the order of layers by depth, instances on layers, ids from loading and copying,
// and the layer, element, tilemap and tile built-ins, in a version-2 game written with the
// data-file writer.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Object/Object_Event.h"
#include "Files/Particles/Particles.h"
#include "Files/Layer/Layer.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Save.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/World/WorldTestSupport.h"
#include "support/OwnedValue.h"

namespace {

using testsupport::Val;
using world::MakeObject;
using world::MakeRoom;

class LayerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.header.major = 2;
        game.objects = {MakeObject("obj")};
    }
    // Loads the game, registers the layer built-ins and enters room 0.
    void Start() {
        StartGame();
        LayerFunctions_Register();
    }
    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Function_CallByIndexArray(nullptr, nullptr, &results.back().v, static_cast<int>(raw.size()), id,
                                  raw.data());
        return results.back();
    }
    double Real(const char* name, std::vector<Val> args = {}) {
        const Val& r = Call(name, std::move(args));
        EXPECT_EQ(r.kind(), ValueKind::Real) << name;
        return r.real();
    }
    std::vector<int32_t> Order(CRoom* room) {
        std::vector<int32_t> ids;
        for (CLayer* l : Layer_Of(room).layers)
            ids.push_back(l->id);
        return ids;
    }
    std::deque<Val> results;
};

TEST_F(LayerTest, EqualDepthsOrderAndDynamicLayersMerge) {
    game.rooms = {MakeRoom("rm")};
    Start();
    CRoom* room = CurrentRoom;
    CLayer* a = Layer_Create(room, 100, "a");
    CLayer* b = Layer_Create(room, 100, "b");
    CLayer* near = Layer_Create(room, 50, "near");
    CLayer* far = Layer_Create(room, 200, "far");
    EXPECT_EQ(Order(room), (std::vector<int32_t>{near->id, a->id, b->id, far->id}));
    // Deeper onto 100 goes after both; shallower onto 100 goes before both.
    Layer_SetDepth(room, near, 100, false);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{a->id, b->id, near->id, far->id}));
    Layer_SetDepth(room, far, 100, false);
    EXPECT_EQ(Order(room), (std::vector<int32_t>{far->id, a->id, b->id, near->id}));

    // A dynamic layer moved onto another dynamic layer's depth merges into it, in order.
    CLayer* d1 = Layer_CreateDynamic(room, 300);
    CLayer* d2 = Layer_CreateDynamic(room, 10);
    auto* s1 = new CLayerSpriteElement();
    auto* s2 = new CLayerSpriteElement();
    auto* s3 = new CLayerSpriteElement();
    Layer_AddElement(room, d1, s1, true);
    Layer_AddElement(room, d2, s2, true);
    Layer_AddElement(room, d2, s3, true);
    const int32_t d2id = d2->id;
    Layer_SetDepth(room, d2, 300, true);
    EXPECT_EQ(Layer_FindById(room, d2id), nullptr);
    ASSERT_EQ(d1->elements.size(), 3u);
    EXPECT_EQ(d1->elements[1], s2);
    EXPECT_EQ(d1->elements[2], s3);
    EXPECT_EQ(s3->layer, d1);
    // No merge with a named layer at that depth.
    CLayer* d3 = Layer_CreateDynamic(room, 20);
    Layer_AddElement(room, d3, new CLayerSpriteElement(), true);
    Layer_SetDepth(room, d3, 100, true);
    EXPECT_EQ(Layer_FindById(room, d3->id), d3);
}

TEST_F(LayerTest, InstancesGoToLayersByDepth) {
    game.rooms = {MakeRoom("rm")};
    Start();
    CLiveRoom* room = CurrentRoom;
    struct Case {
        float depth;
        int32_t layerDepth;
    } cases[] = {{10.9f, 10}, {-10.9f, -10}, {0.5f, 0}};
    for (const Case& c : cases) {
        CInstance* i = room->CreateInstanceAtDepth(0, 0, c.depth, 0);
        ASSERT_TRUE(i->onLayer) << c.depth;
        CLayer* layer = Layer_FindById(room, i->layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->dynamic);
        EXPECT_EQ(layer->depth, c.layerDepth) << c.depth;
    }
    // The last instance leaving a dynamic layer destroys it; a named layer stays.
    CInstance* lone = room->CreateInstanceAtDepth(0, 0, 77, 0);
    int32_t dynamicId = lone->layer;
    Layer_RemoveInstance(room, lone);
    EXPECT_EQ(Layer_FindById(room, dynamicId), nullptr);
    EXPECT_FALSE(lone->onLayer);
    EXPECT_EQ(lone->layer, -1);
    CLayer* named = Layer_Create(room, 5, "named");
    ASSERT_TRUE(Layer_AddInstance(room, named->id, lone));
    Layer_RemoveInstance(room, lone);
    EXPECT_EQ(Layer_FindById(room, named->id), named);

    // Alone on a named layer, a depth change moves the layer; sharing one, the instance moves.
    ASSERT_TRUE(Layer_AddInstance(room, named->id, lone));
    lone->depth = 40;
    Layer_InstanceDepthChanged(room, lone);
    EXPECT_EQ(named->depth, 40);
    EXPECT_EQ(lone->layer, named->id);
    CInstance* other = room->CreateInstanceAtDepth(0, 0, 40, 0);
    ASSERT_TRUE(Layer_AddInstance(room, named->id, other));
    other->depth = 60;
    Layer_InstanceDepthChanged(room, other);
    EXPECT_EQ(named->depth, 40);
    CLayer* moved = Layer_FindById(room, other->layer);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->dynamic);
    EXPECT_EQ(moved->depth, 60);
}

// Two rooms with 3 and 5 elements; the highest layer id read is 7.
void AddLayeredRooms(gamedata::GameData& game) {
    gamedata::Room r0 = MakeRoom("rm0", {{0, 0, 0, 100001}});
    r0.layered = true;
    gamedata::RoomLayer inst;
    inst.name = "Instances";
    inst.id = 3;
    inst.depth = 0;
    inst.type = gamedata::LAYER_INSTANCES;
    inst.instances = {0};
    gamedata::RoomLayer bg;
    bg.name = "Background";
    bg.id = 7;
    bg.depth = 1000;
    bg.type = gamedata::LAYER_BACKGROUND;
    bg.stretch = true;
    bg.sprite = 0;
    bg.colour = 0xFFFFFFFF;
    gamedata::RoomLayer map;
    map.name = "Tiles";
    map.id = 5;
    map.depth = 500;
    map.type = gamedata::LAYER_TILEMAP;
    map.cellsWide = 2;
    map.cellsHigh = 1;
    map.cells = {1, 2};
    r0.layers = {inst, bg, map};
    gamedata::Room r1 = MakeRoom("rm1");
    r1.layered = true;
    gamedata::RoomLayer assets;
    assets.name = "Assets";
    assets.id = 2;
    assets.type = gamedata::LAYER_ASSETS;
    assets.sprites = {{"spr_a", 0, 1, 2}, {"spr_b", 0, 3, 4}};
    assets.tiles = {{}, {}, {}};
    r1.layers = {assets};
    game.rooms = {r0, r1};
}

TEST_F(LayerTest, LoadingGivesIdsInRecordOrderAndCopiesKeepThem) {
    AddLayeredRooms(game);
    Start();
    // Element ids: room 0's three in record order, then room 1's tiles before its sprites.
    CRoom* r0 = Room_Get(0);
    CRoom* r1 = Room_Get(1);
    EXPECT_EQ(Layer_FindById(r0, 3)->elements.front()->id, 0);
    EXPECT_EQ(Layer_FindById(r0, 7)->elements.front()->id, 1);
    EXPECT_EQ(Layer_FindById(r0, 5)->elements.front()->id, 2);
    const std::vector<CLayerElementBase*>& assets = Layer_FindById(r1, 2)->elements;
    ASSERT_EQ(assets.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(assets[i]->id, static_cast<int32_t>(3 + i));
    EXPECT_EQ(assets[0]->kind, LAYER_ELEMENT_TILE);
    EXPECT_EQ(assets[3]->kind, LAYER_ELEMENT_SPRITE);
    // Run-time layers follow the highest loaded id, elements the last element id.
    EXPECT_EQ(Real("layer_create", {100}), 8);
    EXPECT_EQ(Real("layer_create", {100}), 9);
    EXPECT_EQ(Real("layer_sprite_create", {8, 0, 0, 0}), 8);
    // The live room keeps the ids; its instance element is bound to the placed instance.
    CInstance* placed = Instance_FindById(100001);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->onLayer);
    EXPECT_EQ(placed->layer, 3);
    EXPECT_EQ(Layer_FindElement(CurrentRoom, 2, nullptr)->kind, LAYER_ELEMENT_TILEMAP);
    // A copy turns dynamic layers ordinary and resets a tilemap's frame and mask.
    auto* tm = static_cast<CLayerTilemapElement*>(Layer_FindElement(CurrentRoom, 2, nullptr));
    tm->map.frame = 3;
    tm->map.mask = 1;
    CLayer* dynamic = Layer_CreateDynamic(CurrentRoom, 33);
    CRoom copy;
    Layer_CopyRoomLayers(&copy, CurrentRoom);
    EXPECT_FALSE(Layer_FindById(&copy, dynamic->id)->dynamic);
    auto* copied = static_cast<CLayerTilemapElement*>(Layer_FindElement(&copy, 2, nullptr));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->map.frame, 0);
    EXPECT_EQ(copied->map.mask, 0x7FFFFFFFu);
    EXPECT_EQ(copied->map.cells, (std::vector<uint32_t>{1, 2}));
}

TEST_F(LayerTest, AStretchedBackgroundFillsTheRoom) {
    AddLayeredRooms(game);
    game.rooms[0].width = 640;
    game.rooms[0].height = 480;
    gamedata::Sprite sprite;
    sprite.name = "spr";
    sprite.width = 64;
    sprite.height = 32;
    game.sprites = {sprite};
    Start();
    auto* bg = static_cast<CLayerBackgroundElement*>(Layer_FindById(Room_Get(0), 7)->elements.front());
    ASSERT_NE(bg->background, nullptr);
    EXPECT_EQ(bg->background->xscale, 10.0f);
    EXPECT_EQ(bg->background->yscale, 15.0f);
}

TEST_F(LayerTest, LayerBuiltinsAnswerAsTables) {
    AddLayeredRooms(game);
    Start();
    // layer_get_id ignores case; a number finds nothing.
    EXPECT_EQ(Real("layer_get_id", {"tIlEs"}), 5);
    EXPECT_EQ(Real("layer_get_id", {"nothing"}), -1);
    EXPECT_EQ(Real("layer_exists", {5}), 1);
    EXPECT_EQ(Real("layer_exists", {"background"}), 1);
    // Another layer's instance answers -1.
    EXPECT_EQ(Real("layer_has_instance", {"Instances", 100001}), 1);
    EXPECT_EQ(Real("layer_has_instance", {"Tiles", 100001}), -1);
    // layer_get_all leaves out dynamic layers.
    CurrentRoom->CreateInstanceAtDepth(0, 0, 42, 0);
    const Val& all = Call("layer_get_all");
    ASSERT_EQ(all.kind(), ValueKind::Array);
    std::vector<double> ids;
    for (int32_t i = 0; i < all.v.arr->rows[0].length; ++i)
        ids.push_back(all.v.arr->rows[0].items[i].real);
    EXPECT_EQ(ids, (std::vector<double>{3, 5, 7}));
    // Two layers at one depth: consecutive ids, the second after the first.
    double first = Real("layer_create", {100}), second = Real("layer_create", {100});
    EXPECT_EQ(second, first + 1);
    std::vector<int32_t> order = Order(CurrentRoom);
    auto at = [&](double id) { return std::find(order.begin(), order.end(), static_cast<int32_t>(id)); };
    EXPECT_LT(at(first), at(second));
    // A move to a layer given by name finds no target.
    trace.out.clear();
    Call("layer_element_move", {0, "Tiles"});
    EXPECT_NE(trace.out.find("layer_element_move() - can't find target layer\n"), std::string::npos);
    // Forcing the draw depth keeps the order.
    Call("layer_force_draw_depth", {1, 0});
    EXPECT_EQ(Order(CurrentRoom), order);
    EXPECT_EQ(Real("layer_is_draw_depth_forced"), 1);
    // The target room: room 1's resource changes, the current room does not.
    Call("layer_set_target_room", {1});
    double made = Real("layer_create", {7, "made"});
    EXPECT_NE(Layer_FindById(Room_Get(1), static_cast<int32_t>(made)), nullptr);
    EXPECT_EQ(Layer_FindById(CurrentRoom, static_cast<int32_t>(made)), nullptr);
    Call("layer_reset_target_room");
    EXPECT_EQ(Real("layer_get_target_room"), -1);
}

TEST_F(LayerTest, ElementBuiltins) {
    AddLayeredRooms(game);
    Start();
    double bgId = Real("layer_background_get_id", {"Background"});
    EXPECT_EQ(bgId, 1);
    // Colours read from the data keep 24 bits; a made background keeps the whole word.
    EXPECT_EQ(Real("layer_background_get_blend", {bgId}), 0xFFFFFF);
    double made = Real("layer_background_create", {"Background", 0});
    double sprite = Real("layer_sprite_create", {"Tiles", 5, 6, 0});
    struct Case {
        const char* name;
        double id;
        double expected;
    } reads[] = {
        {"layer_background_get_blend", made, -1},
        {"layer_sprite_get_blend", sprite, 4294967295.0},
        {"layer_background_get_visible", 999, 1},
        {"layer_sprite_get_index", 999, -1},
        {"layer_sprite_get_x", sprite, 5},
        {"layer_background_get_xscale", sprite, 1},  // another kind: the default
    };
    for (const Case& c : reads)
        EXPECT_EQ(Real(c.name, {c.id}), c.expected) << c.name;
    Call("layer_background_xscale", {sprite, 3});
    EXPECT_EQ(Real("layer_sprite_get_xscale", {sprite}), 1);
    // layer_sprite_destroy deletes a background element too.
    Call("layer_sprite_destroy", {bgId});
    EXPECT_EQ(Real("layer_background_exists", {"Background", bgId}), 0);
    EXPECT_EQ(Real("layer_get_element_type", {sprite}), LAYER_ELEMENT_SPRITE);
}

TEST_F(LayerTest, TileDataAndTilemaps) {
    AddLayeredRooms(game);
    Start();
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expected;
    } cases[] = {
        {"tile_get_index", {0x30000005}, 5},
        {"tile_get_flip", {0x30000005}, 1},
        {"tile_get_mirror", {0x30000005}, 1},
        {"tile_get_rotate", {0x30000005}, 0},
        {"tile_set_index", {0x20000005, 9}, 0x20000009},
        {"tile_set_index", {0, 0x80001}, 524289},
        {"tile_set_empty", {0x40000007}, 0x40000000},
        {"tile_set_flip", {0x20000000, 0.5}, 0},
        {"tile_set_flip", {0, 0.51}, 0x20000000},
        {"tile_get_empty", {0x10000000}, 1},
        {"tilemap_get_global_mask", {}, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, c.args), c.expected) << c.name;

    // A 10 x 5 map: coordinates checked x first.
    double map = Real("layer_tilemap_create", {"Tiles", 0, 0, -1, 10, 5});
    struct Bad {
        int x, y;
        const char* text;
    } bad[] = {{10, 0, "x coordinate larger than tilemap width\n"},
               {9, 5, "y coordinate larger than tilemap height\n"},
               {-1, 7, "x coordinate smaller than 0\n"}};
    for (const Bad& b : bad) {
        trace.out.clear();
        Call("tilemap_set", {map, 1, b.x, b.y});
        EXPECT_EQ(trace.out, std::string("tilemap_set() - ") + b.text);
    }
    Call("tilemap_set", {map, 7, 9, 4});
    EXPECT_EQ(Real("tilemap_get", {map, 9, 4}), 7);
    // Sizes that are not positive give a map without cells.
    double empty = Real("layer_tilemap_create", {"Tiles", 0, 0, -1, -3, 5});
    trace.out.clear();
    Call("tilemap_set", {empty, 1, 0, 0});
    EXPECT_EQ(Real("tilemap_get_width", {empty}), -3);
    EXPECT_EQ(trace.out, "");
}

TEST_F(LayerTest, PixelsToCellsAndTheTileCount) {
    AddLayeredRooms(game);
    Start();
    // A 32 x 32 tile set of 4 tiles.
    Background_Init();
    int32_t set = Background_CreateEmpty();
    CBackground* bg = Background_Get(set);
    bg->tileWidth = bg->tileHeight = 32;
    bg->tileCount = 4;
    double layer = Real("layer_create", {0, "pixels"});
    Call("layer_x", {layer, 10});
    double map = Real("layer_tilemap_create", {layer, 100, 50, set, 3, 2});
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, 142, 60}), 1);
    EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {map, 142, 60}), 0);
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {map, 109, 60}), -1);
    // An index equal to the tile count writes nothing; one below it is written.
    Call("tilemap_set", {map, 4, 0, 0});
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 0);
    Call("tilemap_set", {map, 3, 0, 0});
    EXPECT_EQ(Real("tilemap_get", {map, 0, 0}), 3);
    Call("tilemap_set_at_pixel", {map, 2, 142, 60});
    EXPECT_EQ(Real("tilemap_get_at_pixel", {map, 142, 60}), 2);
}

TEST_F(LayerTest, DrawEventsRunPerLayerInsideItsScripts) {
    // Code 1 is the object's Draw Begin event; codes 2 and 3 the layer's begin and end scripts.
    game.objects = {MakeObject("obj", -1, {{8, 72, {1}}})};
    game.scripts = {{true, "scr_begin", 2}, {true, "scr_end", 3}};
    AddLayeredRooms(game);
    std::vector<std::string> log;
    auto record = [&log](const char* what) {
        return [&log, what](CInstance* self, CInstance*) {
            log.push_back(std::string(what) + " " + std::to_string(self->id) + " " +
                          std::to_string(CurrentEvent.event_type) + "/" + std::to_string(CurrentEvent.event_number) +
                          " " + std::to_string(CurrentEvent.event_object));
        };
    };
    world::Handlers()[1] = record("event");
    world::Handlers()[2] = record("begin");
    world::Handlers()[3] = record("end");
    Start();
    ASSERT_TRUE(Script_Prepare());
    Call("layer_script_begin", {"Instances", 0});
    Call("layer_script_end", {"Instances", 1});
    log.clear();
    DrawEventPass(0, 0, 64, 48, 8, 72);
    // The layer scripts run as the hidden instance 0 with the layer's id as the event object.
    EXPECT_EQ(log, (std::vector<std::string>{"begin 0 8/72 3", "event 100001 8/72 0", "end 0 8/72 3"}));
}

TEST_F(LayerTest, ASavedGameLoadsBackOntoTheSameLayers) {
    AddLayeredRooms(game);
    Start();
    CurrentRoom->CreateInstanceAtDepth(0, 0, 25, 0);
    ASSERT_TRUE(SaveGame("layers.sav"));
    ASSERT_TRUE(::LoadGame("layers.sav"));
    ASSERT_TRUE(ExecuteQueuedLoad());
    CInstance* placed = Instance_FindById(100001);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->onLayer);
    EXPECT_EQ(placed->layer, 3);
    // One element per instance: the placed instance once on its layer, the other on a layer of 25.
    int32_t elements = 0;
    for (CLayer* layer : Layer_Of(CurrentRoom).layers)
        for (CLayerElementBase* e : layer->elements)
            if (e->kind == LAYER_ELEMENT_INSTANCE) {
                ++elements;
                EXPECT_NE(static_cast<CLayerInstanceElement*>(e)->instance, nullptr);
            }
    EXPECT_EQ(elements, 2);
    EXPECT_NE(Layer_FindByDepth(CurrentRoom, 25, true), nullptr);
}

TEST_F(LayerTest, MalformedLayerRecordsFailTheLoad) {
    struct Case {
        const char* what;
        int32_t type, wide, high;
        size_t cells;
    } cases[] = {
        {"cells beyond the file", gamedata::LAYER_TILEMAP, 1000, 1000, 3},
        {"negative size", gamedata::LAYER_TILEMAP, -1, 4, 0},
        {"huge size", gamedata::LAYER_TILEMAP, 0x40000000, 0x40000000, 0},
        {"unknown kind", 9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gamedata::GameData g = game;
        gamedata::Room r = MakeRoom("rm");
        r.layered = true;
        gamedata::RoomLayer l;
        l.type = c.type;
        l.cellsWide = c.wide;
        l.cellsHigh = c.high;
        l.cells.assign(c.cells, 1);
        r.layers = {l};
        g.rooms = {r};
        EXPECT_FALSE(Load(g)) << c.what;
        Runtime_ResetAll();
        TraceConsole = &trace;
        MessageConsole = &message;
        GameData_SetCompiledGame(&info);
    }
}

}  // namespace

namespace {

// In a room with layers a particle system is an element of the layer at its truncated depth.
TEST_F(LayerTest, AParticleSystemFollowsItsDepthAcrossLayers) {
    game.rooms = {MakeRoom("rm")};
    Start();
    CRoom* room = CurrentRoom;
    CLayer* named = Layer_Create(room, 100, "named");
    // The layer and element a system stands on, or nulls.
    auto where = [&](int32_t system, CLayer** layer) -> CLayerParticleElement* {
        *layer = nullptr;
        for (CLayer* l : Layer_Of(room).layers)
            for (CLayerElementBase* e : l->elements)
                if (e->kind == LAYER_ELEMENT_PARTICLE_SYSTEM &&
                    static_cast<CLayerParticleElement*>(e)->system == system) {
                    *layer = l;
                    return static_cast<CLayerParticleElement*>(e);
                }
        return nullptr;
    };
    const int32_t system = ParticleSystem_Create();
    CLayer* layer = nullptr;
    ASSERT_NE(where(system, &layer), nullptr);
    EXPECT_EQ(layer->depth, 0);

    ParticleSystem_SetDepth(system, 123.7f);
    ASSERT_NE(where(system, &layer), nullptr);
    EXPECT_EQ(layer->depth, 123);
    EXPECT_TRUE(layer->dynamic);
    const int32_t dynamicId = layer->id;
    ParticleSystem_SetDepth(system, 100.9f);  // the emptied dynamic layer goes
    ASSERT_NE(where(system, &layer), nullptr);
    EXPECT_EQ(layer->depth, 100);
    EXPECT_EQ(Layer_FindById(room, dynamicId), nullptr);

    ParticleSystem_Destroy(system);
    EXPECT_EQ(where(system, &layer), nullptr);
    EXPECT_NE(Layer_FindById(room, named->id), nullptr);
}

}  // namespace
