/*
 * Decides what a command line asks for before any application object exists, then either hands
 * back nothing, so that the caller opens the window, or does the work and returns an exit code.
 * Class administration goes over a direct connection to the class's database. Cards and CSV go
 * through a Source, filled from the class's server when a class is configured and from the user's
 * own record otherwise, so the writing code need not know which it has. Helpers return 0 or the
 * code of a failure they have already reported, which their callers pass straight on.
 */
#include "CommandLine.h"

#include "classroom/ClassConfig.h"
#include "classroom/ClassServer.h"
#include "progress/Csv.h"
#include "progress/Report.h"
#include "services/ProgressStore.h"
#include "ui/grownups/ReportsPlugin.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>
#include <functional>
#include <memory>

namespace app {

namespace {

// Qt's own chatter would bury the one line that says what went wrong.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped. For a fatal one Qt ends the program itself
    // once this returns.
    if (type == QtFatalMsg || type == QtCriticalMsg)
        std::fprintf(stderr, "kazukko: %s\n", message.toLocal8Bit().constData());
}

int fail(const QString& why) {
    std::fprintf(stderr, "kazukko: %s\n", why.toLocal8Bit().constData());
    return 1;
}

// Asks the system locale, which needs no application object; --help is answered before there is
// one.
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
            "\n"
            "クラス（kazukko/class.ini があるとき。--card と --export-csv もクラスの記録から）:\n"
            "  --class-setup       クラスの表と二つのロール kazukko_seat と kazukko_teacher を\n"
            "                      作るか新しくします（データベースの持ち主で。何度でも）。\n"
            "  --class-pupils FILE FILE の名前（一行に一つ、または CSV "
            "の一列目）を名簿に加えます。\n"
            "  --class-plan LIST   今週のめあての段（例 6,7。空で消す）を決めます。\n"
            "  --class-cards FILE.pdf\n"
            "                      クラス全員の九九カードを、一人一ページの PDF に書きます。\n"
            "\n"
            "  -h, --help          このヘルプを表示して終わります。\n"
            "  -v, --version       版を表示して終わります。\n");
    // Both texts are written by hand and the parser's options carry no descriptions, so a new
    // option has to be added here, in the Japanese text, in Options and in addOptions.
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
        "\n"
        "A class (when kazukko/class.ini exists; --card and --export-csv then read the class):\n"
        "  --class-setup       Create or update the class's tables and the two roles\n"
        "                      kazukko_seat and kazukko_teacher (as the database's owner;\n"
        "                      safe to run again).\n"
        "  --class-pupils FILE Add the names in FILE (one a line, or a CSV's first column)\n"
        "                      to the roster.\n"
        "  --class-plan LIST   Set this week's 段 to practise (e.g. 6,7; empty clears it).\n"
        "  --class-cards FILE.pdf\n"
        "                      Write every pupil's card to one PDF, a page each.\n"
        "\n"
        "  -h, --help          Show this help and exit.\n"
        "  -v, --version       Show the version and exit.\n");
}

// The children and their answers, from the family's record or the class's server.
struct Source {
    QString where; // for messages
    QList<progress::Child> children;
    progress::Child current;
    // Takes a child's id. From the family's record it asks the store at each call; from a class it
    // looks in answers already fetched.
    std::function<QList<drill::RecordedAnswer>(qint64)> answersOf;
};

std::optional<progress::Child> childNamed(const Source& store, const QString& name) {
    // Only the wanted name is tidied; the stored ones are compared as they stand, without regard
    // to case, and the first match is taken.
    const QString wanted = progress::tidyName(name);
    for (const progress::Child& c : store.children)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

int exportCsv(const Source& store, const QString& path,
              const std::optional<progress::Child>& only) {
    QList<progress::ChildRows> rows;
    for (const progress::Child& c : store.children)
        if (!only || c.id == only->id)
            rows.append({c.name, store.answersOf(c.id)});
    if (path == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !progress::writeCsv(out, rows))
            return fail(QStringLiteral("cannot write the answers to standard output"));
        return 0;
    }
    // QSaveFile writes beside the target and puts the result in place at commit(). If opening,
    // writing or committing fails, a file already at path stays as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !progress::writeCsv(out, rows) || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    return 0;
}

// An option with a value name takes a value; one without is a plain switch. The same objects are
// used to declare the options and to ask for them later.
struct Options {
    QCommandLineOption card{QStringLiteral("card"), {}, QStringLiteral("FILE.pdf")};
    QCommandLineOption csv{QStringLiteral("export-csv"), {}, QStringLiteral("FILE")};
    QCommandLineOption child{QStringLiteral("child"), {}, QStringLiteral("NAME")};
    QCommandLineOption classSetup{QStringLiteral("class-setup")};
    QCommandLineOption classPupils{QStringLiteral("class-pupils"), {}, QStringLiteral("FILE")};
    QCommandLineOption classPlan{QStringLiteral("class-plan"), {}, QStringLiteral("LIST")};
    QCommandLineOption classCards{QStringLiteral("class-cards"), {}, QStringLiteral("FILE.pdf")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
};

// The options Qt's own application object takes (-platform wayland, a
// session manager's -session ID, ...): the window opens with them.
QList<QCommandLineOption> qtOptions() {
    QList<QCommandLineOption> out;
    // These are listed only so that parse() accepts them; Qt reads them from argv itself. Which
    // list a name is in matters: were platform among the switches below, "-platform wayland" would
    // leave wayland as a stray argument and be refused.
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

int readHome(services::ProgressStore& home, Source* out) {
    using Status = services::ProgressStore::Status;
    // Opened for reading only. Absent goes on like Ready, so a user with no record yet is told so
    // later, where a child or card is asked for, and is not given a read error here.
    switch (home.open(services::ProgressStore::Access::Read)) {
    case Status::Ready:
    case Status::Absent:
        break;
    case Status::Newer:
        return fail(QStringLiteral("%1 was made by a newer version of kazukko").arg(home.path()));
    default:
        return fail(QStringLiteral("cannot read %1: %2").arg(home.path(), home.error()));
    }
    out->where = home.path();
    out->children = home.children();
    out->current = home.currentChild();
    // Holds home by reference, so the store must live as long as answersOf is called.
    // writeFromRecord keeps both until it returns.
    out->answersOf = [&home](qint64 id) { return home.answersOf(id); };
    return 0;
}

const QString ClassConnection = QStringLiteral("kazukko-command-line");

// The class's server, or why not.
int openClass(const classroom::ClassConfig& config, QSqlDatabase* db) {
    if (!config.usable())
        return fail(config.problem);
    QString why;
    // Waiting is fine here: no window waits on it.
    if (!classroom::openClassDatabase(config, ClassConnection, 10, &why))
        return fail(QStringLiteral("cannot reach the class's server (%1): %2")
                        .arg(config.file, why.trimmed()));
    *db = QSqlDatabase::database(ClassConnection, false);
    return 0;
}

int readClass(const classroom::ClassConfig& config, Source* out) {
    QSqlDatabase db;
    if (const int code = openClass(config, &db))
        return code;
    if (classroom::schemaState(db) != classroom::SchemaState::Ready)
        return fail(QStringLiteral("the class's tables are not those of this version: run "
                                   "kazukko --class-setup with the database's owner"));
    // These tell a failed read from an empty class, which is a valid answer.
    bool rosterRead = false;
    bool answersRead = false;
    out->where = QStringLiteral("the class of %1").arg(config.file);
    out->children = classroom::roster(db, &rosterRead);
    // All answers come in one call and are sorted into a list per pupil, so writing every card
    // does not go back to the server for each child. Within a pupil the order of allAnswers is
    // kept.
    QHash<qint64, QList<drill::RecordedAnswer>> answers;
    for (const classroom::ClassAnswer& a : classroom::allAnswers(db, &answersRead))
        answers[a.pupil].append(a.answer);
    if (!rosterRead || !answersRead)
        return fail(QStringLiteral("cannot read the class: %1").arg(db.lastError().text()));
    // Captured by value: the hash has to outlive this function. QHash shares its data, so the copy
    // is cheap, and value() gives an empty list for a pupil without answers.
    out->answersOf = [answers](qint64 id) { return answers.value(id); };
    return 0;
}

// Runs the class options in a fixed order, setup, then names, then plan, whatever their order on
// the command line, so one call can prepare a new database.
int classCommand(int argc, char** argv, const QCommandLineParser& parser, const Options& o) {
    // QSqlDatabase needs an application object to find its driver; no GUI is wanted here.
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const auto config = classroom::findClassConfig();
    if (!config)
        return fail(QStringLiteral("no class is configured: kazukko/class.ini is in none of "
                                   "the configuration folders (see the README, \"In a school\")"));
    QSqlDatabase db;
    if (const int code = openClass(*config, &db))
        return code;
    QString why;
    if (parser.isSet(o.classSetup)) {
        if (!classroom::setUpClass(db, &why))
            return fail(QStringLiteral("cannot set up the class: %1").arg(why));
        std::printf("kazukko: the class's tables are ready (version %d)\n",
                    classroom::ClassSchemaVersion);
    }
    // Also run straight after a setup. Without --class-setup it stops names or a plan from going
    // into tables of another version.
    if (classroom::schemaState(db) != classroom::SchemaState::Ready)
        return fail(QStringLiteral("the class's tables are missing or of another version: run "
                                   "kazukko --class-setup with the database's owner first"));
    int code = 0;
    if (parser.isSet(o.classPupils)) {
        const QString path = parser.value(o.classPupils);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        // No result means the call as a whole failed. Names refused one by one are in
        // result->refused: the others still go in, each refusal is printed with its line, and the
        // exit code becomes 1 while a plan is still set.
        const auto result = classroom::addPupils(db, classroom::rosterLines(file.readAll()), &why);
        if (!result)
            return fail(QStringLiteral("cannot add the names: %1").arg(why));
        for (const auto& [line, problem] : result->refused)
            std::fprintf(stderr, "kazukko: %s:%d: \"%s\" is not taken: %s\n",
                         path.toLocal8Bit().constData(), line.line,
                         line.name.toLocal8Bit().constData(),
                         progress::adultProblemText(problem).toLocal8Bit().constData());
        std::printf("kazukko: %d added, %d already on the roster (%d given a reading or "
                    "number), %d refused\n",
                    result->added, result->alreadyThere, result->updated,
                    int(result->refused.size()));
        if (!result->refused.isEmpty())
            code = 1;
    }
    if (parser.isSet(o.classPlan)) {
        // An empty list is valid and differs from no list at all: it clears the plan and prints
        // "none", while text that is not a list of 段 ends here.
        const auto plan = classroom::parsePlan(parser.value(o.classPlan));
        if (!plan)
            return fail(QStringLiteral("\"%1\" is not a list of 段 from 1 to 9, such as 6,7")
                            .arg(parser.value(o.classPlan)));
        if (!classroom::setPlan(db, *plan, &why))
            return fail(QStringLiteral("cannot set the plan: %1").arg(why));
        QStringList dans;
        for (int dan : *plan)
            dans << QString::number(dan);
        std::printf("kazukko: this week's 段: %s\n",
                    dans.isEmpty() ? "none" : dans.join(u',').toLocal8Bit().constData());
    }
    return code;
}

// Finds the source, then the child, and only then writes: CSV, one card, the class's cards, each
// if asked for. A failure ends the run there, and what was written before it stays.
int writeFromRecord(int argc, char** argv, const QString& program, const QCommandLineParser& parser,
                    const Options& o) {
    // Nothing is shown: no display is needed, over ssh or from a script.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // Has GUI support, since cards are drawn with fonts; it must come after the platform is set to
    // offscreen, which it reads when constructed.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kazukko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAZUKKO_FULL_VERSION));

    Source store;
    services::ProgressStore home(services::ProgressStore::defaultPath());
    const auto config = classroom::findClassConfig();
    if (parser.isSet(o.classCards) && !config)
        return fail(QStringLiteral("no class is configured: kazukko/class.ini is in none of "
                                   "the configuration folders (see the README, \"In a school\")"));
    // A configured class takes the place of the home record entirely: when its server cannot be
    // reached the run fails, and home, though constructed, is never opened.
    if (config) {
        if (const int code = readClass(*config, &store))
            return code;
    } else if (const int code = readHome(home, &store)) {
        return code;
    }
    std::optional<progress::Child> named;
    if (parser.isSet(o.child)) {
        named = childNamed(store, parser.value(o.child));
        // Ends before anything is written, so a misspelt name never turns into an export of every
        // child.
        if (!named)
            return fail(QStringLiteral("no child named \"%1\" in %2")
                            .arg(parser.value(o.child), store.where));
    }

    if (parser.isSet(o.csv))
        if (const int code = exportCsv(store, parser.value(o.csv), named))
            return code;

    if (parser.isSet(o.card)) {
        const progress::Child who = named ? *named : store.current;
        if (who.id == 0)
            return fail(store.children.isEmpty() || !named
                            ? QStringLiteral("no record yet in %1 (name the child with --child)")
                                  .arg(store.where)
                            : QStringLiteral("no record yet in %1").arg(store.where));
        QString why;
        // Loaded only once a card is wanted, so --export-csv alone works without the plugin.
        ui::ReportsPlugin* plugin = ui::reportsPlugin(ui::reportsPluginPath(program), &why);
        if (!plugin)
            return fail(QStringLiteral("cannot load the card printer: %1").arg(why));
        const QDate today = QDate::currentDate();
        if (!plugin->writeCardPdf(progress::cardFor(who.name, store.answersOf(who.id), today),
                                  parser.value(o.card), &why))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(o.card), why));
    }

    if (parser.isSet(o.classCards)) {
        if (store.children.isEmpty())
            return fail(
                QStringLiteral("the class has no pupils yet (add them with --class-pupils)"));
        QString why;
        ui::ReportsPlugin* plugin = ui::reportsPlugin(ui::reportsPluginPath(program), &why);
        if (!plugin)
            return fail(QStringLiteral("cannot load the card printer: %1").arg(why));
        // Read once before the loop, so a run over midnight still gives each card the same day.
        const QDate today = QDate::currentDate();
        QList<progress::Card> cards;
        for (const progress::Child& c : store.children)
            cards.append(progress::cardFor(c.name, store.answersOf(c.id), today));
        if (!plugin->writeCardsPdf(cards, QStringLiteral("九九カード　クラス"),
                                   parser.value(o.classCards), &why))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(o.classCards), why));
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
    // Makes -platform one long name; the default would read it as the letters p, l, a and so on.
    // -h and -v still match, being names of their own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({o.card, o.csv, o.child, o.classSetup, o.classPupils, o.classPlan,
                       o.classCards, o.help, o.version});
    parser.addOptions(qtOptions());
    // parse() only reports, while process() would need an application object and end the program
    // by itself.
    if (!parser.parse(args))
        return fail(parser.errorText() + QStringLiteral(" (see kazukko --help)"));
    // Help comes before version, and both before the checks on combinations, so --help is answered
    // even beside options that do not go together.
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
    // The two groups open the data in different ways, one to change the class and one only to
    // read, and so exclude each other: --class-plan 6,7 with --export-csv is refused and neither
    // is done.
    const bool classWork =
        parser.isSet(o.classSetup) || parser.isSet(o.classPupils) || parser.isSet(o.classPlan);
    const bool writes = parser.isSet(o.card) || parser.isSet(o.csv) || parser.isSet(o.classCards);
    if (classWork && writes)
        return fail(QStringLiteral("--class-setup, --class-pupils and --class-plan go without "
                                   "--card, --export-csv and --class-cards"));
    if (classWork)
        return classCommand(argc, argv, parser, o);
    if (parser.isSet(o.classCards) && parser.isSet(o.child))
        return fail(QStringLiteral("--class-cards writes every pupil's card: it goes without "
                                   "--child"));
    if (!writes) {
        if (parser.isSet(o.child))
            return fail(QStringLiteral("--child goes with --card or --export-csv"));
        return std::nullopt; // Qt's own options: the window, with them
    }
    return writeFromRecord(argc, argv, program, parser, o);
}

} // namespace app
