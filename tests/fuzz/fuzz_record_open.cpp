// Any bytes as the けんてい record: opening never crashes. What cannot be
// used is moved aside whole and a new record started; what opens keeps what
// is written to it; a newer or unchangeable file, and a file only read, stay
// byte for byte as they were.
#include "services/ProgressStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv); // the SQLite driver is a plugin
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    QDir folder(dir.path());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    const QString path = folder.filePath(QStringLiteral("progress.sqlite"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    using Status = services::ProgressStore::Status;
    {
        services::ProgressStore reader(path);
        const Status s = reader.open(services::ProgressStore::Access::Read);
        (void)reader.children();
        (void)reader.answers();
        if (s == Status::Unreadable || s == Status::Newer)
            check(contents(path) == bytes);
        check(s != Status::Recovered && s != Status::CannotKeep);
    }
    const QByteArray before = contents(path); // a 1.0 record read is brought up to date
    services::ProgressStore store(path);
    const Status s = store.open();
    const drill::RecordedAnswer row{QStringLiteral("fuzz"), 1,    2,  {3, 4},
                                    drill::Mode::Agari,     true, 1.5};
    switch (s) {
    case Status::Recovered:
        check(contents(store.brokenPath()) == before);
        [[fallthrough]];
    case Status::Ready: {
        check(store.currentChild().id != 0);
        const qsizetype had = store.answers().size();
        check(store.record(row));
        check(store.answers().size() == had + 1);
        break;
    }
    case Status::Newer:
    case Status::CannotKeep:
        check(contents(path) == before);
        check(!store.record(row));
        break;
    case Status::Closed:
    case Status::Absent:
    case Status::Unreadable:
        check(false); // never what the program's open says
    }
    return 0;
}
