#pragma once
// The 九九カード on one page of any paint device: a PDF or a printer.

#include "progress/Report.h"

#include <QFont>

class QPainter;
class QRectF;

namespace reports {

// The program's gothic face (the plugin shares no code with the window).
QFont gothic(double pixels, bool bold = false);

void paintCard(QPainter& painter, const QRectF& page, const progress::Card& card);

} // namespace reports
