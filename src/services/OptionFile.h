#pragma once
// The effect option, kept as "effect" in section "Option" of an INI file
// named after the executable.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace services {

// "/opt/kazukko/kazukko" → "/opt/kazukko/kazukko.ini"; "x/a.b.exe" → "x/a.b.ini".
QString optionFilePath(const QString& executablePath);

// Where the option is kept: beside the program when that folder can be
// written or the file is already there (a portable copy, a build folder);
// otherwise in the user's configuration folder, CONFIG_HOME/kazukko/, as
// for a program installed system-wide.
QString optionFileLocation(const QString& executablePath, const QString& configHome,
                           const std::function<bool(const QString& folder)>& folderWritable);
QString optionFileLocation(const QString& executablePath, const QString& configHome);

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
QString userConfigHome();

// A key's value, trimmed; nothing when the file, section or key is missing.
// Section and key names ignore case; the first matching section counts.
std::optional<QString> readValue(const QString& iniPath, const QByteArray& section,
                                 const QByteArray& key);

// Missing file, section or key, or an unparsable value: off.
bool readEffect(const QString& iniPath);

// Writes "effect=1" or "effect=0" and keeps every other byte of the file.
// A new file is "[Option]\neffect=N\n". A missing folder is made only when
// asked (the user's configuration folder); beside the program it never is.
// Throws Error when it cannot be written.
enum class MissingFolder { Fail, Make };
void writeEffect(const QString& iniPath, bool on, MissingFolder missing = MissingFolder::Fail);

// Any key, written the same way: every other byte kept, a missing section
// added at the end.
void writeValue(const QString& iniPath, const QByteArray& section, const QByteArray& key,
                const QByteArray& value, MissingFolder missing = MissingFolder::Fail);

// The window's zoom in percent, "zoom" in a section of its own, "View", so
// that "Option" stays as it is. Missing, empty or not a whole percent from
// 100 to 400: 100.
int readZoom(const QString& iniPath);
void writeZoom(const QString& iniPath, int percent, MissingFolder missing = MissingFolder::Fail);
// Whether the window was left maximised, "maximized" in "View"; the zoom is
// then the one it has when it is not.
bool readMaximized(const QString& iniPath);
void writeView(const QString& iniPath, int percent, bool maximized,
               MissingFolder missing = MissingFolder::Fail);

} // namespace services
