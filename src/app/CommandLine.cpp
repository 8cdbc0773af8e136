#include "CommandLine.h"

#include "report/Csv.h"
#include "report/Report.h"
#include "services/ProgressStore.h"
#include "ui/ReportsPlugin.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace app {

namespace {

// Qt's own chatter would bury the one line that says what went wrong.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "kazukko: %s\n", message.toLocal8Bit().constData());
}

int fail(const QString& why) {
    std::fprintf(stderr, "kazukko: %s\n", why.toLocal8Bit().constData());
    return 1;
}

bool japanese() {
    return QLocale::system().language() == QLocale::Japanese;
}

// The help in the user's language: Japanese under ja_*, English otherwise.
QString helpText() {
    if (japanese())
        return QStringLiteral(
            "使い方: kazukko [オプション]\n"
            "かずっこ: 九九を、その読み方の声といっしょに。\n"
            "オプションなしで起動すると窓を開きます。--card か --export-csv を付けると、\n"
            "この利用者のけんていの記録から書き出して終わります（窓もディスプレイも要りません）。\n"
            "\n"
            "オプション:\n"
            "  --card FILE.pdf     子どもの九九カード（A4 の PDF）を FILE.pdf に書きます。\n"
            "  --export-csv FILE   答えを CSV（BOM 付き UTF-8）で FILE に書きます。\n"
            "                      「-」なら標準出力に書きます。\n"
            "  --child NAME        子どもを名前で選びます。ないときは、カードは最後に選んだ子の、\n"
            "                      CSV は全員の答えです。\n"
            "  -h, --help          このヘルプを表示して終わります。\n"
            "  -v, --version       版を表示して終わります。\n");
    return QStringLiteral(
        "Usage: kazukko [options]\n"
        "kazukko: the 9x9 multiplication table with its spoken Japanese readings.\n"
        "Without options it opens its window. With --card or --export-csv it writes from\n"
        "this user's test record and exits; no window and no display are needed.\n"
        "\n"
        "Options:\n"
        "  --card FILE.pdf     Write the child's multiplication card (A4 PDF) to FILE.pdf.\n"
        "  --export-csv FILE   Write the answers to FILE as CSV (UTF-8 with a byte-order\n"
        "                      mark); \"-\" writes to standard output.\n"
        "  --child NAME        The child, by name. Without it the card is of the child\n"
        "                      chosen last, and the CSV holds every child.\n"
        "  -h, --help          Show this help and exit.\n"
        "  -v, --version       Show the version and exit.\n");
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

struct Options {
    QCommandLineOption card{QStringLiteral("card"), {}, QStringLiteral("FILE.pdf")};
    QCommandLineOption csv{QStringLiteral("export-csv"), {}, QStringLiteral("FILE")};
    QCommandLineOption child{QStringLiteral("child"), {}, QStringLiteral("NAME")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
};

// The options Qt's own application object takes (-platform wayland, a
// session manager's -session ID, ...): the window opens with them.
QList<QCommandLineOption> qtOptions() {
    QList<QCommandLineOption> out;
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style",
                             "stylesheet", "display", "geometry", "title"})
        out.append(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("VALUE")));
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        out.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption& o : out)
        o.setFlags(QCommandLineOption::HiddenFromHelp);
    return out;
}

int writeFromRecord(int argc, char** argv, const QString& program, const QCommandLineParser& parser,
                    const Options& o) {
    // Nothing is shown: no display is needed, over ssh or from a script.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kazukko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAZUKKO_FULL_VERSION));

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
    if (parser.isSet(o.child)) {
        named = childNamed(store, parser.value(o.child));
        if (!named)
            return fail(QStringLiteral("no child named \"%1\" in %2")
                            .arg(parser.value(o.child), store.path()));
    }

    if (parser.isSet(o.csv))
        if (const int code = exportCsv(store, parser.value(o.csv), named))
            return code;

    if (parser.isSet(o.card)) {
        const report::Child who = named ? *named : store.currentChild();
        if (who.id == 0)
            return fail(QStringLiteral("no record yet in %1").arg(store.path()));
        QString why;
        ui::ReportsPlugin* plugin = ui::reportsPlugin(ui::reportsPluginPath(program), &why);
        if (!plugin)
            return fail(QStringLiteral("cannot load the card printer: %1").arg(why));
        const QDate today = QDate::currentDate();
        if (!plugin->writeCardPdf(report::cardFor(who.name, store.answersOf(who.id), today),
                                  parser.value(o.card), &why))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(o.card), why));
    }
    return 0;
}

} // namespace

std::optional<int> runCommandLine(int argc, char** argv, const QString& program) {
    if (argc <= 1)
        return std::nullopt; // the window, at once
    QStringList args;
    for (int k = 0; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);

    // Every argument is looked at before anything starts: one that is not
    // ours or Qt's ends here, with or without a display.
    const Options o;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({o.card, o.csv, o.child, o.help, o.version});
    parser.addOptions(qtOptions());
    if (!parser.parse(args))
        return fail(parser.errorText() + QStringLiteral(" (see kazukko --help)"));
    if (parser.isSet(o.help)) {
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(o.version)) {
        std::printf("kazukko %s\n", KAZUKKO_FULL_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected %1 (see kazukko --help)")
                        .arg(parser.positionalArguments().join(u' ')));
    if (!parser.isSet(o.card) && !parser.isSet(o.csv)) {
        if (parser.isSet(o.child))
            return fail(QStringLiteral("--child goes with --card or --export-csv"));
        return std::nullopt; // Qt's own options: the window, with them
    }
    return writeFromRecord(argc, argv, program, parser, o);
}

} // namespace app
