#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The application a clip was copied from.
struct SourceApp {
    QString name;      // its name, "Unknown" when it has none
    QString bundleID;  // its identifier, the empty string when it has none
    QImage icon;       // null when it has none

    static constexpr int iconSize = 48;

    // The icon as 48 x 48 PNG data; nothing (with a diagnostic line) when
    // there is no icon or it cannot be encoded.
    std::optional<QByteArray> iconData() const;
};
