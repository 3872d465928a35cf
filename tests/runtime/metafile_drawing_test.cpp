// Metafiles drawn through the drawer program, as the editor reads them:
// each record kind at hand-worked sample points, and the map modes.

#include "runtime/Picture.h"
#include "tests/runtime/MetafileCases.h"
#include "tests/support/Metafiles.h"
#include "tests/support/ScriptedUi.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace wmf;

namespace {


// Four quadrants of a window 1000 units wide, red, green, blue, yellow.
std::vector<WmfRecord> quadrants(std::vector<WmfRecord> records)
{
    records.insert(records.end(), {nullPen(), select(0)});
    const QRgb colours[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        const int x = i % 2 * 500, y = i / 2 * 500;
        records.insert(records.end(), {solidBrush(colours[i]), select(1), rectangle(x, y, x + 500, y + 500), remove(1)});
    }
    return records;
}

// These records on a 100 x 100 frame at one unit a pixel.
QByteArray square100(std::vector<WmfRecord> records)
{
    records.insert(records.begin(), {windowOrg(0, 0), windowExt(100, 100)});
    return metafile(records, QRect(0, 0, 100, 100));
}

// A red shape, no outline.
QByteArray redShape(const WmfRecord& shape)
{
    return square100({nullPen(), select(0), solidBrush(kRed), select(1), shape});
}

// A 3 x 3 bitmap, top row first.
QByteArray threeByThree()
{
    return dib24({{kRed, kGreen, kBlue}, {kYellow, kBlack, kBlue}, {kGreen, kRed, kYellow}});
}

} // namespace

TEST_P(MetafileDrawing, DrawsEachRecordAtItsPlace)
{
    const DrawingCase& c = GetParam();
    QString error;
    const QImage picture = rt::readMetafile(c.file, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(picture.size(), c.size);
    for (const Sample& s : c.samples)
        EXPECT_EQ(picture.pixel(s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
}

INSTANTIATE_TEST_SUITE_P(
    Records, MetafileDrawing,
    testing::Values(
        // The frame of a placeable metafile is drawn whole, margins and all.
        DrawingCase{"PlaceableFrame", redRectangleMetafile(), {8, 4}, {{3, 2, kRed}, {0, 0, kWhite}, {7, 3, kWhite}}},
        // Drawing programs map a window of their own onto the frame: 1000
        // units onto 96 pixels (1000 units an inch).
        DrawingCase{"Anisotropic",
                    metafile(quadrants({mapMode(8), windowOrg(0, 0), windowExt(1000, 1000)}), QRect(0, 0, 1000, 1000), 1000),
                    {96, 96},
                    {{24, 24, kRed}, {72, 24, kGreen}, {24, 72, kBlue}, {72, 72, kYellow}}},
        // A window with y upwards: the first quadrant drawn lies at the bottom.
        DrawingCase{"AnisotropicYUp",
                    metafile(quadrants({mapMode(8), windowOrg(0, 1000), windowExt(1000, -1000)}), QRect(0, 0, 1000, 1000), 1000),
                    {96, 96},
                    {{24, 72, kRed}, {72, 72, kGreen}, {24, 24, kBlue}, {72, 24, kYellow}}},
        // A window twice the drawing: the drawing fills the top-left quarter.
        DrawingCase{"WindowLargerThanDrawing",
                    metafile({mapMode(8), windowOrg(0, 0), windowExt(2000, 2000), nullPen(), select(0), solidBrush(kRed),
                              select(1), rectangle(0, 0, 1000, 1000)},
                             QRect(0, 0, 1000, 1000), 1000),
                    {96, 96},
                    {{24, 24, kRed}, {60, 24, kWhite}, {24, 60, kWhite}}},
        // Without a placeable header the picture is what the records cover,
        // a window unit a twip: 1000 twips at 96 dots an inch.
        DrawingCase{"Plain", metafile(quadrants({mapMode(8), windowOrg(0, 0), windowExt(1000, 1000)})), {67, 67},
                    {{17, 17, kRed}, {51, 17, kGreen}, {17, 51, kBlue}, {51, 51, kYellow}}},
        // A white disc of radius 8 about (16, 16) on black.
        DrawingCase{"Ellipse",
                    metafile({windowOrg(0, 0), windowExt(32, 32), nullPen(), select(0), solidBrush(kBlack), select(1),
                              rectangle(0, 0, 32, 32), solidBrush(kWhite), select(2), ellipse(8, 8, 24, 24)},
                             QRect(0, 0, 32, 32)),
                    {32, 32},
                    {{16, 16, kWhite}, {16, 10, kWhite}, {9, 9, kBlack}, {22, 22, kBlack}, {2, 16, kBlack}}},
        // Circle about (50, 50), radius 40, from the right counter-clockwise to
        // the top: the upper-right quarter.
        DrawingCase{"Pie",
                    redShape(arc(kPie, 10, 10, 90, 90, 100, 50, 50, 0)),
                    {100, 100},
                    {{65, 35, kRed}, {75, 25, kRed}, {35, 35, kWhite}, {35, 65, kWhite}, {65, 65, kWhite}}},
        // The same quarter cut by the line from (50, 10) to (90, 50).
        DrawingCase{"Chord",
                    redShape(arc(kChord, 10, 10, 90, 90, 100, 50, 50, 0)),
                    {100, 100},
                    {{75, 25, kRed}, {65, 35, kWhite}, {35, 35, kWhite}}},
        // Only the curve, in a pen 6 units wide: it passes (78, 22) at 45
        // degrees, not the opposite (22, 78).
        DrawingCase{"Arc",
                    metafile({windowOrg(0, 0), windowExt(100, 100), pen(kBlue, 6), select(0),
                              arc(kArc, 10, 10, 90, 90, 100, 50, 50, 0)},
                             QRect(0, 0, 100, 100)),
                    {100, 100},
                    {{78, 22, kBlue}, {22, 78, kWhite}, {50, 50, kWhite}, {89, 50, kBlue}, {50, 11, kBlue}}},
        // Corners of 40 units: the corner pixel of the box stays white.
        DrawingCase{"RoundRect", redShape(roundRect(10, 10, 90, 90, 40, 40)), {100, 100},
                    {{50, 50, kRed}, {12, 50, kRed}, {11, 11, kWhite}, {88, 88, kWhite}}},
        DrawingCase{"Polygon", redShape(polygon({{10, 10}, {90, 10}, {10, 90}})), {100, 100},
                    {{20, 20, kRed}, {45, 45, kRed}, {80, 80, kWhite}, {60, 60, kWhite}}},
        // A square with a square hole: the hole is outside (alternate filling).
        DrawingCase{"PolyPolygon",
                    redShape(polyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})),
                    {100, 100},
                    {{20, 20, kRed}, {80, 50, kRed}, {50, 50, kWhite}}},
        // A 2 x 2 bitmap stretched over (10, 10)-(50, 50): red, white above,
        // blue, green below.
        DrawingCase{"StretchDib",
                    metafile({windowOrg(0, 0), windowExt(100, 100),
                              stretchDib(10, 10, 40, 40, {{kRed, kWhite}, {kBlue, kGreen}})},
                             QRect(0, 0, 100, 100)),
                    {100, 100},
                    {{15, 15, kRed}, {45, 15, kWhite}, {15, 45, kBlue}, {45, 45, kGreen}, {5, 5, kWhite}, {55, 55, kWhite}}},
        // An arc whose ends are one point is the whole ellipse.
        DrawingCase{"FullArc", square100({pen(kBlue, 6), select(0), arc(kArc, 10, 10, 90, 90, 100, 50, 100, 50)}),
                    {100, 100},
                    {{89, 50, kBlue}, {11, 50, kBlue}, {50, 89, kBlue}, {50, 11, kBlue}, {50, 50, kWhite}}},
        // Hatches of one-pixel lines every 8 pixels: horizontal on the rows
        // 3 + 8k on the left, downward diagonal (x - y = 8k) on the right.
        DrawingCase{"Hatches",
                    square100({nullPen(), select(0), hatchBrush(kBlue, 0), select(1), rectangle(0, 0, 50, 100),
                               hatchBrush(kBlue, 2), select(2), rectangle(50, 0, 100, 100)}),
                    {100, 100},
                    {{21, 19, kBlue}, {22, 19, kBlue}, {21, 20, kWhite}, {21, 18, kWhite},
                     {72, 72, kBlue}, {73, 73, kBlue}, {73, 72, kWhite}, {72, 73, kWhite}}},
        // The white around a red box becomes blue up to the picture's edges
        // and the box's sides.
        DrawingCase{"FloodFill",
                    square100({nullPen(), select(0), solidBrush(kRed), select(1), rectangle(40, 40, 60, 60),
                               solidBrush(kBlue), select(2), floodSurface(10, 10, kWhite)}),
                    {100, 100},
                    {{0, 50, kBlue}, {39, 50, kBlue}, {50, 50, kRed}, {60, 50, kBlue}, {99, 50, kBlue}, {50, 0, kBlue},
                     {50, 99, kBlue}}},
        // Winding filling: the hole of a square in a square drawn the same
        // way round is filled, and so is the middle of a five-pointed star.
        DrawingCase{"WindingFill",
                    square100({nullPen(), select(0), solidBrush(kRed), select(1), polyFillMode(2),
                               polyPolygon({{{10, 30}, {40, 30}, {40, 60}, {10, 60}}, {{20, 40}, {30, 40}, {30, 50}, {20, 50}}}),
                               polygon({{75, 30}, {87, 66}, {56, 44}, {94, 44}, {63, 66}})}),
                    {100, 100},
                    {{15, 35, kRed}, {25, 45, kRed}, {75, 36, kRed}, {75, 50, kRed}, {75, 80, kWhite}}},
        // Spaces on an opaque green background: the background is the text's
        // cell, whose top is the point (10, 10).
        DrawingCase{"TextTopAligned",
                    square100({font(20, "Arial"), select(0), opaqueText(), backColour(kGreen), textOut(10, 10, "    ")}),
                    {100, 100},
                    {{12, 10, kGreen}, {12, 25, kGreen}, {12, 9, kWhite}}},
        // The rectangle of an opaque ExtTextOut is filled with the background
        // colour, the text drawn transparently or not.
        DrawingCase{"TextOpaqueBox",
                    square100({font(20, "Arial"), select(0), transparentText(), backColour(kGreen),
                               extTextOut(10, 60, 2, QRect(5, 55, 60, 30), "    ")}),
                    {100, 100},
                    {{60, 80, kGreen}, {7, 57, kGreen}, {4, 70, kWhite}, {66, 70, kWhite}, {30, 50, kWhite}}},
        DrawingCase{"SetPixel", square100({setPixel(30, 40, kRed)}), {100, 100},
                    {{30, 40, kRed}, {29, 40, kWhite}, {31, 40, kWhite}, {30, 39, kWhite}, {30, 41, kWhite}}},
        // A 2 x 2 bitmap with a core header: 0 red, 1 blue, from 3-byte entries.
        DrawingCase{"CoreHeaderPalette",
                    square100({stretchDibBits(QRect(10, 10, 40, 40), coreDib1(kRed, kBlue, {{0, 1}, {1, 0}}), QRect(0, 0, 2, 2))}),
                    {100, 100},
                    {{15, 15, kRed}, {45, 15, kBlue}, {15, 45, kBlue}, {45, 45, kRed}}},
        // The right two columns of the bottom two rows of a 3 x 3 bitmap (a
        // source row counts from the bottom here), black, blue over red, yellow.
        DrawingCase{"StretchDibCrop",
                    square100({stretchDibBits(QRect(10, 10, 40, 40), threeByThree(), QRect(1, 0, 2, 2))}),
                    {100, 100},
                    {{15, 15, kBlack}, {45, 15, kBlue}, {15, 45, kRed}, {45, 45, kYellow}, {55, 55, kWhite}}},
        // DIBStretchBlt of the middle row's right two pixels: black, blue.
        DrawingCase{"DibStretchBltCrop",
                    square100({stretchDibBits(QRect(10, 10, 40, 40), threeByThree(), QRect(1, 1, 2, 1), 0x00CC0020, true)}),
                    {100, 100},
                    {{15, 15, kBlack}, {45, 45, kBlue}, {55, 55, kWhite}}},
        // A yellow square drawn by XOR over red and white: green, blue.
        DrawingCase{"XorPen",
                    square100({nullPen(), select(0), solidBrush(kRed), select(1), rectangle(0, 0, 50, 100), rop2(7),
                               solidBrush(kYellow), select(2), rectangle(25, 25, 75, 75)}),
                    {100, 100},
                    {{40, 50, kGreen}, {60, 50, kBlue}, {10, 10, kRed}, {90, 90, kWhite}}},
        // WHITENESS needs no brush.
        DrawingCase{"WhitenessWithNullBrush",
                    square100({nullPen(), select(0), solidBrush(kRed), select(1), rectangle(0, 0, 100, 100), nullBrush(),
                               select(2), patBlt(20, 20, 40, 40, 0x00FF0062)}),
                    {100, 100},
                    {{40, 40, kWhite}, {10, 10, kRed}, {70, 70, kRed}}},
        // Red over everything, clipped to (20, 20)-(60, 60) less (30, 30)-(40, 40).
        DrawingCase{"Clipping",
                    square100({nullPen(), select(0), intersectClip(20, 20, 60, 60), excludeClip(30, 30, 40, 40),
                               solidBrush(kRed), select(1), rectangle(0, 0, 100, 100)}),
                    {100, 100},
                    {{50, 50, kRed}, {25, 25, kRed}, {35, 35, kWhite}, {10, 10, kWhite}, {70, 70, kWhite}}},
        // A flood inside the clip turns a green box blue; the clip still holds
        // for the red drawn after it.
        DrawingCase{"ClippingAfterFloodFill",
                    square100({nullPen(), select(0), solidBrush(kGreen), select(1), rectangle(30, 30, 50, 50),
                               intersectClip(20, 20, 60, 60), solidBrush(kBlue), select(2), floodSurface(40, 40, kGreen),
                               solidBrush(kRed), select(3), rectangle(0, 55, 100, 100)}),
                    {100, 100},
                    {{40, 40, kBlue}, {40, 57, kRed}, {40, 80, kWhite}, {80, 57, kWhite}, {10, 57, kWhite}}},
        // A 2 x 2 pattern, red, green over green, red, repeats in pixels of
        // the picture, not in units of the records.
        DrawingCase{"PatternBrushUnscaled",
                    metafile({windowOrg(0, 0), windowExt(50, 50), nullPen(), select(0),
                              dibPatternBrush(dib24({{kRed, kGreen}, {kGreen, kRed}})), select(1), rectangle(0, 0, 50, 50)},
                             QRect(0, 0, 50, 50), 48),
                    {100, 100},
                    {{2, 0, kRed}, {3, 0, kGreen}, {2, 1, kGreen}, {3, 1, kRed}, {61, 60, kGreen}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

namespace {

// The bounding box of the pixels of this colour; empty when there are none.
QRect extentOf(const QImage& picture, QRgb colour)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Text in a 40-pixel font, once left-aligned at the top from (10, 10) and
// once right-aligned on its baseline at (190, 90): each lies on its side of
// its point, whatever font stands in for the face named.
TEST(MetafileText, LiesOnItsSideOfItsPoint)
{
    const QByteArray file =
        metafile({windowOrg(0, 0), windowExt(200, 100), font(40, "Arial"), select(0), transparentText(),
                  textColour(kBlue), textOut(10, 10, "HH"), textColour(kRed), textAlign(2 | 24), textOut(190, 90, "HH")},
                 QRect(0, 0, 200, 100));
    QString error;
    const QImage picture = rt::readMetafile(file, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    const QRect left = extentOf(picture, kBlue), right = extentOf(picture, kRed);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    // Capitals 40 pixels high stand 25 to 40 pixels tall.
    EXPECT_GE(left.height(), 25);
    EXPECT_LE(left.height(), 40);
    EXPECT_GE(left.left(), 10);
    EXPECT_LE(left.left(), 16);
    EXPECT_GE(left.top(), 10);
    EXPECT_LE(left.top(), 22);
    EXPECT_LE(right.right(), 190);
    EXPECT_GE(right.right(), 182);
    EXPECT_LE(right.bottom(), 90);
    EXPECT_GE(right.bottom(), 87);
}

// A metafile that would keep drawing for a minute is stopped at the time
// limit; the editor pumped its events meanwhile.
TEST(MetafileRefusal, OneThatSpinsIsStoppedAtTheTimeLimit)
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_TRUE(rt::readMetafile(spinningMetafile(), &error).isNull());
    EXPECT_LT(clock.elapsed(), (wmfdraw::kSeconds + 3) * 1000);
    EXPECT_EQ(error, QStringLiteral("The Windows metafile could not be read: drawing it took longer than 5 seconds"));
    EXPECT_GT(scriptedUi().pumpAskedCount, 0);
}

// libwmf's own device divided by the width of a pattern bitmap and took the
// editor down with it; the drawer fills with the brush colour instead.
TEST(MetafileRefusal, APatternBrushOfNoWidthIsDrawnWithoutCrashing)
{
    for (const QSize& size : {QSize(0, 2), QSize(2, 0)}) {
        QString error;
        const QImage picture = rt::readMetafile(
            metafile({windowOrg(0, 0), windowExt(100, 100), dibPatternBrush(size.width(), size.height()), select(0),
                      rectangle(0, 0, 50, 50)},
                     QRect(0, 0, 100, 100)),
            &error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_EQ(picture.pixel(75, 75), kWhite);
    }
}

// A header whose largest record is larger than the file made libwmf set
// aside that much memory (up to 8 GB) before reading a record.
TEST(MetafileRefusal, AHeaderPromisingRecordsLargerThanTheFileIsRefused)
{
    QByteArray file = redRectangleMetafile();
    file[22 + 12] = char(0x00), file[22 + 13] = char(0x60), file[22 + 14] = char(0x00), file[22 + 15] = char(0x60);
    QString error;
    EXPECT_TRUE(rt::readMetafile(file, &error).isNull());
    EXPECT_EQ(error, QStringLiteral("The Windows metafile could not be read: damaged records"));
}
