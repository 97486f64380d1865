#include "CodeColorRun.h"

std::optional<CodeTokenRole> codeTokenRole(quint8 rawValue)
{
    if (rawValue > quint8(CodeTokenRole::deletion))
        return std::nullopt;
    return CodeTokenRole(rawValue);
}

QString codeTokenRoleName(CodeTokenRole role)
{
    static constexpr const char *names[] = {"plain",  "keyword", "type", "function", "string",
                                            "number", "comment", "meta", "addition", "deletion"};
    return QString::fromLatin1(names[quint8(role)]);
}
