#pragma once

#include <QString>
#include <QStringView>

// The code view's text and measures. Characters are user-perceived
// characters; lengths of the shown text are UTF-16 units.
namespace CodeText {

// The text the code view shows: at most maxLines × maxLineLength characters
// of `code` are read, tabs become four spaces, every line break ends a line
// (a carriage return and line feed together end one line), at most
// `maxLines` lines are kept, a line longer than `maxLineLength` characters is
// cut and ends in "…", and the lines are joined with line feeds.
QString prepare(QStringView code, int maxLines, int maxLineLength);

// The digits the gutter makes room for: those of startLine + lineCount (one
// more than the last number shown), at least 2.
int gutterDigits(int startLine, int lineCount);
// The widths of the gutter and of a line number in it.
inline qreal gutterWidth(int digits) { return digits * 8 + 10 + 14; }
inline qreal labelWidth(int digits) { return digits * 8 + 10; }

// The height of every line of code.
inline constexpr qreal lineHeight = 20;

} // namespace CodeText
