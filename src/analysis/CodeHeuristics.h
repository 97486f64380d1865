#pragma once

// The classifiers behind CodeDetector::detectFromContent(), shared with its
// tests. They work on the trimmed text t (at most 8,000 characters) and its lines.

#include "CodeLanguage.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class Regex;

namespace CodeDetector {

// The pieces of a text between line breaks that are not blank after trimming
// spaces and tabs, each unchanged.
QList<QStringView> lines(QStringView text);

// Thrown by the pattern tests here when a search cannot finish (the regex
// engine gave up): the guess then answers nothing instead of reading the test
// as failed.
struct UnfinishedSearch {};

// The shared compiled expression for a constant pattern (nothing when it does
// not compile), whether it matches, and how many times, counting up to
// `limit`. The last two throw UnfinishedSearch.
std::shared_ptr<const Regex> regex(const QString &pattern, bool caseInsensitive, bool anchorsMatchLines);
bool hasMatch(const std::shared_ptr<const Regex> &re, QStringView text);
qsizetype matchCount(const QString &pattern, QStringView text, bool caseInsensitive, bool anchorsMatchLines,
                     qsizetype limit);

// Whether a line reads like a sentence, and the share of such lines.
bool isProseLine(QStringView line);
double proseLineRatio(const QList<QStringView> &lines);

bool isSQL(QStringView t, const QList<QStringView> &lines);
bool isShellLine(QStringView line);
bool isShellCommand(const QList<QStringView> &lines);
// How many of the twelve syntax markers (=>, ->, == or !=, && or ||, ::, :=,
// compound assignment, empty call, method call, argument list, assignment,
// $variable) occur in the text.
int syntaxMarkerCount(QStringView t);
// Evidence that a text is code; 4 or more means code.
int structureScore(QStringView t, const QList<QStringView> &lines);
// The share of plain words among the words of a text.
double wordRatio(QStringView text);
std::optional<CodeLanguage> languageByKeywords(QStringView lower, QStringView original);

} // namespace CodeDetector
