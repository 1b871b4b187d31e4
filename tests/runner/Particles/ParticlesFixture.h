// The particle tests' fixture: the 2-D drawing fixture (recording device, capturing trace
// console), a seeded generator, and helpers that read particles back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Particles/Particles.h"
#include "Files/Room/Room_Run.h"
#include "runner/Graphics/SlotsFixture.h"

class ParticlesTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        HeadlessMode = true;  // script errors go to the message console
        Random_SetSeed(2101988);
    }
    void TearDown() override {
        HeadlessMode = false;
        Draw2DTest::TearDown();
    }
    static std::vector<ParticleView> Live(int32_t system) {
        std::vector<ParticleView> out;
        ParticleView p;
        for (int32_t i = 0; ParticleSystem_GetParticle(system, i, &p); ++i)
            out.push_back(p);
        return out;
    }
    // The running room (one per test: the reset frees it).
    static CLiveRoom* Room(int32_t speed, int32_t width = 640, int32_t height = 480) {
        CLiveRoom* room = CurrentRoom ? CurrentRoom : new CLiveRoom();
        room->speed = speed;
        room->width = width;
        room->height = height;
        Run_SetCurrentRoom(room);
        return room;
    }
};
