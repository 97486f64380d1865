#pragma once

// Text recognition lives in a module of its own (Tesseract and its libraries,
// some fifty), loaded at the first recognition rather than at every launch.
// Both sides are built from this tree, so the functions take Qt types.

#include <QList>
#include <QString>

namespace TextEngine {

// A word as the engine reports it, in pixels with the origin at the top left.
struct Word {
    QString text;
    float confidence = 0;  // 0…1
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A line and its words, in the same coordinates.
struct Line {
    QString text;
    float confidence = 0;  // 0…1
    int left = 0, top = 0, right = 0, bottom = 0;
    QList<Word> words;
};

// An 8-bit grey image and how to read it.
struct Image {
    const unsigned char *bits = nullptr;
    int width = 0, height = 0, bytesPerLine = 0;
    int dotsPerInch = 96;
    bool invert = false;  // also try light text on a dark ground
};

// The module's functions, looked up by these names.
// Starts an engine reading `languages` (engine codes joined by "+", as "spa+eng");
// nullptr and a reason when it cannot start.
using Start = void *(*)(const QString &languages, QString *failure);
using Recognize = bool (*)(void *engine, const Image &image, bool (*cancelled)(), QList<Line> *lines);
using End = void (*)(void *engine);
inline constexpr char startName[] = "qb_text_engine_start";
inline constexpr char recognizeName[] = "qb_text_engine_recognize";
inline constexpr char endName[] = "qb_text_engine_end";

} // namespace TextEngine
