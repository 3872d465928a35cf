// Loading pictures and TER files as placed objects, and the object picture
// helpers: transforms, file names, saving.

#include "objects/mdlObjects.h"
#include "terrain/TerrainGlobals.h"
#include "terrain/clsTerrain.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mdlObjects;

namespace {

// Every pixel gets the same grey in red, green and blue, so whichever channel a test reads gives
// back the level it asked for.
QImage greyPicture(int w, int h, int grey)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(grey, grey, grey));
    return img;
}

// Each test gets its own temporary folder and an empty ObjectTable, so no slot or file carries
// over from one test to the next.
class ObjectLoadTest : public testing::Test {
protected:
    // The save result is only an EXPECT, so a failed write is reported but the path is still
    // returned and the test goes on with it.
    QString savePng(const QImage& img, const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    QTemporaryDir dir;
    ObjectTable table;
};

TEST_F(ObjectLoadTest, FirstObjectTakesSlotSixNamedObjectOneAtTheCorner)
{
    const QString path = savePng(greyPicture(4, 4, 128), "a.png");
    const auto slot = loadObject(table, path, 256, path);
    ASSERT_EQ(slot, 6);
    const ObjectRecord& r = table.record(6);
    EXPECT_EQ(r.Name, QStringLiteral("Object 1"));
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
    EXPECT_EQ(r.Mode, ModeAdd);
    EXPECT_EQ(r.H2, 0);
    EXPECT_EQ(r.XSpread, 4);
    EXPECT_EQ(r.YSpread, 4);
    // H1 is the grey times 65793 over 256: for grey 128 that is 128 * 65793 / 256 = 32896.5, and
    // for white it is 16777215 / 256, as the next test checks.
    EXPECT_DOUBLE_EQ(r.H1, 128.0 * 65793.0 / 256.0);
    EXPECT_TRUE(table.exists(6));
}

TEST_F(ObjectLoadTest, BlackPictureHasNoHeightAndWhiteTheWholeRange)
{
    // Black gives exactly zero, so an exact comparison is used here and a double comparison only
    // for white.
    EXPECT_EQ(objectHeightScale(greyPicture(3, 3, 0)), 0.0);
    EXPECT_DOUBLE_EQ(objectHeightScale(greyPicture(3, 3, 255)), 16777215.0 / 256.0);
}

TEST_F(ObjectLoadTest, TwentyEighthObjectIsRefusedAsTooMany)
{
    const QString path = savePng(greyPicture(2, 2, 200), "a.png");
    // The 27 loads fill slots 6 to 32 in order, and the name counts objects rather than slots, so
    // slot 32 is "Object 27".
    for (int i = 0; i < 27; ++i) ASSERT_EQ(loadObject(table, path, 256), 6 + i);
    EXPECT_EQ(table.record(32).Name, QStringLiteral("Object 27"));
    // The reply is queued before the call so that the scripted window answers the refusal box with
    // OK.
    scriptedUi().expectMsgBox(rt::vbOK);
    EXPECT_FALSE(loadObject(table, path, 256));
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].text, QStringLiteral("to many objects"));
    EXPECT_EQ(scriptedUi().messages[0].style, rt::vbOKOnly);
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Load Object"));
}

TEST_F(ObjectLoadTest, PictureNotSquareIsRefusedAndTakesNoSlot)
{
    // 100 by 101 misses square by one pixel, and the table still counts 0 afterwards, so the check
    // comes before a slot is taken.
    const QString path = savePng(greyPicture(100, 101, 200), "a.png");
    scriptedUi().expectMsgBox(rt::vbOK);
    EXPECT_FALSE(loadObject(table, path, 256));
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("Object not square !"));
    EXPECT_EQ(scriptedUi().messages.at(0).style, rt::vbCritical);
    EXPECT_EQ(table.count(), 0);
}

TEST_F(ObjectLoadTest, SideUpToTheTerrainSizeLoadsOneMoreIsTooLarge)
{
    // A side equal to the terrain size of 256 loads; one pixel more is refused and the count stays
    // at 1.
    EXPECT_EQ(loadObject(table, savePng(greyPicture(256, 256, 9), "a.png"), 256), 6);
    scriptedUi().expectMsgBox(rt::vbOK);
    EXPECT_FALSE(loadObject(table, savePng(greyPicture(257, 257, 9), "b.png"), 256));
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("Object too large!"));
    EXPECT_EQ(table.count(), 1);
}

TEST_F(ObjectLoadTest, UnreadablePictureSaysSoAndPlacesNothing)
{
    const QString path = dir.filePath("broken.bmp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content opens with the two bitmap letters and the file ends in .bmp, but no picture
    // follows.
    f.write("BM this is no picture");
    f.close();
    scriptedUi().expectMsgBox(rt::vbOK);
    EXPECT_FALSE(loadObject(table, path, 256));
    EXPECT_EQ(scriptedUi().messages.at(0).style, rt::vbCritical);
    // The file is named beside the reader's reason.
    EXPECT_TRUE(scriptedUi().messages.at(0).text.startsWith(QStringLiteral("The picture cannot be read:\n%1\n").arg(path)));
    EXPECT_EQ(table.count(), 0);
}

TEST_F(ObjectLoadTest, FreedSlotIsTakenAgainWithAFreshRecord)
{
    const QString path = savePng(greyPicture(2, 2, 200), "a.png");
    // These two loads take slots 6 and 7; slot 6 is then changed and released, and the reload must
    // get slot 6 back with the default mode, not the old record.
    loadObject(table, path, 256);
    loadObject(table, path, 256);
    table.record(6).Mode = ModeLowest;
    table.release(6);
    EXPECT_EQ(loadObject(table, path, 256), 6);
    EXPECT_EQ(table.record(6).Mode, ModeAdd);
    EXPECT_EQ(table.usedSlots(), (std::vector<int>{6, 7}));
}

// --- TER files as grey pictures ------------------------------------------------------

QByteArray le16(int v)
{
    // Low byte first: 30 gives bytes 1E 00, and -32768 gives 00 80.
    QByteArray b(2, '\0');
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

// A square TER file of size + 1 points; rows given first to last.
QByteArray terFile(int size, const std::vector<int>& heights, bool withXpts = true)
{
    // The 16-byte name is followed by chunks of a four-letter tag and two 16-bit words, 8 bytes
    // each, so SIZE ends at byte 24 and XPTS at byte 32; the heights follow ALTW row by row, and
    // "EOF " closes the file.
    QByteArray d("TERRAGENTERRAIN ");
    d += "SIZE" + le16(size) + le16(0);
    // Without XPTS the reader has only SIZE to go on, which must then give size + 1 points per
    // side.
    if (withXpts) d += "XPTS" + le16(size + 1) + le16(0);
    d += "ALTW" + le16(30) + le16(0);
    for (int h : heights) d += le16(h);
    d += "EOF ";
    return d;
}

class TerPictureTest : public ObjectLoadTest {
protected:
    // Every call writes to t.ter and replaces the last file; the QFile closes when it goes out of
    // scope, so the bytes are on disk before the path is used.
    QString writeTer(const QByteArray& bytes)
    {
        const QString path = dir.filePath("t.ter");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The terrain whose progress bar the drawing moves.
    clsTerrain shown;
};

// The expected greys put -32768 at 0, 32767 at 255 and 0 at 128; the file's first row lands on
// picture row 1, the bottom of a 2-row picture.
TEST_F(TerPictureTest, FileFirstRowBecomesThePictureBottomRow)
{
    // Rows: first (-32768, 32767), second (0, -32768).
    const QString ter = writeTer(terFile(1, {-32768, 32767, 0, -32768}));
    const QString bmp = dir.filePath("temppic.bmp");
    QImage pic;
    ASSERT_TRUE(LoadTer2Picture(ter, bmp, pic, shown, 2048));
    ASSERT_EQ(pic.size(), QSize(2, 2));
    EXPECT_EQ(qRed(pic.pixel(0, 1)), 0);
    EXPECT_EQ(qRed(pic.pixel(1, 1)), 255);
    EXPECT_EQ(qRed(pic.pixel(0, 0)), 128);
    EXPECT_EQ(qRed(pic.pixel(1, 0)), 0);
    // The bitmap is read back from disk to show that it was written, not only returned in pic.
    const QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(qRed(saved.pixel(1, 1)), 255);
    // value(0) gives an empty text when no status was shown, so a missing status fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(scriptedUi().statusTexts.value(0), QStringLiteral("load Terrain......."));
}

// The drawing lets the window run once per row and shows its progress on
// the terrain it is given, not on whatever CurrentTerrain is, so a 2049-point
// terrain does not freeze the window.
TEST_F(TerPictureTest, DrawingPumpsEventsPerRowWithProgress)
{
    // CurrentTerrain points at a local terrain during the call and is put back before any ASSERT,
    // so a failed assertion cannot leave the global pointing at a destroyed object.
    clsTerrain other;
    clsTerrain* const saved = CurrentTerrain;
    CurrentTerrain = &other;
    std::vector<int> progress;
    scriptedUi().onPumpAsked = [&] { progress.push_back(shown.pProgress); };
    QImage pic;
    const bool loaded =
        LoadTer2Picture(writeTer(terFile(4, std::vector<int>(25, 0))), dir.filePath("p.bmp"), pic, shown, 2048);
    // The hook is cleared before the captured locals go out of scope.
    scriptedUi().onPumpAsked = nullptr;
    CurrentTerrain = saved;
    ASSERT_TRUE(loaded);
    ASSERT_GE(progress.size(), 5u);
    // Size 4 gives five rows, so the last five pumps read 0, 25, 50, 75, 100; any pumps before
    // those are not checked.
    EXPECT_EQ(std::vector<int>(progress.end() - 5, progress.end()), (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_EQ(other.pProgress, 0);
}

TEST_F(TerPictureTest, WithoutXptsTheSizeGivesThePoints)
{
    QImage pic;
    ASSERT_TRUE(LoadTer2Picture(writeTer(terFile(1, {0, 0, 0, 0}, false)), dir.filePath("p.bmp"), pic, shown, 2048));
    EXPECT_EQ(pic.size(), QSize(2, 2));
}

TEST_F(TerPictureTest, WrongMagicIsNoTerrain)
{
    QByteArray bytes = terFile(1, {0, 0, 0, 0});
    bytes[0] = 'X';
    scriptedUi().expectMsgBox(rt::vbOK);
    QImage pic;
    EXPECT_FALSE(LoadTer2Picture(writeTer(bytes), dir.filePath("p.bmp"), pic, shown, 2048));
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("This isn't a Terragen-Terrain !!!!!"));
    // A refused file leaves no bitmap behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("p.bmp")));
}

TEST_F(TerPictureTest, SizeOf2050IsTooBig)
{
    scriptedUi().expectMsgBox(rt::vbOK);
    QImage pic;
    // SIZE 2050 comes with no heights at all, yet the message is about the size, so the size is
    // judged before any heights are read.
    EXPECT_FALSE(LoadTer2Picture(writeTer(terFile(2050, {})), dir.filePath("p.bmp"), pic, shown, 2048));
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("Terrain to big"));
    EXPECT_EQ(scriptedUi().messages.at(0).title, QStringLiteral("Load Terrain"));
}

TEST_F(TerPictureTest, ShortFileIsRefusedWithoutReadingPastItsEnd)
{
    QByteArray bytes = terFile(2, std::vector<int>(9, 100));
    // Size 2 has 9 heights of 2 bytes; cutting 10 bytes removes the 4-byte "EOF " and 6 bytes,
    // three heights.
    bytes.chop(10);  // "EOF " and three heights
    scriptedUi().expectMsgBox(rt::vbOK);
    QImage pic;
    EXPECT_FALSE(LoadTer2Picture(writeTer(bytes), dir.filePath("p.bmp"), pic, shown, 2048));
    // The picture stays null, so nothing partly drawn is handed back.
    EXPECT_TRUE(pic.isNull());
}

TEST_F(TerPictureTest, NotSquareOrHugeFilesAreRefusedAsDamaged)
{
    QByteArray notSquare = terFile(1, {0, 0, 0, 0});
    // Offset 32 is just after XPTS, so the file declares 3 rows against 2 columns.
    notSquare.insert(32, "YPTS" + le16(3) + le16(0));
    writeTer(terFile(1, {0, 0, 0, 0}));
    // A valid size-1 file is grown to 100 << 30 bytes, far past what its header declares, then
    // moved out of the way so the next writeTer does not overwrite it.
    ASSERT_TRUE(QFile::resize(dir.filePath("t.ter"), 100LL << 30));  // sparse: costs no disk
    const QString huge = dir.filePath("huge.ter");
    ASSERT_TRUE(QFile::rename(dir.filePath("t.ter"), huge));
    for (const QString& file : {writeTer(notSquare), huge}) {
        scriptedUi().expectMsgBox(rt::vbOK);
        QImage pic;
        EXPECT_FALSE(LoadTer2Picture(file, dir.filePath("p.bmp"), pic, shown, 2048));
        // back() is used because each pass adds one more message.
        EXPECT_EQ(scriptedUi().messages.back().text,
                  QStringLiteral("The terrain is damaged or not square and cannot be loaded."));
    }
}

TEST_F(TerPictureTest, BitmapThatCannotBeWrittenIsReported)
{
    scriptedUi().expectMsgBox(rt::vbOK);
    QImage pic;
    // The folder missing/dir does not exist in the temporary folder, so the bitmap cannot be saved
    // and the call fails.
    EXPECT_FALSE(LoadTer2Picture(writeTer(terFile(1, {0, 0, 0, 0})), dir.filePath("missing/dir/p.bmp"), pic, shown, 2048));
}

// --- transforms --------------------------------------------------------------------------

// 3 x 3 picture whose pixel (x, y) has blue = 10 y + x.
QImage numbered()
{
    QImage img(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) img.setPixel(x, y, qRgb(0, 0, 10 * y + x));
    return img;
}

int at(const QImage& img, int x, int y) { return qBlue(img.pixel(x, y)); }

TEST(ObjectTransformTest, EachCommandMapsPixelsAsItsNameSays)
{
    const QImage p = numbered();
    const QImage left = transformObject(p, ObjectTransform::RotateLeft);
    EXPECT_EQ(at(left, 0, 0), 2);  // old (2, 0): top-right goes top-left
    EXPECT_EQ(at(left, 0, 2), 0);
    const QImage right = transformObject(p, ObjectTransform::RotateRight);
    EXPECT_EQ(at(right, 0, 0), 20);  // old (0, 2)
    EXPECT_EQ(at(right, 2, 0), 0);
    // ReflectVertical swaps columns, (0, 1) reading old (2, 1) = 12; ReflectHorizontal swaps rows,
    // (1, 0) reading old (1, 2) = 21; ReflectDiagonal puts old (0, 2) = 20 at (2, 0).
    EXPECT_EQ(at(transformObject(p, ObjectTransform::ReflectVertical), 0, 1), 12);
    EXPECT_EQ(at(transformObject(p, ObjectTransform::ReflectHorizontal), 1, 0), 21);
    EXPECT_EQ(at(transformObject(p, ObjectTransform::ReflectDiagonal), 2, 0), 20);
}

TEST(ObjectTransformTest, TurnsAndMirrorsUndoEachOther)
{
    const QImage p = numbered();
    QImage q = p;
    for (int i = 0; i < 4; ++i) q = transformObject(q, ObjectTransform::RotateLeft);
    // QImage equality compares the pixels, so four left turns must give back the same values.
    EXPECT_EQ(q, p);
    EXPECT_EQ(transformObject(transformObject(p, ObjectTransform::RotateLeft), ObjectTransform::RotateRight), p);
    EXPECT_EQ(transformObject(transformObject(p, ObjectTransform::ReflectDiagonal), ObjectTransform::ReflectDiagonal), p);
}

TEST(ObjectTransformTest, RotateLeftMovesTopLeftToBottomLeft)
{
    // A single white corner on black fixes the turn direction on a size other than 3.
    QImage p(5, 5, QImage::Format_RGB32);
    p.fill(Qt::black);
    p.setPixel(0, 0, qRgb(255, 255, 255));
    const QImage q = transformObject(p, ObjectTransform::RotateLeft);
    EXPECT_EQ(q.pixel(0, 4), qRgb(255, 255, 255));
    EXPECT_EQ(q.pixel(0, 0), qRgb(0, 0, 0));
}

// --- file names and saving ---------------------------------------------------------------

TEST(ObjectFilesTest, MaskNameCarriesTheObjectCoordinates)
{
    ObjectRecord r;
    r.X = 10.4;
    r.Y = 20.6;
    r.XSpread = 100;
    r.YSpread = 100;
    const QString coords = maskCoordinateText(r);
    // The start is cut, 20.6 to 20, while the end is rounded, 20.6 + 100 = 120.6 to 121, and 10.4
    // + 100 = 110.4 to 110.
    EXPECT_EQ(coords, QStringLiteral("(x= 10 y= 20 to - x= 110 y= 121)"));
    EXPECT_EQ(objectBitmapName(QStringLiteral("/m/hill.bmp"), "_" + coords),
              QStringLiteral("/m/hill_(x= 10 y= 20 to - x= 110 y= 121).bmp"));
}

TEST(ObjectFilesTest, OnlyTheEndingBmpIsCutAndWithoutOneNothingIsSaved)
{
    // Without a suffix a .bmp path comes back as it was; a .bmp inside a folder name or earlier in
    // the name is not the ending.
    EXPECT_EQ(objectBitmapName(QStringLiteral("/o/my.bmpfiles/hill.bmp")), QStringLiteral("/o/my.bmpfiles/hill.bmp"));
    EXPECT_EQ(objectBitmapName(QStringLiteral("/o/a.bmp.bmp")), QStringLiteral("/o/a.bmp.bmp"));
    // The ending is matched whatever its case, and its case is kept.
    EXPECT_EQ(objectBitmapName(QStringLiteral("/o/Hill.BMP"), QStringLiteral("_m")), QStringLiteral("/o/Hill_m.BMP"));
    EXPECT_FALSE(objectBitmapName(QStringLiteral("/o/a.png")));
    EXPECT_FALSE(objectBitmapName(QStringLiteral("/o/a.bmp/b")));
}

TEST(ObjectFilesTest, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("o.bmp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QString error;
    // A null picture cannot be saved; the error text is filled in and the old bytes must still be
    // there.
    EXPECT_FALSE(saveObjectBitmap(QImage(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("old"));
}

TEST(ObjectFilesTest, MaskIsWhiteWhereAllChannelsExceedFive)
{
    QTemporaryDir dir;
    QImage p(2, 1, QImage::Format_RGB32);
    p.setPixel(0, 0, qRgb(6, 6, 6));
    // Green here is 5, which does not exceed five, so this pixel is black in the mask.
    p.setPixel(1, 0, qRgb(200, 5, 200));
    const QString path = dir.filePath("m.bmp");
    ASSERT_TRUE(saveObjectMask(p, path));
    const QImage m(path);
    EXPECT_EQ(m.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(1, 0), qRgb(0, 0, 0));
    // The mask is written to its own file, and the source picture keeps its pixels.
    EXPECT_EQ(p.pixel(0, 0), qRgb(6, 6, 6));
}

} // namespace
