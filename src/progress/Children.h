#pragma once
// The children who share one record: who they are and what a name may be.

#include <QString>
#include <QStringList>

namespace progress {

struct Child {
    qint64 id = 0;
    QString name;
    QString reading; // in kana, where the name is not; may be empty
    int number = 0;  // a class's 出席番号; 0 where there is none
    friend bool operator==(const Child&, const Child&) = default;
};

// The name a record's first child has until someone gives one.
inline const QString UnnamedChild = QStringLiteral("なまえなし");
inline constexpr int MaxNameLength = 10;

enum class NameProblem {
    None,
    Empty,
    TooLong,
    NotLetters,
    Taken,
    NotKept,
    SpaceInside,     // 「山田　花子」: letters, but a space between them
    ReadingNotKana,  // a school list's ふりがな in other letters
    NumberNotDigits, // a school list's 出席番号 that is no number
};

// The name as it will be kept: without spaces around it.
QString tidyName(const QString& name);
// Whether `name` (tidied) can be a child's name beside `others`.
// Letters only: hiragana, katakana, kanji or Latin, 1 to 10 of them.
NameProblem checkName(const QString& name, const QStringList& others);

// Whether `reading` (tidied) can be a name's reading: kana, its parts
// perhaps apart (「やまだ　はなこ」), or empty for none.
NameProblem checkReading(const QString& reading);

// The first character a name may not hold (NotLetters), or none.
QString refusedLetter(const QString& name);
// What the child reads when a name cannot be taken.
QString problemText(NameProblem problem);
// What a grown-up reads: ordinary Japanese.
QString adultProblemText(NameProblem problem);

} // namespace progress
