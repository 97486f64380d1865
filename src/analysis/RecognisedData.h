#pragma once

#include "OCRService.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

// Web addresses, e-mail addresses and phone numbers in the text read from a
// picture, found word by word so that each can be marked where it stands.
namespace RecognisedData {

enum class Kind { link, email, phone };

struct Found {
    Kind kind = Kind::link;
    QString text;  // as read, without the punctuation around it
    QUrl url;      // the address to open: https://…, mailto:…; empty for a phone number
    int line = 0;  // index into the lines
    int firstWord = 0;  // index into the line's words
    int lastWord = 0;

    bool operator==(const Found &) const = default;
};

// What the lines' words hold, line by line, left to right. A phone number may
// span words ("+1 555 123 4567"); an address is one word.
QList<Found> find(const QList<OCRLine> &lines);

// A word without the punctuation that surrounds an address in prose: opening
// brackets and quotes before it, sentence punctuation and unmatched closing
// brackets after it.
QStringView withoutSurroundingPunctuation(QStringView word);

} // namespace RecognisedData
