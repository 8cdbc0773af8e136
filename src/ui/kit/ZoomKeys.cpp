#include "ZoomKeys.h"

namespace ui {

QList<std::pair<QKeySequence, ZoomKey>> zoomKeys() {
    const auto ctrl = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier, key));
    };
    const auto keypad = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
    };
    // "+" sits on a shifted key on most layouts, and on the keypad; on a
    // Japanese keyboard it is Shift+;, and Ctrl+; zooms in as in a browser.
    return {
        {ctrl(Qt::Key_Plus), ZoomKey::In},
        {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus)),
         ZoomKey::In},
        {ctrl(Qt::Key_Equal), ZoomKey::In},
        {keypad(Qt::Key_Plus), ZoomKey::In},
        {ctrl(Qt::Key_Semicolon), ZoomKey::In},
        {ctrl(Qt::Key_Minus), ZoomKey::Out},
        {keypad(Qt::Key_Minus), ZoomKey::Out},
        {ctrl(Qt::Key_0), ZoomKey::Reset},
        {keypad(Qt::Key_0), ZoomKey::Reset},
        {QKeySequence(Qt::Key_F11), ZoomKey::Fit},
    };
}

bool isZoomKey(QKeyCombination key) {
    for (const auto& entry : zoomKeys())
        if (entry.first[0] == key)
            return true;
    return false;
}

} // namespace ui
