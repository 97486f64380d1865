#pragma once

#include "analysis/OCRService.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A picture of text and a QR code whose words stand at known places (with a
// web address, a mail address and a phone number among them), and
// the analysis that reads it, for the image-text views, their tests and the
// view runner.
namespace DemoImageText {

struct TextSample {
    struct Word {
        QString text;
        QRectF box;  // the ink, in pixels from the top left
        int line = 0;
    };
    QImage image;
    QList<Word> words;  // in reading order
    QStringList lines;  // the words of each line joined by blanks
    QString codePayload;
    QRectF codeBox;     // the QR code with its quiet zone, in pixels
};
TextSample sample();

// What an analysis of the sample gives, made from its known places.
OCRResult analysis();

} // namespace DemoImageText
