#pragma once
// Finding a child's name by its first letters, as a child types them: kana
// straight from a kana keyboard, or romaji when an input method is off.

#include "progress/Children.h"

#include <QString>

namespace progress {

// Katakana become hiragana; everything else is left as it is.
QString hiragana(const QString& text);

// Romaji turned into hiragana as far as it makes whole kana; the letters
// that may still become one (the "k" of "ky") are left at the end.
QString kanaFromRomaji(const QString& latin);

// What a child has typed so far, kept as written and as kana.
class TypedStart {
public:
    // Adds what one key gave; false when it is nothing to search by.
    bool add(const QString& text);
    void removeLast();
    void clear();
    bool isEmpty() const { return typed_.isEmpty(); }
    // As shown: the kana made so far and any romaji still waiting.
    QString shown() const;
    // The whole kana typed, in hiragana, without romaji still waiting.
    QString kana() const;
    // Whether the name (or its reading) starts with what was typed; every
    // name does while the romaji typed makes no kana yet.
    bool matches(const Child& child) const;

private:
    QString typed_;
};

} // namespace progress
