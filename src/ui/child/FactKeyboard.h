#pragma once
// Keyboard use of a page of 81 fact controls: the page is one tab stop, the
// arrows, Home/End, Page Up/Down and Ctrl+Home/End move a clearly visible
// frame from fact to fact, and Space or Enter presses the fact as a click
// does. The mouse is left as it was: a click still gives no focus.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace ui {

// Drawn around the fact that has the keyboard focus, leaving the fact as
// it is; the mouse goes through it.
class FocusFrame final : public QWidget {
    Q_OBJECT
public:
    explicit FocusFrame(QWidget* parent);
    void follow(QWidget* target); // nullptr hides it
    QMargins margins() const;     // how far it lies outside its fact

protected:
    void paintEvent(QPaintEvent* event) override;
};

class FactKeyboard final : public QObject {
    Q_OBJECT
public:
    // [i][j], 1..9; [i][0] may hold a column header, reached with Up from row 1.
    using Grid = std::array<std::array<QWidget*, 10>, 10>;
    using Press = std::function<void(QWidget*)>;

    // The facts stand after `before` in the tab order.
    FactKeyboard(const Grid& facts, QWidget* before, Press press, QObject* parent = nullptr);

    // Puts the facts, as one block, between `before` and `after` in the tab
    // order (either may be null). Qt links no widget that takes no focus, so
    // every fact takes it for the moment; the frame's fact keeps it.
    void placeBetween(QWidget* before, QWidget* after);

    QWidget* current() const { return facts_[i_][j_]; }
    int column() const { return i_; }
    int row() const { return j_; }
    void moveTo(int i, int j, bool focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Grid facts_;
    Press press_;
    FocusFrame* frame_;
    int columns_ = 9;
    int rows_ = 9;
    int i_ = 1;
    int j_ = 1;
};

} // namespace ui
