#pragma once
// Building blocks the windows lay their controls out with: a control carries
// its name (the tests and the handlers find it by it) and its tool tip.

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;

namespace rt {

template <class W>
W* named(W* w, const char* name, const QString& toolTip = QString())
{
    w->setObjectName(QString::fromLatin1(name));
    if (!toolTip.isEmpty()) w->setToolTip(toolTip);
    return w;
}

// A button that is never a dialog's default: Enter must not run it.
QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip = QString());

// A horizontal slider; tickInterval 0 draws no ticks.
QSlider* slider(QWidget* parent, const char* name, int lo, int hi, int value, int pageStep, int tickInterval,
                const QString& toolTip = QString());

// A dialog's closing buttons OKButton and CancelButton, at the right end of a row.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton*& ok, const QString& okCaption, QPushButton*& cancel,
                         const QString& cancelCaption);

// A text box that shows a value rounded for show must not write it back
// unless the user changed the text: the program puts its text in with
// showText, and userEdited tells whether the box now holds other text.
void showText(QLineEdit* box, const QString& text);
bool userEdited(const QLineEdit* box);

// Runs apply when the box is left or Enter is pressed in it, and only if the
// user edited its text. While apply runs, the box's reports are ignored: a
// question apply asks takes the focus, and the box reports it was left again.
void whenEdited(QLineEdit* box, std::function<void()> apply);

// The size a window opens at: wanted, cut to a screen's free area less room
// for the window's title bar and frame.
QSize sizeWithinScreen(QSize wanted, QSize available);

// Puts the controls of window (its whole content) into a frameless area that
// scrolls where the screen has too little room for them, and opens the
// window at their full size where it has enough: there they show exactly as
// without the area.
QScrollArea* scrollWhenScreenTooSmall(QWidget* window, QWidget* controls);

} // namespace rt
