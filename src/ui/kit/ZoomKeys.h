#pragma once
// The zoom's keys, known to the window that zooms and to whatever stops at
// any key but must let a zoom through.

#include <QKeySequence>
#include <QList>

#include <utility>

namespace ui {

enum class ZoomKey { In, Out, Reset, Fit };

QList<std::pair<QKeySequence, ZoomKey>> zoomKeys();
bool isZoomKey(QKeyCombination key);

} // namespace ui
