#pragma once
// Zoom in place. Every size the program gives a widget is its size at 100 %:
// the widget keeps what it was given, and is drawn at its window's factor,
// again whenever the factor changes. Text is laid out anew at the larger
// font, images are drawn again from their SVG at the size shown, and the
// style's metrics (frames, scroll bars, tabs) grow with them (Looks.cpp).
// At a factor of 1 every widget gets exactly what it was given.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QAbstractButton;
class QLabel;
class QWidget;

namespace ui::scaled {

// The factor a widget is drawn at: its window's own, or the program's.
double factor(const QWidget* widget);
// Windows that have no factor of their own (the grown-ups' view, dialogs,
// Qt's own boxes and the application font) follow the program's.
double programFactor();
void setProgramFactor(double f);
// A window with a factor of its own: the main window, fitted to its size,
// its content placed `offset` from the window's corner.
void setWindowFactor(QWidget* window, double f, QPoint offset = {});
// The application's font at 100 %: Qt's own boxes and tooltips take it.
void setApplicationFont(const QFont& base);

// Sizes at 100 %, drawn at the factor now and at every change.
void place(QWidget* widget, const QRect& base);
void setFixedSize(QWidget* widget, const QSize& base);
void setFixedHeight(QWidget* widget, int base);
void setMinimumSize(QWidget* widget, const QSize& base);
void setFont(QWidget* widget, const QFont& base);
// An image from the program's resources ("exit.svg") at a size at 100 %.
void setIcon(QAbstractButton* button, const QString& svg, const QSize& base);
void setPixmap(QLabel* label, const QString& svg, const QSize& base);

// A length or font at 100 % as drawn in widget's window now.
int px(const QWidget* widget, int base);
QFont font(const QWidget* widget, const QFont& base);
QFont scaledFont(const QFont& base, double f);
QRect scaledRect(const QRect& base, double f);

// What was given at 100 %, for code that measures at that size.
QRect baseGeometry(const QWidget* widget);

} // namespace ui::scaled
