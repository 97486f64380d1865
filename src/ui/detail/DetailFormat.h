#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Small texts of the pane's leaf views, for QML.
class DetailFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Playback time: "0:00", "1:05", "62:05" (minutes not limited); a value
    // that is not finite reads "0:00".
    Q_INVOKABLE static QString formatTime(double seconds);

    // Rich text (HTML) for the scrolling text view, sized in pixels as all
    // other text: a run's points count as pixels, runs smaller than 12
    // become 13 in their own face, runs without a font 13-pixel monospaced;
    // a table whose lines its cells draw gets them drawn by the table;
    // colours, links and everything else are kept.
    Q_INVOKABLE static QString prepareRichText(const QString &html);
};
