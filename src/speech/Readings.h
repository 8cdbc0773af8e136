#pragma once
// The Japanese voice a Linux desktop ships says kana and digits; kanji come
// out as "Chinese letter", a Latin word letter by letter, and a decimal
// point is dropped. So what the program hands a screen reader goes through
// its own table of readings: the words it writes itself, each with how it is
// said. Words not in the table (a child's name) are left as written.

#include <QString>

namespace speech {

// The text with every word of the table in its reading, Latin words such as
// "Enter" and "PDF" in katakana, and "56.3" as "56　てん　3".
QString readAloud(const QString& text);

// A letter or key name in katakana: "Q" is キュー, "F7" is エフ7.
QString keyName(const QString& key);

// A character by its name, for saying which one was refused: 7 is
// すうじの　7, @ is アットマーク; a letter of a name is itself, a mark
// without a name of ours is きごう.
QString characterName(const QString& character);

} // namespace speech
