// Placed objects on the main window: loading through the Objects panel,
// merging, clearing, deleting, dragging and the properties dialog.

#include "app/Zoom.h"
#include "runtime/Numbers.h"
#include "objects/dlgObjectsProperties.h"
#include "app/frmTerObjects.h"
#include "app/frmTerView.h"
#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class ObjectsWindowTest : public StartedMainWindowTest {
protected:
    // ASSERT_NO_FATAL_FAILURE ends the test when the base setup failed, so objects is never read
    // from a window that did not start. The ASSERT_NE then stops any test body from using a null
    // panel.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedMainWindowTest::SetUp());
        objects = w().Objects;
        ASSERT_NE(objects, nullptr);
    }

    // Writes an all-white PNG of side by side pixels into the program folder and returns its path.
    // Passing a second name lets one test load two pictures without the second overwriting the
    // first. A failed save is only an EXPECT, so the test goes on and fails later, at loading.
    QString whitePicture(int side, const char* name = "obj.png")
    {
        QImage img(side, side, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString path = programDir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }

    // Returns a reference into the placed-objects store, so setting X, Y, Mode or H1 through it
    // changes the object that the next merge, drag or copy reads.
    ObjectRecord& record(int slot) { return mdlObjects::PlacedObjects().record(slot); }

    // Taken from the started window in SetUp and checked there to be non-null.
    frmTerObjects* objects = nullptr;
};

TEST_F(ObjectsWindowTest, AddObjectsButtonLoadsThePictureAtTheTopLeft)
{
    // The open-dialog answer is queued before the click because the button asks for its file while
    // the click is being handled.
    const QString path = whitePicture(16);
    scriptedUi().expectOpenDialog({true, path, 1});
    auto* add = w().findChild<QPushButton*>(QStringLiteral("cmdObjLoad"));
    ASSERT_NE(add, nullptr);
    add->click();
    // The first loaded object takes slot 6, as loadObjectMaker's return value shows in the tests
    // below.
    ASSERT_NE(objects->PicTer(6), nullptr);
    EXPECT_EQ(objects->PicTer(6)->parentWidget(), w().Picture1);
    EXPECT_EQ(objects->PicTer(6)->pos(), QPoint(0, 0));
    EXPECT_TRUE(ObjectsPresent);
    // After an object is added, button 20 (Zoom in) is disabled.
    EXPECT_FALSE(button(20)->isEnabled());  // Zoom in
    EXPECT_EQ(scriptedUi().dialogRequests.at(0).title, QStringLiteral("Object load ..."));
}

// A TER file of 257 points does not fit a 257-point terrain (its Size is
// 256): said at once, without drawing it row by row first.
TEST_F(ObjectsWindowTest, TerrainTooWideForTheTerrainIsRefusedFromItsHeader)
{
    clsTerrain wide;
    wide.Init(257);
    ASSERT_TRUE(wide.SaveT(programDir.filePath("wide.ter")));
    scriptedUi().expectOpenDialog({true, programDir.filePath("wide.ter"), 1});
    scriptedUi().expectMsgBox(rt::vbOK);
    // Reset after SaveT so that only pumps during loading are counted. Fewer than 10 shows that
    // the refusal comes before any row-by-row work on 257 rows.
    scriptedUi().pumpAskedCount = 0;  // saving pumped per row
    w().findChild<QPushButton*>(QStringLiteral("cmdObjLoad"))->click();
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("Object too large!"));
    EXPECT_LT(scriptedUi().pumpAskedCount, 10);
}

TEST_F(ObjectsWindowTest, MergeAllStampsTheObjectAndMarksTheTerrainChanged)
{
    // Starting from true lets the false result afterwards show that the merge itself marked the
    // terrain changed.
    TerrainSaved = true;
    ASSERT_EQ(objects->loadObjectMaker(whitePicture(16)), 6);
    // The 16-point picture at 20, 30 covers about 20..35 by 30..45, so point (25, 35) lies on it
    // and (100, 100) off it.
    record(6).X = 20;
    record(6).Y = 30;
    objects->mnuObjMergeAll_Click();
    EXPECT_EQ(objects->PicTer(6), nullptr);
    EXPECT_FALSE(mdlObjects::PlacedObjects().exists(6));
    EXPECT_FALSE(ObjectsPresent);
    EXPECT_FALSE(TerrainSaved);
    EXPECT_FALSE(TerrainEmpty);
    // Rescaled: the object is the highest ground, the rest the lowest.
    EXPECT_GT(CurrentTerrain->GetPoint(25, 35), CurrentTerrain->GetPoint(100, 100));
    EXPECT_EQ(CurrentTerrain->GetPoint(25, 35), CurrentTerrain->max());
}

TEST_F(ObjectsWindowTest, LaterSlotDecidesWhereObjectsOverlap)
{
    // Slot 6 adds 100 over 10..18, slot 7 (inside it, 12..16) multiplies by 3.
    ASSERT_EQ(objects->loadObjectMaker(whitePicture(8)), 6);
    ASSERT_EQ(objects->loadObjectMaker(whitePicture(4, "b.png")), 7);
    record(6).Mode = 0;
    record(6).H1 = 100;
    // Slot 6 is 8 points wide from 10, so it covers 10..17. Slot 7 is 4 points wide from 12, so it
    // covers 12..15.
    record(6).X = record(6).Y = 10;
    record(7).Mode = 2;
    record(7).H1 = 3;
    record(7).X = record(7).Y = 12;
    objects->PicTer(6)->raise();  // on top on the screen; merging still goes by slot
    // A flat zero start lets the merged values be read directly: 0 outside, 100 on the ring, 100 x
    // 3 = 300 inside.
    CurrentTerrain->Fill(0);
    objects->mnuObjMergeAll_Click();
    // Slot order gives 0, 100 and 300 (the other order 0 and 100 only); the
    // rescale keeps their units, so the ring lies a third of the way up.
    const int32_t outside = CurrentTerrain->GetPoint(0, 0);
    const int32_t ring = CurrentTerrain->GetPoint(10, 10);
    const int32_t inner = CurrentTerrain->GetPoint(14, 14);
    EXPECT_GT(inner, ring);
    // After rescaling, ring - outside = 100 and inner - outside = 300 in the same units. The ratio
    // of one third holds to within one raw unit of rounding.
    EXPECT_NEAR(ring - outside, (inner - outside) / 3.0, 1.0);
    EXPECT_EQ(objects->PicTer(6), nullptr);
    EXPECT_EQ(objects->PicTer(7), nullptr);
}

TEST_F(ObjectsWindowTest, ClearStampsPlacedObjectsIntoTheFlatTerrain)
{
    ASSERT_EQ(objects->loadObjectMaker(whitePicture(8)), 6);
    record(6).X = 40;
    record(6).Y = 40;
    // Clearing asks first; answering Yes lets it stamp the object and then clear.
    scriptedUi().expectMsgBox(rt::vbYes);
    w().Toolbar1_ButtonClick(QStringLiteral("Löschen"));
    EXPECT_EQ(objects->PicTer(6), nullptr);
    // The 8-point picture at 40, 40 covers 42, 42, so that point stands above the flat corner at
    // 0, 0.
    EXPECT_GT(CurrentTerrain->GetPoint(42, 42), CurrentTerrain->GetPoint(0, 0));
    EXPECT_FALSE(TerrainEmpty);
    EXPECT_FALSE(ObjectsPresent);
}

TEST_F(ObjectsWindowTest, DeleteAllAnsweredNoKeepsEveryObject)
{
    objects->loadObjectMaker(whitePicture(8));
    objects->loadObjectMaker(whitePicture(8));
    // The first answer is No, and both objects must survive it. The second call, answered Yes,
    // removes both.
    scriptedUi().expectMsgBox(rt::vbNo);
    objects->mnuObjDeleteAll_Click();
    EXPECT_EQ(mdlObjects::PlacedObjects().count(), 2);
    EXPECT_TRUE(ObjectsPresent);
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("Delete all Objects  ?"));
    // The message box style is checked as the number the panel passes.
    EXPECT_EQ(scriptedUi().messages.at(0).style, 20);

    scriptedUi().expectMsgBox(rt::vbYes);
    objects->mnuObjDeleteAll_Click();
    EXPECT_EQ(mdlObjects::PlacedObjects().count(), 0);
    EXPECT_FALSE(ObjectsPresent);
}

TEST_F(ObjectsWindowTest, CopyOfAnObjectIsANewObjectAtTheCorner)
{
    objects->loadObjectMaker(whitePicture(8));
    record(6).X = 50;
    objects->SelectedObject = 6;
    // The copy goes into the next free slot, 7. It starts at X 0 whatever the source's X (50
    // here), and takes the next default name.
    objects->mnuObjCopy_Click();
    ASSERT_TRUE(mdlObjects::PlacedObjects().exists(7));
    EXPECT_EQ(record(7).X, 0);
    EXPECT_EQ(record(7).Name, QStringLiteral("Object 2"));
    // No temppic.bmp is left behind in the program folder after copying.
    EXPECT_FALSE(QFile::exists(programDir.filePath("temppic.bmp")));
}

TEST_F(ObjectsWindowTest, HandOverFilesNeedNoWritableProgramFolderAndAreRemoved)
{
    clsTerrain small;
    small.Init(9);
    const QString ter = programDir.filePath("hill.ter");
    ASSERT_TRUE(small.SaveT(ter));
    const QString picture = whitePicture(8);
    // From here on the program folder cannot be written. The returned folder is where hand-over
    // files go, and it must end up empty after a copy and a TER load.
    const QString state = programFolderNotWritable();

    objects->loadObjectMaker(picture);
    objects->SelectedObject = 6;
    objects->mnuObjCopy_Click();
    // The answer's third field is 2 here, as in TerrainFileLoadsAsAGreyObject, where a TER file is
    // chosen.
    scriptedUi().expectOpenDialog({true, ter, 2});
    objects->cmdObjLoad_Click();
    EXPECT_EQ(mdlObjects::PlacedObjects().usedSlots(), (std::vector<int>{6, 7, 8}));
    EXPECT_TRUE(QDir(state).isEmpty());
}

TEST_F(ObjectsWindowTest, DraggingAgainstTheLeftEdgeStopsAtOne)
{
    objects->loadObjectMaker(whitePicture(32));
    record(6).X = 20;
    record(6).Y = 20;
    objects->placePictures();
    QWidget* pic = objects->PicTer(6);
    // k is view pixels per terrain point, so grab points and move distances are given in points
    // times k.
    const double k = objects->viewScale();
    const QPoint grab(int(5 * k), int(5 * k));
    QTest::mousePress(pic, Qt::LeftButton, {}, grab);
    // A press 5 points in from the corner lies outside the resize band, so it starts a drag and
    // not a resize.
    EXPECT_FALSE(objects->ObjectResizing);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab) - QPointF(40 * k, 0), pic->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    // Moving 40 points left from X 20 would reach -20; the position stops at 1 instead.
    EXPECT_EQ(record(6).X, 1);
    EXPECT_NEAR(record(6).Y, 20, 1);  // the row where the drag began is kept rounded
    QTest::mouseRelease(pic, Qt::LeftButton, {}, grab);
}

TEST_F(ObjectsWindowTest, ObjectAsWideAsTheViewStaysAtOneWhenDragged)
{
    // The picture is as wide as the terrain's view, so there is no room to move it. Even a 3-point
    // drag right and down leaves X and Y at 1.
    objects->loadObjectMaker(whitePicture(w().Picture1->terrainSize()));
    QWidget* pic = objects->PicTer(6);
    const double k = objects->viewScale();
    const QPoint grab(int(20 * k), int(20 * k));
    QTest::mousePress(pic, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab) + QPointF(3 * k, 3 * k), pic->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    EXPECT_EQ(record(6).X, 1);
    EXPECT_EQ(record(6).Y, 1);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, grab);
}

TEST_F(ObjectsWindowTest, PressNearTheRightEdgeResizesAndStoresTheNewSide)
{
    objects->loadObjectMaker(whitePicture(40));
    QWidget* pic = objects->PicTer(6);
    const double k = objects->viewScale();
    // A press 35 points into a 40-point picture is near its right edge, so a resize begins.
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(int(35 * k), int(5 * k)));
    EXPECT_TRUE(objects->ObjectResizing);
    QMouseEvent move(QEvent::MouseMove, QPointF(60 * k, 5 * k), pic->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(int(60 * k), int(5 * k)));
    EXPECT_FALSE(objects->ObjectResizing);
    // Dragging the edge to 60 points stores 60 as the spread both ways and rescales the stored
    // picture to 60 x 60.
    EXPECT_EQ(record(6).XSpread, 60);
    EXPECT_EQ(record(6).YSpread, 60);
    EXPECT_EQ(mdlObjects::PlacedObjects().picture(6).size(), QSize(60, 60));
}

TEST_F(ObjectsWindowTest, ClickOnTheResizeBandOfAZoomedOutViewKeepsThePicture)
{
    // Zooming out makes the picture's right edge narrow in view pixels. A click two pixels inside
    // that edge lands on the resize band.
    button(21)->trigger();  // Zoom out: about half a view pixel per point
    QImage img(101, 101, QImage::Format_RGB32);
    img.fill(Qt::black);
    // The single white corner pixel shows whether the picture was resampled. The & 0xFFFFFF below
    // masks off alpha before the comparison.
    img.setPixel(100, 100, qRgb(255, 255, 255));
    const QString path = programDir.filePath("corner.png");
    ASSERT_TRUE(img.save(path, "PNG"));
    objects->loadObjectMaker(path);
    QWidget* pic = objects->PicTer(6);
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(pic->width() - 2, 5));
    EXPECT_FALSE(objects->ObjectResizing);
    EXPECT_EQ(record(6).XSpread, 101);
    const QImage& kept = mdlObjects::PlacedObjects().picture(6);
    ASSERT_EQ(kept.size(), QSize(101, 101));
    EXPECT_EQ(kept.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ObjectsWindowTest, TooManyObjectsIsReportedByTheAddButton)
{
    const QString path = whitePicture(4);
    // All 27 loads succeed; the 28th, made through the add button, must report the limit.
    for (int i = 0; i < 27; ++i) ASSERT_TRUE(objects->loadObjectMaker(path));
    scriptedUi().expectOpenDialog({true, path, 1});
    scriptedUi().expectMsgBox(rt::vbOK);
    objects->cmdObjLoad_Click();
    EXPECT_EQ(scriptedUi().messages.at(0).text, QStringLiteral("to many objects"));
    // BusyFlag is cleared again after the refusal, so later commands are not blocked.
    EXPECT_FALSE(rt::BusyFlag);
}

TEST_F(ObjectsWindowTest, RightClickSelectsTheObjectAndOpensItsMenu)
{
    objects->loadObjectMaker(whitePicture(16));
    objects->loadObjectMaker(whitePicture(16));
    objects->SelectedObject = 7;
    // The right press selects the pressed object (6) even though another (7) was selected, then
    // shows the object menu. The menu is closed at the end so it does not outlive the test.
    QTest::mousePress(objects->PicTer(6), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(objects->SelectedObject, 6);
    EXPECT_TRUE(objects->mnuObject->isVisible());
    objects->mnuObject->close();
}

TEST_F(ObjectsWindowTest, SaveObjectWritesTheBitmapAndRefusesANameWithoutBmp)
{
    objects->loadObjectMaker(whitePicture(8));
    objects->SelectedObject = 6;
    const QString path = programDir.filePath("saved.bmp");
    scriptedUi().expectSaveDialog({true, path, 1});
    objects->mnuObjSaveObject_Click();
    EXPECT_EQ(QImage(path).size(), QSize(8, 8));
    // The save dialog proposes the object's name as the file name.
    EXPECT_EQ(scriptedUi().dialogRequests.at(0).fileName, QStringLiteral("Object 1"));

    scriptedUi().expectSaveDialog({true, programDir.filePath("saved.png"), 1});
    // A name not ending in .bmp gets a message answered OK, and nothing is written.
    scriptedUi().expectMsgBox(rt::vbOK);
    objects->mnuObjSaveObject_Click();
    EXPECT_FALSE(QFile::exists(programDir.filePath("saved.png")));

    // ".bmp" inside a folder's name is not the file's ending.
    writeFile(programDir.filePath("my.bmp"), "other work");
    // The path contains ".bmp" only in its folder name. Saving must write hill.bmp inside that
    // folder and leave the existing my.bmp untouched.
    const QString inFolder = programDir.filePath("my.bmpfiles/hill.bmp");
    QDir().mkpath(programDir.filePath("my.bmpfiles"));
    scriptedUi().expectSaveDialog({true, inFolder, 1});
    objects->mnuObjSaveObject_Click();
    EXPECT_EQ(QImage(inFolder).size(), QSize(8, 8));
    QFile other(programDir.filePath("my.bmp"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("other work"));
}

TEST_F(ObjectsWindowTest, TerrainFileLoadsAsAGreyObject)
{
    clsTerrain small;
    small.Init(9);
    // Every point is 32767, the top of the raw range. It loads as a 9 x 9 picture whose middle
    // pixel has full red.
    small.Fill(32767);
    const QString ter = programDir.filePath("hill.ter");
    ASSERT_TRUE(small.SaveT(ter));
    scriptedUi().expectOpenDialog({true, ter, 2});
    objects->cmdObjLoad_Click();
    ASSERT_TRUE(mdlObjects::PlacedObjects().exists(6));
    EXPECT_EQ(mdlObjects::PlacedObjects().picture(6).size(), QSize(9, 9));
    EXPECT_EQ(qRed(mdlObjects::PlacedObjects().picture(6).pixel(4, 4)), 255);
}

TEST(ObjectsPropertiesTest, PositionsAreMetresAndOnlyPutOnTerrainEnablesH2)
{
    clsTerrain ter;
    ter.Init(257);
    // At 30 m per point an XSpread of 10 is shown as 10 x 30 = 300 m in Text1. Text4 set to 300 m
    // is stored back as X = 300 / 30 = 10.
    ter.setScaleT(30);
    ObjectRecord r;
    r.XSpread = 10;
    r.YSpread = 10;
    r.Mode = ModeHighest;
    dlgObjectsProperties dlg(r, ter);
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("300"));
    // Text6 (H2) stays disabled under ModeHighest and is enabled only once ModePutOnTerrain is
    // checked.
    EXPECT_FALSE(dlg.Text6->isEnabled());
    dlg.Option1[ModePutOnTerrain]->setChecked(true);
    EXPECT_TRUE(dlg.Text6->isEnabled());
    dlg.Text4->setText(QStringLiteral("300"));
    dlg.txtObjectName->setText(QStringLiteral("hill"));
    // OK writes the fields back into r, the record the dialog was built on.
    dlg.OKButton_Click();
    EXPECT_DOUBLE_EQ(r.X, 10.0);
    EXPECT_EQ(r.Mode, ModePutOnTerrain);
    EXPECT_EQ(r.Name, QStringLiteral("hill"));
}

} // namespace
