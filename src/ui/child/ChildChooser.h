#pragma once
// Whose turn it is on けんてい: a big button per child, and "＋ あたらしく"
// to add one by name. A view of the けんてい page, worked by keyboard too.
// A class's roster is one Tab stop: the arrows, Home and End move through
// the names, and typing a name's first kana narrows them to those.

#include "progress/Children.h"
#include "progress/NameSearch.h"

#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ui {

class ChildChooser final : public QWidget {
    Q_OBJECT
public:
    explicit ChildChooser(QWidget* parent);

    void setChildren(const QList<progress::Child>& children, qint64 current);
    // A class's roster: the teacher's names only, and no way to add one.
    void setRosterMode(bool roster);
    bool rosterMode() const { return roster_; }
    // Shows the name box, empty, with the focus in it.
    void startAdding();
    // A name that could not be taken: said and shown; the box keeps it.
    void showProblem(const QString& text);
    // The control to focus when the view is shown: whose turn it is.
    QWidget* first() const;

    QList<QPushButton*> childButtons;
    QPushButton* addButton = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QLabel* message = nullptr;
    QLabel* askLine = nullptr; // in a class, instead of adding
    QPushButton* backButton = nullptr;
    QLabel* typedLine = nullptr; // in a class: what the child has typed

signals:
    void chosen(qint64 id);
    void addRequested(const QString& name);
    void cancelled();
    void problemShown(const QString& text);       // for the screen reader
    void askedForName();                          // ＋ あたらしく: the name box is open
    void nothingStartsWith(const QString& typed); // typed, but no name starts so

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rosterKey(QPushButton* button, QKeyEvent* key);
    void narrow(bool moveFocus);
    void setActive(QPushButton* button);
    QList<QPushButton*> shownButtons() const;
    void submitName();
    void clearMessage();
    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QPushButton* current_ = nullptr;
    QPushButton* active_ = nullptr; // a roster's one Tab stop
    QList<progress::Child> children_;
    progress::TypedStart typed_;
    bool roster_ = false;
};

} // namespace ui
