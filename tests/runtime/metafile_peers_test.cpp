// Metafiles of the kinds other programs draw otherwise than libwmf plays
// them: each must come in as LibreOffice and Inkscape draw it.

#include "runtime/Picture.h"
#include "tests/runtime/MetafileCases.h"
#include "tests/support/Metafiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wmf;

namespace {



// The header counts one object; the records make two.
QByteArray tooFewObjectsCounted()
{
    QByteArray file = metafile({nullPen(), select(0), solidBrush(kRed), select(1), rectangle(0, 0, 100, 100)},
                               QRect(0, 0, 100, 100));
    file[22 + 10] = 1;
    return file;
}

QByteArray yUpWindow()
{
    return metafile({windowOrg(0, 100), windowExt(100, -100), nullPen(), select(0), solidBrush(kRed), select(1),
                     rectangle(0, 0, 50, 50)},
                    QRect(0, 0, 100, 100));
}

QByteArray windowBesideTheBox()
{
    return metafile({windowOrg(1000, 1000), windowExt(200, 200), nullPen(), select(0), solidBrush(kRed), select(1),
                     rectangle(1000, 1000, 1100, 1100)},
                    QRect(0, 0, 100, 100));
}

// A 2 x 2 bitmap of palette indices 1 2 over 3 0, no colour table.
QByteArray paletteBitmap()
{
    QByteArray dib = dibHeader(2, 2, 8, 0);
    dib.append(QByteArray("\x03\x00\x00\x00\x01\x02\x00\x00", 8));  // bottom row first
    WmfRecord blit{0x0F43, {0x0020, 0x00CC, 1, 2, 2, 0, 0, 100, 100, 0, 0}};
    appendBytes(blit.params, dib);
    return metafile({palette({kBlack, kRed, kGreen, kBlue}), {0x0234, {0}}, {0x0035, {}}, blit}, QRect(0, 0, 100, 100));
}

// The brush a saved state selects is deleted and its handle reused; the
// restored state fills with it still.
QByteArray brushDeletedWhileSaved()
{
    return metafile({solidBrush(kRed), select(0), nullPen(), select(1), saveDC(), remove(0), solidBrush(kGreen),
                     select(0), rectangle(0, 0, 50, 100), restoreDC(), rectangle(50, 0, 100, 100)},
                    QRect(0, 0, 100, 100));
}

// As LibreOffice writes it: the handle goes to a dashed pen, which libwmf
// then read as a pattern brush.
QByteArray brushHandleReusedForAPen()
{
    return metafile({solidBrush(kRed), select(0), nullPen(), select(1), saveDC(), nullBrush(), select(2), remove(0),
                     styledPen(kBlue, 7, 3), select(0), restoreDC(), rectangle(0, 0, 100, 100)},
                    QRect(0, 0, 100, 100));
}

// A 1 x 2 monochrome bitmap, white over black, whose top row is blitted
// over the frame by DIBStretchBlt.
QByteArray iconMask()
{
    QByteArray dib = dibHeader(1, 2, 1, 2);
    dib.append(QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8)).append(QByteArray("\0\0\0\0\x80\0\0\0", 8));
    WmfRecord blit{0x0B41, {0x0020, 0x00CC, 1, 1, 0, 0, 100, 100, 0, 0}};
    appendBytes(blit.params, dib);
    return metafile({nullPen(), select(0), solidBrush(kBlue), select(1), rectangle(0, 0, 100, 100), blit},
                    QRect(0, 0, 100, 100));
}

// A line a unit wide where 1000 units make 96 pixels.
QByteArray thinPen()
{
    return metafile({styledPen(kBlack, 1, 0), select(0), moveTo(0, 505), lineTo(1000, 505)}, QRect(0, 0, 1000, 1000),
                    1000);
}

QByteArray wideDashedPen()
{
    return metafile({styledPen(kBlack, 10, 1), select(0), moveTo(0, 50), lineTo(100, 50)}, QRect(0, 0, 100, 100));
}

QByteArray plainWideWindow()
{
    std::vector<WmfRecord> r{mapMode(8), windowOrg(0, 0), windowExt(2000, 1000), nullPen(), select(0)};
    const QRgb colours[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        const int x = i % 2 * 1000, y = i / 2 * 500;
        r.insert(r.end(), {solidBrush(colours[i]), select(1), rectangle(x, y, x + 1000, y + 500), remove(1)});
    }
    return metafile(r);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Classes, MetafileDrawing,
    testing::Values(
        DrawingCase{"YUpWindow", yUpWindow(), {100, 100}, {{25, 75, kRed}, {25, 25, kWhite}, {75, 75, kWhite}}},
        DrawingCase{"WindowMappedOntoTheBox", windowBesideTheBox(), {100, 100}, {{25, 25, kRed}, {75, 75, kWhite}}},
        DrawingCase{"BitmapColouredByThePalette", paletteBitmap(), {100, 100},
                 {{25, 25, kRed}, {75, 25, kGreen}, {25, 75, kBlue}, {75, 75, kBlack}}},
        DrawingCase{"BrushDeletedWhileSaved", brushDeletedWhileSaved(), {100, 100}, {{25, 50, kGreen}, {75, 50, kRed}}},
        DrawingCase{"BrushHandleReusedForAPen", brushHandleReusedForAPen(), {100, 100}, {{50, 50, kRed}}},
        // Two states back: the first brush.
        DrawingCase{"RestoreDCTwoStatesBack",
                 metafile({nullPen(), select(0), solidBrush(kRed), select(1), saveDC(), solidBrush(kGreen), select(2),
                           saveDC(), solidBrush(kBlue), select(3), restoreDC(-2), rectangle(0, 0, 100, 100)},
                          QRect(0, 0, 100, 100)),
                 {100, 100}, {{50, 50, kRed}}},
        DrawingCase{"TooFewObjectsCounted", tooFewObjectsCounted(), {100, 100}, {{50, 50, kRed}}},
        // Winding filling set before SaveDC fills the inner square, turned the same way.
        DrawingCase{"SettingsKeptBySaveDC",
                 metafile({{0x0106, {2}}, saveDC(), nullPen(), select(0), solidBrush(kRed), select(1),
                           polyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})},
                          QRect(0, 0, 100, 100)),
                 {100, 100}, {{50, 50, kRed}, {20, 20, kRed}}},
        // The clip, set in the header's units, stays on the left half.
        DrawingCase{"ClipBeforeMapMode",
                 metafile({intersectClip(0, 0, 500, 1000), mapMode(8), windowOrg(0, 0), windowExt(100, 100), nullPen(),
                           select(0), solidBrush(kRed), select(1), rectangle(0, 0, 100, 100)},
                          QRect(0, 0, 1000, 1000), 1000),
                 {96, 96},
                 {{24, 48, kRed}, {72, 48, kWhite}}},
        // Handle 0 is a pen: no region, so no clip.
        DrawingCase{"ClipRegionOfNone",
                 metafile({intersectClip(0, 0, 50, 50), nullPen(), select(0), solidBrush(kRed), select(1),
                           selectClipRegion(0), rectangle(0, 0, 100, 100)},
                          QRect(0, 0, 100, 100)),
                 {100, 100}, {{75, 75, kRed}}},
        DrawingCase{"FloodFillInsideTheClip",
                 metafile({intersectClip(0, 0, 50, 100), nullPen(), select(0), solidBrush(kRed), select(1),
                           floodSurface(10, 10, kWhite)},
                          QRect(0, 0, 100, 100)),
                 {100, 100}, {{25, 50, kRed}, {75, 50, kWhite}}},
        DrawingCase{"IconMaskFromTheTopRow", iconMask(), {100, 100}, {{50, 50, kWhite}}},
        DrawingCase{"PenThinnerThanAPixel", thinPen(), {96, 96}, {{48, 48, kBlack}, {10, 48, kBlack}}},
        DrawingCase{"WideDashedPenDrawnSolid", wideDashedPen(), {100, 100},
                 {{20, 50, kBlack}, {45, 50, kBlack}, {50, 50, kBlack}, {55, 50, kBlack}, {80, 50, kBlack}}},
        // 2000 x 1000 twips at 96 dots an inch.
        DrawingCase{"PlainWindowKeepsItsShape", plainWideWindow(), {133, 67},
                 {{33, 17, kRed}, {100, 17, kGreen}, {33, 50, kBlue}, {100, 50, kYellow}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });
