#pragma once

#include "DynamicColor.h"

#include <QString>

#include <array>
#include <optional>

// The display kind of a clip: plain and rich text share one kind, and text
// in which a programming language is recognised shows as code.
class QBContentKind
{
public:
    enum Value : quint8 { text, link, image, code, file, color };
    constexpr QBContentKind(Value v) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    static std::optional<QBContentKind> fromRawValue(const QString &raw);
    static const std::array<QBContentKind, 6> &allCases();

    // Colours of the theme in force: symbols and tiles, pale background, and
    // text written on that background.
    DynamicColor fg() const;
    DynamicColor bg() const;
    DynamicColor textColor() const;

    // Code and colours read in the monospaced font.
    constexpr bool isMonospaced() const { return m_value == code || m_value == color; }

    // The symbol and label of badges and tiles.
    QString symbol() const;
    QString label() const;

private:
    Value m_value;
};
