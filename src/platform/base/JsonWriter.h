#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QJsonValue>

// Writes JSON in the byte layouts some files fix: pretty output has two spaces
// of indentation per level, one member or element per line and " : " between
// key and value. Empty arrays and objects are written "[]" and "{}".
// Reading goes through Qt's JSON parser, or JsonTree where numbers must keep
// their digits.
namespace JsonWriter {

struct Options {
    bool pretty = true;
    bool sortedKeys = true;
    bool escapeSlashes = false;  // write "/" as "\/"
};

QByteArray write(const QJsonValue &value, const Options &options = {});
// The same for a tree read from text: every number is written as it was read.
QByteArray write(const JsonTree &value, const Options &options = {});

// A number as Foundation writes it: integral values without a fraction,
// others in the shortest form that reads back the same.
QByteArray formatNumber(double value);

} // namespace JsonWriter
