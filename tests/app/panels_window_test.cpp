// The Global tab's boxes, presets and grid resize, the fine height and the
// Effects tab, driven through the main window's controls.

#include "app/AppState.h"
#include "app/Panels.h"
#include "app/frmTerView.h"
#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

// Fixture for the main window: the helpers below load known terrains into CurrentTerrain and drive
// the window's boxes the way a user would, and each test then reads the terrain, the boxes and the
// scripted message log.
class PanelsWindowTest : public StartedMainWindowTest {
protected:
    // A loaded terrain of n points: ScaleT 10, -10..30 units, a slope along x.
    void loadTerrain(int32_t n)
    {
        clsTerrain& t = *CurrentTerrain;
        t.Init(n);
        // Heights rise by 100 per column, so column 0 is -5000 and, for 129 points, column 128 is
        // 128 x 100 - 5000 = 7800; rows are all alike.
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) t.SetPoint(x, y, x * 100 - 5000);
        t.Range();
        t.setScaleT(10.0f);
        // At ScaleT 10 the units -10..30 are -100..300 m, which is what the height boxes show
        // after a load.
        t.setUnitRange(-10, 30, true);
        markTerrainLoaded();
        // Marked saved so that tests can see an edit clear the flag again.
        TerrainSaved = true;
        w().ResizePic(t.Size(), std::nullopt);
        // Refreshes the boxes from the header; the helpers below call it again after changing the
        // header so the boxes show the new values.
        w().ActualScreen();
    }

    void typeAndLeave(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        // Emitting the signal runs the box's handler as if the focus had left, with no need for an
        // active window or real focus.
        emit box->editingFinished();
    }

    // Index 0 picks 128 spans, 1 picks 256 and 3 picks 1024, as the resize tests below expect of
    // Size().
    void chooseSize(int index) { w().optTerSize[size_t(index)]->setChecked(true); }

    // A valley as a rescale leaves it: 65 points at 1000 m, -564..255 m under
    // a header no file holds; the boxes show -1000, 0 and 64000.
    void loadValley()
    {
        // 65 points give Size 64, so at 1000 m a point the side is 64000 m, the third box value
        // named above.
        loadTerrain(65);
        CurrentTerrain->setScaleT(1000.0f);
        CurrentTerrain->setHeightScale(0.819);
        CurrentTerrain->setBaseHeight(-0.1545);
        w().ActualScreen();
    }

    // 50.0 .. 50.1 m as a refined low-relief file leaves it: 0.01 units apart.
    void loadFlat50(int32_t n)
    {
        loadTerrain(n);
        CurrentTerrain->setHeightScale(0.01);
        CurrentTerrain->setBaseHeight(5.005);
        w().ActualScreen();
    }

    // The focus in box, its tab in front, in the active window.
    void focusBox(QLineEdit* box)
    {
        // Focus and key clicks need an active window; the ASSERT only leaves this helper, not the
        // test.
        if (!w().isActiveWindow()) {
            w().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        }
        // A box on a hidden tab cannot take the focus, so the tab holding it is brought to the
        // front first.
        for (int i = 0; i < w().SSTab1->count(); ++i)
            if (w().SSTab1->widget(i)->isAncestorOf(box)) w().SSTab1->setCurrentIndex(i);
        box->setFocus();
    }

    // Into the box and out again, then Enter in it: the text stays as shown.
    void touch(QLineEdit* box)
    {
        focusBox(box);
        // Moving the focus away makes the box lose focus, which ends its editing once with the
        // text unchanged.
        w().txtRandom->setFocus();
        // Return is sent straight to the box, a second way of ending the edit without typing
        // anything.
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// --- Global tab -----------------------------------------------------------------

TEST_F(PanelsWindowTest, TypedHeightsReachTheTerrainInUnits)
{
    loadTerrain(129);
    typeAndLeave(w().txtMinTerrain, QStringLiteral("-300"));
    typeAndLeave(w().txtMaxTerrain, QStringLiteral("1204"));
    EXPECT_EQ(CurrentTerrain->MinTU(), -30);
    // 1204 m / ScaleT 10 = 120.4 units, kept as the whole unit 120, which the box shows again as
    // 120 x 10 = 1200 m.
    EXPECT_EQ(CurrentTerrain->MaxTU(), 120);  // 1204 m is 120.4 units
    EXPECT_EQ(w().txtMaxTerrain->text(), QStringLiteral("1200"));
}

TEST_F(PanelsWindowTest, TextWithoutANumberKeepsTheHeightAndShowsItAgain)
{
    loadTerrain(129);
    typeAndLeave(w().txtMinTerrain, QStringLiteral("abc"));
    // The unit stays at -10 and the box is rewritten as -10 x 10 = -100 m.
    EXPECT_EQ(CurrentTerrain->MinTU(), -10);
    EXPECT_EQ(w().txtMinTerrain->text(), QStringLiteral("-100"));
}

TEST_F(PanelsWindowTest, HighGroundShowsItsMetresAndATypedEndMovesThatEndAlone)
{
    // 0.1 m a point under HeightScale 2469, BaseHeight 32766: 3153.15 ..
    // 3400.05 m; the points at raw 6211 and 32754 lie at 3300.0 and 3400.0 m.
    loadTerrain(129);
    clsTerrain& t = *CurrentTerrain;
    t.setScaleT(0.1f);
    t.setHeightScale(2469);
    t.setBaseHeight(32766);
    t.SetPoint(0, 0, 6211);
    t.SetPoint(1, 0, 32754);
    w().ActualScreen();
    EXPECT_EQ(w().txtMaxTerrain->text(), QStringLiteral("3400"));
    // 3250.0 .. 3400.05 m: the points at 3250 + 150.05 x (0.5948, 0.9999).
    typeAndLeave(w().txtMinTerrain, QStringLiteral("3250"));
    EXPECT_EQ(w().txtMaxTerrain->text(), QStringLiteral("3400"));
    EXPECT_NEAR(t.GetPointMeters(0, 0), 3339.25, 0.01);
    EXPECT_NEAR(t.GetPointMeters(1, 0), 3400.02, 0.01);
    // A huge top is a top too.
    typeAndLeave(w().txtMaxTerrain, QStringLiteral("99999999"));
    // 3250 m at 0.1 m a unit is 32500 units; the bottom is unchanged by the new top.
    EXPECT_EQ(t.MinTU(), 32500);
    // The exact top in units times ScaleT gives metres; it stays within 1 m of the typed value.
    EXPECT_NEAR(t.exactMaxTU() * t.ScaleT(), 99999999.0, 1.0);
}

TEST_F(PanelsWindowTest, BottomTypedAboveTheTopLeavesOneUnitBelowIt)
{
    loadTerrain(129);
    typeAndLeave(w().txtMinTerrain, QStringLiteral("1000"));  // 100 units, above the top 30
    // 1000 m is 100 units, above the top of 30; the bottom is set one unit under the top, giving
    // 29..30.
    EXPECT_EQ(CurrentTerrain->MinTU(), 29);
    EXPECT_EQ(CurrentTerrain->MaxTU(), 30);
    EXPECT_EQ(CurrentTerrain->HeightScale(), 1);
}

TEST_F(PanelsWindowTest, BoxesOnlyTouchedChangeNothing)
{
    // Three terrains whose metres do not fall on whole units in the same way; each is reloaded for
    // every box.
    const std::function<void()> terrains[] = {
        [&] { loadValley(); },
        // Whole units at 0.5 m a point: -3.5..16.5 m shows in whole metres.
        [&] {
            loadTerrain(129);
            CurrentTerrain->setScaleT(0.5f);
            CurrentTerrain->setUnitRange(-7, 33, true);
            w().ActualScreen();
        },
        [&] { loadFlat50(129); },
    };
    for (const auto& load : terrains)
        for (QLineEdit* box : {w().txtMinTerrain, w().txtMaxTerrain, w().txtTerSizeMeters, w().txtZMin, w().txtZmax}) {
            SCOPED_TRACE(box->objectName().toStdString());
            load();
            // Odd slider values, so that any reset of the Z band by a touched box would show up
            // below.
            w().sldZMin->setValue(12345);
            w().sldZMax->setValue(54321);
            // Header taken before the touch; its ScaleZ is compared with ScaleT below.
            const TerHeader before = CurrentTerrain->header();
            touch(box);
            EXPECT_EQ(CurrentTerrain->HeightScale(), before.HeightScale);
            EXPECT_EQ(CurrentTerrain->BaseHeight(), before.BaseHeight);
            EXPECT_EQ(CurrentTerrain->ScaleT(), before.ScaleZ);
            EXPECT_EQ(w().sldZMin->value(), 12345);
            EXPECT_EQ(w().sldZMax->value(), 54321);
        }
    // Across all 15 runs no box may have asked a question or shown a message.
    EXPECT_TRUE(scriptedUi().messages.empty());
}

TEST_F(PanelsWindowTest, RadiusBoxOnlyTouchedKeepsTheRadiusOfTheFile)
{
    loadTerrain(129);
    CurrentTerrain->setCRAD(6371.2f);
    w().ActualScreen();
    // The box is entered and left without typing, so 6371.2 must not be replaced by a rounded
    // radius.
    touch(w().txtPlanetRadius);
    // The Zoom100 button is the click after which the radius is read back from the terrain, as in
    // the typed-radius test below.
    w().Toolbar1_ButtonClick(QStringLiteral("Zoom100"));
    EXPECT_EQ(CurrentTerrain->CRAD(), 6371.2f);
}

TEST_F(PanelsWindowTest, LettersAreDroppedFromTheNumberBoxes)
{
    w().txtMinTerrain->setText(QStringLiteral("-30"));
    // A letter is not taken into a number box; the text stays as it was.
    QTest::keyClick(w().txtMinTerrain, Qt::Key_A);
    EXPECT_EQ(w().txtMinTerrain->text(), QStringLiteral("-30"));
    // Moves the cursor to the end so the next digit is appended, giving -305.
    w().txtMinTerrain->end(false);
    QTest::keyClick(w().txtMinTerrain, Qt::Key_5);
    EXPECT_EQ(w().txtMinTerrain->text(), QStringLiteral("-305"));
}

TEST_F(PanelsWindowTest, PlanetRadiusBoxIsKeptTo1To10000)
{
    w().txtPlanetRadius->setText(QStringLiteral("20000"));
    // The next key clamps 20000 to the upper limit 10000.
    QTest::keyClick(w().txtPlanetRadius, Qt::Key_X);
    EXPECT_EQ(w().txtPlanetRadius->text(), QStringLiteral("10000"));
    typeAndLeave(w().txtPlanetRadius, QStringLiteral("abc"));
    // Text without a number ends at the lower limit 1.
    EXPECT_EQ(w().txtPlanetRadius->text(), QStringLiteral("1"));
}

TEST_F(PanelsWindowTest, RadiusTypedPastTheLimitReachesTheTerrainAs10000)
{
    // Each key clamps the text before it goes in: "99999" then "5" is 100005.
    w().txtPlanetRadius->clear();
    w().txtPlanetRadius->setFocus();
    // "99999" then "5" would be 999995, but each key clamps first, so the terrain receives 10000.
    QTest::keyClicks(w().txtPlanetRadius, QStringLiteral("999995"));
    w().Toolbar1_ButtonClick(QStringLiteral("Zoom100"));
    EXPECT_FLOAT_EQ(CurrentTerrain->CRAD(), 10000.0f);
}

TEST_F(PanelsWindowTest, SideLengthAnsweredNoKeepsTheMetresOfTheHeights)
{
    // 2560 m, heights -100 .. 300 m; and 50.0 .. 50.1 m, far less than a unit apart.
    struct Row {
        std::function<void()> load;
        float low, high;
    };
    for (const Row& r : {Row{[&] { loadTerrain(257); }, -100.0f, 300.0f}, Row{[&] { loadFlat50(257); }, 50.0f, 50.1f}}) {
        r.load();
        // Loading may have logged messages; only the one question from the side length is counted
        // below.
        scriptedUi().messages.clear();
        // Queues the answer No for the next message box.
        scriptedUi().expectMsgBox(rt::vbNo);
        typeAndLeave(w().txtTerSizeMeters, QStringLiteral("1000"));
        // 257 points are 256 spans, so 1000 m gives 1000 / 256 m a point.
        EXPECT_FLOAT_EQ(CurrentTerrain->ScaleT(), 1000.0f / 256.0f);
        // -25.6 .. 76.8 units for the first, not the whole units -26 .. 77 (-101.6 .. 300.8 m).
        EXPECT_NEAR(CurrentTerrain->GetV2Meter(-32768.0f), r.low, 0.001f);
        EXPECT_NEAR(CurrentTerrain->GetV2Meter(32768.0f), r.high, 0.001f);
        ASSERT_EQ(scriptedUi().messages.size(), 1u);
        EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Change Value"));
        EXPECT_EQ(scriptedUi().messages[0].text,
                  QStringLiteral("The size was changed. Shall the Terrain height also be adjusted?"));
    }
}

TEST_F(PanelsWindowTest, ABoxAsksOnceWhicheverWayItIsLeft)
{
    // A real question takes the focus while it asks.
    scriptedUi().onMsgBox = [] {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    };
    // Three ways of leaving a box: Return, Tab, and a click on another box, never the box itself.
    const std::function<void(QLineEdit*)> leaves[] = {
        [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Tab); },
        [&](QLineEdit* box) {
            QTest::mouseClick(box == w().txtZMin ? w().txtZmax : w().txtMinTerrain, Qt::LeftButton);
        },
    };
    // Each pass raises one side length question and one Z box message, so 3 passes give the 6
    // messages counted at the end.
    for (const auto& leave : leaves) {
        loadTerrain(257);  // 2560 m, heights -100 .. 300 m
        focusBox(w().txtTerSizeMeters);
        w().txtTerSizeMeters->selectAll();
        QTest::keyClicks(w().txtTerSizeMeters, QStringLiteral("1000"));
        scriptedUi().expectMsgBox(rt::vbNo);
        leave(w().txtTerSizeMeters);
        // The top of 300 m is kept, since the answer was No.
        EXPECT_NEAR(CurrentTerrain->GetV2Meter(32768.0f), 300.0f, 0.001f);
        // The Z boxes refuse text without a number with a message.
        focusBox(w().txtZMin);
        w().txtZMin->selectAll();
        QTest::keyClicks(w().txtZMin, QStringLiteral("x"));
        scriptedUi().expectMsgBox(rt::vbOK);
        leave(w().txtZMin);
    }
    EXPECT_EQ(scriptedUi().messages.size(), 6u);
}

TEST_F(PanelsWindowTest, SideLengthAnsweredNoKeepsHighGroundWhereItIs)
{
    // 33000 .. 33050 m at 10 m a point; at 257 / 256 m a point that is
    // 32871.6 .. 32921.4 units.
    loadTerrain(257);
    // 3300..3305 units at 10 m a unit are 33000..33050 m.
    CurrentTerrain->setUnitRange(3300, 3305, true);
    scriptedUi().expectMsgBox(rt::vbNo);
    // 257 m over 256 spans is 257 / 256 m a point; the heights must keep their metres.
    typeAndLeave(w().txtTerSizeMeters, QStringLiteral("257"));
    EXPECT_NEAR(CurrentTerrain->GetV2Meter(-32768.0f), 33000.0f, 0.01f);
    EXPECT_NEAR(CurrentTerrain->GetV2Meter(32768.0f), 33050.0f, 0.01f);
}

TEST_F(PanelsWindowTest, SideLengthAnsweredYesKeepsTheUnits)
{
    loadTerrain(257);
    scriptedUi().expectMsgBox(rt::vbYes);
    typeAndLeave(w().txtTerSizeMeters, QStringLiteral("5120"));
    // 5120 m / 256 spans = 20 m a point.
    EXPECT_FLOAT_EQ(CurrentTerrain->ScaleT(), 20.0f);
    EXPECT_EQ(CurrentTerrain->MinTU(), -10);
    // Units kept at -10..30, so the top box shows 30 x 20 = 600 m.
    EXPECT_EQ(w().txtMaxTerrain->text(), QStringLiteral("600"));
}

TEST_F(PanelsWindowTest, TooShortOrNonsenseSideLengthIsRaisedToSizePlus1)
{
    loadTerrain(257);
    scriptedUi().expectMsgBox(rt::vbNo);
    typeAndLeave(w().txtTerSizeMeters, QStringLiteral("50"));
    // 50 m is shorter than the 257 points allow, so it is raised to 257 m, that is 257 / 256 m a
    // point.
    EXPECT_FLOAT_EQ(CurrentTerrain->ScaleT(), 257.0f / 256.0f);
    typeAndLeave(w().txtTerSizeMeters, QStringLiteral(",,"));
    // Text without a number leaves the same 257 / 256 m a point.
    EXPECT_FLOAT_EQ(CurrentTerrain->ScaleT(), 257.0f / 256.0f);
    // The one queued No answer must have been taken.
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
}

TEST_F(PanelsWindowTest, PlanetPresetsShowTheirRadius)
{
    const std::pair<QPushButton*, const char*> presets[] = {
        {w().cmdMars, "3390"}, {w().cmdMoon, "1738"}, {w().cmdEarth, "6370"}};
    for (const auto& [button, radius] : presets) {
        button->click();
        EXPECT_EQ(w().txtPlanetRadius->text(), QString::fromLatin1(radius));
    }
    // Earth is clicked last, so its radius is the one on the terrain.
    EXPECT_FLOAT_EQ(CurrentTerrain->CRAD(), 6370.0f);
}

TEST_F(PanelsWindowTest, PlanetCompleteIsCurvedWith5MetresAPoint)
{
    w().cmdPlanetRender->click();
    EXPECT_TRUE(w().chkCurved->isChecked());
    EXPECT_EQ(CurrentTerrain->CRVM(), 1);
    // The planet preset sets 5 m a point and the radius box shows 6.
    EXPECT_FLOAT_EQ(CurrentTerrain->ScaleT(), 5.0f);
    EXPECT_EQ(w().txtPlanetRadius->text(), QStringLiteral("6"));
    EXPECT_TRUE(w().txtMetersPoint->text().startsWith(QStringLiteral("5")));
    w().chkCurved->click();
    // Unchecking Curved turns the terrain's CRVM back to 0.
    EXPECT_EQ(CurrentTerrain->CRVM(), 0);
}

// --- grid resize ------------------------------------------------------------------

TEST_F(PanelsWindowTest, ResizeUpDoublesTwiceAndWithYesDoublesTheUnits)
{
    loadTerrain(257);
    // 256 spans to 1024 is two doublings, 256 to 512 to 1024.
    chooseSize(3);
    scriptedUi().expectMsgBox(rt::vbYes);
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->Size(), 1024);
    // With Yes each doubling also doubles the units: -10..30, then -20..60, then -40..120.
    EXPECT_EQ(CurrentTerrain->MaxTU(), 120);
    EXPECT_EQ(CurrentTerrain->MinTU(), -40);
    EXPECT_FALSE(TerrainSaved);
    // The busy flag is cleared again once the resize ends.
    EXPECT_FALSE(rt::BusyFlag);
    // The chosen size option stays checked after the resize.
    EXPECT_TRUE(w().optTerSize[3]->isChecked());
    EXPECT_EQ(scriptedUi().messages.at(0).title, QStringLiteral("Resize terrain"));
}

TEST_F(PanelsWindowTest, ResizeDownHalvesTwiceAndWithYesHalvesTheUnits)
{
    // Size 1024 to 256 is two halvings.
    loadTerrain(1025);
    chooseSize(1);
    scriptedUi().expectMsgBox(rt::vbYes);
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->Size(), 256);
    // Units halve with each step: -10..30, then -5..15, then -2.5..7.5.
    EXPECT_EQ(CurrentTerrain->exactMaxTU(), 7.5);  // 15, then 7.5
    EXPECT_EQ(CurrentTerrain->exactMinTU(), -2.5);
    EXPECT_FALSE(TerrainSaved);
    // The slope is kept: the last point is still the highest.
    EXPECT_GT(CurrentTerrain->GetPoint(256, 5), CurrentTerrain->GetPoint(0, 5));
}

TEST_F(PanelsWindowTest, ResizeAnsweredYesScalesTheExactUnits)
{
    // The valley has Size 64, so size option 0 (128) is one doubling.
    loadValley();
    chooseSize(0);
    scriptedUi().expectMsgBox(rt::vbYes);
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->Size(), 128);
    // One doubling with Yes doubles -564..255 m to -1128..510 m.
    EXPECT_NEAR(CurrentTerrain->GetV2Meter(-32768.0f), -1128.0f, 0.01f);
    EXPECT_NEAR(CurrentTerrain->GetV2Meter(32768.0f), 510.0f, 0.01f);
}

TEST_F(PanelsWindowTest, ResizeAnsweredYesScalesAMountainExactly)
{
    // 0 .. 8848 m at 1 m a point, doubled twice: 0 .. 35392 m.
    loadTerrain(257);
    CurrentTerrain->setScaleT(1.0f);
    CurrentTerrain->setUnitRange(0, 8848, true);
    chooseSize(3);
    scriptedUi().expectMsgBox(rt::vbYes);
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->exactMinTU(), 0);
    EXPECT_EQ(CurrentTerrain->exactMaxTU(), 35392);
    EXPECT_EQ(w().txtMaxTerrain->text(), QStringLiteral("35392"));
}

TEST_F(PanelsWindowTest, ResizeAnsweredNoKeepsTheUnits)
{
    loadTerrain(129);
    chooseSize(1);
    scriptedUi().expectMsgBox(rt::vbNo);
    // With No the units stay -10..30 while Size goes from 128 to 256.
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->Size(), 256);
    EXPECT_EQ(CurrentTerrain->MaxTU(), 30);
    EXPECT_EQ(CurrentTerrain->MinTU(), -10);
}

TEST_F(PanelsWindowTest, ResizeOfAnEmptyTerrainMakesAFlatOneWithoutAQuestion)
{
    // The started window begins with an empty terrain.
    ASSERT_TRUE(TerrainEmpty);
    chooseSize(0);
    // No question is asked; a flat terrain of the chosen size is made and it still counts as
    // empty.
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->Size(), 128);
    EXPECT_EQ(CurrentTerrain->MinTU(), -10);
    EXPECT_EQ(CurrentTerrain->MaxTU(), 10);
    EXPECT_EQ(CurrentTerrain->GetPoint(64, 64), 0);
    EXPECT_TRUE(scriptedUi().messages.empty());
    EXPECT_TRUE(TerrainEmpty);
}

TEST_F(PanelsWindowTest, ResizeToTheSameSizeKeepsTheHeights)
{
    loadTerrain(257);
    chooseSize(1);
    // Size already 256: nothing is resampled, no question is asked and the terrain stays saved.
    w().CmdResize->click();
    EXPECT_EQ(CurrentTerrain->GetPoint(10, 0), 10 * 100 - 5000);
    EXPECT_EQ(CurrentTerrain->MaxTU(), 30);
    EXPECT_TRUE(TerrainSaved);
    EXPECT_TRUE(scriptedUi().messages.empty());
}

TEST_F(PanelsWindowTest, SizeNoOptionMatchesChecksNoneAndAnUnreachableSizeIsRefused)
{
    loadTerrain(300);  // halving gives 150 points, doubling that 299
    // Size 299 matches none of the options, so none is checked.
    for (const QRadioButton* o : w().optTerSize) EXPECT_FALSE(o->isChecked()) << o->text().toStdString();
    chooseSize(1);
    scriptedUi().expectMsgBox(rt::vbOK);
    // 299 cannot be halved or doubled to 256 points, so a message refuses the resize.
    w().CmdResize->click();
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Resize terrain"));
    EXPECT_TRUE(scriptedUi().messages[0].text.contains(QStringLiteral("cannot be resized to 257 x 257")));
    // The terrain keeps its 300 points and heights, stays saved and the busy flag is cleared.
    EXPECT_EQ(CurrentTerrain->XPoints(), 300);
    EXPECT_EQ(CurrentTerrain->GetPoint(10, 0), 10 * 100 - 5000);
    EXPECT_TRUE(TerrainSaved);
    EXPECT_FALSE(rt::BusyFlag);
}

// --- Edit tab and tab change ----------------------------------------------------------

TEST_F(PanelsWindowTest, FineHeightShowsMetresOverTheHeightRangeAndResets)
{
    loadTerrain(129);  // boxes -100 and 300 m
    w().chkPick->setChecked(true);
    // Moving the fine height slider unchecks the pick box.
    w().sliderFineHeight->setValue(100);
    // 400 / 65535 x 100 = 0.6104
    EXPECT_EQ(w().lblFineHeight->text(), QStringLiteral("0.610"));
    EXPECT_FALSE(w().chkPick->isChecked());
    // Reset puts the slider back to 0 and the label to 0.000.
    w().cmdResetFineHeight->click();
    EXPECT_EQ(w().sliderFineHeight->value(), 0);
    EXPECT_EQ(w().lblFineHeight->text(), QStringLiteral("0.000"));
}

TEST_F(PanelsWindowTest, BrushHeightInMetresFollowsTheTerrainScale)
{
    CurrentTerrain->setBaseHeight(10);
    CurrentTerrain->setScaleT(30.0f);
    // Slider value 32768 is raw height 0, which lies at the base height: 10 units x 30 m = 300 m.
    w().Slider2->setValue(32768);
    // A small fine height is set so that the reset below has something to undo.
    w().sliderFineHeight->setValue(1);
    w().cmdResetFineHeight->click();
    EXPECT_EQ(w().lblHeight->text(), QStringLiteral("300.0"));
    EXPECT_EQ(w().lblPickHeigh->text(), QStringLiteral("300.00"));
}

TEST_F(PanelsWindowTest, TabChangeShowsTheBrushSizeAndLeavesThePen)
{
    // The Pen action is found by its object name in Toolbar2.
    QAction* pen = w().Toolbar2->findChild<QAction*>(QStringLiteral("Pen"));
    ASSERT_NE(pen, nullptr);
    pen->trigger();
    ASSERT_TRUE(w().PenMode);
    w().Slider2->setValue(32768 + 1000);
    w().Slider1->setValue(17);
    // Cleared first, so the value checked below must have been written by the tab change.
    w().Label39->setText(QString());
    // Moves to the next tab, wrapping to the first after the last.
    w().SSTab1->setCurrentIndex((w().SSTab1->currentIndex() + 1) % w().SSTab1->count());
    EXPECT_EQ(w().Label39->text(), QStringLiteral("17"));
    EXPECT_FALSE(w().PenMode);
    // The pen is gone, not only its flag: a press paints nothing.
    QTest::mouseClick(w().Picture1, Qt::LeftButton, {}, QPoint(40, 40));
    // The press on the picture leaves the start terrain's Range() at 0.
    EXPECT_EQ(CurrentTerrain->Range(), 0);
}

// --- Effects tab --------------------------------------------------------------------

TEST_F(PanelsWindowTest, EachEffectKeepsItsOwnStrength)
{
    // Filter option 1 keeps its strength in EffectFactors[2], one slot above its index.
    w().optFilter[1]->click();
    w().sldEffectFactor->setValue(4);
    EXPECT_EQ(EffectFactors[2], 4);
    w().optFilter[0]->click();
    // Filter 0 shows its own strength, 1, not the 4 just set.
    EXPECT_EQ(w().sldEffectFactor->value(), 1);
    w().optFilter[1]->click();
    EXPECT_EQ(w().sldEffectFactor->value(), 4);
    EXPECT_EQ(w().EffectFilter, 1);
}

TEST_F(PanelsWindowTest, StartEffectsOnAnEmptyTerrainSaysSo)
{
    // Started with the empty terrain, so Start must answer with a message and change nothing.
    scriptedUi().expectMsgBox(rt::vbOK);
    w().cmdStartEffects->click();
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].text, QStringLiteral("Terrain empty"));
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Effects"));
    EXPECT_TRUE(TerrainEmpty);
}

TEST_F(PanelsWindowTest, StartEffectsInvertsTheTerrainAndMarksItUnsaved)
{
    loadTerrain(129);
    // Filter option 2 inverts the heights.
    w().optFilter[2]->click();
    w().cmdStartEffects->click();
    // Column 0 goes from -5000 to 5000 and column 128 from 7800 to -7800.
    EXPECT_EQ(CurrentTerrain->GetPoint(0, 3), 5000);
    EXPECT_EQ(CurrentTerrain->GetPoint(128, 3), -7800);
    EXPECT_FALSE(TerrainSaved);
    // The terrain is marked unsaved and the busy flag is cleared again afterwards.
    EXPECT_FALSE(rt::BusyFlag);
}

TEST_F(PanelsWindowTest, StartEffectsSmoothsOnlyInsideTheBand)
{
    loadTerrain(129);
    clsTerrain& t = *CurrentTerrain;
    // A peak above the band, so only its neighbours inside the band may change.
    t.SetPoint(60, 60, 30000);
    // Slider 32768 is raw 0, so the band is raw -3000..20000.
    w().sldZMin->setValue(32768 - 3000);
    w().sldZMax->setValue(32768 + 20000);
    w().optFilter[0]->click();
    // Filter 0 smooths with strength 3.
    w().sldEffectFactor->setValue(3);
    w().cmdStartEffects->click();
    EXPECT_EQ(t.GetPoint(60, 60), 30000);             // above the band
    EXPECT_GT(t.GetPoint(61, 61), 61 * 100 - 5000);  // its neighbour took some of it
    EXPECT_EQ(t.GetPoint(0, 0), -5000);               // below the band
    // Column 20 is 20 x 100 - 5000 = -3000, on the lower border of the band, and stays.
    EXPECT_EQ(t.GetPoint(20, 7), -3000);              // at its lower border
    // Inside the band a straight slope averages to itself, so column 100 keeps 5000.
    EXPECT_EQ(t.GetPoint(100, 100), 5000);            // the diagonal mean of a slope is the slope
}

TEST_F(PanelsWindowTest, MissingErosionPatternIsReportedAndKeepsTheTerrain)
{
    loadTerrain(129);
    // Filter option 4 needs an erosion pattern; without one a message is shown and the terrain and
    // its saved flag stay as they were.
    w().optFilter[4]->click();
    scriptedUi().expectMsgBox(rt::vbOK);
    w().cmdStartEffects->click();
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Effects"));
    EXPECT_EQ(CurrentTerrain->GetPoint(10, 10), 10 * 100 - 5000);
    EXPECT_TRUE(TerrainSaved);
}

} // namespace
