#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window,
// the toolbar and the news button included, and say which page is shown:
// by ear nothing else tells it.

#include <QObject>

class QTabWidget;

namespace ui {

class Announcer;

class PageKeys final : public QObject {
    Q_OBJECT
public:
    PageKeys(QTabWidget* pages, Announcer* announcer, QWidget* window);

    void next();
    void previous();

private:
    void show(int index);
    QTabWidget* pages_;
    Announcer* announcer_;
};

} // namespace ui
