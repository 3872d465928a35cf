// The frame of the windows: the toolbars stay.

#include "tests/app/MainWindowFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>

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

} // namespace
