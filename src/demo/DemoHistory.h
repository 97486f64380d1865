#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class ModelContainer;

// A demo history of realistic clips of every kind, made in code: text, rich
// text, code in several languages (two long ones), links with stored
// previews (never fetched), images, files, colours, masked secrets; pinned,
// tagged, expiring and from several applications. For the view runner,
// tests and benchmarks.
namespace DemoHistory {

inline constexpr int defaultCount = 300;

// Adds `count` clips to `container` (one save), the newest at `now`, the
// others spread over the 60 days before it. The same count and time give
// the same history.
void fill(ModelContainer &container, int count = defaultCount, const QDateTime &now = QDateTime::currentDateTime());

// A picture drawn in code for image clips and link previews (`seed` picks
// its colours and shapes).
QImage picture(int seed, QSize size);

// Adds a dozen snippets as users keep them (collections, placeholders, quick-paste
// slots, one pinned, one untitled, one long), edited over the days before `now`.
void fillSnippets(ModelContainer &container, const QDateTime &now = QDateTime::currentDateTime());

// A few texts of the kind users collect on a paste stack.
QStringList stackTexts();

} // namespace DemoHistory
