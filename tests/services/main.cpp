/*
 * Runs three test suites in turn under one QCoreApplication and returns the sum of their results
 * as the exit code.
 */
#include <QCoreApplication>

int runOptionFileTests(int argc, char** argv);
int runSoundPlayerTests(int argc, char** argv);
int runProgressStoreTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runOptionFileTests(argc, argv);
    failures += runSoundPlayerTests(argc, argv);
    failures += runProgressStoreTests(argc, argv);
    return failures;
}
