#include "CommandLine.h"

#include "report/Csv.h"
#include "report/Report.h"
#include "services/ProgressStore.h"
#include "ui/ReportsPlugin.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace app {

namespace {

const QStringList Ours = {
    QStringLiteral("--card"),     QStringLiteral("--export-csv"), QStringLiteral("--child"),
    QStringLiteral("--help"),     QStringLiteral("-h"),           QStringLiteral("-?"),
    QStringLiteral("--help-all"), QStringLiteral("--version"),    QStringLiteral("-v")};

bool asksForCommandLine(const QStringList& args) {
    for (qsizetype k = 1; k < args.size(); ++k) {
        const QString name = args[k].section(u'=', 0, 0);
        if (Ours.contains(name))
            return true;
    }
    return false;
}

// Qt's own chatter would bury the one line that says what went wrong.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "kazukko: %s\n", message.toLocal8Bit().constData());
}

int fail(const QString& why) {
    std::fprintf(stderr, "kazukko: %s\n", why.toLocal8Bit().constData());
    return 1;
}

std::optional<report::Child> childNamed(const services::ProgressStore& store, const QString& name) {
    const QString wanted = report::tidyName(name);
    for (const report::Child& c : store.children())
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

int exportCsv(const services::ProgressStore& store, const QString& path,
              const std::optional<report::Child>& only) {
    QList<report::ChildRows> rows;
    for (const report::Child& c : store.children())
        if (!only || c.id == only->id)
            rows.append({c.name, store.answersOf(c.id)});
    if (path == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !report::writeCsv(out, rows))
            return fail(QStringLiteral("cannot write the answers to standard output"));
        return 0;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !report::writeCsv(out, rows) || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    return 0;
}

} // namespace

std::optional<int> runCommandLine(int argc, char** argv, const QString& program) {
    QStringList args;
    for (int k = 0; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);
    if (!asksForCommandLine(args))
        return std::nullopt;

    // Nothing is shown: no display is needed, over ssh or from a script.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kazukko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAZUKKO_FULL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("かずっこ: 九九 with its spoken readings.\n"
                       "Without options it opens its window. With these it writes the "
                       "けんてい record of this user and exits."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption card(QStringLiteral("card"),
                                  QStringLiteral("Write the child's 九九カード to FILE (PDF, A4)."),
                                  QStringLiteral("FILE.pdf"));
    const QCommandLineOption csv(
        QStringLiteral("export-csv"),
        QStringLiteral("Write the answers to FILE as CSV (UTF-8 with a byte-order mark); "
                       "\"-\" writes to standard output."),
        QStringLiteral("FILE"));
    const QCommandLineOption child(
        QStringLiteral("child"),
        QStringLiteral("The child, by name. The card is of the child whose turn it is when "
                       "none is named; the CSV then holds every child."),
        QStringLiteral("NAME"));
    parser.addOptions({card, csv, child});
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText() + QStringLiteral(" (see kazukko --help)"));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("kazukko %s\n", KAZUKKO_FULL_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected %1 (see kazukko --help)")
                        .arg(parser.positionalArguments().join(u' ')));
    if (!parser.isSet(card) && !parser.isSet(csv))
        return fail(QStringLiteral("--child goes with --card or --export-csv"));

    using Status = services::ProgressStore::Status;
    services::ProgressStore store(services::ProgressStore::defaultPath());
    switch (store.open(services::ProgressStore::Access::Read)) {
    case Status::Ready:
    case Status::Absent:
        break;
    case Status::Newer:
        return fail(QStringLiteral("%1 was made by a newer version of kazukko").arg(store.path()));
    default:
        return fail(QStringLiteral("cannot read %1: %2").arg(store.path(), store.error()));
    }
    std::optional<report::Child> named;
    if (parser.isSet(child)) {
        named = childNamed(store, parser.value(child));
        if (!named)
            return fail(QStringLiteral("no child named \"%1\" in %2")
                            .arg(parser.value(child), store.path()));
    }

    if (parser.isSet(csv))
        if (const int code = exportCsv(store, parser.value(csv), named))
            return code;

    if (parser.isSet(card)) {
        const report::Child who = named ? *named : store.currentChild();
        if (who.id == 0)
            return fail(QStringLiteral("no record yet in %1").arg(store.path()));
        QString why;
        ui::ReportsPlugin* plugin = ui::reportsPlugin(ui::reportsPluginPath(program), &why);
        if (!plugin)
            return fail(QStringLiteral("cannot load the card printer: %1").arg(why));
        const QDate today = QDate::currentDate();
        if (!plugin->writeCardPdf(report::cardFor(who.name, store.answersOf(who.id), today),
                                  parser.value(card), &why))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(card), why));
    }
    return 0;
}

} // namespace app
