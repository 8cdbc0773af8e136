#pragma once
// The quiz grid as a screen reader sees it: each cell alone, read by its fact
// and what it holds, and the grid's editor as the cell it writes into.

namespace ui {

// Installed by the first grid made; once is enough.
void installQuizGridAccessibility();

} // namespace ui
