/*
 * Reads and changes single options in an INI file, keeping the user's other lines, byte-order mark
 * and line endings. Reading and writing both go through splitLines and findOption, so they agree
 * on which line holds an option. Nothing is cached: each read opens the file anew, and each write
 * loads it, alters or adds one line and saves the whole. A file that cannot be read gives no
 * value, whereas a failed write throws Error.
 */
#include "OptionFile.h"

#include "Error.h"
#include "facts/TextServices.h"
#include "zoom/Zoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

#include <optional>
#include <vector>

namespace services {

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

struct Line {
    QByteArray text; // without its line ending
    QByteArray eol;  // "\r\n", "\n" or empty for a last line without one
};

// Text and eol of all lines, put together again, give back the same bytes, which writeValue relies
// on. "a\r\nb" becomes a with "\r\n" and b with an empty eol. A final newline adds no empty line
// after it, and a lone "\r" stays in the text.
std::vector<Line> splitLines(const QByteArray& data) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({data.mid(start), {}});
            break;
        }
        // The test against start keeps the look back inside this line.
        const bool crlf = nl > start && data[nl - 1] == '\r';
        lines.push_back({data.mid(start, nl - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

// Takes what stands between the brackets, trimmed, and ignores the rest: " [ View ] x" gives View.
// A line without its closing bracket is no header and counts as an ordinary line.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The whole trimmed text before the first = must match, so a line such as ";effect=1" is not taken
// for effect.
bool isKeyLine(const QByteArray& line, const QByteArray& key) {
    const qsizetype eq = line.indexOf('=');
    return eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// Where the option lives: the section's header line, the line after its last
// non-blank line, and the key's line if present.
struct Place {
    std::optional<std::size_t> header;
    std::size_t insertAt = 0;
    std::optional<std::size_t> key;
};

// For "[View]", "zoom=120", an empty line and "[Option]", asking for View gives header 0 and
// insertAt 2, so a new key lands above the empty line that parts the sections.
Place findOption(const std::vector<Line>& lines, const QByteArray& section, const QByteArray& key) {
    Place place;
    bool inside = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (const auto name = sectionName(lines[n].text)) {
            if (inside)
                break; // the first matching section is the one that counts
            inside = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inside) {
                place.header = n;
                place.insertAt = n + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!lines[n].text.trimmed().isEmpty())
            place.insertAt = n + 1;
        // The first of several equal keys counts, for reading and for writing.
        if (!place.key && isKeyLine(lines[n].text, key))
            place.key = n;
    }
    return place;
}

QByteArray withoutBom(const QByteArray& data) {
    return data.startsWith(Bom) ? data.mid(Bom.size()) : data;
}

[[noreturn]] void cannotWrite(const QString& iniPath) {
    const QString full = QDir::toNativeSeparators(QFileInfo(iniPath).absoluteFilePath());
    throw Error(full + QStringLiteral(" に書き込めません"));
}

} // namespace

QString optionFilePath(const QString& executablePath) {
    const QFileInfo info(executablePath);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return info.absoluteDir().filePath(name + QStringLiteral(".ini"));
}

// An option file already beside the program is used without asking whether it can be written. The
// folder is tested only when there is none, and the user's folder is the last choice.
QString optionFileLocation(const QString& executablePath, const QString& configHome,
                           const std::function<bool(const QString& folder)>& folderWritable) {
    const QString beside = optionFilePath(executablePath);
    const QFileInfo info(beside);
    if (info.exists() || folderWritable(info.absolutePath()))
        return beside;
    return QDir(configHome).filePath(QStringLiteral("kazukko/") + info.fileName());
}

QString optionFileLocation(const QString& executablePath, const QString& configHome) {
    return optionFileLocation(executablePath, configHome, [](const QString& folder) {
        return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    });
}

QString userConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG convention asks.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::home().filePath(QStringLiteral(".config"));
}

// A key with nothing after its = gives an empty string. No value at all means that the file could
// not be opened or the key is not there.
std::optional<QString> readValue(const QString& iniPath, const QByteArray& section,
                                 const QByteArray& key) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::vector<Line> lines = splitLines(withoutBom(file.readAll()));
    const Place place = findOption(lines, section, key);
    if (!place.key)
        return std::nullopt;
    const QByteArray& line = lines[*place.key].text;
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
}

// A missing value, and one that parseInt32 cannot read, both count as off.
bool readEffect(const QString& iniPath) {
    const std::optional<QString> value = readValue(iniPath, "Option", "effect");
    // parseInt32 takes "0x"/"0X" as hexadecimal as well as the other forms.
    return value && facts::parseInt32(*value).value_or(0) != 0;
}

void writeEffect(const QString& iniPath, bool on, MissingFolder missing) {
    writeValue(iniPath, "Option", "effect", on ? "1" : "0", missing);
}

int readZoom(const QString& iniPath) {
    return zoom::parsePercent(readValue(iniPath, "View", "zoom").value_or(QString()));
}

void writeZoom(const QString& iniPath, int percent, MissingFolder missing) {
    writeValue(iniPath, "View", "zoom", QByteArray::number(percent), missing);
}

bool readMaximized(const QString& iniPath) {
    const std::optional<QString> value = readValue(iniPath, "View", "maximized");
    return value && facts::parseInt32(*value).value_or(0) != 0;
}

// Makes up to two separate saves. If the first throws, the maximized line is left as it was. An
// existing line is set to 0 rather than removed.
void writeView(const QString& iniPath, int percent, bool maximized, MissingFolder missing) {
    writeZoom(iniPath, percent, missing);
    // A window never maximised leaves no line for it.
    if (maximized || readValue(iniPath, "View", "maximized"))
        writeValue(iniPath, "View", "maximized", maximized ? "1" : "0", missing);
}

// Replaces the value of an existing key, or adds the key to its section, or adds both at the end.
// An empty or missing file gets "[Option]", then "effect=1".
void writeValue(const QString& iniPath, const QByteArray& section, const QByteArray& key,
                const QByteArray& value, MissingFolder missing) {
    QByteArray data;
    QFile existing(iniPath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            cannotWrite(iniPath); // never replace a file we could not read
        data = existing.readAll();
        existing.close();
    }
    const bool bom = data.startsWith(Bom);
    std::vector<Line> lines = splitLines(withoutBom(data));
    // New lines take the ending of the first line that has one, so a "\r\n" file stays uniform.
    // Plain "\n" serves an empty file.
    QByteArray eol = "\n";
    for (const Line& line : lines) {
        if (!line.eol.isEmpty()) {
            eol = line.eol;
            break;
        }
    }

    const Place place = findOption(lines, section, key);
    if (place.key) {
        QByteArray& text = lines[*place.key].text;
        // Keeps the key's spelling and the blanks after the =, then replaces all the rest of the
        // line: "Effect = 0" becomes "Effect = 1".
        qsizetype start = text.indexOf('=') + 1;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        text = text.left(start) + value;
    } else {
        // Gives a last line its missing ending before something follows it. Without this,
        // "zoom=100" and a new key would run together on one line.
        const auto terminate = [&](std::size_t n) {
            if (n < lines.size() && lines[n].eol.isEmpty())
                lines[n].eol = eol;
        };
        std::size_t at = place.insertAt;
        if (!place.header) {
            if (!lines.empty())
                terminate(lines.size() - 1);
            lines.push_back({"[" + section + "]", eol});
            at = lines.size();
        } else {
            // The header was found, so insertAt is at least 1 and at - 1 is a valid line.
            terminate(at - 1);
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{key + "=" + value, eol});
    }

    QByteArray out = bom ? Bom : QByteArray();
    for (const Line& line : lines)
        out += line.text + line.eol;

    // The user's configuration folder may not exist yet.
    const QString folder = QFileInfo(iniPath).absolutePath();
    if (missing == MissingFolder::Make && !QFileInfo::exists(folder) && !QDir().mkpath(folder))
        cannotWrite(iniPath);

    // Write beside and rename, so a crash leaves the old file or the new one.
    QSaveFile file(iniPath);
    // If no new file can be made beside the old one, Qt writes straight into the old file, with no
    // rename.
    file.setDirectWriteFallback(true);
    // The steps run in this order and stop at the first failure, so commit() is reached only after
    // every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        cannotWrite(iniPath);
}

} // namespace services
