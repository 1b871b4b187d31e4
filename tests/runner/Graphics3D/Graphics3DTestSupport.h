// The 3-D primitive and model tests' fixture: the 2-D drawing fixture (recording device), helpers
// that read 36-byte vertices back from the recorded draws, and a bundle and save folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics3D/Graphics3D_Model.h"
#include "Files/IO/IO_LoadSave.h"
#include "runner/Graphics/SlotsFixture.h"

class Graphics3DDraw : public Draw2DTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/model3d_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        std::filesystem::create_directories(top / "save");
        oldSave = getenv("PLOVIK_SAVE_ROOT") ? getenv("PLOVIK_SAVE_ROOT") : "";
        setenv("PLOVIK_SAVE_ROOT", (top / "save").c_str(), 1);
        Draw2DTest::SetUp();
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();
    }
    void TearDown() override {
        Draw2DTest::TearDown();
        if (oldSave.empty())
            unsetenv("PLOVIK_SAVE_ROOT");
        else
            setenv("PLOVIK_SAVE_ROOT", oldSave.c_str(), 1);
        std::filesystem::remove_all(top);
    }
    // The 36-byte vertices of draw i.
    std::vector<Vertex3D> Vertices3D(size_t i) {
        GraphicsFlush();
        std::vector<Vertex3D> out;
        if (i >= device.draws.size()) return out;
        const RecordedDraw& d = device.draws[i];
        for (int32_t k = 0; k < d.vertexCount; ++k)
            out.push_back({d.Float(k, 0), d.Float(k, 4), d.Float(k, 8), d.Float(k, 12), d.Float(k, 16),
                           d.Float(k, 20), d.Word(k, 24), d.Float(k, 28), d.Float(k, 32)});
        return out;
    }
    std::filesystem::path top;
    std::string oldSave;
};
