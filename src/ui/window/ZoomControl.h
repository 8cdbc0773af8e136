#pragma once
// Zoom for small hands and eyes, in the running window. Ctrl++ and Ctrl+-
// step through 100 to 200 %, never past what fits the monitor, Ctrl+0
// returns to 100 %, F11 takes the largest step that fits the monitor the
// window is on (on Wayland, where the compositor places windows, F11 has
// it maximise the window instead). The window can also be
// resized by its edges or maximised: its content is then drawn as large as
// the window allows, proportions kept, centred. The window keeps its place;
// it moves only as far as it must to stay on its monitor.

#include "zoom/Zoom.h"

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

class QScreen;
class QTimer;
class QWidget;

namespace ui {

class ZoomControl final : public QObject {
    Q_OBJECT
public:
    // The window's client area at 100 %; save keeps the zoom for the next
    // start (may throw services::Error, shown, and the zoom still changes).
    ZoomControl(QWidget* window, QSize normalSize,
                std::function<void(int percent, bool maximized)> save);

    // The content's size now, in percent of its size at 100 %.
    int percent() const { return zoom::percentOf(factor_); }
    double factor() const { return factor_; }
    QPoint offset() const { return offset_; }

    // A zoom kept from the last run, before the window is first shown: the
    // window opens at it, or at the largest step that fits when it does not.
    void startAt(int percent, bool maximized);

    // What the monitor offers; the window's own monitor unless a test says so.
    void setScreenSource(std::function<zoom::Screen()> source) { screen_ = std::move(source); }
    zoom::Screen screen() const;

    void zoomIn();
    void zoomOut();
    void reset();
    void fitScreen();

signals:
    // The content is drawn at a new size.
    void zoomed(int percent);
    // What a key did, in words for a screen reader.
    void said(const QString& words);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepTo(int percent);
    void refit();
    void keep();
    bool maximized() const;
    QScreen* monitor() const;

    QWidget* window_;
    QSize normalSize_;
    std::function<void(int, bool)> save_;
    std::function<zoom::Screen()> screen_;
    double factor_ = 1.0;
    QPoint offset_;
    int normalPercent_ = zoom::Normal; // the zoom when not maximised
    int keptPercent_ = zoom::Normal;   // what the option file holds
    bool keptMaximized_ = false;
    std::optional<int> pendingPercent_; // a step waiting for the compositor to unmaximise
    QTimer* keepLater_;
};

} // namespace ui
