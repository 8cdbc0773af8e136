/*
 * Finds the reports plugin beside the program and loads it through one static loader, handing out
 * the interface its root object implements.
 */
#include "ReportsPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace ui {

ReportsPlugin* reportsPlugin(const QString& path, QString* error) {
    // Loaded once and kept for the life of the program.
    static QPluginLoader loader;
    if (loader.fileName() != QFileInfo(path).absoluteFilePath()) {
        if (loader.isLoaded())
            loader.unload();
        loader.setFileName(path);
    }
    QObject* instance = loader.instance();
    // A failed load gives a null instance, which casts to null, so callers need only test the
    // returned pointer.
    auto* plugin = qobject_cast<ReportsPlugin*>(instance);
    if (!plugin && error)
        *error = loader.errorString();
    return plugin;
}

QString reportsPluginPath(const QString& programPath) {
    return QFileInfo(programPath).absoluteDir().filePath(QStringLiteral("kazukko-reports.so"));
}

} // namespace ui
