#pragma once

#include "DetectorKind.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

class ClipboardItem;
class Regex;

// A compiled pattern with a short label naming what it finds.
struct LabelledPattern {
    std::shared_ptr<const Regex> regex;
    QString label;
};

// Pure detectors for sensitive and structured data in clip text. Analysis
// never fails: a detector answers with a summary or nothing. Every function is
// safe to call from any thread; patterns and tables are built once.
namespace ContentDetector {

// Runs exactly one detector on the text. Nothing found while a search could
// not finish (out of time, or the regex engine gave up) leaves the answer
// open: `*unfinished` tells that apart from a plain "not found".
std::optional<DetectorMatch> detect(DetectorKind kind, QStringView text, bool *unfinished = nullptr);

// Compiles every pattern the detectors use, once: the first compile of the
// process also loads the regular-expression engine's data, which takes
// hundreds of milliseconds on a busy machine. Called on a worker before the
// first clip is scanned (prepareInBackground()), so that no scan on the main
// thread waits for it. Later calls return at once.
void compilePatterns();
// Starts compilePatterns() on a worker, once per process; returns at once
// with the compile under way (or done).
QFuture<void> prepareInBackground();
// compilePatterns() has finished.
bool patternsCompiled();

// The fourteen patterns that decide whether a new clip is masked automatically.
const QList<LabelledPattern> &sensitivePatterns();
// Tests the sensitive rows in order and stops at the first that matches.
bool isSensitive(QStringView text);

// The twelve API-key and token patterns, in order (the first match names it).
const QList<LabelledPattern> &apiKeyPatterns();
// Vendor token prefixes kept visible by maskedPreview, longest first where one
// begins another.
const QStringList &maskPrefixes();

// The password heuristic on an already trimmed text.
bool looksLikePassword(QStringView trimmedText);
// Bits per character (grapheme cluster); 0 for an empty text.
double shannonEntropy(QStringView text);
// Bullet rendering of a secret: the last four digits of a card number, a known
// vendor prefix, or twelve bullets.
QString maskedPreview(QStringView text);
// The masked rendering of a clip's text, else of its `preview`.
QString maskedText(const ClipboardItem &item);

// Luhn check over a text of digits; any character without a digit value fails.
bool luhn(QStringView digits);
// ISO 13616 mod 97-10 check of an upper-cased IBAN.
bool ibanChecksumValid(QStringView iban);

// Query-parameter names (lower case) that only track; every name beginning
// "utm_" tracks too.
const QSet<QString> &trackingParameterNames();
bool isTrackingParameter(QStringView name);

// One link without its tracking parameters; the text itself when it has none
// or does not parse.
QString cleanURL(const QString &url);
// The text with every link in it cleaned; punctuation that follows a link in
// running text stays in place.
QString stripTrackingParameters(const QString &text);

} // namespace ContentDetector
