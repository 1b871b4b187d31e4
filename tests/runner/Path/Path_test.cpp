#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {
void AddPoints(CPath& p, std::initializer_list<PathPoint> points) {
    for (const PathPoint& q : points)
        p.AddPoint(q.x, q.y, q.speed);
}

PathComputedPoint At(const CPath& p, double position) {
    PathComputedPoint out{};
    p.GetPosition(position, &out.x, &out.y, &out.speed);
    return out;
}
}  // namespace

TEST(Path, NewPathIsClosedStraightWithPrecisionFour) {
    CPath p;
    EXPECT_TRUE(p.GetClosed());
    EXPECT_EQ(p.GetKind(), 0u);
    EXPECT_EQ(p.GetPrecision(), 4);
    EXPECT_EQ(p.GetNumber(), 0);
    EXPECT_EQ(p.GetComputedCount(), 0);
    // No points: the position is (0, 0) at speed 100.
    PathComputedPoint q = At(p, 0.5);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.speed, 100.0f);
}

TEST(Path, StraightPathsLengthAndPositions) {
    // Open through four corners of a square: 300 pixels, the middle at (100, 50).
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
    EXPECT_EQ(p.GetComputedCount(), 4);
    EXPECT_FLOAT_EQ(p.GetLength(), 300.0f);
    struct Case {
        double position;
        float x, y;
    } cases[] = {{0.5, 100, 50}, {0.0, 0, 0},   {-0.2, 0, 0},  {1.0, 0, 100},
                 {1.5, 0, 100},  {0.25, 75, 0}, {0.9, 30, 100}};
    for (const Case& c : cases) {
        PathComputedPoint q = At(p, c.position);
        EXPECT_NEAR(q.x, c.x, 1e-3) << c.position;
        EXPECT_NEAR(q.y, c.y, 1e-3) << c.position;
    }

    // Closed through three of them: back to the first point along the diagonal.
    CPath c;
    AddPoints(c, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
    EXPECT_EQ(c.GetComputedCount(), 4);
    EXPECT_FLOAT_EQ(c.GetLength(), 200.0f + std::sqrt(20000.0f));
    EXPECT_EQ(c.GetComputedPoint(3).x, 0.0f);
    EXPECT_EQ(c.GetComputedPoint(3).y, 0.0f);
    c.SetClosed(false);
    EXPECT_EQ(c.GetComputedCount(), 3);
    EXPECT_FLOAT_EQ(c.GetLength(), 200.0f);
    EXPECT_EQ(At(c, 1.5).y, 100.0f);  // the last computed point
}

TEST(Path, OnePointPathGivesThatPointEverywhere) {
    CPath p;
    p.SetClosed(false);
    p.AddPoint(7, 9, 50);
    EXPECT_EQ(p.GetComputedCount(), 1);
    EXPECT_EQ(p.GetLength(), 0.0f);
    for (double pos : {-1.0, 0.0, 0.3, 1.0, 2.0}) {
        PathComputedPoint q = At(p, pos);
        EXPECT_EQ(q.x, 7.0f);
        EXPECT_EQ(q.y, 9.0f);
        EXPECT_EQ(q.speed, 50.0f);
    }
}

TEST(Path, SmoothPathsSubdivideToTheirPrecision) {
    CPath p;
    p.SetKind(1);
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 100}, {100, 0, 100}});
    EXPECT_EQ(p.GetComputedCount(), 2);  // two points: no curve

    p.AddPoint(100, 100, 100);
    p.SetPrecision(0);
    EXPECT_EQ(p.GetComputedCount(), 2);  // first and last only
    p.SetPrecision(1);
    ASSERT_EQ(p.GetComputedCount(), 3);
    // The middle of the curve between the midpoints (50,0) and (100,50) around (100,0).
    EXPECT_EQ(p.GetComputedPoint(1).x, 87.5f);
    EXPECT_EQ(p.GetComputedPoint(1).y, 12.5f);
    p.SetPrecision(2);
    EXPECT_EQ(p.GetComputedCount(), 5);  // 2^2 - 1 between the ends
    // Each computed point follows the previous one along the curve.
    for (int i = 1; i < p.GetComputedCount(); ++i)
        EXPECT_GT(p.GetComputedPoint(i).length, p.GetComputedPoint(i - 1).length);

    // Closed: the curve runs round through both legs and ends where it began.
    CPath c;
    c.SetKind(1);
    AddPoints(c, {{0, 0, 100}, {100, 0, 100}});
    int n = c.GetComputedCount();
    ASSERT_GT(n, 2);
    EXPECT_EQ(c.GetComputedPoint(0).x, c.GetComputedPoint(n - 1).x);
    EXPECT_EQ(c.GetComputedPoint(0).y, c.GetComputedPoint(n - 1).y);
}

TEST(Path, SettersClampAndRecompute) {
    CPath p;
    struct Case {
        int32_t set, stored;
    } precisions[] = {{12, 8}, {-1, 0}, {5, 5}};
    for (const Case& c : precisions) {
        p.SetPrecision(c.set);
        EXPECT_EQ(p.GetPrecision(), c.stored);
    }
    p.SetKind(7);
    EXPECT_EQ(p.GetKind(), 0u);
    p.SetKind(1);
    EXPECT_EQ(p.GetKind(), 1u);
}

TEST(Path, TimeWeighsLengthByTheInverseSpeed) {
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 50}, {10, 0, 150}});
    EXPECT_FLOAT_EQ(p.GetTime(), 10.0f);
    EXPECT_FLOAT_EQ(p.GetSpeed(0.5), 100.0f);
    p.ChangePoint(0, 0, 0, 0);
    p.ChangePoint(1, 10, 0, 0);
    EXPECT_TRUE(std::isinf(p.GetTime()));
}

TEST(Path, PointEditsIgnoreIndicesOutOfRange) {
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 100}, {10, 0, 100}});
    p.InsertPoint(-1, 5, 5, 100);
    p.InsertPoint(3, 5, 5, 100);
    p.ChangePoint(2, 5, 5, 100);
    p.DeletePoint(-1);
    p.DeletePoint(2);
    EXPECT_EQ(p.GetNumber(), 2);
    PathPoint none = p.GetPoint(2);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.speed, 0.0f);

    p.InsertPoint(1, 5, 5, 80);  // before index 1
    EXPECT_EQ(p.GetPoint(1).x, 5.0f);
    EXPECT_EQ(p.GetPoint(2).x, 10.0f);
    p.DeletePoint(0);
    EXPECT_EQ(p.GetPoint(0).speed, 80.0f);
    EXPECT_EQ(p.GetNumber(), 2);
}

TEST(Path, ReverseAppendAndAppendToItself) {
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{1, 0, 100}, {2, 0, 100}, {3, 0, 100}});
    p.Reverse();
    EXPECT_EQ(p.GetPoint(0).x, 3.0f);
    EXPECT_EQ(p.GetPoint(1).x, 2.0f);
    EXPECT_EQ(p.GetPoint(2).x, 1.0f);

    for (int i = 0; i < 4; ++i)
        p.Append(&p);  // 3, 6, 12, 24, 48 points, growing past its room
    ASSERT_EQ(p.GetNumber(), 48);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(p.GetPoint(i).x, static_cast<float>(3 - i % 3));
    CPath empty;
    p.Append(&empty);
    p.Append(nullptr);
    EXPECT_EQ(p.GetNumber(), 48);
}

TEST(Path, TransformationsAboutTheCentre) {
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 100}, {10, 0, 100}});
    float cx, cy;
    p.GetCentre(&cx, &cy);
    EXPECT_EQ(cx, 5.0f);
    EXPECT_EQ(cy, 0.0f);
    p.Rotate(90);
    EXPECT_NEAR(p.GetPoint(0).x, 5.0f, 1e-5);
    EXPECT_NEAR(p.GetPoint(0).y, 5.0f, 1e-5);
    EXPECT_NEAR(p.GetPoint(1).x, 5.0f, 1e-5);
    EXPECT_NEAR(p.GetPoint(1).y, -5.0f, 1e-5);

    CPath q;
    q.SetClosed(false);
    AddPoints(q, {{0, 0, 100}, {10, 20, 100}, {4, 2, 100}});
    q.Mirror();  // x about 5
    EXPECT_EQ(q.GetPoint(0).x, 10.0f);
    EXPECT_EQ(q.GetPoint(2).x, 6.0f);
    q.Flip();  // y about 10
    EXPECT_EQ(q.GetPoint(0).y, 20.0f);
    EXPECT_EQ(q.GetPoint(1).y, 0.0f);
    q.Rescale(2, 0.5f);
    EXPECT_EQ(q.GetPoint(2).x, 7.0f);                           // 5 + 2 × (6 - 5)
    EXPECT_EQ(q.GetPoint(2).y, 14.0f);                          // 10 + 0.5 × (18 - 10)
    EXPECT_FLOAT_EQ(q.GetLength(), std::sqrt(500.0f) + 15.0f);  // (15,15) to (-5,5) to (7,14)
}

TEST(Path, DrawSendsOneVertexPerFourPixels) {
    RecordingDraw draw;
    Draw_Set(&draw);
    CPath p;
    p.SetClosed(false);
    AddPoints(p, {{0, 0, 100}, {10, 0, 100}});
    p.Draw(50, 60, false);  // 2.5 steps round to 2 (halves to even): vertices 0, 5 and 10 along it
    ASSERT_EQ(draw.calls.size(), 5u);
    EXPECT_EQ(draw.calls[0].name, "PrimitiveBegin");
    EXPECT_EQ(draw.calls[0].a, 3);  // line strip
    EXPECT_EQ(draw.calls[0].b, -1);
    float xs[] = {50, 55, 60};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draw.calls[1 + i].name, "Vertex");
        EXPECT_FLOAT_EQ(draw.calls[1 + i].args[0], xs[i]);
        EXPECT_FLOAT_EQ(draw.calls[1 + i].args[1], 60.0f);
    }
    EXPECT_EQ(draw.calls[4].name, "PrimitiveEnd");

    draw.Clear();
    p.Draw(50, 60, true);  // absolute: shifted by (50, 60)
    EXPECT_FLOAT_EQ(draw.calls[1].args[0], 50.0f);
    EXPECT_FLOAT_EQ(draw.calls[3].args[0], 60.0f);

    draw.Clear();
    CPath tiny;
    tiny.SetClosed(false);
    AddPoints(tiny, {{0, 0, 100}, {1, 0, 100}});
    tiny.Draw(0, 0, false);  // 0.25 rounds to 0 steps
    EXPECT_TRUE(draw.calls.empty());
    Draw_Set(nullptr);
}

// ---- The table ----

class PathTable : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
};

TEST_F(PathTable, AddedPathsAreNamedByIndexAndFound) {
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_EQ(Path_Add(), 2);
    EXPECT_STREQ(Path_GetName(2), "__newpath2");
    EXPECT_EQ(Path_Find("__newpath2"), 2);
    EXPECT_EQ(Path_Find("__newpath9"), -1);
    EXPECT_STREQ(Path_GetName(7), "<undefined>");

    EXPECT_TRUE(Path_Delete(1));
    EXPECT_FALSE(Path_Delete(1));
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    EXPECT_EQ(Path_Find("__newpath1"), -1);
    EXPECT_STREQ(Path_GetName(2), "__newpath2");  // indices never move
    EXPECT_EQ(Path_GetCount(), 3);
}

TEST_F(PathTable, AssignAndDuplicate) {
    ScriptErrorCapture errors;
    for (int i = 0; i < 4; ++i)
        Path_Add();
    Path_Get(3)->AddPoint(4, 5, 100);
    Path_Get(3)->SetKind(1);

    EXPECT_FALSE(Path_Assign(3, 3));
    EXPECT_TRUE(errors.Reported("ERROR: Can not assign a path to itself!"));
    errors.Forget();
    EXPECT_FALSE(Path_Assign(9, 3));
    EXPECT_FALSE(Path_Assign(0, 9));
    EXPECT_FALSE(errors.Reported());

    Path_Delete(1);
    EXPECT_TRUE(Path_Assign(1, 3));  // an empty destination gets a new path
    ASSERT_TRUE(Path_Exists(1));
    EXPECT_EQ(Path_Get(1)->GetNumber(), 1);
    EXPECT_EQ(Path_Get(1)->GetKind(), 1u);

    int32_t copy = Path_Duplicate(3);
    EXPECT_EQ(copy, 4);
    EXPECT_EQ(Path_Get(4)->GetPoint(0).y, 5.0f);
    EXPECT_EQ(Path_Duplicate(9), -1);
}

TEST_F(PathTable, ChunkRecordsAreReadAndCheckedAgainstTheFile) {
    GameDataBuilder b;
    uint32_t name = b.Text("pth_loop");
    uint32_t record = b.U32(name);
    b.U32(0);   // straight
    b.U32(1);   // closed
    b.I32(12);  // kept as the record gives it
    b.U32(2);
    for (float v : {0.f, 0.f, 100.f, 30.f, 40.f, 50.f})
        b.F32(v);
    uint32_t chunk = b.List({record, 0});
    GameDataView view = b.View();
    ASSERT_TRUE(PATH_Load(view, chunk, b.Here() - chunk));
    EXPECT_EQ(Path_GetCount(), 2);
    ASSERT_TRUE(Path_Exists(0));
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_STREQ(Path_GetName(0), "pth_loop");
    CPath* p = Path_Get(0);
    EXPECT_EQ(p->GetPrecision(), 12);
    EXPECT_TRUE(p->GetClosed());
    EXPECT_FLOAT_EQ(p->GetLength(), 100.0f);  // 50 there and 50 back

    // A point count that reaches past the file fails the load with a text.
    b.Patch(record + 16, 1000);
    GameDataView cut = b.View();
    EXPECT_FALSE(PATH_Load(cut, chunk, b.Here() - chunk));
    EXPECT_TRUE(cut.Failed());
}
