#pragma once
// A line edit whose text keeps a bold font's weight at every zoom. The IPA
// fonts have no bold face: their bold is each glyph thickened as it is
// cached, and a glyph larger than the cache takes (64 px) is drawn from its
// plain outline, thin. Past that size the text is thickened here.

#include <QLineEdit>

namespace ui {

class BoldEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
