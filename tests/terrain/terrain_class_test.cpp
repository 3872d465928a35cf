/*
 * Tests of clsTerrain, the height grid read from a TER header. A terrain of Size n has n+1 points
 * a side and allocates two spare rows and columns beyond them. Writing Size or XPoints changes the
 * point counts but not that allocation. Writes outside the allocation are dropped and reads
 * outside it are clamped to its edge. Minimum and maximum are cached as points are written, Range
 * rescans only the non-spare points, and the unit tests trace raw values to terrain units and
 * metres through HeightScale, BaseHeight and ScaleT.
 */
#include "terrain/clsTerrain.h"

#include "runtime/Rnd.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Points whose height equals v, as (x, y) pairs.
std::set<std::pair<int, int>> pointsAt(const clsTerrain& t, int32_t v)
{
    // The scan covers the whole allocated square, spare rows included, so a stray write anywhere
    // in the allocation shows up here.
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < t.allocatedSide(); ++y)
        for (int x = 0; x < t.allocatedSide(); ++x)
            if (t.row(y)[x] == v) s.insert({x, y});
    return s;
}

} // namespace

TEST(TerrainDefaults, NewTerrainHasTheTerHeaderDefaults)
{
    clsTerrain t;
    EXPECT_EQ(t.Size(), 256);
    EXPECT_EQ(t.XPoints(), 257);
    EXPECT_EQ(t.YPoints(), 257);
    // Allocation is XPoints plus two spare rows: 257 + 2 = 259.
    EXPECT_EQ(t.allocatedSide(), 259);
    EXPECT_FLOAT_EQ(t.ScaleT(), 30.0f);
    EXPECT_FLOAT_EQ(t.CRAD(), 6370.0f);
    EXPECT_EQ(t.CRVM(), 0);
    EXPECT_EQ(t.HeightScale(), 30);
    EXPECT_EQ(t.BaseHeight(), 5);
    EXPECT_FALSE(t.FixHeight());
    EXPECT_EQ(t.pProgress, 0);
    EXPECT_EQ(QByteArray(t.header().Magic, 20), QByteArray("TERRAGENTERRAIN SIZE"));
    // The cache starts with min above max, so the first SetPoint sets both ends.
    EXPECT_EQ(t.min(), 400000);
    EXPECT_EQ(t.max(), -400000);
}

TEST(TerrainGrid, InitSetsSizeAndAllocatesTwoSpareRows)
{
    clsTerrain t;
    // 1025 points a side give Size 1024 and an allocation of 1025 + 2 = 1027.
    t.Init(1025);
    EXPECT_EQ(t.Size(), 1024);
    EXPECT_EQ(t.XPoints(), 1025);
    EXPECT_EQ(t.YPoints(), 1025);
    EXPECT_EQ(t.allocatedSide(), 1027);
}

TEST(TerrainGrid, SizeWriteChangesPointsButNotTheGrid)
{
    clsTerrain t;
    // XPoints follows Size + 1 = 513, while the allocation stays at 259 from the default.
    t.setSize(512);
    EXPECT_EQ(t.XPoints(), 513);
    EXPECT_EQ(t.YPoints(), 513);
    EXPECT_EQ(t.allocatedSide(), 259);
    t.setXPoints(100);
    EXPECT_EQ(t.Size(), 99);
    EXPECT_EQ(t.YPoints(), 100);
}

TEST(TerrainGrid, SetPointAcceptsSpareRowsAndIgnoresOutside)
{
    clsTerrain t;
    // Column 258 is the last allocated one (259 - 1), so it is accepted even though it lies past
    // XPoints.
    t.SetPoint(258, 0, 77);
    EXPECT_EQ(t.row(0)[258], 77);
    EXPECT_EQ(t.max(), 77);
    EXPECT_EQ(t.min(), 77);
    t.SetPoint(259, 0, 99);
    t.SetPoint(-1, 0, 99);
    t.SetPoint(0, 259, 99);
    EXPECT_TRUE(pointsAt(t, 99).empty());
    EXPECT_EQ(t.max(), 77);
}

TEST(TerrainGrid, SetPointAfterSizeWriteStaysInsideTheAllocation)
{
    clsTerrain t;
    t.setSize(512);
    // With Size 512, the point at 300 is below Size + 2 = 514 but past the allocation of 259.
    t.SetPoint(300, 300, 5);   // within Size+2 but not allocated
    t.SetPoint(258, 258, 6);   // last allocated point
    EXPECT_EQ(t.row(258)[258], 6);
    EXPECT_TRUE(pointsAt(t, 5).empty());
    // The read clamps (400, 400) to the last allocated point, (258, 258).
    EXPECT_EQ(t.GetPoint(400, 400), 6);
}

TEST(TerrainGrid, GetPointClampsAndNarrowsY)
{
    clsTerrain t;
    t.SetPoint(0, 258, 11);
    t.SetPoint(258, 0, 12);
    // x -5 clamps to 0 and y 300 clamps to 258. GetPointH reads the same point shifted by 32768.
    EXPECT_EQ(t.GetPoint(-5, 300), 11);
    EXPECT_EQ(t(-5, 300), 11);
    EXPECT_EQ(t.GetPoint(100000, -100000), 12);
    EXPECT_EQ(t.GetPointH(-5, 300), 11 + 32768);
}

TEST(TerrainGrid, IncrPointAddsAndWidensCache)
{
    clsTerrain t;
    t.SetPoint(3, 4, 100);
    t.IncrPoint(3, 4, 5);
    EXPECT_EQ(t.GetPoint(3, 4), 105);
    EXPECT_GE(t.max(), 105);
    t.IncrPoint(-1, 4, 5);
    t.IncrPoint(3, 4, INT32_MAX);
    // Adding INT32_MAX to 105 would overflow.
    EXPECT_EQ(t.GetPoint(3, 4), INT32_MAX);  // saturates instead of wrapping
}

TEST(TerrainGrid, FillThenLowerPointGivesRangeOne)
{
    clsTerrain t;
    // Fill also writes the spare rows and columns, as the check on (258, 258) below confirms.
    t.Fill(-32767);
    t.SetPoint(0, 0, -32768);
    EXPECT_EQ(t.min(), -32768);
    EXPECT_EQ(t.max(), -32767);
    EXPECT_EQ(t.Range(), 1);
    EXPECT_EQ(t.row(258)[258], -32767);  // spare rows filled too
}

TEST(TerrainGrid, RangeIgnoresSpareRowsAndSaturates)
{
    clsTerrain t;
    // (257, 257) is a spare point, since Size 256 has points 0..256.
    t.SetPoint(257, 257, 1000);
    // Range rescans only points 0..Size, so the cached max drops back to 0 here.
    EXPECT_EQ(t.Range(), 0);
    EXPECT_EQ(t.max(), 0);
    t.SetPoint(0, 0, INT32_MIN);
    t.SetPoint(1, 0, INT32_MAX);
    // INT32_MAX - INT32_MIN does not fit in 32 bits.
    EXPECT_EQ(t.Range(), INT32_MAX);
}

TEST(TerrainGrid, SwapExchangesEverything)
{
    clsTerrain a, b;
    b.Init(129);
    b.SetPoint(1, 1, 42);
    b.setHeightScale(99);
    a.swap(b);
    EXPECT_EQ(a.Size(), 128);
    EXPECT_EQ(a.GetPoint(1, 1), 42);
    EXPECT_EQ(a.HeightScale(), 99);
    EXPECT_EQ(b.Size(), 256);
    EXPECT_EQ(b.allocatedSide(), 259);
}

TEST(TerrainUnits, TuEndsFollowTheHeader)
{
    clsTerrain t;  // HeightScale 30, BaseHeight 5
    // MinTU = BaseHeight - HeightScale / 2 = 5 - 15 = -10, and MaxTU = 5 + 15 = 20.
    EXPECT_EQ(t.MinTU(), -10);
    EXPECT_EQ(t.MaxTU(), 20);
    t.setMinTU(-10);
    t.setMaxTU(30);
    // The span is 30 - (-10) = 40 and the middle is (30 + (-10)) / 2 = 10.
    EXPECT_EQ(t.HeightScale(), 40);
    EXPECT_EQ(t.BaseHeight(), 10);
    t.setMaxTU(31);
    EXPECT_EQ(t.BaseHeight(), 10.5);  // an odd span: both ends land as written
    EXPECT_EQ(t.MaxTU(), 31);
    // An end written keeps the other one as the header holds it, not as shown.
    t.setHeightScale(0.819);
    t.setBaseHeight(-0.1545);  // -0.564 .. 0.255
    t.setMaxTU(2);
    // The kept end is -0.564, so the span is 2 + 0.564 = 2.564 and the middle is (2 - 0.564) / 2 =
    // 0.718.
    EXPECT_DOUBLE_EQ(t.HeightScale(), 2.564);
    EXPECT_DOUBLE_EQ(t.BaseHeight(), 0.718);
}

TEST(TerrainUnits, CrossingOrMeetingTheOtherEndKeepsOneStep)
{
    clsTerrain t;
    t.setMinTU(-10);
    t.setMaxTU(30);
    t.setMaxTU(-10);  // equal to MinTU
    // A zero or negative span collapses to a HeightScale of 1.
    EXPECT_EQ(t.HeightScale(), 1);
    t.setMinTU(-10);
    t.setMaxTU(30);
    t.setMinTU(30);  // equal to MaxTU
    EXPECT_EQ(t.HeightScale(), 1);
    t.setMinTU(-10);
    t.setMaxTU(-50);  // crossing
    EXPECT_EQ(t.HeightScale(), 1);
}

TEST(TerrainUnits, EndsReachPastSixteenBits)
{
    clsTerrain t;
    t.setMinTU(-20000);
    t.setMaxTU(20000);
    EXPECT_EQ(t.HeightScale(), 40000);
    EXPECT_EQ(t.MaxTU(), 20000);
    // 32766 -+ 1234.5: 31531.5 and 34000.5, halves to even.
    t.setHeightScale(2469);
    t.setBaseHeight(32766);
    EXPECT_EQ(t.MinTU(), 31532);
    EXPECT_EQ(t.MaxTU(), 34000);
}

TEST(TerrainUnits, ConversionsBetweenRawTuAndMetres)
{
    clsTerrain t;
    t.setHeightScale(40);
    t.setBaseHeight(10);
    t.setScaleT(30.0f);
    // TU = raw * HeightScale / 65536 + BaseHeight. For 32768: 32768 * 40 / 65536 + 10 = 30, and
    // for -32768: -20 + 10 = -10.
    EXPECT_FLOAT_EQ(t.GetPointTUZ(32768), 30.0f);
    EXPECT_FLOAT_EQ(t.GetPointTUZ(-32768), -10.0f);
    // Metres are TU times ScaleT, so raw 0 gives 10 TU * 30 = 300 m.
    EXPECT_FLOAT_EQ(t.GetV2Meter(0.0f), 300.0f);
    EXPECT_FLOAT_EQ(t.getPixel2Meters(65536.0f), 1200.0f);
    EXPECT_FLOAT_EQ(t.getMeter2Pixel(1200.0f), 65536.0f);
    EXPECT_EQ(t.GetMeter2Int(300.0f), 0);
    // 900 m / 30 = 30 TU, and (30 - 10) * 65536 / 40 = 32768.
    EXPECT_EQ(t.GetMeter2Int(900.0f), 32768);
    t.SetPoint(2, 3, 16384);
    // 16384 * 40 / 65536 + 10 = 20 TU, which is 600 m.
    EXPECT_FLOAT_EQ(t.GetPointTU(2, 3), 20.0f);
    EXPECT_FLOAT_EQ(t.GetPointMeters(2, 3), 600.0f);
    // A product beyond 32 bits is still exact.
    EXPECT_FLOAT_EQ(t.GetPointTUZ(100000000), float(100000000.0 * 40 / 65536 + 10));
}

TEST(TerrainUnits, ZeroHeightScaleGivesZeroInsteadOfDividing)
{
    clsTerrain t;
    t.setHeightScale(0);
    EXPECT_EQ(t.getMeter2Pixel(100.0f), 0.0f);
    EXPECT_EQ(t.GetMeter2Int(100.0f), 0);
}

TEST(TerrainUnits, UncheckedReadersClampOutsideIndices)
{
    clsTerrain t;
    t.SetPoint(258, 258, 65536);
    // (5000, 5000) clamps to (258, 258), so 65536 * 30 / 65536 + 5 = 35 TU.
    EXPECT_FLOAT_EQ(t.GetPointTU(5000, 5000), 35.0f);
    // (-1, -1) clamps to (0, 0), which holds raw 0, giving 5 TU * 30 = 150 m.
    EXPECT_FLOAT_EQ(t.GetPointMeters(-1, -1), 5.0f * 30.0f);
}

TEST(TerrainPens, CircleRadiusZeroSetsOnePoint)
{
    clsTerrain t;
    t.GetCircle(10, 10, 0, 7);
    EXPECT_EQ(pointsAt(t, 7), (std::set<std::pair<int, int>>{{10, 10}}));
}

TEST(TerrainPens, CircleRadiusOneSetsAPlusSign)
{
    clsTerrain t;
    t.GetCircle(10, 10, 1, 7);
    EXPECT_EQ(pointsAt(t, 7), (std::set<std::pair<int, int>>{{10, 10}, {9, 10}, {11, 10}, {10, 9}, {10, 11}}));
    t.GetCircle(10, 10, -1, 8);
    EXPECT_TRUE(pointsAt(t, 8).empty());
}

TEST(TerrainPens, CircleRunsOffTheGridFreely)
{
    clsTerrain t;
    t.GetCircle(0, 0, 2, 7);  // half-chords: dx 0 -> 2, dx 1 -> round(1.73) = 2, dx 2 -> 0
    EXPECT_EQ(pointsAt(t, 7),
              (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}));
    t.GetCircle(INT32_MAX, INT32_MIN, 5, 9);
    EXPECT_TRUE(pointsAt(t, 9).empty());
    t.GetCircle(100, 100, INT32_MAX, 9);  // covers the grid without overflowing
    // The count 259 * 259 is the whole allocation.
    EXPECT_EQ(pointsAt(t, 9).size(), size_t(259 * 259));
}

TEST(TerrainPens, SquareCoversTheSquareClippedToTheGrid)
{
    clsTerrain t;
    // Centre 1 with half-width 2 spans -1..3 on each axis, clipped to 0..3.
    t.GetSquare(1, 1, 2, 7);
    EXPECT_EQ(pointsAt(t, 7).size(), size_t(4 * 4));  // x, y = 0..3
    EXPECT_EQ(t.GetPoint(3, 3), 7);
    EXPECT_EQ(t.GetPoint(4, 3), 0);
    t.GetSquare(5, 5, -1, 8);
    EXPECT_TRUE(pointsAt(t, 8).empty());
}

TEST(TerrainPens, NoiseLandsInTheSquareAndRepeatsWithTheSeed)
{
    clsTerrain a, b;
    // Noise uses the shared generator, so reseeding with the same value repeats the same points.
    rt::Randomize(42.0);
    a.GetNoise(100, 50, 6, 7);
    const auto hit = pointsAt(a, 7);
    ASSERT_FALSE(hit.empty());
    // Six points may land on the same spot, so at most six distinct points hold the value.
    EXPECT_LE(hit.size(), size_t(6));
    for (const auto& [x, y] : hit) {
        EXPECT_GE(x, 94);
        EXPECT_LE(x, 106);
        EXPECT_GE(y, 44);
        EXPECT_LE(y, 56);
    }
    rt::Randomize(42.0);
    b.GetNoise(100, 50, 6, 7);
    EXPECT_EQ(pointsAt(b, 7), hit);
    b.GetNoise(100, 50, 0, 8);
    EXPECT_TRUE(pointsAt(b, 8).empty());
}

TEST(TerrainReflect, HorizontalMirrorsRowsVerticalMirrorsColumns)
{
    clsTerrain t;
    t.Init(5);
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x) t.SetPoint(x, y, 10 * y + x);
    // Rows y 1..4 swap pairwise within columns 1..3: y 1 with 4 and 2 with 3, so (1, 1) takes 41
    // from (1, 4).
    t.GetReflectHor(1, 1, 3, 4);
    EXPECT_EQ(t.GetPoint(1, 1), 41);
    EXPECT_EQ(t.GetPoint(3, 4), 13);
    EXPECT_EQ(t.GetPoint(2, 2), 32);
    EXPECT_EQ(t.GetPoint(0, 1), 10);  // outside the rectangle
    // Columns 0 and 4 of row 0 swap their values.
    t.GetReflectVer(0, 0, 4, 0);
    EXPECT_EQ(t.GetPoint(0, 0), 4);
    EXPECT_EQ(t.GetPoint(4, 0), 0);
}

TEST(TerrainReflect, RectanglesOutsideTheGridAreRefused)
{
    clsTerrain t;
    t.Init(5);
    t.SetPoint(0, 0, 1);
    // Init(5) gives Size 4, so y 7 lies past Size + 2 = 6.
    t.GetReflectHor(0, 0, 0, 7);   // y2 beyond Size+2
    t.GetReflectVer(-1, 0, 4, 0);  // x1 negative
    t.GetReflectVer(4, 0, 0, 0);   // not ordered
    EXPECT_EQ(t.GetPoint(0, 0), 1);
}

TEST(TerrainArray, GetTerrainCopiesTheTerrainIntoALargerZeroedArray)
{
    clsTerrain t;
    t.Init(5);
    t.SetPoint(4, 4, 9);
    t.SetPoint(5, 5, 8);  // spare: not copied
    HeightArray a;
    t.GetTerrain(a);
    // The array is Size + 11 wide, and only points 0..Size are copied into it.
    EXPECT_EQ(a.width(), 4 + 11);
    EXPECT_EQ(a(4, 4), 9);
    EXPECT_EQ(a(5, 5), 0);
    clsTerrain u;
    u.Init(5);
    u.SetTerrain(a);
    EXPECT_EQ(u.GetPoint(4, 4), 9);
    EXPECT_EQ(u.max(), 9);
}

TEST(TerrainArray, GetTerrainAfterSizeWriteCopiesOnlyTheAllocatedGrid)
{
    clsTerrain t;
    t.Init(5);
    t.SetPoint(6, 6, 3);
    t.setSize(100);
    HeightArray a;
    t.GetTerrain(a);
    // Width follows the written Size, 100 + 11 = 111. The copy still holds only the allocated 7 x
    // 7 points, with (6, 6) among them.
    EXPECT_EQ(a.width(), 111);
    EXPECT_EQ(a(6, 6), 3);
    EXPECT_EQ(a(7, 7), 0);
    // Points beyond the allocation are dropped, the ones inside land.
    a(2, 2) = 11;
    a(50, 50) = 12;
    t.SetTerrain(a);
    EXPECT_EQ(t.allocatedSide(), 7);
    EXPECT_EQ(t.GetPoint(2, 2), 11);
    EXPECT_EQ(t.GetPoint(6, 6), 3);
    // Reading (50, 50) clamps to the allocation's last point.
    EXPECT_EQ(t.GetPoint(50, 50), 3);  // reads the last allocated point, (6, 6)
}
