#pragma once
// A gate before the grown-ups' view: a two-digit × one-digit multiplication
// that a young child is unlikely to answer. It keeps small hands out of
// the settings; it is no lock.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace facts {
class RandomSource;
}

namespace ui {

class GrownUpsGate final : public QWidget {
    Q_OBJECT
public:
    explicit GrownUpsGate(QWidget* parent);

    // A new question each time: 10..99 × 2..9.
    void ask(facts::RandomSource& random);
    int a() const { return a_; }
    int b() const { return b_; }

    QLabel* question = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* backButton = nullptr;

signals:
    void passed();
    void closed(); // a wrong answer or もどる

private:
    void submit();
    int a_ = 0;
    int b_ = 0;
};

} // namespace ui
