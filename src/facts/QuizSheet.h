#pragma once
// The quiz grid without a window: a 10 × 10 sheet of cell texts addressed
// (col, row), headers in row 0 and column 0, and the logic that fills and
// checks it. The logic works on any Cells, so the grid widget can use it too.

#include <QString>

#include <array>

namespace facts {

class RandomSource;

class Cells {
public:
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString& text) = 0;

protected:
    ~Cells() = default;
};

class QuizSheet final : public Cells {
public:
    QString cell(int col, int row) const override { return cells_[index(col, row)]; }
    void setCell(int col, int row, const QString& text) override { cells_[index(col, row)] = text; }

private:
    static std::size_t index(int col, int row) { return static_cast<std::size_t>(row * 10 + col); }
    std::array<QString, 100> cells_;
};

inline constexpr char16_t Mark = u'○'; // U+25CB: a solved cell trims to this alone
QString markedText();                  // " ○"
QString blankText();                   // " "
QString givenText(int product);        // "  6 ", " 12 "
QString headerText(int n);             // "  3"

void setUpHeaders(Cells& sheet);
void makeProblem(Cells& sheet, RandomSource& random);

// Marks every correct answer cell, then tells whether all 81 are solved.
bool checkAnswers(Cells& sheet);

// How many answer cells do not (yet) show the mark; 0 after a solved check.
int unsolvedCount(const Cells& sheet);

// The value a typed cell text stands for (0 when it does not parse).
int cellValue(const QString& text);

} // namespace facts
