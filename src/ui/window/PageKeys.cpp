#include "PageKeys.h"

#include "ui/kit/Announcer.h"

#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

namespace ui {

PageKeys::PageKeys(QTabWidget* pages, Announcer* announcer, QWidget* window)
    : QObject(window)
    , pages_(pages)
    , announcer_(announcer) {
    const auto bind = [this, window](const QKeySequence& key, void (PageKeys::*slot)()) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Tab), &PageKeys::next);
    // Shift+Tab arrives as Backtab, with or without Shift reported.
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &PageKeys::previous);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Backtab), &PageKeys::previous);
}

void PageKeys::next() {
    show((pages_->currentIndex() + 1) % pages_->count());
}

void PageKeys::previous() {
    show((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
}

void PageKeys::show(int index) {
    pages_->setCurrentIndex(index);
    // Said once the page has settled: a page built on first show sends a
    // flood of news that a screen reader would let drown the name.
    QTimer::singleShot(150, announcer_, [this, index] {
        if (pages_->currentIndex() != index)
            return;
        said_ = pages_->tabText(index);
        saidAt_.start();
        announcer_->announce(said_);
    });
}

QString PageKeys::justSaid() const {
    return saidAt_.isValid() && saidAt_.elapsed() < 1000 ? said_ : QString();
}

} // namespace ui
