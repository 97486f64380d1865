#pragma once

#include "ThemeModel.h"

#include <QStringList>

#include <optional>
#include <variant>

// A theme read from a file.
struct ThemeImportResult {
    CustomTheme theme;           // with a new id
    QString fileName;            // as the caller passed it
    int providedCount = 0;       // slots that gave both "light" and "dark"
};

// Why a theme file was refused, with the offending line where one was found.
struct ThemeImportError {
    QString message;
    QString fileName;
    std::optional<int> line;     // 1-based
    QStringList snippet;         // the line with up to one line before and after
    std::optional<int> highlight;  // 0-based position of the line in `snippet`
};

using ThemeImportOutcome = std::variant<ThemeImportResult, ThemeImportError>;

// Reads theme files ("format" "quillbox-theme", "version" 1).
namespace ThemeParser {

// Larger files are refused before they are parsed: a theme file of the
// longest name and every slot is a few kilobytes.
inline constexpr qsizetype maxFileSize = 64 * 1024;
// Names are cut to this many characters.
inline constexpr qsizetype maxNameLength = 100;

// Never throws; every refusal is a ThemeImportError with the message the
// user sees.
ThemeImportOutcome parse(const QByteArray &data, const QString &fileName);

} // namespace ThemeParser
