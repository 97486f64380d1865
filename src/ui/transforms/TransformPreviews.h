#pragma once

#include "analysis/TextTransform.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

// What the transform picker shows of each transform over one clip text:
// whether it applies, and its result cut to what the preview box shows with
// the counts of the whole result. Short texts are worked out at once; on a
// long text the work runs on a thread of its own, one transform at a time,
// the one asked for last first, and `ready` tells when a result is in, so a
// preview never holds up typing. Work still running when this goes away runs
// to its end on its own and is dropped.
class TransformPreviews : public QObject
{
    Q_OBJECT
public:
    // Texts up to this many UTF-16 units are worked out at once.
    static constexpr qsizetype syncLimit = 20000;
    // Characters of a result the preview box shows.
    static constexpr qsizetype shownCharacters = 400;

    struct Result {
        QString shown;          // the first characters of the result
        qsizetype lines = 0;    // of the whole result
        qsizetype characters = 0;
    };

    explicit TransformPreviews(const QString &text, QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    bool isLong() const { return m_text.size() > syncLimit; }

    // Whether the transform applies, once known; a long text's answers come
    // in together (`ready`).
    std::optional<bool> knownApplicable(TextTransform t) const;
    // Whether it applies, worked out now when not known yet.
    bool applicable(TextTransform t);

    // The counts of the text itself, once known.
    std::optional<Result> before() const;
    // The result of a transform: at once for a short text; for a long one
    // nothing until it is in (asking starts the work).
    std::optional<Result> result(TextTransform t);

Q_SIGNALS:
    void ready();

private:
    struct Facts {
        std::array<bool, 24> applicable{};
        Result before;
    };
    static Facts factsOf(const QString &text);
    static Result resultOf(const QString &text);
    void startNext();
    void finish(std::optional<TextTransform> t, const Result &result, const std::optional<Facts> &facts);

    QString m_text;
    std::optional<Facts> m_facts;
    std::array<std::optional<bool>, 24> m_applicable;
    QHash<int, Result> m_results;
    std::optional<TextTransform> m_wanted;
    bool m_busy = false;
};
