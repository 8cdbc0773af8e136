#pragma once
// What reaches a screen reader is read out, so it says words where the
// screen shows symbols: まる for ○, and a pause where the screen has 。、！？
// ：「」（） or a slash, which a speech synthesizer would read out by name.

#include <QString>

class QKeySequence;
class QWidget;

namespace ui {

QString forSpeech(const QString& text);

// A key in words: "コントロール　Q", "F7".
QString keyInWords(const QKeySequence& key);

// Sets an accessible name or description, in words, only when it changes:
// every change is an event that a screen reader may queue ahead of what matters.
void setSpokenName(QWidget* widget, const QString& name);
void setSpokenDescription(QWidget* widget, const QString& description);

// Names in words for what `root` shows in kanji or Latin letters and names
// in no other way: buttons, labels, tabs, the items of lists and tables.
// For windows whose words are set once; a text changed later is named where
// it is changed.
void speakInWords(QWidget* root);

} // namespace ui
