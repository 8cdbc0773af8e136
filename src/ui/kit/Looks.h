#pragma once
// Fonts, images and hint timing that make the program look and feel as it should.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QApplication;

namespace ui {

// The Japanese faces the windows are designed for, mapped to the IPA fonts
// (Noto CJK next); sizes are pixel heights.
enum class Face { PGothic, Gothic, PMincho };
QFont japaneseFont(Face face, int pixels, bool bold = false);
// The same, smaller where needed (to `smallest` at least) for `text` to
// fit `width` pixels: a long name stays whole.
QFont fittingFont(Face face, int pixels, bool bold, const QString& text, int width,
                  int smallest = 10);
// The same for text wrapped into `room`.
QFont fittingFont(Face face, int pixels, bool bold, const QString& text, QSize room,
                  int smallest = 10);

// An SVG from the program's resources ("exit.svg") drawn at a logical size,
// sharp on high-density screens too.
QPixmap svgPixmap(const QString& name, QSize size, qreal devicePixelRatio = 1.0);
QIcon svgIcon(const QString& name, QSize size);

// Application font, program icon and tooltip timing (500 ms to appear).
void applyLooks(QApplication& app);

// Whether any installed font has Japanese characters; without one every
// text of the program is drawn as boxes.
bool japaneseFontInstalled();

} // namespace ui
