#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window,
// the toolbar and the news button included, and say which page is shown:
// by ear nothing else tells it.

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTabWidget;

namespace ui {

class Announcer;

class PageKeys final : public QObject {
    Q_OBJECT
public:
    PageKeys(QTabWidget* pages, Announcer* announcer, QWidget* window);

    void next();
    void previous();
    // The page's name when it was said a moment ago, or nothing: what the
    // page says next on arriving goes in the same line after it, as a
    // screen reader behind with its news reads only the later one.
    QString justSaid() const;

private:
    void show(int index);
    QTabWidget* pages_;
    Announcer* announcer_;
    QString said_;
    QElapsedTimer saidAt_;
};

} // namespace ui
