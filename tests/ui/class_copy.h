#pragma once
// A teacher's seat with its copy of a class filled in and no server to
// reach: 30 pupils (or the names given), every kind of stamp, and 7×8
// wrong for each, as of 2026-12-10 noon.

#include "classroom/ClassStore.h"
#include "classroom/Outbox.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

namespace testing {

struct ClassCopy {
    classroom::ClassConfig config;
    qint64 now = QDateTime(QDate(2026, 12, 10), QTime(12, 0)).toMSecsSinceEpoch();

    // Fills the copy at `outbox`; false, with the reason, when it cannot.
    // A name may carry its reading after a "|": "山田花子|やまだ　はなこ".
    bool fill(const QString& outbox, const QStringList& names, QString* why) {
        config.host = QStringLiteral("127.0.0.1");
        config.port = 1;
        config.dbname = QStringLiteral("kazukko");
        config.user = QStringLiteral("sensei");
        classroom::Outbox copy(outbox, config.serverKey(), QStringLiteral("fill"));
        if (!copy.open(why))
            return false;
        QList<progress::Child> pupils;
        for (int k = 0; k < names.size(); ++k)
            pupils.append({k + 1, names[k].section(u'|', 0, 0), names[k].section(u'|', 1), k + 1});
        if (!copy.setRoster(pupils) || !copy.setPlan({1, 2, 3, 4, 5, 6, 7, 8, 9}))
            return false;
        for (int k = 0; k < names.size(); ++k) {
            QList<classroom::ClassAnswer> rows;
            for (int dan = 1; dan <= 9; ++dan)
                for (int mode = 0; mode < 3; ++mode) {
                    if ((dan + mode + k) % 4 == 0)
                        continue; // some stamps missing: あさ, あば, さば, …
                    const qint64 at = now - (dan * 3 + mode) * 3'600'000;
                    for (int j = 1; j <= 9; ++j)
                        rows.append({QUuid::createUuid().toString(QUuid::WithoutBraces),
                                     k + 1,
                                     {QStringLiteral("r%1-%2").arg(dan).arg(mode),
                                      at,
                                      at + j * 1000,
                                      {dan, j},
                                      drill::Mode(mode),
                                      true,
                                      1.0}});
                }
            rows.append(
                {QUuid::createUuid().toString(QUuid::WithoutBraces),
                 k + 1,
                 {QStringLiteral("wrong"), now, now, {7, 8}, drill::Mode::Agari, false, 9.0}});
            if (!copy.setHeard(k + 1, rows))
                return false;
        }
        return true;
    }
};

} // namespace testing
