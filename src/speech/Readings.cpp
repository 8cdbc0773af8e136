/*
 * Turns interface text into kana that a speech synthesizer can say. readAloud goes through the
 * text once from left to right: at each position it tries a Latin word, a decimal point, a number
 * of days and then the word table, and copies the character when none of them fits. keyName and
 * characterName first settle what is special to keys and single characters, then hand words and
 * letters on to readAloud. The tables are constant, so a call leaves nothing behind for the next
 * one.
 */
#include "Readings.h"

#include <QHash>

#include <algorithm>

namespace speech {

namespace {

// Both strings are UTF-16 and end with a zero, which is how QStringView and QString::fromUtf16
// find their length.
struct Reading {
    const char16_t* word;
    const char16_t* said;
};

// The program's own words, each as it is said. Longer words win over the
// shorter ones inside them (子ども before 子). A word that starts with a
// digit counts only where no digit comes before it (1人, not 21人).
constexpr Reading Words[] = {
    {u"過去7日間", u"かこ　なのかかん"},
    {u"過去30日間", u"かこ　さんじゅうにちかん"},
    {u"1人", u"ひとり"},
    {u"2人", u"ふたり"},
    {u"九九", u"くく"},
    {u"段", u"だん"},
    {u"答え", u"こたえ"},
    {u"答", u"こたえ"},
    {u"子ども", u"こども"},
    {u"子", u"こ"},
    {u"名前", u"なまえ"},
    {u"名簿", u"めいぼ"},
    {u"閉じる", u"とじる"},
    {u"期間", u"きかん"},
    {u"日ごと", u"ひごと"},
    {u"最速", u"さいそく"},
    {u"新しい", u"あたらしい"},
    {u"変え", u"かえ"},
    {u"印刷", u"いんさつ"},
    {u"表計算", u"ひょうけいさん"},
    {u"表示", u"ひょうじ"},
    {u"表", u"ひょう"},
    {u"出ます", u"でます"},
    {u"消す", u"けす"},
    {u"消し", u"けし"},
    {u"消せ", u"けせ"},
    {u"方へ", u"かたへ"},
    {u"保存", u"ほぞん"},
    {u"数字", u"すうじ"},
    {u"数", u"かず"},
    {u"入れ", u"いれ"},
    {u"先生", u"せんせい"},
    {u"記録", u"きろく"},
    {u"人", u"にん"},
    {u"正解", u"せいかい"},
    {u"正答率", u"せいとうりつ"},
    {u"間違", u"まちが"},
    {u"秒", u"びょう"},
    {u"加え", u"くわえ"},
    {u"残し", u"のこし"},
    {u"合格", u"ごうかく"},
    {u"全員", u"ぜんいん"},
    {u"時間", u"じかん"},
    {u"最後", u"さいご"},
    {u"受け取った", u"うけとった"},
    {u"決める", u"きめる"},
    {u"選んだ", u"えらんだ"},
    {u"先に", u"さきに"},
    {u"並び", u"ならび"},
    {u"印", u"しるし"},
    {u"付きます", u"つきます"},
    {u"情報", u"じょうほう"},
    {u"三つ", u"みっつ"},
    {u"見る", u"みる"},
    {u"見られます", u"みられます"},
    {u"行", u"ぎょう"},
    {u"列", u"れつ"},
    {u"開発", u"かいはつ"},
    {u"月", u"がつ"},
    {u"理由", u"りゆう"},
    {u"最近", u"さいきん"},
    {u"順", u"じゅん"},
    {u"遅い", u"おそい"},
    {u"中央値", u"ちゅうおうち"},
};

// A day of the month, or a count of days, as it is said: 9日 is ここのか.
constexpr const char16_t* Days[] = {u"",       u"ついたち", u"ふつか", u"みっか",
                                    u"よっか", u"いつか",   u"むいか", u"なのか",
                                    u"ようか", u"ここのか", u"とおか"};

// Latin words, whole, as a Japanese reader says them.
constexpr Reading LatinWords[] = {
    {u"Enter", u"エンター"},     {u"Esc", u"エスケープ"},   {u"Tab", u"タブ"},
    {u"PDF", u"ピーディーエフ"}, {u"CSV", u"シーエスブイ"}, {u"Version", u"バージョン"},
    {u"ver", u"バージョン"},     {u"OK", u"オーケー"},      {u"Copyright", u"コピーライト"},
    {u"kazukko", u"かずっこ"},
};

// The names of A to Z in alphabetical order. keyName picks one by its distance from A, so no entry
// may be moved or left out.
constexpr const char16_t* Letters[] = {
    u"エー",   u"ビー",       u"シー",     u"ディー", u"イー",  u"エフ",   u"ジー",
    u"エイチ", u"アイ",       u"ジェー",   u"ケー",   u"エル",  u"エム",   u"エヌ",
    u"オー",   u"ピー",       u"キュー",   u"アール", u"エス",  u"ティー", u"ユー",
    u"ブイ",   u"ダブリュー", u"エックス", u"ワイ",   u"ゼット"};

// ASCII letters only. keyName relies on this: a full-width or accented letter would give an index
// outside the 26 entries of Letters.
bool isLatin(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Full-width digits count as well, so a point between two of them is said and a 1人 after one of
// them is not taken for ひとり.
bool isDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

} // namespace

QString readAloud(const QString& text) {
    // Most of what a child's pages say is kana already: every rule below
    // starts at a Latin letter, a point or a kanji.
    const bool toRead = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // The two ranges are the CJK ideographs and their compatibility forms. Digits need no test
        // of their own: they change only before 日 or as part of a table word such as 1人, and both
        // contain a kanji.
        return isLatin(c) || c == u'.' || (c >= u'\u3400' && c <= u'\u9fff') ||
               (c >= u'\uf900' && c <= u'\ufaff');
    });
    if (!toRead)
        return text;
    // Built once, by the first text that gets this far. The lookup is case-sensitive: PDF is
    // found, pdf is not.
    static const QHash<QString, QString> latin = [] {
        QHash<QString, QString> h;
        for (const Reading& r : LatinWords)
            h.insert(QString::fromUtf16(r.word), QString::fromUtf16(r.said));
        return h;
    }();
    QString out;
    // Kana readings tend to be longer than the kanji they replace (表 becomes three characters).
    // This is only a first guess; the string still grows when it must.
    out.reserve(text.size() * 2);
    for (qsizetype k = 0; k < text.size();) {
        const QChar c = text[k];
        if (isLatin(c)) {
            qsizetype end = k;
            while (end < text.size() && isLatin(text[end]))
                ++end;
            // The whole run of letters is looked up as one word, so a table word inside a longer
            // one is not replaced. A word that is not found is its own default and stays as
            // written.
            const QString word = text.mid(k, end - k);
            out += latin.value(word, word);
            k = end;
            continue;
        }
        // A decimal point between digits is said; on its own a synthesizer drops it.
        if (c == u'.' && k > 0 && k + 1 < text.size() && isDigit(text[k - 1]) &&
            isDigit(text[k + 1])) {
            out += QStringLiteral("　てん　");
            ++k;
            continue;
        }
        // A number of days: 14日 and 24日 are read with よっか, 20日 is はつか.
        if (isDigit(c) && (k == 0 || !isDigit(text[k - 1]))) {
            // Only the first digit of a run gets here, so the number is always read whole: 24日 is
            // never taken as 2 followed by 4日.
            qsizetype end = k;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            if (end < text.size() && text[end] == u'日') {
                const int n = text.mid(k, end - k).toInt();
                QString said;
                if (n >= 1 && n <= 10)
                    said = QString::fromUtf16(Days[n]);
                else if (n == 20)
                    said = QStringLiteral("はつか");
                else if (n % 10 == 4)
                    said = text.mid(k, end - k - 1) + QStringLiteral("0　よっか");
                else
                    said = text.mid(k, end - k) + QStringLiteral("にち");
                out += said;
                // The 日 is already part of the reading, so it is stepped over too; otherwise it
                // would be copied after it.
                k = end + 1;
                continue;
            }
        }
        // The longest word that starts here wins, wherever it stands in the table: 表計算 is
        // preferred to 表. The order of the entries therefore does not matter.
        const Reading* best = nullptr;
        qsizetype bestLength = 0;
        for (const Reading& r : Words) {
            const QStringView word(r.word);
            if (word.size() > bestLength && QStringView(text).mid(k).startsWith(word) &&
                !(isDigit(word.front()) && k > 0 && isDigit(text[k - 1]))) {
                best = &r;
                bestLength = word.size();
            }
        }
        if (best) {
            out += QString::fromUtf16(best->said);
            k += bestLength;
            continue;
        }
        // Kana, punctuation and unknown kanji pass through one UTF-16 unit at a time, so a
        // surrogate pair comes out whole.
        out += c;
        ++k;
    }
    return out;
}

QString keyName(const QString& key) {
    // A letter alone is said by its name; a word (Esc, Enter) as a word.
    QString out;
    // Splits the key into runs of letters and single other characters. Ctrl+Q gives the word Ctrl,
    // a copied + and the lone letter Q, which becomes キュー.
    for (qsizetype k = 0; k < key.size();) {
        qsizetype end = k;
        while (end < key.size() && isLatin(key[end]))
            ++end;
        if (end - k == 1) {
            // For q the upper-case Q lies 16 after A, and entry 16 is キュー.
            out += QString::fromUtf16(Letters[key[k].toUpper().unicode() - u'A']);
            k = end;
        } else if (end > k) {
            out += key.mid(k, end - k);
            k = end;
        } else {
            out += key[k++];
        }
    }
    // Words such as Esc get their reading here. The letter names put in above are katakana, which
    // readAloud copies unchanged.
    return readAloud(out);
}

QString characterName(const QString& character) {
    static const QHash<QString, QString> names{
        {QStringLiteral("@"), QStringLiteral("アットマーク")},
        {QStringLiteral("＠"), QStringLiteral("アットマーク")},
        {QStringLiteral("#"), QStringLiteral("シャープ")},
        {QStringLiteral("＃"), QStringLiteral("シャープ")},
        {QStringLiteral("!"), QStringLiteral("びっくりマーク")},
        {QStringLiteral("！"), QStringLiteral("びっくりマーク")},
        {QStringLiteral("?"), QStringLiteral("はてなマーク")},
        {QStringLiteral("？"), QStringLiteral("はてなマーク")},
        {QStringLiteral("・"), QStringLiteral("なかぐろ")},
        {QStringLiteral("_"), QStringLiteral("アンダーバー")},
        {QStringLiteral("-"), QStringLiteral("ハイフン")},
        {QStringLiteral("－"), QStringLiteral("ハイフン")},
        {QStringLiteral("."), QStringLiteral("ピリオド")},
        {QStringLiteral("。"), QStringLiteral("まる")},
        {QStringLiteral("、"), QStringLiteral("てん")},
        {QStringLiteral(","), QStringLiteral("コンマ")},
        {QStringLiteral(";"), QStringLiteral("セミコロン")},
        {QStringLiteral("="), QStringLiteral("イコール")},
        {QStringLiteral(" "), QStringLiteral("スペース")},
        {QStringLiteral("　"), QStringLiteral("スペース")},
        {QStringLiteral("/"), QStringLiteral("スラッシュ")},
        {QStringLiteral("&"), QStringLiteral("アンド")},
        {QStringLiteral("%"), QStringLiteral("パーセント")},
        {QStringLiteral("*"), QStringLiteral("アスタリスク")},
        {QStringLiteral("("), QStringLiteral("かっこ")},
        {QStringLiteral(")"), QStringLiteral("かっこ")},
        {QStringLiteral("（"), QStringLiteral("かっこ")},
        {QStringLiteral("）"), QStringLiteral("かっこ")},
        {QStringLiteral("「"), QStringLiteral("かぎかっこ")},
        {QStringLiteral("」"), QStringLiteral("かぎかっこ")},
        {QStringLiteral("♪"), QStringLiteral("おんぷ")},
        {QStringLiteral("☆"), QStringLiteral("ほし")},
        {QStringLiteral("★"), QStringLiteral("ほし")},
    };
    // Digits come first: they are in no table here, and as they are not letters they would
    // otherwise end up as きごう.
    if (character.size() == 1 && isDigit(character[0]))
        return QStringLiteral("すうじの　") + character;
    if (const auto found = names.constFind(character); found != names.constEnd())
        return *found;
    // A kanji from the word table is given its reading here, so 人 is said as にん; other letters
    // come back as they are.
    if (!character.isEmpty() && character[0].isLetter())
        return readAloud(character);
    // Reached by an unlisted mark and also by an empty string.
    return QStringLiteral("きごう");
}

} // namespace speech
