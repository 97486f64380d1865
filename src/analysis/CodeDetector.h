#pragma once

#include "CodeLanguage.h"

#include <QStringList>
#include <QStringView>

#include <optional>

class ClipboardItem;

// Decides whether a text clip is source code and in which language: first by
// the file extension or file name it came with, then by its text.
namespace CodeDetector {

// Texts up to this size are judged by their content, larger ones by their preview.
constexpr qint64 maxContentBytes = 8192;

// The clip's language, remembered per clip until its content, type, file
// extension, file name or preview change. Main thread only.
std::optional<CodeLanguage> cachedLanguage(const ClipboardItem &item);
// The clip's language, computed afresh. Only plain and rich text clips have one.
std::optional<CodeLanguage> detectLanguage(const ClipboardItem &item);

std::optional<CodeLanguage> detectFromExtension(QStringView extension);
std::optional<CodeLanguage> detectFromFilename(QStringView name);
// The language of a text, or nothing for prose and unrecognised text.
std::optional<CodeLanguage> detectFromContent(QStringView text);

// How many of the keywords (each lower-cased) occur in the lower-cased text;
// each keyword counts once however often it occurs.
int countKeywords(QStringView lowerText, const QStringList &keywords);

} // namespace CodeDetector
