#include "Speech.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QWidget>

namespace ui {

QString forSpeech(const QString& text) {
    // Compiled once: a screen reader asks for every cell's name again and again.
    static const QRegularExpression betweenWords(QStringLiteral("[！!]+[　 ]*(?=[^\\s！!])"));
    static const QRegularExpression marks(QStringLiteral("[！!]+"));
    static const QRegularExpression colons(QStringLiteral("[：:]"));
    static const QRegularExpression blanks(QStringLiteral("[　 ]{2,}"));
    QString out = text;
    out.replace(QStringLiteral("○"), QStringLiteral("まる"));
    out.replace(QStringLiteral("◎"), QStringLiteral("はなまる"));
    out.replace(QStringLiteral("△"), QStringLiteral("さんかく"));
    out.replace(betweenWords, QStringLiteral("、"));
    out.replace(marks, QString());
    out.replace(colons, QStringLiteral("　"));
    out.replace(blanks, QStringLiteral("　"));
    return out.trimmed();
}

QString keyInWords(const QKeySequence& key) {
    QString text = key.toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("Ctrl+"), QStringLiteral("コントロール　"));
    text.replace(QStringLiteral("Shift+"), QStringLiteral("シフト　"));
    text.replace(QStringLiteral("Alt+"), QStringLiteral("オルト　"));
    return text;
}

void setSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void setSpokenDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace ui
