#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// A JSON value read from text that keeps every number exactly as written:
// Qt's JSON values hold numbers as doubles or 64-bit integers, which changes
// the digits of larger or more precise ones.
struct JsonTree {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    QString text;  // a string's value, or a number as written
    std::vector<JsonTree> elements;
    // In the order first written; a repeated key keeps its first place and
    // its last value.
    std::vector<std::pair<QString, JsonTree>> members;

    // Strict JSON (RFC 8259) whose top level is an object or an array, with
    // JSON white space around it; control characters inside strings are
    // accepted as they are. Nothing on any error or beyond 1,024 levels of
    // nesting.
    static std::optional<JsonTree> parseContainer(QStringView text);
};
