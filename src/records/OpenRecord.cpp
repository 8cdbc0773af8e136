/*
 * Chooses which store keeps the answers and opens it. open() goes by whether place holds a class
 * config and passes on to openClass or openHome. Both return an Opened whose message carries
 * trouble or state in words for the child's page. A home store is handed over whatever its status
 * was, while a class store is handed over only once its config is usable and its open() succeeded,
 * so callers must expect a null record there.
 */
#include "OpenRecord.h"

#include "classroom/ClassStore.h"
#include "services/ProgressStore.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace records {

namespace {

// A file name may break after its dots and dashes, so a narrow line can hold it.
QString breakable(QString name) {
    return name.replace(u'.', QStringLiteral(".\u200B")).replace(u'-', QStringLiteral("-\u200B"));
}

Opened openHome(const QString& path) {
    using Status = services::ProgressStore::Status;
    Opened out;
    auto home = std::make_unique<services::ProgressStore>(path);
    const Status status = home->open();
    switch (status) {
    case Status::Recovered:
        out.message =
            QStringLiteral("きろくの　ファイルが　こわれていたので、あたらしく　はじめます。"
                           "（ふるい　ファイルは　%1　に　のこしました）")
                .arg(breakable(QFileInfo(home->brokenPath()).fileName()));
        break;
    case Status::Newer:
        out.message = QStringLiteral("この　きろくは　あたらしい　かずっこ　の　ものです。"
                                     "この　かずっこ　では　きろくしません。");
        break;
    case Status::CannotKeep:
        out.message = QStringLiteral("きろくを　のこせない　ばしょです。"
                                     "れんしゅうは　できますが、きろくは　のこりません。");
        break;
    // No words for these. With no default case, a compiler can warn when a status is added and not
    // handled here.
    case Status::Ready:
    case Status::Closed:
    case Status::Absent:
    case Status::Unreadable:
        break;
    }
    out.record = std::move(home);
    return out;
}

Opened openClass(const classroom::ClassConfig& config, const Place& place) {
    Opened out;
    // Set before the checks, so that the early returns below also say this is a class's seat,
    // though they carry no record.
    out.inClass = true;
    if (!config.usable()) {
        // The school's file is wrong: practice goes on, nothing is kept.
        qWarning("kazukko: %s", qPrintable(config.problem));
        out.message = QStringLiteral("クラスの　せっていが　まちがって　います　"
                                     "せんせいに　しらせてね");
        return out;
    }
    // The outbox lies beside the family's record, in the user's own folder.
    auto store = std::make_unique<classroom::ClassStore>(
        config, QFileInfo(place.homePath).dir().filePath(QStringLiteral("class-outbox.sqlite")),
        place.seatName, place.classTimes);
    if (!store->open()) {
        // The store's own error goes to the log and the child sees a plain sentence. The unopened
        // store is destroyed on return.
        qWarning("kazukko: %s", qPrintable(store->error()));
        out.message = QStringLiteral("こたえを　とって　おけません　せんせいに　しらせてね");
        return out;
    }
    // Must be read before the move, which leaves store null.
    out.message = store->stateText();
    out.record = std::move(store);
    return out;
}

} // namespace

Opened open(const Place& place) {
    return place.classConfig ? openClass(*place.classConfig, place) : openHome(place.homePath);
}

} // namespace records
