/*
 * Tests how terrains are written to and read from Terragen files and backups. The tests cover the
 * byte layout SaveT writes and the new HeightScale and BaseHeight chosen for heights a file cannot
 * hold as they are. They also check that LoadTerFile refuses a bad file with one message box and
 * leaves the current terrain as it was, and cover the refine question for narrow height ranges and
 * the backup round trip with its spare rows. Each test builds its files by saving a patterned
 * terrain and patching header bytes at fixed offsets. The fixture points CurrentTerrain at its own
 * terrain and checks at teardown that the busy flag is down and every scripted answer was used.
 */
#include "terrain/TerrainGlobals.h"
#include "terrain/clsTerrain.h"
#include "terrain/mTerLoad.h"

#include "runtime/ByteIO.h"
#include "runtime/Ui.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any saved content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // An ASSERT inside a void helper returns only from this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

int16_t i16At(const QByteArray& d, qsizetype offset)
{
    // Header fields and heights are stored little-endian, two bytes each, at the offsets the tests
    // pass in.
    return qFromLittleEndian<int16_t>(d.constData() + offset);
}

void putI16(QByteArray& d, qsizetype offset, int16_t v)
{
    qToLittleEndian<int16_t>(v, d.data() + offset);
}

// Heights that differ everywhere and span more than 50000 steps, so loading
// asks no question.
void fillPattern(clsTerrain& t)
{
    // The loops run to n + 2, so the points beyond the Size + 1 per side that a file holds are
    // filled too. Example: (1, 0) gets 131 - 30000 = -29869. Values stay within -30000..30000.
    const int n = t.Size();
    for (int y = 0; y <= n + 2; ++y)
        for (int x = 0; x <= n + 2; ++x) t.SetPoint(x, y, (x * 131 + y * 977) % 60001 - 30000);
}

// The current terrain is a local one; every test gets a fresh folder.
class TerFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // saved is put back in TearDown; pointing CurrentTerrain at current makes every load in a
        // test land in this fixture's terrain.
        ASSERT_TRUE(dir.isValid());
        saved = CurrentTerrain;
        CurrentTerrain = &current;
    }
    void TearDown() override
    {
        CurrentTerrain = saved;
        // A refused load must also leave the busy flag down, and answers queued but never used
        // fail the test here.
        EXPECT_FALSE(rt::BusyFlag);
        EXPECT_TRUE(scriptedUi().allAnswersUsed());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A saved 257-point terrain with recognisable values.
    QByteArray savedPattern(const QString& file)
    {
        // A default terrain has Size 256, so this file holds 257 x 257 points.
        clsTerrain t;
        fillPattern(t);
        t.setHeightScale(77);
        t.setBaseHeight(-3);
        t.setCRVM(1);
        t.setCRAD(1234.5f);
        t.setScaleT(12.5f);
        EXPECT_TRUE(t.SaveT(file));
        return readFile(file);
    }

    // Expects a refusal with one message box and the current terrain as before.
    void expectRefused(const QString& file, const QString& textPart)
    {
        // Init(129) gives Size 128, unlike the 256 of the files here, so a load that changed
        // anything at all shows in Size, in the marked point or in HeightScale.
        current.Init(129);
        current.SetPoint(5, 5, 4242);
        current.setHeightScale(321);
        // Only one OK answer is queued: a second box, such as the refine question, would fail the
        // test as unexpected.
        scriptedUi().expectMsgBox(rt::vbOK);
        EXPECT_FALSE(mTerLoad::LoadTerFile(file));
        ASSERT_EQ(scriptedUi().messages.size(), size_t(1));
        EXPECT_TRUE(scriptedUi().messages[0].text.contains(textPart)) << scriptedUi().messages[0].text.toStdString();
        EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Load Terrain"));
        EXPECT_EQ(current.Size(), 128);
        EXPECT_EQ(current.GetPoint(5, 5), 4242);
        EXPECT_EQ(current.HeightScale(), 321);
    }

    QTemporaryDir dir;
    clsTerrain current;
    clsTerrain* saved = nullptr;
};

// Compared whole, including the "\n\r" pair in that order.
const QString kRefineText = QStringLiteral(
    "Terrain doesn't use the maximum extension of 65538 steps. Shall it be refined?\n\r"
    "(Attention: Other height value could arise than in the original file!)");

} // namespace

TEST_F(TerFiles, SavedTerrainHasTheTerLayout)
{
    clsTerrain t;
    fillPattern(t);
    t.SetPoint(0, 256, 1111);
    t.SetPoint(1, 256, -2222);
    t.SetPoint(0, 0, 3333);
    ASSERT_TRUE(t.SaveT(path("a.ter")));
    EXPECT_EQ(t.pProgress, 100);
    const QByteArray d = readFile(path("a.ter"));
    // 80 header bytes, 2 x 257 x 257 = 132098 bytes of heights and the 4-byte EOF tag: 132182
    // bytes in all.
    ASSERT_EQ(d.size(), 80 + 2 * 257 * 257 + 4);
    EXPECT_EQ(d.left(20), QByteArray("TERRAGENTERRAIN SIZE"));
    // SIZE is the point count less one: 256 for 257 points, while XPTS and YPTS give 257.
    EXPECT_EQ(i16At(d, 20), 256);
    EXPECT_EQ(d.mid(22, 6), QByteArray("\0\0XPTS", 6));
    EXPECT_EQ(i16At(d, 28), 257);
    EXPECT_EQ(d.mid(30, 6), QByteArray("\0\0YPTS", 6));
    EXPECT_EQ(d.mid(38, 6), QByteArray("\0\0SCAL", 6));
    EXPECT_EQ(d.mid(56, 4), QByteArray("CRAD"));
    EXPECT_EQ(d.mid(64, 4), QByteArray("CRVM"));
    EXPECT_EQ(d.mid(70, 6), QByteArray("\0\0ALTW", 6));
    // The pattern's heights fit as they are, so the default header of HeightScale 30 and
    // BaseHeight 5 is written unchanged.
    EXPECT_EQ(i16At(d, 76), 30);
    EXPECT_EQ(i16At(d, 78), 5);
    EXPECT_EQ(i16At(d, 80), 1111);  // x 0 of row 256 comes first
    EXPECT_EQ(i16At(d, 82), -2222);
    EXPECT_EQ(i16At(d, 80 + 2 * 257 * 256), 3333);  // the last file row is row 0
    EXPECT_EQ(d.right(4), QByteArray("EOF\0", 4));
}

TEST_F(TerFiles, HeightsAFileCannotHoldAsTheyAreGetTheFinestHeaderAndTheirNearestRawHeight)
{
    // Under HeightScale 30, BaseHeight 5 the heights 40000, -40000, 65536 and
    // 0 lie at 23.3105, -13.3105, 35 and 5 TU, 48.31 units apart. HeightScale
    // 48 reaches 24 units above BaseHeight and 24.0004 below: no whole
    // BaseHeight takes both ends. 49 with BaseHeight 11 does, and each point
    // takes its nearest raw height, (TU - 11) x 65536 / 49. The terrain then
    // holds what the file holds.
    clsTerrain t;
    // All other points stay 0, which appears as the fourth expected raw value, -8025.
    t.SetPoint(0, 256, 40000);
    t.SetPoint(1, 256, -40000);
    t.SetPoint(2, 256, 65536);
    ASSERT_TRUE(t.SaveT(path("a.ter")));
    const QByteArray d = readFile(path("a.ter"));
    EXPECT_EQ(i16At(d, 76), 49);
    EXPECT_EQ(i16At(d, 78), 11);
    const int16_t expected[] = {16465, -32515, 32099, -8025};  // 16464.98, -32514.61, 32099.27, -8024.82
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i16At(d, 80 + 2 * i), expected[i]) << i;
        EXPECT_EQ(t.GetPoint(i, 256), expected[i]) << i;
    }
    EXPECT_EQ(t.HeightScale(), 49);
    EXPECT_EQ(t.BaseHeight(), 11);

    // Saved again unchanged, the file is the same to the byte.
    ASSERT_TRUE(t.SaveT(path("b.ter")));
    // The terrain now holds raw values under 49 / 11, so a second save has nothing to refit and
    // must give the same bytes.
    EXPECT_EQ(readFile(path("b.ter")), d);
}

TEST_F(TerFiles, HeightsFarUpOrDownAreHeldWithBaseHeightAtItsLimit)
{
    // Raw 0 and 65536 under HeightScale 1000 span 1000 units from BaseHeight.
    // 33000..34000: BaseHeight stops at 32767, so HeightScale must reach 1233
    // units above it: 1233 x 65536 / 32767.5 = 2466.07, so 2467.
    // -34000..-33000: BaseHeight -32768, 1232 units below it: 2463.9, so 2464.
    // A whole header 30 / 5 with one point dug to raw -40000 (-13.31 TU) is
    // no file's as it is: 18.31 units need HeightScale 19, BaseHeight -4.
    struct Row {
        // scale and base are set on the terrain before saving; top is the one raised point at (0,
        // 128); rawRest is the refit raw value of its neighbour, which stays 0.
        double scale, base;
        int32_t top;
        int16_t heightScale, baseHeight, rawPoint, rawRest;
    };
    // 1233 x 65536 / 2467 = 32754.72 and 233 x 65536 / 2467 = 6189.66; -1232 x 65536 / 2464 = -32768.
    // -9.3105 x 65536 / 19 = -32114.53 and 9 x 65536 / 19 = 31043.37.
    // 0.3..32767.88 units: only HeightScale -32768 (raw = 2 x (BaseHeight - TU)) spans them.
    for (const Row& r : {Row{1000, 33000, 65536, 2467, 32767, 32755, 6190},
                         Row{1000, -33000, -65536, 2464, -32768, -32768, -6171}, Row{30, 5, -40000, 19, -4, -32115, 31043},
                         Row{1000, 0.3, 2147456, -32768, 16384, -32768, 32767}}) {
        clsTerrain t;
        // Init(129) gives Size 128, so row 128 is the file's first row, and points (0, 128) and
        // (1, 128) land at offsets 80 and 82.
        t.Init(129);
        t.setHeightScale(r.scale);
        t.setBaseHeight(r.base);
        t.SetPoint(0, 128, r.top);
        ASSERT_TRUE(t.SaveT(path("far.ter")));
        const QByteArray d = readFile(path("far.ter"));
        EXPECT_EQ(i16At(d, 76), r.heightScale) << r.base;
        EXPECT_EQ(i16At(d, 78), r.baseHeight) << r.base;
        EXPECT_EQ(i16At(d, 80), r.rawPoint) << r.base;
        EXPECT_EQ(i16At(d, 82), r.rawRest) << r.base;
    }
}

TEST_F(TerFiles, SaveReplacesALongerOldFileWhole)
{
    // The old file of 400000 bytes is longer than the 132182 a save writes, so a save that left
    // its tail in place would show in the size.
    writeFile(path("a.ter"), QByteArray(400000, 'x'));
    clsTerrain t;
    ASSERT_TRUE(t.SaveT(path("a.ter")));
    EXPECT_EQ(readFile(path("a.ter")).size(), 80 + 2 * 257 * 257 + 4);
}

TEST_F(TerFiles, AFileUpsideDownIsHeldTheRightWayUpAndWrittenAsItWas)
{
    // Raw 100 under HeightScale -77 lies 77 x 100 / 65536 units below
    // BaseHeight: in memory that is raw -100 under 77, so a tool that adds to
    // a raw height raises the ground.
    QByteArray d = savedPattern(path("a.ter"));
    // Overwrites HeightScale at offset 76 with -77, low byte first, leaving the heights and
    // BaseHeight as saved.
    d[76] = char(-77 & 0xFF), d[77] = char((-77 >> 8) & 0xFF);
    const int16_t raw = i16At(d, 80);
    ASSERT_TRUE(rt::writeFileAtomic(path("down.ter"), d));
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("down.ter")));
    EXPECT_EQ(current.HeightScale(), 77);
    // The negative scale is held as positive, with each raw height negated, so every point keeps
    // its TU.
    EXPECT_EQ(current.GetPoint(0, 256), -raw);
    ASSERT_TRUE(current.SaveT(path("again.ter")));
    // Saving brings back the file's -77 header and its raw values byte for byte, and the terrain
    // in memory stays the right way up.
    EXPECT_EQ(readFile(path("again.ter")), d);
    EXPECT_EQ(current.GetPoint(0, 256), -raw);
}

TEST_F(TerFiles, SaveIntoAMissingFolderReportsFailure)
{
    clsTerrain t;
    QString error;
    // The save fails, and the optional error string is filled with the reason.
    EXPECT_FALSE(t.SaveT(path("missing/a.ter"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(t.SaveBackup(path("missing/b.kvt"), &error));
}

TEST_F(TerFiles, SaveAndLoadGiveBackHeightsAndHeader)
{
    savedPattern(path("a.ter"));
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    clsTerrain expected;
    fillPattern(expected);
    EXPECT_EQ(current.Size(), 256);
    for (int y = 0; y <= 256; ++y)
        for (int x = 0; x <= 256; ++x) ASSERT_EQ(current.GetPoint(x, y), expected.GetPoint(x, y)) << x << "," << y;
    EXPECT_EQ(current.GetPoint(257, 0), 0);  // spare rows start empty
    EXPECT_EQ(current.HeightScale(), 77);
    EXPECT_EQ(current.BaseHeight(), -3);
    EXPECT_EQ(current.CRVM(), 1);
    EXPECT_FLOAT_EQ(current.CRAD(), 1234.5f);
    EXPECT_FLOAT_EQ(current.ScaleT(), 12.5f);
    // Range computes min and max of the expected terrain; the load must have set the same values
    // on current.
    expected.Range();
    EXPECT_EQ(current.min(), expected.min());
    EXPECT_EQ(current.max(), expected.max());
    EXPECT_TRUE(scriptedUi().statusTexts.contains(QStringLiteral("load Terrain.......")));
}

TEST_F(TerFiles, LoadKeepsFixHeightAndProgressOfTheCurrentTerrain)
{
    savedPattern(path("a.ter"));
    // The flag is set before loading and must survive the load.
    current.setFixHeight(true);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    EXPECT_TRUE(current.FixHeight());
}

TEST_F(TerFiles, NarrowTerrainBringsTheRefineQuestion)
{
    // Heights of 500 and 600 span far less than the 50000 steps the pattern exceeds, so loading
    // this file asks the refine question.
    clsTerrain t;
    t.Init(129);
    t.Fill(500);
    t.SetPoint(3, 3, 600);
    ASSERT_TRUE(t.SaveT(path("a.ter")));

    // With vbNo the raw values are kept as saved.
    scriptedUi().expectMsgBox(rt::vbNo);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    ASSERT_EQ(scriptedUi().messages.size(), size_t(1));
    EXPECT_EQ(scriptedUi().messages[0].text, kRefineText);
    EXPECT_EQ(scriptedUi().messages[0].style, 36);
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("load terrain ...."));
    EXPECT_EQ(current.GetPoint(3, 3), 600);

    // With vbYes the heights are spread over the full raw range; the numbers are traced in the
    // comment below.
    scriptedUi().expectMsgBox(rt::vbYes);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    // r = 100 round 550: 600 and 500 go to +-32443 and keep their 5.2747
    // and 5.2289 TU (5 + 30 x h / 65536).
    EXPECT_EQ(current.GetPoint(3, 3), 32443);
    EXPECT_EQ(current.GetPoint(0, 0), -32443);
    EXPECT_NEAR(current.GetPointTU(3, 3), 5.274658203125, 1e-6);
    EXPECT_NEAR(current.GetPointTU(0, 0), 5.228881835937, 1e-6);
    EXPECT_TRUE(scriptedUi().statusTexts.contains(QStringLiteral("Scale Terrain...")));
}

TEST_F(TerFiles, FlatTerrainStaysFlatWhenRefined)
{
    clsTerrain t;
    t.Init(129);
    t.Fill(77);
    ASSERT_TRUE(t.SaveT(path("a.ter")));
    scriptedUi().expectMsgBox(rt::vbYes);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    EXPECT_EQ(current.GetPoint(64, 64), 77);
    // A flat terrain has no span to spread, so refining leaves every point at 77 and the range at
    // 0.
    EXPECT_EQ(current.Range(), 0);
}

TEST_F(TerFiles, LargestSizeLoads)
{
    // Keeps a real 80-byte header, sets SIZE 2049 and XPTS, YPTS 2050 at offsets 20, 28 and 36,
    // then appends 2050 x 2050 zero heights and the EOF tag.
    QByteArray d = savedPattern(path("a.ter")).left(80);
    putI16(d, 20, 2049);
    putI16(d, 28, 2050);
    putI16(d, 36, 2050);
    d.append(QByteArray(2 * 2050 * 2050, '\0'));
    d.append("EOF", 4);
    writeFile(path("big.ter"), d);
    scriptedUi().expectMsgBox(rt::vbNo);  // flat: the refine question
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("big.ter")));
    EXPECT_EQ(current.Size(), 2049);
    // 2052 is Size + 3: the 2050 file points per side and two spare ones.
    EXPECT_EQ(current.allocatedSide(), 2052);
}

TEST_F(TerFiles, TooBigTerrainIsRefusedWithItsMessage)
{
    QByteArray d = savedPattern(path("a.ter"));
    // SIZE 2050 is one past the largest that loads; the refusal is exactly this short text with
    // style 0.
    putI16(d, 20, 2050);
    writeFile(path("big.ter"), d);
    expectRefused(path("big.ter"), QStringLiteral("Terrain to big"));
    EXPECT_EQ(scriptedUi().messages[0].text, QStringLiteral("Terrain to big"));
    EXPECT_EQ(scriptedUi().messages[0].style, 0);
}

TEST_F(TerFiles, WrongMagicIsRefusedWithoutTheRefineQuestion)
{
    QByteArray d = savedPattern(path("a.ter"));
    // Only the first magic byte changes, and the single queued OK shows that no refine question
    // follows.
    d[0] = 'X';
    writeFile(path("bad.ter"), d);
    expectRefused(path("bad.ter"), QStringLiteral("not a Terragen terrain file"));
}

TEST_F(TerFiles, MissingFileIsRefused)
{
    expectRefused(path("none.ter"), QStringLiteral("could not be read"));
}

TEST_F(TerFiles, ShortFileIsReadAsFarAsItGoesAndRefused)
{
    const QByteArray d = savedPattern(path("a.ter"));
    // Sixty bytes hold the magic, SIZE, XPTS and YPTS, but no heights.
    writeFile(path("short.ter"), d.left(60));  // magic, size, points, no heights
    expectRefused(path("short.ter"), QStringLiteral("cut short"));
}

TEST_F(TerFiles, MagicOnlyFileIsRefused)
{
    writeFile(path("tiny.ter"), QByteArray("TERRAGENTERRAIN "));
    // Only the 16 magic bytes: the file ends where SIZE would begin.
    expectRefused(path("tiny.ter"), QStringLiteral("no size"));
}

TEST_F(TerFiles, HeightsCutShortAreRefused)
{
    const QByteArray d = savedPattern(path("a.ter"));
    // Ends two bytes before the last height.
    writeFile(path("cut.ter"), d.left(80 + 2 * 257 * 257 - 2));
    expectRefused(path("cut.ter"), QStringLiteral("cut short"));
}

TEST_F(TerFiles, FileEndingAtItsLastHeightWithoutEofLoads)
{
    const QByteArray d = savedPattern(path("a.ter"));
    // Ends right after the last height, with no EOF tag; the load still succeeds.
    writeFile(path("noeof.ter"), d.left(80 + 2 * 257 * 257));
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("noeof.ter")));
    clsTerrain expected;
    fillPattern(expected);
    EXPECT_EQ(current.GetPoint(0, 256), expected.GetPoint(0, 256));
    EXPECT_EQ(current.GetPoint(256, 0), expected.GetPoint(256, 0));  // the file's last height
}

TEST_F(TerFiles, SizesThatDisagreeAreRefused)
{
    QByteArray d = savedPattern(path("a.ter"));
    // SIZE stays 256 while both point counts say 258, so the counts disagree with SIZE.
    putI16(d, 28, 258);  // XPTS
    putI16(d, 36, 258);  // YPTS
    writeFile(path("x.ter"), d);
    expectRefused(path("x.ter"), QStringLiteral("inconsistent"));
}

TEST_F(TerFiles, TerrainThatIsNotSquareIsRefusedAsSuch)
{
    QByteArray d = savedPattern(path("a.ter"));
    // Only YPTS changes, and the message names both counts, 257 x 200.
    putI16(d, 36, 200);  // YPTS
    writeFile(path("y.ter"), d);
    expectRefused(path("y.ter"), QStringLiteral("is not square: it has 257 x 200 points"));
}

TEST_F(TerFiles, HeaderThatMakesNoSenseIsRefused)
{
    const QByteArray good = savedPattern(path("a.ter"));
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // ScaleZ at offset 52, CRAD at 60.
    const std::pair<qsizetype, float> bad[] = {{52, 0.0f}, {52, -30.0f}, {52, inf}, {52, nan}, {60, inf}, {60, nan}};
    for (const auto& [offset, value] : bad) {
        QByteArray d = good;
        // Point spacing of zero, negative, infinite and NaN, and planet radius that is infinite or
        // NaN, each written into an otherwise good file.
        qToLittleEndian<float>(value, d.data() + offset);
        writeFile(path("h.ter"), d);
        expectRefused(path("h.ter"), offset == 52 ? QStringLiteral("invalid point spacing (SCAL)")
                                                  : QStringLiteral("invalid planet radius (CRAD)"));
        // expectRefused checks for exactly one message, so the list is cleared before the next
        // case.
        scriptedUi().messages.clear();
    }
}

// A sparse file of 100 GB costs no disk; reading it whole would end the program.
TEST_F(TerFiles, HugeFilesAreRefusedBeforeTheyAreRead)
{
    // 100 << 30 bytes is 100 GiB.
    const qint64 huge = 100LL << 30;
    writeFile(path("zeros.ter"), QByteArray());
    // The empty file is grown to 100 GiB of zeros, whose first bytes then fail the magic check.
    ASSERT_TRUE(QFile::resize(path("zeros.ter"), huge));
    expectRefused(path("zeros.ter"), QStringLiteral("not a Terragen terrain file"));
    scriptedUi().messages.clear();

    // A real header of 100 bytes is grown to 100 GiB: the magic and SIZE pass, and the length is
    // judged against the 257 x 257 points SIZE gives.
    writeFile(path("long.ter"), savedPattern(path("a.ter")).left(100));
    ASSERT_TRUE(QFile::resize(path("long.ter"), huge));
    expectRefused(path("long.ter"), QStringLiteral("far longer than its 257 x 257 points need"));

    clsTerrain t;
    t.Init(129);
    ASSERT_TRUE(t.SaveBackup(path("Backup.kvt")));
    // The backup grown the same way is refused by its length.
    ASSERT_TRUE(QFile::resize(path("Backup.kvt"), huge));
    QString error;
    EXPECT_FALSE(t.LoadBackup(path("Backup.kvt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("wrong length"))) << error.toStdString();
}

// The message gives SIZE as the file has it, not a point count made from it.
TEST_F(TerFiles, SizeBelowTwoPointsIsRefused)
{
    QByteArray d = savedPattern(path("a.ter"));
    // The message gives SIZE as written; the same file is then tried with -5.
    putI16(d, 20, 0);
    writeFile(path("z.ter"), d);
    expectRefused(path("z.ter"), QStringLiteral("has an invalid size: SIZE is 0, it must be 1 or more."));
    scriptedUi().messages.clear();
    putI16(d, 20, -5);
    writeFile(path("z.ter"), d);
    expectRefused(path("z.ter"), QStringLiteral("has an invalid size: SIZE is -5, it must be 1 or more."));
}

TEST_F(TerFiles, MissingMarkersGiveTheDefaults)
{
    QByteArray d = savedPattern(path("a.ter"));
    // Lowercasing the SCAL, CRAD and ALTW tags hides them, so spacing 30, radius 6370 and header
    // 30 / 5 apply, and the heights are still read.
    d.replace(40, 4, "scal");
    d.replace(56, 4, "crad");
    d.replace(72, 4, "altw");
    writeFile(path("m.ter"), d);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("m.ter")));
    EXPECT_FLOAT_EQ(current.ScaleT(), 30.0f);
    EXPECT_FLOAT_EQ(current.CRAD(), 6370.0f);
    EXPECT_EQ(current.BaseHeight(), 5);
    EXPECT_EQ(current.HeightScale(), 30);
    clsTerrain expected;
    fillPattern(expected);
    EXPECT_EQ(current.GetPoint(17, 33), expected.GetPoint(17, 33));
}

TEST_F(TerFiles, CurvatureModeCarriesOverToFilesWithoutIt)
{
    QByteArray d = savedPattern(path("a.ter"));  // CRVM 1
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("a.ter")));
    // The first load read CRVM 1; this copy has its CRVM tag lowercased, so it carries no
    // curvature mode.
    d.replace(64, 4, "crvm");
    writeFile(path("n.ter"), d);
    current.setCRVM(0);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("n.ter")));
    EXPECT_EQ(current.CRVM(), 1);
}

TEST_F(TerFiles, BackupRoundTripKeepsSpareRows)
{
    clsTerrain t;
    t.Init(129);
    fillPattern(t);
    // The backup keeps four bytes per point, so a value beyond 16 bits survives the round trip.
    t.SetPoint(130, 130, 99999);  // spare, beyond 16 bits
    t.setHeightScale(55);
    ASSERT_TRUE(t.SaveBackup(path("Backup.kvt")));
    // 80 header bytes plus 4 x 131 x 131, where 131 is Size 128 + 3 and includes the spare points:
    // 68724 bytes.
    EXPECT_EQ(readFile(path("Backup.kvt")).size(), 80 + 4 * 131 * 131);

    clsTerrain u;
    ASSERT_TRUE(u.LoadBackup(path("Backup.kvt")));
    EXPECT_EQ(u.Size(), 128);
    EXPECT_EQ(u.HeightScale(), 55);
    for (int y = 0; y <= 130; ++y)
        for (int x = 0; x <= 130; ++x) ASSERT_EQ(u.row(y)[x], t.row(y)[x]);
    EXPECT_EQ(u.min(), 400000);  // the caller rescans
    EXPECT_EQ(u.Range(), t.Range());
}

TEST_F(TerFiles, BadBackupsAreRefusedAndLeaveTheTerrain)
{
    clsTerrain t;
    t.Init(129);
    ASSERT_TRUE(t.SaveBackup(path("Backup.kvt")));
    const QByteArray good = readFile(path("Backup.kvt"));

    QByteArray wrongSize = good;
    // Six bad files in turn: SIZE 2050 and SIZE 0, four bytes short, four bytes too long, a
    // 40-byte header only, and 20 bytes after the heights without their tag, plus a file that does
    // not exist.
    putI16(wrongSize, 20, 2050);
    writeFile(path("size.kvt"), wrongSize);
    QByteArray zeroSize = good;
    putI16(zeroSize, 20, 0);
    writeFile(path("zero.kvt"), zeroSize);
    writeFile(path("cut.kvt"), good.left(good.size() - 4));
    writeFile(path("long.kvt"), good + QByteArray(4, '\0'));
    writeFile(path("head.kvt"), good.left(40));
    // Twenty bytes after the heights that would be sound units, but without their tag.
    const double units[2] = {30.0, 5.0};
    writeFile(path("tag.kvt"), good + "ALTx" + QByteArray(reinterpret_cast<const char*>(units), 16));

    for (const char* name : {"none.kvt", "size.kvt", "zero.kvt", "cut.kvt", "long.kvt", "head.kvt", "tag.kvt"}) {
        clsTerrain u;
        // A default terrain of Size 256 with one marked point; every refused load must leave both
        // as they were.
        u.SetPoint(7, 7, 777);
        QString error;
        EXPECT_FALSE(u.LoadBackup(path(name), &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(u.Size(), 256) << name;
        EXPECT_EQ(u.GetPoint(7, 7), 777) << name;
    }
}

TEST_F(TerFiles, LoadReadsTheFileRowsBottomUp)
{
    QByteArray d = savedPattern(path("a.ter"));
    putI16(d, 80, 12345);                       // the file's first row is row Size
    putI16(d, 80 + 2 * 2, -31000);
    putI16(d, 80 + 2 * 257 * 256, 31000);       // its last row is row 0
    writeFile(path("b.ter"), d);
    ASSERT_TRUE(mTerLoad::LoadTerFile(path("b.ter")));
    EXPECT_EQ(current.GetPoint(0, 256), 12345);
    EXPECT_EQ(current.GetPoint(2, 256), -31000);
    EXPECT_EQ(current.GetPoint(0, 0), 31000);
    // The load sets min and max from the heights it read, here the two patched extremes.
    EXPECT_EQ(current.min(), -31000);
    EXPECT_EQ(current.max(), 31000);
}
