/*
 * Fills the quiz grid and checks it through the Cells interface, with the cell texts as the only
 * state. makeProblem() writes products or blanks, and checkAnswers() replaces correct texts with
 * the mark, which isSolved() then recognises.
 */
#include "QuizSheet.h"

#include "RandomSource.h"
#include "TextServices.h"

namespace facts {

QString markedText() {
    return QStringLiteral(" ○");
}

QString blankText() {
    return QStringLiteral(" ");
}

// 6 gives "    6 " and its last four characters "  6 "; 12 gives " 12 ".
QString givenText(int product) {
    // Four characters, right-aligned, the last of them a space.
    return (QStringLiteral("    ") + QString::number(product) + u' ').right(4);
}

QString headerText(int n) {
    return QStringLiteral("  ") + QString::number(n);
}

void setUpHeaders(Cells& sheet) {
    for (int n = 1; n <= 9; ++n) {
        sheet.setCell(0, n, headerText(n));
        sheet.setCell(n, 0, headerText(n));
    }
}

// Draws 0..60 show the product, 61 chances in 100. One draw per cell, column by column, so a fixed
// sequence gives a fixed sheet.
void makeProblem(Cells& sheet, RandomSource& random) {
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            sheet.setCell(col, row, random.draw100() <= 60 ? givenText(col * row) : blankText());
}

// Full-width digits count too: "１２" is 12. The 0 for blank or unreadable text matches no cell, as
// products start at 1.
int cellValue(const QString& text) {
    const QString trimmed = trimControlAndSpace(text);
    if (trimmed.isEmpty())
        return 0;
    return parseInt32(toHalfWidth(trimmed)).value_or(0);
}

namespace {

bool isSolved(const QString& text) {
    const QString trimmed = trimControlAndSpace(text);
    return trimmed.size() == 1 && trimmed[0] == Mark;
}

} // namespace

// Products given by makeProblem() are marked as well, since their text parses to the right value.
bool checkAnswers(Cells& sheet) {
    for (int col = 1; col <= 9; ++col) {
        for (int row = 1; row <= 9; ++row) {
            const QString text = sheet.cell(col, row);
            if (!isSolved(text) && cellValue(text) == col * row)
                sheet.setCell(col, row, markedText());
        }
    }
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            if (!isSolved(sheet.cell(col, row)))
                return false;
    return true;
}

int unsolvedCount(const Cells& sheet) {
    int count = 0;
    for (int col = 1; col <= 9; ++col)
        for (int row = 1; row <= 9; ++row)
            count += isSolved(sheet.cell(col, row)) ? 0 : 1;
    return count;
}

} // namespace facts
