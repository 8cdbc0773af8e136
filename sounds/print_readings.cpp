// Prints one line per voice, "voice file<TAB>reading", for the sound generator,
// so the voices speak exactly the readings the program shows: the 81 facts,
// then the 81 questions of けんてい.
#include "drill/Drill.h"
#include "facts/Facts.h"

#include <cstdio>

int main() {
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            std::printf("%s\t%s\n", facts::voiceFileName(i, j).toUtf8().constData(),
                        facts::reading(i, j).toUtf8().constData());
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            std::printf("%s\t%s\n", drill::questionVoiceFileName(i, j).toUtf8().constData(),
                        drill::questionReading(i, j).toUtf8().constData());
    return 0;
}
