#pragma once
// What the window was doing, taken before a restart at a new zoom and given
// to the window that replaces it.

#include "zoom/Handover.h"

namespace ui {

class TForm1;

zoom::Handover captureState(const TForm1& window);
// After the window is shown: its opening has run, this puts things back.
void restoreState(TForm1& window, const zoom::Handover& state);

} // namespace ui
