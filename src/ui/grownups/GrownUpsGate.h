#pragma once
// A gate before the grown-ups' view: a two-digit × one-digit multiplication
// that a young child is unlikely to answer. It keeps small hands out of
// the settings; it is no lock.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace facts {
class RandomSource;
}

namespace ui {

class GrownUpsGate final : public QWidget {
    Q_OBJECT
public:
    explicit GrownUpsGate(QWidget* parent);

    // A new question each time: 12..99, no multiple of 10 or 11, × 3..9.
    void ask(facts::RandomSource& random);
    static QList<int> firstNumbers();
    int a() const { return a_; }
    int b() const { return b_; }

    QLabel* question = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* backButton = nullptr;
    QLabel* wrong = nullptr; // "ちがいます" after a wrong answer

signals:
    void passed();
    void refused(const QString& words); // a wrong answer, said before it closes
    void closed();                      // a wrong answer or もどる

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void submit();
    QTimer* closing_ = nullptr;
    int a_ = 0;
    int b_ = 0;
};

} // namespace ui
