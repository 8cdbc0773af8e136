#include "Speech.h"

#include "speech/Readings.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

namespace ui {

namespace {

// What a speech synthesizer's symbol table would read out by name (マル,
// テン, クエスチョン, カギ, カッコ, コロン, マイナス, スラッシュ). The long
// vowel ー is a letter. Plain loops, not regular expressions: this runs for
// every label at start-up, and the expression engine is half a megabyte.
bool isMark(QChar c) {
    static const QString marks = QStringLiteral(
        "。、，,．！!？?：:；;「」『』（）()【】［］[]〈〉《》・…―－〜~\"“”‘’/／\\|｜©");
    return marks.contains(c);
}

bool isDash(QChar c) {
    return c == u'―' || c == u'－';
}

} // namespace

QString forSpeech(const QString& text) {
    QString words = speech::readAloud(text);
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
    return speech::keyName(text);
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

namespace {

// The text an item's spoken name was made from: such a name is made again
// when the text changes, one set elsewhere is left alone.
constexpr int MadeFrom = Qt::UserRole + 0x4b7a;

void itemsInWords(QAbstractItemModel* model) {
    if (!model)
        return;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex at = model->index(r, c);
            const QString text = model->data(at).toString();
            if (model->data(at, Qt::AccessibleTextRole).toString().isEmpty() ||
                model->data(at, MadeFrom).isValid()) {
                if (model->data(at, MadeFrom).toString() == text)
                    continue;
                model->setData(at, text, MadeFrom);
                model->setData(at, forSpeech(text), Qt::AccessibleTextRole);
            }
        }
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const int count = o == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int k = 0; k < count; ++k) {
            const QString text = model->headerData(k, o).toString();
            if (model->headerData(k, o, Qt::AccessibleTextRole).toString().isEmpty() ||
                model->headerData(k, o, MadeFrom).isValid()) {
                if (model->headerData(k, o, MadeFrom).toString() == text)
                    continue;
                model->setHeaderData(k, o, text, MadeFrom);
                model->setHeaderData(k, o, forSpeech(text), Qt::AccessibleTextRole);
            }
        }
    }
}

} // namespace

void speakInWords(QWidget* root) {
    // A name this made is made again from the text as it is now; a name set
    // elsewhere is left alone.
    const char* made = "kazukkoSpokenFrom";
    const auto nameFrom = [made](QWidget* w, const QString& text) {
        if (text.isEmpty() || (!w->accessibleName().isEmpty() && !w->property(made).isValid()))
            return;
        w->setProperty(made, text);
        setSpokenName(w, text);
    };
    if (root->isWindow())
        nameFrom(root, root->windowTitle());
    QList<QWidget*> all{root};
    all << root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            nameFrom(b, b->text());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            nameFrom(e, e->placeholderText());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int k = 0; k < bar->count(); ++k)
                bar->setAccessibleTabName(k, forSpeech(bar->tabText(k)));
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            itemsInWords(box->model());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (!qobject_cast<QHeaderView*>(w))
                itemsInWords(view->model());
        }
    }
}

} // namespace ui
