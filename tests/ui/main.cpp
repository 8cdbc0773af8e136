/*
 * Runs the user interface suites one after another in one process, all under a single
 * ui::Application because Qt allows only one at a time, and returns the sum of their results.
 */
#include "ui/kit/Application.h"

#include <QTest>

int runMainWindowTests(int argc, char** argv);
int runQuizPageTests(int argc, char** argv);
int runAboutBoxTests(int argc, char** argv);
int runKeyboardTests(int argc, char** argv);
int runKenteiTests(int argc, char** argv);
int runZoomTests(int argc, char** argv);
int runFamilyTests(int argc, char** argv);
int runTextFitTests(int argc, char** argv);
int runEarsTests(int argc, char** argv);

int main(int argc, char** argv) {
    ui::Application app(argc, argv); // the real error handler
    int failures = 0;
    // A suite that fails does not stop the ones after it.
    failures += runMainWindowTests(argc, argv);
    failures += runQuizPageTests(argc, argv);
    failures += runAboutBoxTests(argc, argv);
    failures += runKeyboardTests(argc, argv);
    failures += runKenteiTests(argc, argv);
    failures += runZoomTests(argc, argv);
    failures += runFamilyTests(argc, argv);
    failures += runTextFitTests(argc, argv);
    failures += runEarsTests(argc, argv);
    return failures;
}
