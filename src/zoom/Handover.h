#pragma once
// What the window hands over to the program that takes its place when the
// zoom changes: the page, the quiz sheet with its marks, the sound setting
// and the けんてい page. It travels as JSON in the environment, so it is read
// back strictly: anything out of shape is dropped whole.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace zoom {

inline constexpr const char* HandoverVariable = "KAZUKKO_HANDOVER";

struct Handover {
    int zoom = 100; // the zoom to start at
    // False when only the zoom is handed over: a start whose stored zoom did
    // not fit its screen begins again, as a fresh start, at one that does.
    bool restore = true;
    int page = 0;        // 0 to 3
    bool effect = false; // the sound setting, even when it could not be stored
    // The quiz cells [col][row] without the headers, as typed or marked.
    std::array<std::array<QString, 9>, 9> cells{};
    bool checkEnabled = true; // "こたえ" is off after a solved sheet
    QString result;           // the line under the quiz buttons
    QString practiceLine;     // the practice page's answer box
    int gridCol = 1;          // the quiz grid's current cell
    int gridRow = 1;
    QString focus;           // objectName of the control with the focus, or empty
    int kenteiMode = 0;      // drill::Mode as a number (not review)
    int kenteiRoundDan = -1; // -1 no round; 0 a にがて review; 1 to 9 a 段
    int kenteiRoundMode = 0;

    bool operator==(const Handover&) const = default;
};

QByteArray toJson(const Handover& state);
std::optional<Handover> fromJson(const QByteArray& json);

} // namespace zoom
