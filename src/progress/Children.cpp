/*
 * Decides whether typed text can stand as a child's name or reading, and words the refusal for a
 * child or for a grown-up. Both checks tidy the text first and return the first problem they meet
 * as a NameProblem, which problemText and adultProblemText turn into a sentence. refusedLetter
 * uses the same letter test as checkName, so the two agree on which character is refused. The
 * checks return only a verdict; the text to keep comes from tidyName.
 */
#include "Children.h"

#include <algorithm>

namespace progress {

namespace {

bool nameLetter(char32_t c) {
    // ー needs its own test because Unicode gives it the script Common, which the switch refuses.
    if (c == U'ー' || c == U'々' || c == U'ヽ' || c == U'ヾ' || c == U'ゝ' || c == U'ゞ')
        return true; // marks that belong to Japanese words
    switch (QChar::script(c)) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Han:
        // The script alone is not enough: 〇 is Han and Ⅳ is Latin, but both are number characters,
        // so isLetter refuses them.
        return QChar::isLetter(c);
    case QChar::Script_Latin:
        return QChar::isLetter(c); // full-width letters too
    default:
        return false;
    }
}

} // namespace

QString tidyName(const QString& name) {
    // A full-width space is a space too.
    QString out = name;
    while (!out.isEmpty() && out.front().isSpace())
        out.remove(0, 1);
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}

NameProblem checkName(const QString& name, const QStringList& others) {
    const QString tidy = tidyName(name);
    if (tidy.isEmpty())
        return NameProblem::Empty;
    // Counted in code points, so a kanji stored as a surrogate pair counts once; 10 pass and 11
    // are too long.
    const QList<uint> letters = tidy.toUcs4();
    if (letters.size() > MaxNameLength)
        return NameProblem::TooLong;
    // A space inside wins over other refused characters: 「山田 花子」 and 「山田 1」 both give SpaceInside.
    const bool spaced =
        std::any_of(tidy.cbegin(), tidy.cend(), [](QChar c) { return c.isSpace(); });
    for (uint c : letters)
        if (!nameLetter(char32_t(c)))
            return spaced ? NameProblem::SpaceInside : NameProblem::NotLetters;
    // The names are compared as given and without regard to case, so for a rename the list must
    // leave out the child's own name.
    for (const QString& other : others)
        if (other.compare(tidy, Qt::CaseInsensitive) == 0)
            return NameProblem::Taken;
    return NameProblem::None;
}

NameProblem checkReading(const QString& reading) {
    const QString tidy = tidyName(reading);
    // Twice a name's limit, so 20 code points, with the spaces between the parts counted. An empty
    // reading passes both tests.
    if (tidy.toUcs4().size() > 2 * MaxNameLength)
        return NameProblem::TooLong;
    for (QChar c : tidy)
        if (c.script() != QChar::Script_Hiragana && c.script() != QChar::Script_Katakana &&
            c != u'ー' && !c.isSpace())
            return NameProblem::ReadingNotKana;
    return NameProblem::None;
}

QString refusedLetter(const QString& name) {
    for (uint c : tidyName(name).toUcs4())
        if (!nameLetter(char32_t(c)))
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    return {};
}

QString problemText(NameProblem problem) {
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return QStringLiteral("なまえを　いれてね");
    case NameProblem::TooLong:
        return QStringLiteral("なまえは　%1もじまでだよ").arg(MaxNameLength);
    case NameProblem::NotLetters:
    case NameProblem::SpaceInside:
    case NameProblem::ReadingNotKana:
    case NameProblem::NumberNotDigits:
        return QStringLiteral("ひらがな、カタカナ、かんじ、ローマじで　いれてね");
    case NameProblem::Taken:
        return QStringLiteral("その　なまえは　もう　あるよ");
    case NameProblem::NotKept:
        return QStringLiteral("きろくに　かけませんでした");
    }
    return {};
}

QString adultProblemText(NameProblem problem) {
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return QStringLiteral("名前を入れてください。");
    case NameProblem::TooLong:
        return QStringLiteral("名前は%1文字までです。").arg(MaxNameLength);
    case NameProblem::NotLetters:
        return QStringLiteral("名前には、ひらがな・カタカナ・漢字・ローマ字だけが使えます。");
    case NameProblem::SpaceInside:
        return QStringLiteral("名前の途中に空白があります。姓と名は続けて書いてください"
                              "（例：山田花子）。");
    case NameProblem::ReadingNotKana:
        return QStringLiteral("読み（ふりがな）は、ひらがなかカタカナで書いてください。");
    case NameProblem::NumberNotDigits:
        return QStringLiteral("出席番号は、数字で書いてください。");
    case NameProblem::Taken:
        return QStringLiteral("その名前の子はもういます。");
    case NameProblem::NotKept:
        return QStringLiteral("記録に書き込めませんでした。");
    }
    return {};
}

} // namespace progress
