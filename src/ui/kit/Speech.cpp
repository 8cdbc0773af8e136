#include "Speech.h"

#include <QKeySequence>
#include <QWidget>

namespace ui {

namespace {

// What a speech synthesizer's symbol table would read out by name (マル,
// テン, クエスチョン, カギ, カッコ, コロン, マイナス, スラッシュ). The long
// vowel ー is a letter. Plain loops, not regular expressions: this runs for
// every label at start-up, and the expression engine is half a megabyte.
bool isMark(QChar c) {
    static const QString marks = QStringLiteral(
        "。、，,．！!？?：:；;「」『』（）()【】［］[]〈〉《》・…―－〜~\"“”‘’/／\\|｜");
    return marks.contains(c);
}

bool isDash(QChar c) {
    return c == u'―' || c == u'－';
}

} // namespace

QString forSpeech(const QString& text) {
    QString words = text;
    words.replace(QStringLiteral("○"), QStringLiteral("まる"));
    words.replace(QStringLiteral("◎"), QStringLiteral("はなまる"));
    words.replace(QStringLiteral("△"), QStringLiteral("さんかく"));
    // A dash standing alone, as in a table, means nothing is there.
    QString out;
    out.reserve(words.size() + 4);
    for (qsizetype k = 0; k < words.size(); ++k) {
        const QChar c = words[k];
        if (isDash(c) && (k == 0 || words[k - 1].isSpace()) &&
            (k + 1 == words.size() || words[k + 1].isSpace()))
            out += QStringLiteral("なし");
        else
            out += c;
    }
    // The other marks, and runs of blanks, become one pause: a full-width space.
    QString spoken;
    spoken.reserve(out.size());
    for (qsizetype k = 0; k < out.size();) {
        if (isMark(out[k])) {
            while (k < out.size() && isMark(out[k]))
                ++k;
            spoken += u'　';
            continue;
        }
        spoken += out[k++];
    }
    QString result;
    result.reserve(spoken.size());
    for (qsizetype k = 0; k < spoken.size();) {
        const auto blank = [&spoken](qsizetype at) {
            return spoken[at] == u' ' || spoken[at] == u'　';
        };
        qsizetype end = k;
        while (end < spoken.size() && blank(end))
            ++end;
        if (end - k >= 2) {
            result += u'　';
            k = end;
            continue;
        }
        result += spoken[k++];
    }
    // Trimmed of full-width spaces too.
    while (!result.isEmpty() && result.front().isSpace())
        result.remove(0, 1);
    while (!result.isEmpty() && result.back().isSpace())
        result.chop(1);
    return result;
}

QString keyInWords(const QKeySequence& key) {
    QString text = key.toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("Ctrl+"), QStringLiteral("コントロール　"));
    text.replace(QStringLiteral("Shift+"), QStringLiteral("シフト　"));
    text.replace(QStringLiteral("Alt+"), QStringLiteral("オルト　"));
    return text;
}

void setSpokenName(QWidget* widget, const QString& name) {
    const QString words = forSpeech(name);
    if (widget->accessibleName() != words)
        widget->setAccessibleName(words);
}

void setSpokenDescription(QWidget* widget, const QString& description) {
    const QString words = forSpeech(description);
    if (widget->accessibleDescription() != words)
        widget->setAccessibleDescription(words);
}

} // namespace ui
