/*
 * Runs three test classes in turn in one executable and returns the sum of their failures, so 0
 * means that all passed.
 */
#include <QCoreApplication>
#include <QTest>

int runFactTableTests(int argc, char** argv);
int runQuizSheetTests(int argc, char** argv);
int runTextServiceTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runFactTableTests(argc, argv);
    failures += runQuizSheetTests(argc, argv);
    failures += runTextServiceTests(argc, argv);
    return failures;
}
