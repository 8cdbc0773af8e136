#pragma once
// Zoom for small hands and eyes: Ctrl++ and Ctrl+- step through 100 to 200 %,
// Ctrl+0 returns to 100 %, F11 takes the largest step that fits the screen.
// Qt scales a window only as the program starts, so a change asks for a new
// start at the new zoom (changeRequested), with what the child was doing.

#include "zoom/Zoom.h"

#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

namespace ui {

class ZoomControl final : public QObject {
    Q_OBJECT
public:
    // The window's size at 100 %; save stores a new zoom (may throw
    // services::Error, shown, and the zoom still changes).
    ZoomControl(QWidget* window, QSize normalSize, std::function<void(int percent)> save);

    int percent() const { return percent_; }
public slots:
    // The zoom this start runs at, as main set it.
    void setPercent(int percent) { percent_ = percent; }

public:
    // What the screen offers; the window's own screen unless a test says so.
    void setScreenSource(std::function<zoom::Screen()> source) { screen_ = std::move(source); }
    zoom::Screen screen() const;

    void zoomIn();
    void zoomOut();
    void reset();
    void fitScreen();

    // Puts the window in the middle of its screen's available area.
    void centre();

    // The keys, in words, for the window's accessible description.
    static QString keysInWords();

signals:
    void changeRequested(int percent);

private:
    void change(int percent);

    QWidget* window_;
    QSize normalSize_;
    std::function<void(int)> save_;
    std::function<zoom::Screen()> screen_;
    int percent_ = zoom::Normal;
};

} // namespace ui
