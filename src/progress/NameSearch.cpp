/*
 * Narrows a list of children to those whose name or reading begins with what has been typed, be it
 * kana, kanji or romaji. TypedStart keeps only the raw characters; shown and kana convert them
 * afresh at each call, so taking back a letter needs no undoing of kana. kanaFromRomaji converts
 * with the table from syllables, and hiragana brings katakana to the same form so that either
 * script finds the other. matches puts these together for one child.
 */
#include "NameSearch.h"

#include <QHash>

namespace progress {

namespace {

bool isLatin(QChar c) {
    // ASCII letters only: a full-width Ａ is not romaji here, so kanaFromRomaji passes it through
    // and TypedStart::add drops it.
    return c.unicode() < 0x80 && c.isLetter();
}

const QHash<QString, QString>& syllables() {
    // Built once, at the first call. Keys are lower case, which is why kanaFromRomaji lowers its
    // input before looking anything up.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char* vowels = "aiueo";
        const QString plain = QStringLiteral("あいうえお");
        for (int v = 0; v < 5; ++v)
            t.insert(QString(QLatin1Char(vowels[v])), plain.mid(v, 1));
        // Rows by their consonant; "" where the row has no such kana.
        const struct {
            const char* consonant;
            const char16_t* kana; // five, in a i u e o order
        } rows[] = {
            {"k", u"かきくけこ"}, {"g", u"がぎぐげご"}, {"s", u"さしすせそ"}, {"z", u"ざじずぜぞ"},
            {"t", u"たちつてと"}, {"d", u"だぢづでど"}, {"n", u"なにぬねの"}, {"h", u"はひふへほ"},
            {"b", u"ばびぶべぼ"}, {"p", u"ぱぴぷぺぽ"}, {"m", u"まみむめも"}, {"r", u"らりるれろ"},
            {"l", u"らりるれろ"}, {"y", u"や　ゆ　よ"}, {"w", u"わ　　　を"},
        };
        for (const auto& row : rows) {
            const QString kana = QString::fromUtf16(row.kana);
            // A full-width space in the row marks a gap and keeps the later kana under their
            // vowels: を stays fifth for wo, and yi gets no entry.
            for (int v = 0; v < 5; ++v)
                if (kana[v] != u'　')
                    t.insert(QLatin1String(row.consonant) + QLatin1Char(vowels[v]), kana.mid(v, 1));
        }
        // The small ya, yu, yo after an i-kana: kya, sha, cho, ….
        const struct {
            const char* start;
            const char16_t* i;
        } glides[] = {{"ky", u"き"}, {"gy", u"ぎ"}, {"sy", u"し"}, {"sh", u"し"}, {"zy", u"じ"},
                      {"j", u"じ"},  {"jy", u"じ"}, {"ty", u"ち"}, {"ch", u"ち"}, {"cy", u"ち"},
                      {"dy", u"ぢ"}, {"ny", u"に"}, {"hy", u"ひ"}, {"by", u"び"}, {"py", u"ぴ"},
                      {"my", u"み"}, {"ry", u"り"}, {"ly", u"り"}};
        for (const auto& g : glides) {
            const QString i = QString::fromUtf16(g.i);
            t.insert(QLatin1String(g.start) + QLatin1Char('a'), i + QStringLiteral("ゃ"));
            t.insert(QLatin1String(g.start) + QLatin1Char('u'), i + QStringLiteral("ゅ"));
            t.insert(QLatin1String(g.start) + QLatin1Char('o'), i + QStringLiteral("ょ"));
        }
        t.insert(QStringLiteral("shi"), QStringLiteral("し"));
        t.insert(QStringLiteral("chi"), QStringLiteral("ち"));
        t.insert(QStringLiteral("tsu"), QStringLiteral("つ"));
        t.insert(QStringLiteral("fu"), QStringLiteral("ふ"));
        t.insert(QStringLiteral("ji"), QStringLiteral("じ"));
        t.insert(QStringLiteral("she"), QStringLiteral("しぇ"));
        t.insert(QStringLiteral("je"), QStringLiteral("じぇ"));
        t.insert(QStringLiteral("che"), QStringLiteral("ちぇ"));
        // Lets a writer part ん from a vowel: ken'i gives けんい, where keni gives けに.
        t.insert(QStringLiteral("n'"), QStringLiteral("ん"));
        return t;
    }();
    return table;
}

// Whether `letters` could still grow into a syllable.
bool mayGrow(const QString& letters) {
    for (auto it = syllables().cbegin(); it != syllables().cend(); ++it)
        if (it.key().size() > letters.size() && it.key().startsWith(letters))
            return true;
    return false;
}

} // namespace

QString hiragana(const QString& text) {
    QString out = text;
    // The two blocks run in parallel, 0x60 apart: カ U+30AB becomes か U+304B. ー lies outside the
    // range and stays.
    for (QChar& c : out)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(char16_t(c.unicode() - 0x60));
    return out;
}

QString kanaFromRomaji(const QString& latin) {
    const QString in = latin.toLower();
    QString out;
    qsizetype k = 0;
    while (k < in.size()) {
        const QChar c = in[k];
        if (!isLatin(c) && c != u'\'' && c != u'-') {
            out += c; // kana typed among the letters
            ++k;
            continue;
        }
        if (c == u'-') {
            out += u'ー';
            ++k;
            continue;
        }
        // A doubled consonant is a small tsu: "tta" → った.
        if (k + 1 < in.size() && c == in[k + 1] && c != u'n' &&
            !QStringLiteral("aiueo").contains(c)) {
            out += u'っ';
            ++k;
            continue;
        }
        // "n" is ん before a consonant; "nn" is ん, and a second n before a
        // vowel also starts the next kana: konna → こんな, shinnyuu → しんにゅう.
        if (c == u'n' && k + 1 < in.size()) {
            const auto startsKana = [](QChar d) { return QStringLiteral("aiueoy").contains(d); };
            const QChar d = in[k + 1];
            if (d == u'n') {
                out += u'ん';
                // A step of 1 leaves the second n to make な in konna; with konn at the end of the
                // input both are used up, giving こん.
                k += (k + 2 < in.size() && startsKana(in[k + 2])) ? 1 : 2;
                continue;
            }
            // kanda gets its ん here, while na, nya and n' fall through to the table.
            if (!startsKana(d) && d != u'\'') {
                out += u'ん';
                ++k;
                continue;
            }
        }
        bool matched = false;
        // Three is the length of the longest key in the table; a longer key would need a higher
        // start here.
        for (int length = 3; length >= 1 && !matched; --length) {
            if (k + length > in.size())
                continue;
            const auto found = syllables().constFind(in.mid(k, length));
            if (found == syllables().cend())
                continue;
            out += found.value();
            k += length;
            matched = true;
        }
        if (matched)
            continue;
        // rest runs to the end of the input, so only a tail can wait: ky stays as it is, while in
        // kt the k is dropped and the t waits.
        const QString rest = in.mid(k);
        if (mayGrow(rest))
            return out + rest;
        ++k; // a letter no kana starts with
    }
    return out;
}

bool TypedStart::add(const QString& text) {
    // One key may give several characters; those that cannot be searched by are dropped, so "a1"
    // adds "a" and returns true.
    QString kept;
    for (QChar c : text) {
        const bool kana = c.script() == QChar::Script_Hiragana ||
                          c.script() == QChar::Script_Katakana || c == u'ー';
        if (kana || isLatin(c) || c.script() == QChar::Script_Han)
            kept += c;
    }
    if (kept.isEmpty())
        return false;
    typed_ += kept;
    return true;
}

void TypedStart::removeLast() {
    // Takes off one typed character, not one kana: after ka, shown as か, a k is left.
    typed_.chop(1);
}

void TypedStart::clear() {
    typed_.clear();
}

QString TypedStart::shown() const {
    return kanaFromRomaji(typed_);
}

QString TypedStart::kana() const {
    QString kana = hiragana(kanaFromRomaji(typed_));
    // Letters still waiting to become kana do not narrow yet.
    while (!kana.isEmpty() && isLatin(kana.back()))
        kana.chop(1);
    return kana;
}

bool TypedStart::matches(const Child& child) const {
    if (typed_.isEmpty())
        return true;
    // A name in Latin letters is found by them, as typed.
    if (child.name.startsWith(typed_, Qt::CaseInsensitive))
        return true;
    // Typing sak gives さ, so さくら is found, but さとう as well until the next vowel.
    const QString start = kana();
    if (start.isEmpty())
        return true; // nothing to narrow by yet
    // start is not empty here, so an empty reading matches nothing and the name decides.
    return hiragana(child.reading).startsWith(start) || hiragana(child.name).startsWith(start);
}

} // namespace progress
