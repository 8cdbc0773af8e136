#pragma once
// Boxes answered at once for the benchmarks: errors go to stderr, nothing waits.

#include "ui/Dialogs.h"

#include <cstdio>

class QuietDialogs final : public ui::Dialogs {
public:
    void errorBox(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void messageBox(const QString&) override {}
    void beep() override {}
};
