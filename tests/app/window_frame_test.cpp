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
    std::unique_ptr<QWidget> windows[] = {
        std::make_unique<frmOjektmaker>(), std::make_unique<dlgMaskColor>(), std::make_unique<frmAbout>(),
        std::make_unique<dlgSaveAs>(), std::make_unique<frmPicResize>(300), std::make_unique<view3D>(),
        std::make_unique<dlgOptions>(w().centralWidget()), std::make_unique<dlgPrint>(),
        std::make_unique<dlgBitmapVariable>(2049), std::make_unique<dlgObjectsProperties>(record, ter),
        std::make_unique<dlgFltErosion>(), std::make_unique<dlgSavePerlinsetNew>(), std::make_unique<frmElevator>(),
        std::make_unique<dlgGenModify>(int16_t(1)), std::make_unique<dlgPreview>()};
    std::vector<QWidget*> all = {&w()};
    for (const auto& made : windows) all.push_back(made.get());
    for (QWidget* win : all) {
        if (win->layout()) win->layout()->activate();
        const QSize least = win->minimumSize().expandedTo(win->minimumSizeHint()) + QSize(0, TitleBar);
        EXPECT_TRUE(least.boundedTo(LaptopScreen) == least) << win->objectName().toStdString();
    }
}

// On a laptop screen the ObjektMaker's controls scroll, Apply and Cancel
// with them; at its full size nothing scrolls.
TEST_F(StartedMainWindowTest, ObjektMakerScrollsOnALaptopScreenAndShowsWholeOnALargeOne)
{
    frmOjektmaker f;
    auto* area = f.findChild<QScrollArea*>(QStringLiteral("scrollControls"));
    ASSERT_NE(area, nullptr);
    f.show();
    for (const QSize size : {LaptopScreen - QSize(0, TitleBar), f.sizeHint()}) {
        f.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), size != f.sizeHint());
    }
}

} // namespace
