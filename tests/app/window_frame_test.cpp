// The frame of the windows: the toolbars stay, and every window fits a
// 1366 x 768 laptop screen less a task bar; what needs more room scrolls.

#include "app/dlgBitmapVariable.h"
#include "app/dlgMaskColor.h"
#include "app/dlgOptions.h"
#include "app/dlgPrint.h"
#include "app/dlgSaveAs.h"
#include "app/frmAbout.h"
#include "app/frmPicResize.h"
#include "app/view3DWidget.h"
#include "generate/dlgElevator.h"
#include "generate/dlgFltErosion.h"
#include "generate/dlgGenModify.h"
#include "generate/dlgPreview.h"
#include "generate/dlgSavePerlinsetNew.h"
#include "objects/dlgObjectsProperties.h"
#include "objects/frmOjektmaker.h"
#include "runtime/FormControls.h"
#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include <functional>
#include <vector>

namespace {

// A right click on the bar, and on the window where the bar is, opens no
// menu; the bar's toggle action cannot hide it.
TEST_F(StartedMainWindowTest, NoToolbarCanBeHidden)
{
    const QList<QToolBar*> bars = w().findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 3);
    for (QToolBar* bar : bars) {
        ASSERT_FALSE(bar->isHidden()) << bar->objectName().toStdString();
        const QPoint inside(2, 2);
        for (QWidget* target : {static_cast<QWidget*>(bar), static_cast<QWidget*>(&w())}) {
            const QPoint at = target == bar ? inside : bar->mapTo(&w(), inside);
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &click);
            QWidget* menu = QApplication::activePopupWidget();
            EXPECT_EQ(menu, nullptr) << bar->objectName().toStdString();
            if (menu) menu->close();
        }
        bar->toggleViewAction()->trigger();
        EXPECT_FALSE(bar->isHidden()) << bar->objectName().toStdString();
        EXPECT_FALSE(bar->isFloatable());
        EXPECT_FALSE(bar->isMovable());
    }
    EXPECT_EQ(w().createPopupMenu(), nullptr);
}

// A 1366 x 768 screen less a task bar, and the title bar on top.
const QSize LaptopScreen(1366, 728);
const int TitleBar = 30;

QSize smallestSize(QWidget& w)
{
    if (w.layout()) w.layout()->activate();
    return w.minimumSize().expandedTo(w.minimumSizeHint());
}

TEST_F(StartedMainWindowTest, EveryWindowFitsALaptopScreen)
{
    clsTerrain ter;
    ter.Init(257);
    ObjectRecord record;
    std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows = {
        {"frmTer", [] { return std::unique_ptr<QWidget>(); }},
        {"frmOjektmaker", [] { return std::make_unique<frmOjektmaker>(); }},
        {"dlgMaskColor", [] { return std::make_unique<dlgMaskColor>(); }},
        {"frmAbout", [] { return std::make_unique<frmAbout>(); }},
        {"dlgSaveAs", [] { return std::make_unique<dlgSaveAs>(); }},
        {"frmPicResize", [] { return std::make_unique<frmPicResize>(300); }},
        {"dlgOptions", [this] { return std::make_unique<dlgOptions>(w().centralWidget()); }},
        {"dlgPrint", [] { return std::make_unique<dlgPrint>(); }},
        {"view3D", [] { return std::make_unique<view3D>(); }},
        {"dlgBitmapVariable", [] { return std::make_unique<dlgBitmapVariable>(2049); }},
        {"dlgObjectsProperties", [&] { return std::make_unique<dlgObjectsProperties>(record, ter); }},
        {"dlgFltErosion", [] { return std::make_unique<dlgFltErosion>(); }},
        {"dlgSavePerlinsetNew", [] { return std::make_unique<dlgSavePerlinsetNew>(); }},
        {"dlgGenModify", [] { return std::make_unique<dlgGenModify>(int16_t(1)); }},
        {"frmElevator", [] { return std::make_unique<frmElevator>(); }},
        {"dlgPreview", [] { return std::make_unique<dlgPreview>(); }},
    };
    for (auto& [name, make] : windows) {
        std::unique_ptr<QWidget> made = make();
        QWidget& win = made ? *made : static_cast<QWidget&>(w());
        const QSize least = smallestSize(win) + QSize(0, TitleBar);
        EXPECT_LE(least.width(), LaptopScreen.width()) << name;
        EXPECT_LE(least.height(), LaptopScreen.height()) << name;
    }
}

TEST(WindowSize, OpensWholeWhereTheScreenHasRoomAndCutToItElsewhere)
{
    EXPECT_EQ(rt::sizeWithinScreen(QSize(1006, 799), QSize(1920, 1050)), QSize(1006, 799));
    // 40 and 60 pixels stay free for the frame and the title bar.
    EXPECT_EQ(rt::sizeWithinScreen(QSize(1006, 799), QSize(1366, 728)), QSize(1006, 668));
    EXPECT_EQ(rt::sizeWithinScreen(QSize(1400, 500), QSize(1366, 728)), QSize(1326, 500));
}

// On a laptop the ObjektMaker's controls scroll and Apply and Cancel are
// reached by scrolling; at its full size nothing scrolls.
TEST_F(StartedMainWindowTest, ObjektMakerScrollsOnALaptopScreenAndShowsWholeOnALargeOne)
{
    frmOjektmaker f;
    auto* area = f.findChild<QScrollArea*>(QStringLiteral("scrollControls"));
    ASSERT_NE(area, nullptr);
    f.show();
    f.resize(LaptopScreen - QSize(0, TitleBar));
    QCoreApplication::processEvents();
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (QPushButton* b : {f.cmdApply, f.cmdCancel}) {
        area->ensureWidgetVisible(b);
        const QRect shown(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << b->objectName().toStdString();
    }
    f.resize(f.sizeHint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_EQ(area->widget()->size(), area->widget()->sizeHint());
    f.close();
}

// A tool for looking at the ObjektMaker on a laptop screen, not a test: run it with
// --gtest_also_run_disabled_tests --gtest_filter='*ObjektMakerPicture' and KV_GRAB_PNG=file.
TEST_F(StartedMainWindowTest, DISABLED_ObjektMakerPicture)
{
    const QString out = qEnvironmentVariable("KV_GRAB_PNG");
    if (out.isEmpty()) GTEST_SKIP() << "set KV_GRAB_PNG to a file name to save the window's picture";
    frmOjektmaker f;
    f.show();
    f.resize(1366, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.grab().save(out));
    f.resize(f.sizeHint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.grab().save(out + QStringLiteral(".whole.png")));
}

} // namespace
