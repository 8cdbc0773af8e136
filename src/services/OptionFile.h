#pragma once
// The effect option, kept as "effect" in section "Option" of an INI file
// named after the executable.

#include <QString>

namespace services {

// "/opt/kazukko/kazukko" → "/opt/kazukko/kazukko.ini"; "x/a.b.exe" → "x/a.b.ini".
QString optionFilePath(const QString& executablePath);

// Missing file, section or key, or an unparsable value: off.
bool readEffect(const QString& iniPath);

// Writes "effect=1" or "effect=0" and keeps every other byte of the file.
// A new file is "[Option]\neffect=N\n". Throws Error when it cannot be written.
void writeEffect(const QString& iniPath, bool on);

} // namespace services
