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
#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include <vector>

namespace {

// A right click on a bar, or on the window where the bar is, opens no menu;
// its toggle action cannot hide it.
TEST_F(StartedMainWindowTest, NoToolbarCanBeHidden)
{
    const QList<QToolBar*> bars = w().findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 3);
    for (QToolBar* bar : bars) {
        const std::string name = bar->objectName().toStdString();
        for (QWidget* target : {static_cast<QWidget*>(bar), static_cast<QWidget*>(&w())}) {
            const QPoint at = bar->mapTo(target, QPoint(2, 2));
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &click);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        }
        bar->toggleViewAction()->trigger();
        EXPECT_FALSE(bar->isHidden()) << name;
        EXPECT_FALSE(bar->isFloatable() || bar->isMovable()) << name;
    }
}

// A 1366 x 768 screen less a task bar, and a title bar on each window.
const QSize LaptopScreen(1366, 728);
const int TitleBar = 30;

TEST_F(StartedMainWindowTest, EveryWindowFitsALaptopScreen)
{
    clsTerrain ter;
    ter.Init(257);
    ObjectRecord record;
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<frmOjektmaker>());
    windows.push_back(std::make_unique<dlgMaskColor>());
    windows.push_back(std::make_unique<frmAbout>());
    windows.push_back(std::make_unique<dlgSaveAs>());
    windows.push_back(std::make_unique<frmPicResize>(300));
    windows.push_back(std::make_unique<dlgOptions>(w().centralWidget()));
    windows.push_back(std::make_unique<dlgPrint>());
    windows.push_back(std::make_unique<view3D>());
    windows.push_back(std::make_unique<dlgBitmapVariable>(2049));
    windows.push_back(std::make_unique<dlgObjectsProperties>(record, ter));
    windows.push_back(std::make_unique<dlgFltErosion>());
    windows.push_back(std::make_unique<dlgSavePerlinsetNew>());
    windows.push_back(std::make_unique<dlgGenModify>(int16_t(1)));
    windows.push_back(std::make_unique<frmElevator>());
    windows.push_back(std::make_unique<dlgPreview>());
    std::vector<QWidget*> all = {&w()};
    for (const auto& made : windows) all.push_back(made.get());
    for (QWidget* win : all) {
        if (win->layout()) win->layout()->activate();
        const QSize least = win->minimumSize().expandedTo(win->minimumSizeHint()) + QSize(0, TitleBar);
        EXPECT_TRUE(least.boundedTo(LaptopScreen) == least) << win->objectName().toStdString();
    }
}

// On a laptop screen the ObjektMaker's controls scroll and Apply and Cancel
// are reached by scrolling; at its full size nothing scrolls.
TEST_F(StartedMainWindowTest, ObjektMakerScrollsOnALaptopScreenAndShowsWholeOnALargeOne)
{
    frmOjektmaker f;
    auto* area = f.findChild<QScrollArea*>(QStringLiteral("scrollControls"));
    ASSERT_NE(area, nullptr);
    f.show();
    f.resize(LaptopScreen - QSize(0, TitleBar));
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    for (QPushButton* b : {f.cmdApply, f.cmdCancel}) {
        area->ensureWidgetVisible(b);
        EXPECT_TRUE(area->viewport()->rect().contains(QRect(b->mapTo(area->viewport(), QPoint(0, 0)), b->size())));
    }
    f.resize(f.sizeHint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible());
}

} // namespace
