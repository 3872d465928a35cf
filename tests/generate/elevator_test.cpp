// The elevator: reading and writing sets, the list of names, and the shift
// through the curve on small terrains worked out by hand.

#include "generate/Elevator.h"
#include "runtime/Ui.h"
#include "terrain/clsTerrain.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NotAFile.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The grid runs from 0 to N in both directions, so it has 257 columns and 257 rows, one for each
// curve byte a record stores.
constexpr int32_t N = 256;

// A record is 277 bytes: a name padded with blanks to 20 bytes, then 257 curve bytes. For example,
// record("Flat", 200) is "Flat", 16 blanks and 257 bytes of 200, so every column is marked at row
// 200.
QByteArray record(const QByteArray& name, char curveByte)
{
    return name.leftJustified(20, ' ') + QByteArray(257, curveByte);
}

// The set the installed data brings: row k in column N - k, column 0 at row 255.
QByteArray linearRecord()
{
    QByteArray rec = QByteArray("Linear").leftJustified(20, ' ');
    // Byte k stores the row of column N - k, which is how the offsets 20 + N - c in the tests
    // below find column c. Byte 256 belongs to column 0, whose diagonal row 256 does not fit in a
    // byte, so it stores 255.
    for (int k = 0; k <= 256; ++k) rec.append(char(uint8_t(k < 256 ? k : 255)));
    return rec;
}

// Each test gets a fresh temporary folder with no set file and a reset grid, so the straight curve
// is its starting point.
class ElevatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The grid size is set before the reset, so the grid that the reset lays out spans 0..N.
        ElevatorGridSize = N;
        ElevatorFile = dir.filePath("Elevator.set");
        resetElevatorGrid();
    }
    void TearDown() override
    {
        // The file path and the grid are global, so they are cleared here to keep them from
        // reaching the next test.
        ElevatorFile.clear();
        resetElevatorGrid();
    }
    // An ASSERT inside this void helper ends only the helper, not the calling test.
    void writeSetFile(const QByteArray& bytes)
    {
        QFile f(ElevatorFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray setFile() const
    {
        QFile f(ElevatorFile);
        // A file that cannot be opened reads as an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Checks that each column c has exactly one mark, at row N - c: column 0 at row 256, column
    // 256 at row 0. A failed read must leave the grid in this reset state.
    static bool onlyDiagonal()
    {
        for (int c = 0; c <= N; ++c)
            for (int r = 0; r <= N; ++r)
                if (elevatorCell(c, r) != (c == N - r ? 1 : 0)) return false;
        return true;
    }
    // Every column drawn at one row, as the mouse leaves it.
    static void drawFlat(int32_t row)
    {
        for (int c = 0; c <= N; ++c) {
            for (int r = 0; r <= N; ++r) elevatorCell(c, r) = 0;
            elevatorCell(c, row) = 1;
        }
    }
    QTemporaryDir dir;
};

// --- reading ---------------------------------------------------------------------

TEST_F(ElevatorTest, MissingFileKeepsTheStraightCurveAndSaysSo)
{
    QString error;
    // The text "nothing" is what the read returns when it could read no set.
    EXPECT_EQ(ReadElevatorRecord(0, &error), QStringLiteral("nothing"));
    EXPECT_TRUE(onlyDiagonal());
    EXPECT_TRUE(error.contains(QStringLiteral("not found")));
}

// A folder, device or pipe used to read as a missing file, and a 100 GB file
// as one listing no sets, without a word. A save is refused before it could
// replace any of them.
TEST_F(ElevatorTest, WhatIsNoSetFileIsNamedByListLoadAndSave)
{
    const NotAFilePaths paths(dir.path());
    ASSERT_TRUE(paths.made());
    std::vector<NotAFilePaths::Case> cases = paths.cases();
    cases.push_back({paths.hugeFile(), QStringLiteral("too large")});
    for (const auto& [file, reason] : cases) {
        ElevatorFile = file;
        QString listError, loadError;
        EXPECT_TRUE(ElevatorSetNames(&listError).isEmpty());
        EXPECT_TRUE(listError.contains(reason)) << listError.toStdString();
        EXPECT_EQ(ReadElevatorRecord(0, &loadError), QStringLiteral("nothing"));
        EXPECT_TRUE(loadError.contains(reason)) << loadError.toStdString();
        EXPECT_TRUE(onlyDiagonal());
        QString saveError;
        // Whether the path was a file is taken before the save, so the check after it proves the
        // refused save neither created nor replaced it.
        const bool wasFile = QFileInfo(file).isFile();
        EXPECT_FALSE(WriteElevatorRecord(QStringLiteral("One"), 0, &saveError));
        EXPECT_TRUE(saveError.contains(reason)) << saveError.toStdString();
        EXPECT_EQ(QFileInfo(file).isFile(), wasFile) << file.toStdString() << " was replaced";
    }
    EXPECT_EQ(paths.pipeOpened(), 0);
}

TEST_F(ElevatorTest, ShortFileIsRefusedAndKeepsTheStraightCurve)
{
    // 100 bytes is less than one 277-byte record.
    writeSetFile(QByteArray(100, 'A'));
    QString error;
    EXPECT_EQ(ReadElevatorRecord(0, &error), QStringLiteral("nothing"));
    EXPECT_TRUE(onlyDiagonal());
    EXPECT_TRUE(error.contains(QStringLiteral("incomplete")));
}

TEST_F(ElevatorTest, WholeRecordMarksJustItsCurve)
{
    writeSetFile(record("Flat", char(200)));
    EXPECT_EQ(ReadElevatorRecord(0), QStringLiteral("Flat                "));
    // Reading clears the grid first. A byte of 200 then marks row 200 in every column, and the
    // diagonal cells are gone, such as column 10 at row 246.
    EXPECT_EQ(elevatorCell(0, 200), 1);
    EXPECT_EQ(elevatorCell(256, 200), 1);
    EXPECT_EQ(elevatorCell(10, 246), 0);  // no diagonal beside it
    EXPECT_EQ(elevatorCell(10, 100), 0);
}

TEST_F(ElevatorTest, SetAtTheEndIsEmptyAndBeyondItNothing)
{
    writeSetFile(record("Flat", char(200)));
    // The file holds one record, so index 1 is exactly at its end and reads as an empty name.
    // Index 2 and index -1 read as "nothing".
    EXPECT_EQ(ReadElevatorRecord(1), QString());
    EXPECT_TRUE(onlyDiagonal());
    EXPECT_EQ(ReadElevatorRecord(2), QStringLiteral("nothing"));
    EXPECT_EQ(ReadElevatorRecord(-1), QStringLiteral("nothing"));
}

TEST_F(ElevatorTest, NameEndsAtTheFirstNul)
{
    QByteArray rec = record("Ab", char(10));
    // A NUL in byte 2 cuts the name to "Ab", with no blanks after it.
    rec[2] = '\0';
    writeSetFile(rec);
    EXPECT_EQ(ReadElevatorRecord(0), QStringLiteral("Ab"));
}

// --- the list of sets ------------------------------------------------------------

TEST_F(ElevatorTest, ListHoldsEveryWholeSetUpToAnEmptyName)
{
    // The 277 zero bytes form a record with an empty name. The list stops there, so "Hidden" after
    // it is left out.
    writeSetFile(record("One", 1) + record("Two", 2) + QByteArray(277, '\0') + record("Hidden", 3));
    EXPECT_EQ(ElevatorSetNames(), (QStringList{QStringLiteral("One").leftJustified(20), QStringLiteral("Two").leftJustified(20)}));
}

TEST_F(ElevatorTest, ListLeavesOutAnIncompleteLastSetAndSaysSo)
{
    writeSetFile(record("One", 1) + QByteArray(50, 'x'));
    QString error;
    EXPECT_EQ(ElevatorSetNames(&error).size(), 1);
    EXPECT_TRUE(error.contains(QStringLiteral("incomplete")));
}

TEST_F(ElevatorTest, ListOfAMissingFileIsEmpty)
{
    // Unlike a read, listing a missing file is no error.
    QString error;
    EXPECT_TRUE(ElevatorSetNames(&error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

// --- writing ---------------------------------------------------------------------

TEST_F(ElevatorTest, CurveFileRoundTrip)
{
    drawFlat(200);
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Flat"), 0));
    drawFlat(7);
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Steep"), 1));
    const QByteArray bytes = setFile();
    ASSERT_EQ(bytes.size(), 2 * 277);
    EXPECT_EQ(bytes.left(20), QByteArray("Flat                "));
    EXPECT_EQ(bytes.mid(20, 257), QByteArray(257, char(200)));
    // Offset 277 + 20 is where the second record's curve starts.
    EXPECT_EQ(bytes.mid(277 + 20, 257), QByteArray(257, char(7)));

    EXPECT_EQ(ElevatorSetNames().size(), 2);
    EXPECT_EQ(ReadElevatorRecord(0), QStringLiteral("Flat").leftJustified(20));
    // Reading set 0 after set 1 was written brings back row 200 in every column.
    for (int c = 0; c <= N; ++c) EXPECT_EQ(elevatorCell(c, 200), 1) << c;
}

TEST_F(ElevatorTest, SavingALoadedSetKeepsWhatItDoes)
{
    writeSetFile(record("Flat", char(200)));
    ReadElevatorRecord(0);
    std::vector<std::optional<int32_t>> before;
    // Every 97th height across the full 16-bit range is sampled, before and after the write and
    // reload, to show that saving a loaded set changes no shift.
    for (int32_t h = -32768; h <= 32767; h += 97) before.push_back(elevatedHeight(h));
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Flat"), 0));
    ReadElevatorRecord(0);
    size_t i = 0;
    for (int32_t h = -32768; h <= 32767; h += 97) EXPECT_EQ(elevatedHeight(h), before[i++]) << h;
}

TEST_F(ElevatorTest, CurveBelowTheDiagonalReloadsAsDrawnAndSavesAgainTheSame)
{
    // 40 rows below the diagonal, held to row 255, the lowest a byte stores.
    for (int32_t c = 0; c <= N; ++c) drawElevatorPoint(c, std::min(N - c + 40, 255));
    // Columns 0 to 41 reach the cap of 255: column 41 gives 256 - 41 + 40 = 255. Column 100 sits
    // at row 196.
    const std::vector<uint8_t> drawn = ElevatorGrid;
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Low"), 0));
    const QByteArray first = setFile();
    // The grid is reset, so only the read can rebuild the drawing.
    resetElevatorGrid();
    ReadElevatorRecord(0);
    EXPECT_TRUE(ElevatorGrid == drawn);  // so every height shifts as drawn
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Low"), 0));
    EXPECT_EQ(setFile(), first);
}

TEST_F(ElevatorTest, ColumnWithSeveralMarksStoresTheOneTheShiftUses)
{
    drawFlat(150);
    elevatorCell(100, 120) = 1;
    // Column 100 holds marks at rows 150 and 120. Its byte, at offset 20 + 256 - 100 = 176, stores
    // 120, while column 101 keeps 150.
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Two"), 0));
    EXPECT_EQ(uint8_t(setFile().at(20 + N - 100)), 120);
    EXPECT_EQ(uint8_t(setFile().at(20 + N - 101)), 150);
}

TEST_F(ElevatorTest, ColumnMarkedOnlyAtTheBottomStoresTheNearestRowNotAnEarlierSet)
{
    writeSetFile(record("Old", char(9)));
    ASSERT_EQ(ReadElevatorRecord(0), QStringLiteral("Old").leftJustified(20));
    // After the reset, column 0 holds only row 256. It must store 255, not the 9 left in the grid
    // by the old set.
    resetElevatorGrid();  // column 0 holds only row N, which a byte cannot hold
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Straight"), 1));
    EXPECT_EQ(uint8_t(setFile().at(277 + 20 + N)), 255);
    // Column 246 lies on the diagonal at row 10, stored at offset 277 + 20 + 10.
    EXPECT_EQ(uint8_t(setFile().at(277 + 20 + 10)), 10);
}

TEST_F(ElevatorTest, LongNameIsCutTo20Characters)
{
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("A name of more than twenty"), 0));
    // The first 20 characters end in a blank: "A name of more than ".
    EXPECT_EQ(ElevatorSetNames(), QStringList{QStringLiteral("A name of more than ")});
}

TEST_F(ElevatorTest, EmptyNameWritesNothing)
{
    // An empty name counts as success, yet no file is created.
    EXPECT_TRUE(WriteElevatorRecord(QString(), 0));
    EXPECT_FALSE(QFile::exists(ElevatorFile));
}

TEST_F(ElevatorTest, SetPastTheEndIsRefusedAndTheFileKept)
{
    writeSetFile(record("One", 1));
    QString error;
    // One record exists, so only indexes 0 and 1 can be written. Index 3 is refused and the bytes
    // stay as they were.
    EXPECT_FALSE(WriteElevatorRecord(QStringLiteral("Far"), 3, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(setFile(), record("One", 1));
}

TEST_F(ElevatorTest, NewSetReplacesAnIncompleteLastSet)
{
    writeSetFile(record("One", 1) + QByteArray(50, 'x'));
    // The 50 stray bytes are overwritten, leaving exactly two whole records.
    ASSERT_TRUE(WriteElevatorRecord(QStringLiteral("Two"), 1));
    EXPECT_EQ(setFile().size(), 2 * 277);
    EXPECT_EQ(ElevatorSetNames().size(), 2);
}

TEST_F(ElevatorTest, AFailedSaveSaysTheSystemsReasonAndKeepsTheFile)
{
    writeSetFile(record("One", 1));
    QString error;
    {
        // A limit of 300 bytes leaves room for the first record but not for the 554 bytes of two.
        // The limit ends with this scope, before the file is read back.
        FileSizeLimit limit(300);
        if (!limit.active()) GTEST_SKIP() << "cannot limit the file size";
        EXPECT_FALSE(WriteElevatorRecord(QStringLiteral("Two"), 1, &error));
    }
    EXPECT_TRUE(error.contains(fileTooLarge())) << error.toStdString();
    EXPECT_EQ(setFile(), record("One", 1));
}

TEST_F(ElevatorTest, WhereTheFolderCannotBeWrittenSetsGoToTheUsersCopyWhichIsReadFirst)
{
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The user's copy is placed under the config folder named by this variable. The variable is
    // pointed into the temporary folder and restored at the end.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    // A folder that is a plain file stops every user, root too.
    writeSetFile("not a folder");
    // The set file's folder is a plain file, so the file cannot be created there.
    ElevatorFile = dir.filePath("Elevator.set/Elevator.set");

    QString error;
    EXPECT_TRUE(WriteElevatorRecord(QStringLiteral("Alps"), 0, &error)) << error.toStdString();
    drawFlat(10);
    EXPECT_TRUE(WriteElevatorRecord(QStringLiteral("Hills"), 1, &error)) << error.toStdString();
    const QString copy = dir.filePath("config/Kelvarinor/Elevator.set");
    EXPECT_EQ(QFileInfo(copy).size(), 2 * 277);
    EXPECT_EQ(ElevatorSetNames(), (QStringList{QStringLiteral("Alps").leftJustified(20),
                                               QStringLiteral("Hills").leftJustified(20)}));
    EXPECT_EQ(ReadElevatorRecord(1), QStringLiteral("Hills").leftJustified(20));
    // Set 1 was drawn flat at row 10, so reading it marks column N at row 10.
    EXPECT_EQ(elevatorCell(N, 10), 1);

    // A variable that was unset before is unset again rather than left empty.
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", oldConfig);
}

// --- the shift -------------------------------------------------------------------

class ElevatorShiftTest : public ElevatorTest {
protected:
    // 3 x 3 points whose heights cover the whole raw range.
    void SetUp() override
    {
        ElevatorTest::SetUp();
        ter.Init(3);
        // On the 3 x 3 terrain, point (0,1) is -1, (1,1) is 0, (2,1) is 255, and (0,2) is 256.
        const int32_t h[9] = {-32768, -32513, -32257, -1, 0, 255, 256, 32511, 32767};
        for (int i = 0; i < 9; ++i) ter.SetPoint(i % 3, i / 3, h[i]);
    }
    void shift(int32_t zMin = -32768, int32_t zMax = 32768)
    {
        float strength = 5;
        // The band from -32768 to 32768 takes in every raw height by default.
        ElevatorShift(ter, strength, std::nullopt, 0, 0, zMin, zMax);
    }
    clsTerrain ter;
};

TEST_F(ElevatorShiftTest, StraightCurveLeavesEveryHeightUnchanged)
{
    HeightArray before, after;
    ter.GetTerrain(before);
    // A mark at (0,0) is the acceptance the shift needs before it runs. On the straight curve it
    // still moves nothing.
    elevatorCell(0, 0) = 1;
    shift(-40000, 40000);
    ter.GetTerrain(after);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(after(x, y), before(x, y)) << x << "," << y;
    EXPECT_EQ(scriptedUi().statusTexts.back(), QStringLiteral("Elevator shift..."));
    EXPECT_FALSE(rt::BusyFlag);
}

TEST_F(ElevatorShiftTest, InstalledLinearSetLeavesHeightsAboveItsFirstColumnUnchanged)
{
    writeSetFile(linearRecord());
    ReadElevatorRecord(0);
    // A height h falls in column (h + 32768) / 512, and a mark at row r sends that column to
    // column N - r. The installed set maps column 1 and above onto themselves.
    EXPECT_EQ(elevatedHeight(-32256), -32256);
    EXPECT_EQ(elevatedHeight(0), 0);
    EXPECT_EQ(elevatedHeight(32767), 32767);
    // Column 0 cannot store its bottom row; it keeps the nearest, one column up.
    EXPECT_EQ(elevatedHeight(-32768), -32768 + 512);
}

TEST_F(ElevatorShiftTest, DrawnColumnMovesItsHeightsAndKeepsTheRemainder)
{
    // Column 64 (raw 0..511 above the middle) drawn at row 100: output column 156.
    elevatorCell(64, 100) = 1;
    // Height 0 is at the start of column 64, so it becomes 512 * 156 - 32768. Height 255 keeps its
    // offset of 255.
    EXPECT_EQ(elevatedHeight(0), 512 * 156 - 32768);
    EXPECT_EQ(elevatedHeight(255), 512 * 156 - 32768 + 255);
    EXPECT_EQ(elevatedHeight(-1), -1);  // column 63 keeps the diagonal
}

TEST_F(ElevatorShiftTest, DrawingBeyondColumn128HasNoEffect)
{
    // The highest height, 32767, falls in column 127, so column 200 is never read.
    for (int r = 0; r <= N; ++r) elevatorCell(200, r) = 1;
    for (int32_t h : {-32768, -1, 0, 32767}) EXPECT_EQ(elevatedHeight(h), h);
}

TEST_F(ElevatorShiftTest, OnlyHeightsInsideTheBandMove)
{
    // The diagonal marks stay as well, but in each column the smaller row, N - c - 1, counts. Each
    // column then moves up one, adding 512.
    for (int c = 1; c < N; ++c) elevatorCell(c, N - c - 1) = 1;  // every column one up
    elevatorCell(0, 0) = 1;
    shift(-1, 256);
    // The band bounds are excluded, so -1 and 256 stay where they are. Height -32768 lies below
    // the band.
    EXPECT_EQ(ter.GetPoint(0, 1), -1);    // on the lower bound
    EXPECT_EQ(ter.GetPoint(1, 1), 512);   // 0 -> 512
    EXPECT_EQ(ter.GetPoint(2, 1), 767);   // 255 -> 767
    EXPECT_EQ(ter.GetPoint(0, 2), 256);   // on the upper bound
    EXPECT_EQ(ter.GetPoint(0, 0), -32768);
}

TEST_F(ElevatorShiftTest, RunsOnlyAfterOkAndOnlyOnce)
{
    for (int c = 1; c < N; ++c) elevatorCell(c, N - c - 1) = 1;
    shift();
    // Without the mark at (0,0), the shift changes nothing.
    EXPECT_EQ(ter.GetPoint(1, 1), 0);  // not accepted
    elevatorCell(0, 0) = 1;
    shift();
    EXPECT_EQ(ter.GetPoint(1, 1), 512);
    // A run clears the acceptance mark, so the third shift has no effect.
    EXPECT_EQ(elevatorCell(0, 0), 0);
    shift();
    EXPECT_EQ(ter.GetPoint(1, 1), 512);  // the acceptance was used up
}

TEST_F(ElevatorShiftTest, WindowFarOffTheGridChangesNothing)
{
    HeightArray before, after;
    ter.GetTerrain(before);
    for (int c = 1; c < N; ++c) elevatorCell(c, N - c - 1) = 1;
    elevatorCell(0, 0) = 1;
    float strength = 0;
    // The window arguments place it far outside the 3 x 3 grid, so no point changes, even though
    // the curve and the acceptance are set.
    ElevatorShift(ter, strength, 1000, 5000, -9000, -32768, 32768);
    ter.GetTerrain(after);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(after(x, y), before(x, y));
}

} // namespace
