#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The kinds of token the code view colours. The raw values are stable.
enum class CodeTokenRole : quint8 {
    plain = 0,
    keyword = 1,
    type = 2,
    function = 3,
    string = 4,
    number = 5,
    comment = 6,
    meta = 7,
    addition = 8,
    deletion = 9,
};

// The role of a raw value, or nothing for 10 and above.
std::optional<CodeTokenRole> codeTokenRole(quint8 rawValue);
// "plain", "keyword", ... (tests and diagnostics).
QString codeTokenRoleName(CodeTokenRole role);

// A range of the shown code, in UTF-16 units, with the role of its text.
struct CodeColorRun {
    qsizetype location = 0;
    qsizetype length = 0;
    CodeTokenRole role = CodeTokenRole::plain;

    qsizetype end() const { return location + length; }
    bool operator==(const CodeColorRun &) const = default;
};

using CodeColorRuns = QList<CodeColorRun>;
