#pragma once
// Runs one test class of an executable that holds several. When functions are
// named on the command line, a class that has none of them is skipped, so
// `test_ui editingKeys` runs just that function and passes.

#include <QMetaMethod>
#include <QObject>
#include <QTest>

namespace testing {

inline int run(QObject& test, int argc, char** argv) {
    bool named = false;
    bool ours = false;
    for (int k = 1; k < argc; ++k) {
        const QByteArray arg(argv[k]);
        if (arg.startsWith('-')) {
            if (arg == "-o" || arg == "-maxwarnings" || arg == "-eventdelay" ||
                arg == "-keydelay" || arg == "-mousedelay")
                ++k; // the option's value
            continue;
        }
        named = true;
        const qsizetype colon = arg.indexOf(':'); // "function:data tag"
        const QByteArray function = colon < 0 ? arg : arg.left(colon);
        const QMetaObject* meta = test.metaObject();
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m)
            ours = ours || meta->method(m).name() == function;
    }
    return named && !ours ? 0 : QTest::qExec(&test, argc, argv);
}

} // namespace testing
