#pragma once
// The 九九カード on one page of any paint device: a PDF or a printer.

#include "report/Report.h"

class QPainter;
class QRectF;

namespace reports {

void paintCard(QPainter& painter, const QRectF& page, const report::Card& card);

} // namespace reports
