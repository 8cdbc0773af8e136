/*
 * Keeps what each widget was given at 100 % and applies it at its window's factor. The setters
 * store the value in a Base property on the widget, then apply it at once; when a factor changes,
 * applyWindow goes through the window and applies the stored values again. Each result is worked
 * out from the base, not from the size last drawn, so rounding does not pile up over many zooms. A
 * window's own factor, kept as a property, goes before the shared `program`.
 */
#include "Scaling.h"

#include "ui/kit/Looks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <optional>

namespace ui::scaled {

namespace {

// What a widget was given at 100 %, kept on the widget itself so that it
// goes with it: one property, however much was given.
struct Base {
    // An empty optional means that the value was not given, and the apply functions then leave
    // that side of the widget alone.
    std::optional<QRect> geometry;
    std::optional<QSize> fixed;
    std::optional<int> fixedHeight;
    std::optional<QSize> minimum;
    std::optional<QFont> font;
    // An empty name means no image; svgSize counts only beside a name.
    QString svg;
    QSize svgSize;
};
constexpr const char* BaseProperty = "kazukkoBase";
// On a window with a factor of its own.
constexpr const char* WindowFactor = "kazukkoFactor";
// In pixels as drawn: it is added after scaling and is not multiplied by the factor.
constexpr const char* WindowOffset = "kazukkoOffset";

// Returns a copy, with nothing set for a widget that has no property yet. A change to it has to be
// written back, as changeBase does.
Base baseOf(const QWidget* w) {
    return w->property(BaseProperty).value<Base>();
}

template <typename Change> void changeBase(QWidget* w, Change change) {
    Base base = baseOf(w);
    change(base);
    w->setProperty(BaseProperty, QVariant::fromValue(base));
}

double program = 1.0;
QFont applicationBase;
// Until a base font is given, a zoom leaves the application's font as it is instead of replacing
// it with the empty `applicationBase`.
bool applicationBaseSet = false;

// Halves round away from zero: 5 at 1.5 is 7.5 and gives 8.
int scaledLength(int base, double f) {
    return int(std::lround(base * f));
}

QSize scaledSize(const QSize& base, double f) {
    return f == 1.0 ? base : QSize(scaledLength(base.width(), f), scaledLength(base.height(), f));
}

// Only direct children of a window are shifted. Deeper widgets move with their parent, and an
// offset of their own would shift them twice.
QPoint offsetFor(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->isWindow())
        return {};
    return parent->property(WindowOffset).toPoint();
}

void applyGeometry(QWidget* w, const Base& base, double f) {
    if (base.geometry)
        w->setGeometry(scaledRect(*base.geometry, f).translated(offsetFor(w)));
}

void applyImage(QWidget* w, const Base& base, double f) {
    if (base.svg.isEmpty())
        return;
    const QSize size = scaledSize(base.svgSize, f);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setIconSize(size);
        button->setIcon(svgIcon(base.svg, size));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setPixmap(svgPixmap(base.svg, size, label->devicePixelRatioF()));
    }
}

void applyFont(QWidget* w, const Base& base, double f) {
    if (!base.font)
        return;
    const QFont font = scaledFont(*base.font, f);
    // Setting an equal font again would be wasted work. But a font that is merely inherited must
    // still be set, even when equal, or it would go on following the parent's.
    if (w->font() != font || !w->testAttribute(Qt::WA_SetFont))
        w->setFont(font);
}

void applySizes(QWidget* w, const Base& base, double f) {
    if (base.fixed)
        w->setFixedSize(scaledSize(*base.fixed, f));
    if (base.fixedHeight)
        w->setFixedHeight(scaledLength(*base.fixedHeight, f));
    if (base.minimum)
        w->setMinimumSize(scaledSize(*base.minimum, f));
}

// Everything in one window (not the windows it owns, which have a factor
// of their own or follow the program's), then the style's metrics anew.
void applyWindow(QWidget* window) {
    const double f = factor(window);
    // Guarded: a widget may replace some of its children as it follows.
    QList<QPointer<QWidget>> all{window};
    // findChildren also reaches into dialogs owned by this window; the window() test leaves them
    // out.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window)
            all << w;
    // Fonts go first, over the whole window, so that whatever is measured during the next pass
    // meets the new text sizes.
    for (QWidget* w : all)
        if (w)
            applyFont(w, baseOf(w), f);
    for (QWidget* w : all) {
        if (!w)
            continue;
        const Base base = baseOf(w);
        // Sizes before geometry: setGeometry keeps within the minimum and maximum size. A widget
        // still fixed at 100 wide would stay at 100 when its rectangle grows to 150.
        applySizes(w, base, f);
        applyGeometry(w, base, f);
        applyImage(w, base, f);
    }
    // Frames, scroll bars, tabs and margins are read from the style, which
    // scales them with the window (Looks.cpp): each widget reads them again.
    for (QWidget* w : all) {
        if (!w)
            continue;
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

} // namespace

// The property is read from the top window, so all widgets in a window share one factor. Without a
// widget the answer is the program's.
double factor(const QWidget* widget) {
    if (!widget)
        return program;
    const QVariant own = widget->window()->property(WindowFactor);
    return own.isValid() ? own.toDouble() : program;
}

double programFactor() {
    return program;
}

void setApplicationFont(const QFont& base) {
    applicationBase = base;
    applicationBaseSet = true;
    QApplication::setFont(scaledFont(base, program));
}

void setProgramFactor(double f) {
    if (f == program)
        return;
    // Set before the windows are gone through, because applyWindow reads it back through factor().
    program = f;
    if (applicationBaseSet)
        QApplication::setFont(scaledFont(applicationBase, program));
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->property(WindowFactor).isValid())
            applyWindow(window);
}

void setWindowFactor(QWidget* window, double f, QPoint offset) {
    // Compared before the property is written; afterwards the two would always be equal.
    const bool same = factor(window) == f;
    // Stored even when it equals the program's factor: from then on setProgramFactor passes this
    // window by. Both properties must be in place before any geometry is applied, which reads the
    // offset.
    window->setProperty(WindowFactor, f);
    window->setProperty(WindowOffset, offset);
    if (!same) {
        applyWindow(window);
        return;
    }
    // Only moved within the window: its own children follow.
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            applyGeometry(w, baseOf(w), f);
}

// Give the widget its parent first: factor and offset are those of the window it is in now. A
// widget moved into another window later keeps its old rectangle until the next change there.
void place(QWidget* widget, const QRect& base) {
    changeBase(widget, [&](Base& b) { b.geometry = base; });
    applyGeometry(widget, baseOf(widget), factor(widget));
}

void setFixedSize(QWidget* widget, const QSize& base) {
    changeBase(widget, [&](Base& b) { b.fixed = base; });
    widget->setFixedSize(scaledSize(base, factor(widget)));
}

void setFixedHeight(QWidget* widget, int base) {
    changeBase(widget, [&](Base& b) { b.fixedHeight = base; });
    widget->setFixedHeight(scaledLength(base, factor(widget)));
}

void setMinimumSize(QWidget* widget, const QSize& base) {
    changeBase(widget, [&](Base& b) { b.minimum = base; });
    widget->setMinimumSize(scaledSize(base, factor(widget)));
}

void setFont(QWidget* widget, const QFont& base) {
    changeBase(widget, [&](Base& b) { b.font = base; });
    widget->setFont(scaledFont(base, factor(widget)));
}

void setIcon(QAbstractButton* button, const QString& svg, const QSize& base) {
    changeBase(button, [&](Base& b) {
        b.svg = svg;
        b.svgSize = base;
    });
    applyImage(button, baseOf(button), factor(button));
}

void setPixmap(QLabel* label, const QString& svg, const QSize& base) {
    changeBase(label, [&](Base& b) {
        b.svg = svg;
        b.svgSize = base;
    });
    applyImage(label, baseOf(label), factor(label));
}

// Nothing is stored, so the caller has to ask again after a zoom.
int px(const QWidget* widget, int base) {
    return scaledLength(base, factor(widget));
}

QFont font(const QWidget* widget, const QFont& base) {
    return scaledFont(base, factor(widget));
}

QFont scaledFont(const QFont& base, double f) {
    if (f == 1.0)
        return base;
    QFont font = base;
    // A font has its size either in pixels or in points, and the other one reads -1. 12 px at 1.25
    // gives 15; the floor of 1 is there because Qt refuses a pixel size of 0.
    if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaledLength(base.pixelSize(), f)));
    else if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * f);
    return font;
}

QRect scaledRect(const QRect& base, double f) {
    if (f == 1.0)
        return base;
    // Edges, not sizes, are rounded: widgets that touch at 100 % still touch.
    const int left = scaledLength(base.left(), f);
    const int top = scaledLength(base.top(), f);
    // Left plus width, as QRect::right() is one less. Spans 0 to 5 and 5 to 10 at 1.5 become 0 to
    // 8 and 8 to 15: widths of 8 and 7, with no gap or overlap.
    const int right = scaledLength(base.left() + base.width(), f);
    const int bottom = scaledLength(base.top() + base.height(), f);
    return QRect(left, top, right - left, bottom - top);
}

// The stored rectangle has neither factor nor offset in it. A widget that was not placed gives its
// present geometry, as drawn.
QRect baseGeometry(const QWidget* widget) {
    return baseOf(widget).geometry.value_or(widget->geometry());
}

} // namespace ui::scaled
