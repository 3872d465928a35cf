// The Z view and the Z range as the user drives them.

#include "app/frmTerView.h"
#include "runtime/Numbers.h"
#include "tests/app/MainWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace {

// Fixture on the started window; it fills the terrain with hills and reads the Z view, the Z band
// sliders and their boxes.
class ProfileWindowTest : public StartedMainWindowTest {
protected:
    // A ridge along the middle column and a slope across, drawn into the view.
    void makeHills()
    {
        clsTerrain& t = *CurrentTerrain;
        const int n = t.Size();
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x) {
                // A bell-shaped ridge peaking at 20000 in the middle column, with n / 8 columns as
                // its width; at the edges it is nearly 0.
                const double ridge = 20000.0 * std::exp(-std::pow((x - n / 2.0) / (n / 8.0), 2));
                // Adds 40 per row and drops everything by 15000, so the ridge top in row 0 is 5000
                // and the edges start near -15000.
                t.SetPoint(x, y, int32_t(ridge + 40.0 * y - 15000));
            }
        // Cleared by hand, since the Z view refuses an empty terrain.
        TerrainEmpty = false;
        w().redrawTerrain();
        w().ActualScreen();
    }

    QString boxText(QLineEdit* box) const { return box->text(); }
};

TEST_F(ProfileWindowTest, ZViewOnAnEmptyTerrainSaysSoAndStaysOnTheTopView)
{
    scriptedUi().expectMsgBox(rt::vbOK);
    // The Z view refuses the empty start terrain with a message; the top view stays checked and
    // shown.
    w().optZView->click();
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].text, QStringLiteral("Terrain empty !"));
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Z-View"));
    EXPECT_TRUE(w().OptXYView->isChecked());
    EXPECT_FALSE(w().PicZ->isVisible());
    EXPECT_TRUE(w().Picture1->isVisible());
}

TEST_F(ProfileWindowTest, ZViewShowsTheProfileOfTheChosenRowAndColumn)
{
    makeHills();
    w().optZView->click();
    EXPECT_TRUE(w().PicZ->isVisible());
    EXPECT_FALSE(w().Picture1->isVisible());
    EXPECT_FALSE(rt::BusyFlag);
    // One slider step for each line, 0 .. Size - 1.
    EXPECT_EQ(w().sldXView->maximum(), CurrentTerrain->Size() - 1);
    EXPECT_FALSE(w().PicColor->pixmap().isNull());
    EXPECT_FALSE(w().PicZView->pixmap().isNull());

    // The X slider selects a row and sets ViewAxis 1.
    w().sldXView->setValue(100);
    EXPECT_EQ(w().ViewAxis, 1);
    EXPECT_EQ(w().lblViewFrom->text(), QStringLiteral("X"));
    // In the raw profile the top label is the highest metres of the box.
    EXPECT_EQ(w().lblZhigh->text(), w().txtMaxTerrain->text() + QStringLiteral(" m"));
    const QImage row = w().frmZView->pixmap().toImage();
    ASSERT_FALSE(row.isNull());
    // The ridge in the middle is taller than the edges: its top is coloured,
    // the picture's top left is not.
    const int mid = row.width() / 2;
    // A third of the way down lies above the ridge edges but under its top.
    const int high = row.height() / 3;
    EXPECT_NE(row.pixel(mid, high), qRgb(255, 255, 255));
    EXPECT_EQ(row.pixel(2, high), qRgb(255, 255, 255));
    // Snapshots are saved into programDir; the save must succeed.
    EXPECT_TRUE(w().frmZView->grab().save(programDir.filePath("profile_row.png")));
    EXPECT_TRUE(w().PicZ->grab().save(programDir.filePath("zview.png")));
    // Extra snapshots are saved only when this environment variable names a folder.
    if (qEnvironmentVariableIsSet("KV_SHOT_DIR"))
        w().PicZ->grab().save(qEnvironmentVariable("KV_SHOT_DIR") + "/zview.png");

    // The Y slider selects a column and sets ViewAxis 0.
    w().SldYView->setValue(20);
    EXPECT_EQ(w().ViewAxis, 0);
    EXPECT_EQ(w().lblViewFrom->text(), QStringLiteral("Y"));
    // Along a column the slope rises steadily: no ridge, so the middle is low.
    const QImage column = w().frmZView->pixmap().toImage();
    EXPECT_NE(column, row);
    if (qEnvironmentVariableIsSet("KV_SHOT_DIR"))
        w().PicZ->grab().save(qEnvironmentVariable("KV_SHOT_DIR") + "/zview_column.png");
}

TEST_F(ProfileWindowTest, ZViewChangesNoHeight)
{
    // Raw -13107..13107 under the start header -10..30 TU, 30 m a unit.
    CurrentTerrain->SetPoint(0, 0, -13107);
    CurrentTerrain->SetPoint(1, 1, 13107);
    TerrainEmpty = false;
    w().ActualScreen();
    w().optZView->click();
    w().sldXView->setValue(1);
    EXPECT_EQ(CurrentTerrain->GetPoint(0, 0), -13107);
    EXPECT_EQ(CurrentTerrain->GetPoint(1, 1), 13107);
    // The start header spans -10..30, 40 units.
    EXPECT_EQ(CurrentTerrain->HeightScale(), 40);
    // The bottom box shows -10 units x 30 m = -300 m, and the colour table top is 30 x 30 = 900 m.
    EXPECT_EQ(boxText(w().txtMinTerrain), QStringLiteral("-300"));
    EXPECT_EQ(w().lblColTblMax->text(), QStringLiteral("900 m"));
}

TEST_F(ProfileWindowTest, MetresProfileLabelsItsSpanAndNeedsNoRelief)
{
    makeHills();
    // The metres profile labels its own span, which differs from the top box.
    w().chkRealViewZ->setChecked(true);
    w().optZView->click();
    w().sldXView->setValue(10);
    EXPECT_TRUE(w().lblZhigh->text().endsWith(QStringLiteral(" m")));
    EXPECT_NE(w().lblZhigh->text(), w().txtMaxTerrain->text() + QStringLiteral(" m"));
    if (qEnvironmentVariableIsSet("KV_SHOT_DIR"))
        w().PicZ->grab().save(qEnvironmentVariable("KV_SHOT_DIR") + "/zview_metres.png");
}

TEST_F(ProfileWindowTest, RawProfileOfAFlatTerrainSaysFlatAndReturnsToTheTopView)
{
    CurrentTerrain->Fill(100);
    TerrainEmpty = false;
    // The view opens on a flat terrain; only drawing a line reports it flat.
    w().optZView->click();
    ASSERT_TRUE(w().PicZ->isVisible());
    scriptedUi().expectMsgBox(rt::vbOK);
    // The flat raw profile gives a message and a return to the top view.
    w().sldXView->setValue(5);
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(scriptedUi().messages[0].text, QStringLiteral("Terrain flat"));
    EXPECT_EQ(scriptedUi().messages[0].title, QStringLiteral("Z-view"));
    EXPECT_TRUE(w().OptXYView->isChecked());
    EXPECT_FALSE(w().PicZ->isVisible());
}

TEST_F(ProfileWindowTest, ProfileOfALinePastTheGridReadsTheLastLine)
{
    makeHills();
    w().optZView->click();
    w().ViewAxis = 1;
    w().ZView(CurrentTerrain->Size() + 500);
    EXPECT_FALSE(w().frmZView->pixmap().isNull());
    EXPECT_TRUE(scriptedUi().messages.empty());
}

TEST_F(ProfileWindowTest, TopViewButtonReturnsFromTheZView)
{
    makeHills();
    w().optZView->click();
    // The top view button hides the Z picture and shows the map again.
    w().OptXYView->click();
    EXPECT_FALSE(w().PicZ->isVisible());
    EXPECT_TRUE(w().Picture1->isVisible());
}

TEST_F(ProfileWindowTest, MinimumAboveMaximumPushesTheMaximumAndShowsMetres)
{
    w().sldZMax->setValue(30000);
    w().sldZMin->setValue(40000);
    // A minimum of 40000 over a maximum of 30000 pushes the maximum to 40001.
    EXPECT_EQ(w().sldZMax->value(), 40001);
    const clsTerrain& t = *CurrentTerrain;
    // The boxes show slider value minus 32768 as a raw height, read in metres.
    EXPECT_EQ(w().txtZMin->text(), rt::Str(t.GetV2Meter(float(40000 - 32768))).trimmed());
    EXPECT_EQ(w().txtZmax->text(), rt::Str(t.GetV2Meter(float(40001 - 32768))).trimmed());
    w().sldZMax->setValue(100);
    // A maximum of 100 below the minimum pulls the minimum to 99.
    EXPECT_EQ(w().sldZMin->value(), 99);
}

TEST_F(ProfileWindowTest, ResetPutsTheBandBackToTheWholeRange)
{
    w().sldZMin->setValue(20000);
    w().sldZMax->setValue(30000);
    w().cmdZrangeReset->click();
    EXPECT_EQ(w().sldZMin->value(), 0);
    // Reset returns the band to 0..65536, the ends of the raw range, and the boxes show their
    // metres.
    EXPECT_EQ(w().sldZMax->value(), 65536);
    const clsTerrain& t = *CurrentTerrain;
    EXPECT_EQ(w().txtZMin->text(), rt::Str(t.GetV2Meter(-32768.0f)).trimmed());
    EXPECT_EQ(w().txtZmax->text(), rt::Str(t.GetV2Meter(32768.0f)).trimmed());
}

TEST_F(ProfileWindowTest, MetresTypedIntoAZBoxMoveItsSlider)
{
    // Raw height 0 in metres, whatever the start terrain's units.
    const QString zero = rt::Str(CurrentTerrain->GetV2Meter(0.0f)).trimmed();
    w().txtZMin->selectAll();
    QTest::keyClicks(w().txtZMin, zero);
    QTest::keyClick(w().txtZMin, Qt::Key_Return);
    EXPECT_EQ(w().sldZMin->value(), 32768);
    EXPECT_EQ(w().txtZMin->text(), zero);
}

TEST_F(ProfileWindowTest, NonsenseInAZBoxIsRefusedAndTheBandKept)
{
    w().sldZMin->setValue(10000);
    const QString before = w().txtZMin->text();
    w().txtZMin->selectAll();
    QTest::keyClicks(w().txtZMin, QStringLiteral("high"));
    scriptedUi().expectMsgBox(rt::vbOK);
    // Return on "high" gives one message; slider and text keep their old values.
    QTest::keyClick(w().txtZMin, Qt::Key_Return);
    ASSERT_EQ(scriptedUi().messages.size(), 1u);
    EXPECT_EQ(w().sldZMin->value(), 10000);
    EXPECT_EQ(w().txtZMin->text(), before);
}

} // namespace

namespace {

TEST_F(ProfileWindowTest, OverviewReadsOutThePointUnderTheMouse)
{
    makeHills();
    w().optZView->click();
    // The overview stands for the whole map: its middle is the map's middle.
    const QPoint middle(w().PicZView->width() / 2, w().PicZView->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), w().PicZView->mapToGlobal(QPointF(middle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w().PicZView, &move);
    // Status panel 3 reads X = Size / 2 for the middle of the map.
    EXPECT_EQ(w().sBarPanels[3]->text(), QStringLiteral("X=") + QString::number(CurrentTerrain->Size() / 2));
}

} // namespace
