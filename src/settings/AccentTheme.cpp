#include "AccentTheme.h"

const QList<AccentTheme> &AccentThemes::allCases()
{
    static const QList<AccentTheme> all{AccentTheme::quill, AccentTheme::orange, AccentTheme::purple,
                                        AccentTheme::green, AccentTheme::rose,   AccentTheme::gray};
    return all;
}

QString AccentThemes::rawValue(AccentTheme accent)
{
    static const QString names[] = {QStringLiteral("quill"), QStringLiteral("orange"), QStringLiteral("purple"),
                                    QStringLiteral("green"), QStringLiteral("rose"),   QStringLiteral("gray")};
    return names[int(accent)];
}

std::optional<AccentTheme> AccentThemes::fromRawValue(QStringView raw)
{
    for (AccentTheme a : allCases())
        if (raw == rawValue(a))
            return a;
    return std::nullopt;
}
