#include "runtime/FormControls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace rt {

namespace {

// The property that holds the text the program last put into a box.
constexpr char kShownText[] = "kvShownText";

// Room kept for the title bar and the frame the window manager adds.
const QSize kWindowFrame(40, 60);

// A scroll area that asks for its controls' whole size, where Qt's own asks
// for a small part of it.
class WholeContentArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int f = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
    }
};

} // namespace

QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip)
{
    auto* b = named(new QPushButton(caption, parent), name, toolTip);
    b->setAutoDefault(false);
    return b;
}

QSlider* slider(QWidget* parent, const char* name, int lo, int hi, int value, int pageStep, int tickInterval,
                const QString& toolTip)
{
    auto* s = named(new QSlider(Qt::Horizontal, parent), name, toolTip);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setPageStep(pageStep);
    if (tickInterval > 0) {
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(tickInterval);
    }
    return s;
}

QHBoxLayout* okCancelRow(QWidget* parent, QPushButton*& ok, const QString& okCaption, QPushButton*& cancel,
                         const QString& cancelCaption)
{
    ok = named(new QPushButton(okCaption, parent), "OKButton");
    cancel = named(new QPushButton(cancelCaption, parent), "CancelButton");
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void showText(QLineEdit* box, const QString& text)
{
    box->setProperty(kShownText, text);
    box->setText(text);
}

bool userEdited(const QLineEdit* box)
{
    // A box the program never filled holds the user's text.
    const QVariant shown = box->property(kShownText);
    return !shown.isValid() || box->text() != shown.toString();
}

void whenEdited(QLineEdit* box, std::function<void()> apply)
{
    auto running = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, running, apply = std::move(apply)] {
        if (*running || !userEdited(box)) return;
        *running = true;
        apply();
        *running = false;
    });
}

QSize sizeWithinScreen(QSize wanted, QSize available)
{
    return wanted.boundedTo(available - kWindowFrame);
}

QScrollArea* scrollWhenScreenTooSmall(QWidget* window, QWidget* controls)
{
    // The controls keep the margins they had as the window's own layout.
    if (QLayout* own = controls->layout()) {
        QStyleOption asWindow;
        asWindow.initFrom(window);
        asWindow.state |= QStyle::State_Window;
        const auto margin = [&](QStyle::PixelMetric m) { return window->style()->pixelMetric(m, &asWindow, window); };
        own->setContentsMargins(margin(QStyle::PM_LayoutLeftMargin), margin(QStyle::PM_LayoutTopMargin),
                                margin(QStyle::PM_LayoutRightMargin), margin(QStyle::PM_LayoutBottomMargin));
    }
    auto* area = named(new WholeContentArea(window), "scrollControls");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(controls);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);

    QSize wanted = window->sizeHint();
    const QScreen* screen = window->screen();
    if (!screen) return area;
    const QSize available = screen->availableGeometry().size();
    // Cut in height, the controls need a vertical scroll bar beside them.
    if (sizeWithinScreen(wanted, available).height() < wanted.height())
        wanted.rwidth() += area->verticalScrollBar()->sizeHint().width();
    window->resize(sizeWithinScreen(wanted, available));
    return area;
}

} // namespace rt
