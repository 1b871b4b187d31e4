// Collision tests' world: a loaded test game (WorldTest) with the sprite table and the collision
// services installed, in collision-tree mode or list mode, and sprites made from character
// pictures ('#' solid, '.' empty).
#pragma once

#include <string>
#include <vector>

#include "Files/Graphics/Texture_Table.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/GameData/GameData_Layout.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/World/WorldTestSupport.h"

class CollisionWorld : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Sprite_Init();
    }

    // Loads the game in the mode asked for and installs the collision services.
    void Start(bool treeMode) {
        if (treeMode)
            game.options.flags |= OPTN_FLAG_COLLISION_TREE;
        else
            game.options.flags &= ~static_cast<uint64_t>(OPTN_FLAG_COLLISION_TREE);
        LoadGame();
        ASSERT_EQ(Option_CollisionTree, treeMode);
        EnterRoomQuietly(0);
    }

    // A precise sprite from the picture (alpha kept: '.' is transparent); its index.
    static int32_t AddSprite(const std::vector<std::string>& rows, int32_t frames = 1, int32_t xo = 0,
                             int32_t yo = 0) {
        std::vector<uint32_t> pixels;
        for (const std::string& row : rows)
            for (int32_t f = 0; f < frames; ++f)
                for (char c : row)
                    pixels.push_back(c == '#' ? 0xFFFFFFFFu : 0u);
        int32_t index = Sprite_CreateEmpty();
        int32_t w = static_cast<int32_t>(rows[0].size()) * frames, h = static_cast<int32_t>(rows.size());
        Sprite_Get(index)->LoadFromPixels(pixels.data(), w, h, frames, true, true, false, xo, yo, true);
        return index;
    }
    // A solid w x h block sprite.
    static int32_t AddBlock(int32_t w, int32_t h) {
        return AddSprite(
            std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#')));
    }

    // An instance of the object at (x, y) with the sprite.
    static CInstance* Make(int32_t object, float x, float y, int32_t sprite) {
        Object_Data(object)->spriteIndex = sprite;
        CInstance* i = CurrentRoom->CreateInstance(x, y, object);
        i->SetSpriteIndex(sprite);
        i->EnsureBoundingBox();
        return i;
    }
    // One step of motion: previous position kept, then the move.
    static void Move(CInstance* i, float dx, float dy) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        i->SetPosition(i->x + dx, i->y + dy);
    }
};
