#pragma once
// The effect option, kept as "effect" in section "Option" of an INI file
// named after the executable.

#include <QString>

namespace services {

#include <functional>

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

// Missing file, section or key, or an unparsable value: off.
bool readEffect(const QString& iniPath);

// Writes "effect=1" or "effect=0" and keeps every other byte of the file.
// A new file is "[Option]\neffect=N\n". A missing folder is made only when
// asked (the user's configuration folder); beside the program it never is.
// Throws Error when it cannot be written.
enum class MissingFolder { Fail, Make };
void writeEffect(const QString& iniPath, bool on, MissingFolder missing = MissingFolder::Fail);

} // namespace services
