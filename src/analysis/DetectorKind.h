#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One of the eleven content detectors. The raw value (the case name) is what
// rule conditions store; it also serves as the id.
class DetectorKind
{
public:
    enum Value : quint8 {
        password,
        apiKey,
        privateKey,
        jwt,
        creditCard,
        oneTimeCode,
        email,
        phone,
        iban,
        trackingURL,
        privateIP,
    };

    constexpr DetectorKind(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Every kind, in the fixed order above.
    static const QList<DetectorKind> &allCases();
    // The order in which list tiles ask the detectors: ten kinds, strongest
    // secrets first; tracking links are never shown as a tile.
    static const QList<DetectorKind> &tileOrder();
    // Exact, case-sensitive; nothing for any other text.
    static std::optional<DetectorKind> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;               // rule condition row
    QString menuTitle() const;           // rule editor menus
    QString summaryName() const;         // one-line rule summaries
    QString negativeDescription() const; // live-test line when nothing matched
    QString symbol() const;              // symbol name of the detector tile

    // JSON form: the raw value as a string. Any other value decodes to nothing.
    QJsonValue toJson() const { return rawValue(); }
    static std::optional<DetectorKind> fromJson(const QJsonValue &value);

private:
    Value m_value;
};

inline size_t qHash(DetectorKind kind, size_t seed = 0) { return qHash(int(DetectorKind::Value(kind)), seed); }

// The result of one detector run: the kind that was asked for and a one-line
// description of what was found.
struct DetectorMatch {
    DetectorKind kind;
    QString summary;

    bool operator==(const DetectorMatch &o) const { return kind == o.kind && summary == o.summary; }
};
