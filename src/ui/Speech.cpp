#include "Speech.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QWidget>

namespace ui {

QString forSpeech(const QString& text) {
    // Compiled once: a screen reader asks for every cell's name again and again.
    // A dash standing alone in a table means nothing is there.
    static const QRegularExpression none(QStringLiteral("(^|[\\s　])[―－](?=$|[\\s　])"));
    // What a speech synthesizer's symbol table would read out by name
    // (マル, テン, クエスチョン, カギ, カッコ, コロン, マイナス, スラッシュ):
    // a pause, as the screen means it. The long vowel ー is a letter.
    static const QRegularExpression marks(QStringLiteral(
        "[。、，,．！!？?：:；;「」『』（）()【】［］\\[\\]〈〉《》・…―－〜~\"“”‘’/／\\\\|｜]+"));
    static const QRegularExpression blanks(QStringLiteral("[　 ]{2,}"));
    QString out = text;
    out.replace(QStringLiteral("○"), QStringLiteral("まる"));
    out.replace(QStringLiteral("◎"), QStringLiteral("はなまる"));
    out.replace(QStringLiteral("△"), QStringLiteral("さんかく"));
    out.replace(none, QStringLiteral("\\1なし"));
    out.replace(marks, QStringLiteral("　"));
    out.replace(blanks, QStringLiteral("　"));
    // Trimmed of full-width spaces too.
    while (!out.isEmpty() && out.front().isSpace())
        out.remove(0, 1);
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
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
