#pragma once

#include "ClipboardItem.h"
#include "PersistentModel.h"
#include "Predicate.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringMatcher>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// A user-named group of clips: the clips added by hand plus, when the
// collection has filters, every clip that passes all of them. Membership is
// computed over the clips the caller passes; nothing is cached.
class SmartCollection final : public PersistentModel
{
public:
    enum FieldIndex : int {
        Id, Name, Icon, ColorHex, CreatedAt, FilterContentType, FilterSourceApp, FilterTag, FilterTextPattern,
        FilterDaysBack, ManualItemIDs, FieldCount
    };

    static const EntitySchema &schema();
    struct Fields {
        static inline const Field<QUuid> id{&schema, Id};
        static inline const Field<QString> name{&schema, Name};
        static inline const Field<QDateTime> createdAt{&schema, CreatedAt};
    };

    SmartCollection(const QUuid &id, const QString &name, const QString &icon, const QString &colorHex,
                    const QDateTime &createdAt, const std::optional<QString> &filterContentType = {},
                    const std::optional<QString> &filterSourceApp = {}, const std::optional<QString> &filterTag = {},
                    const std::optional<QString> &filterTextPattern = {},
                    const std::optional<qint64> &filterDaysBack = {});

    const EntitySchema &entitySchema() const override { return schema(); }
    QUuid modelID() const override { return m_id; }

    QUuid id() const { return m_id; }
    void setId(const QUuid &v) { setField(m_id, v, Id); }
    QString name() const { return m_name; }
    void setName(const QString &v) { setField(m_name, v, Name); }
    QString icon() const { return m_icon; }
    void setIcon(const QString &v) { setField(m_icon, v, Icon); }
    QString colorHex() const { return m_colorHex; }
    void setColorHex(const QString &v) { setField(m_colorHex, v, ColorHex); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime &v) { setField(m_createdAt, v, CreatedAt); }
    std::optional<QString> filterContentType() const { return m_filterContentType; }
    void setFilterContentType(const std::optional<QString> &v) { setField(m_filterContentType, v, FilterContentType); }
    std::optional<QString> filterSourceApp() const { return m_filterSourceApp; }
    void setFilterSourceApp(const std::optional<QString> &v) { setField(m_filterSourceApp, v, FilterSourceApp); }
    std::optional<QString> filterTag() const { return m_filterTag; }
    void setFilterTag(const std::optional<QString> &v) { setField(m_filterTag, v, FilterTag); }
    std::optional<QString> filterTextPattern() const { return m_filterTextPattern; }
    void setFilterTextPattern(const std::optional<QString> &v) { setField(m_filterTextPattern, v, FilterTextPattern); }
    std::optional<qint64> filterDaysBack() const { return m_filterDaysBack; }
    void setFilterDaysBack(const std::optional<qint64> &v) { setField(m_filterDaysBack, v, FilterDaysBack); }
    std::optional<QList<QUuid>> manualItemIDs() const { return m_manualItemIDs; }
    void setManualItemIDs(const std::optional<QList<QUuid>> &v) { setField(m_manualItemIDs, v, ManualItemIDs); }

    // The filters that are set: a text that is present and not empty, a day
    // count above 0.
    struct Filters {
        std::optional<QString> type, app, tag, text;
        std::optional<qint64> daysBack;
        bool any() const { return type || app || tag || text || daysBack; }
        bool operator==(const Filters &) const = default;
    };
    Filters setFilters() const;
    bool hasFilters() const { return setFilters().any(); }
    bool isManualMember(const ClipboardItem &item) const;
    // Every set filter passes (content type, source app, tag, text in the
    // preview, age in calendar days); true without filters.
    bool matchesFilters(const ClipboardItem &item) const;
    qsizetype count(const QList<ClipboardItemPtr> &items) const;

    // What the membership rule reads of a clip, copied out of it so that
    // another thread can test it while the clip itself changes.
    struct ClipFacts {
        QUuid id;
        QString type;
        std::optional<QString> sourceAppName;
        QStringList tags;
        QString preview;
        QDateTime timestamp;
        static ClipFacts of(const ClipboardItem &item);
    };

    // The collection's membership rule as it is now, prepared once for many
    // clips: the same answers as filter() and matchesFilters(). A prepared
    // rule only reads, so it may test ClipFacts on any thread.
    class Membership
    {
    public:
        explicit Membership(const SmartCollection &collection);
        bool contains(const ClipboardItem &item) const;
        bool matchesFilters(const ClipboardItem &item) const;
        bool contains(const ClipFacts &clip) const;
        bool isManualMember(const QUuid &id) const { return m_manual.contains(id); }
        bool hasManualMembers() const { return !m_manual.isEmpty(); }

        // How a clip belongs when the age filter is left aside: whileRecent
        // clips belong while their time is not before the cutoff.
        enum class Belonging { never, always, whileRecent };
        Belonging belonging(const ClipboardItem &item) const;
        // The text filter's test: `pattern` (case-insensitive) in a clip's preview.
        static bool previewContains(const QStringMatcher &pattern, QStringView preview);
        // The oldest time the age filter lets through, taken now; absent without it.
        static std::optional<QDateTime> cutoffFor(const std::optional<qint64> &daysBack);

    private:
        template <typename Clip>
        bool matches(const Clip &clip) const;
        template <typename Clip>
        bool matchesExceptAge(const Clip &clip) const;

        QSet<QUuid> m_manual;
        bool m_hasFilters = false;
        std::optional<QString> m_type;
        std::optional<QString> m_app;
        std::optional<QString> m_tag;
        std::optional<QStringMatcher> m_text;
        std::optional<QDateTime> m_cutoff;
    };
    // The members among the clips, in their order.
    QList<ClipboardItemPtr> filter(const QList<ClipboardItemPtr> &items) const;
    // Adds the clip by hand (once).
    void addItem(const ClipboardItem &item);
    // Removes a clip added by hand; an emptied list becomes absent.
    void removeItem(const ClipboardItem &item);

protected:
    void readRow(const RowReader &row) override;
    void readLazy(const RowReader &, int) override {}
    void unloadLazy(int) override {}
    void writeField(RowWriter &writer, int field) const override;

private:
    SmartCollection() = default;
    static std::shared_ptr<PersistentModel> create();
    template <typename F>
    void forEachMember(const QList<ClipboardItemPtr> &items, F &&f) const;

    QUuid m_id;
    QString m_name;
    QString m_icon;
    QString m_colorHex;
    QDateTime m_createdAt;
    std::optional<QString> m_filterContentType;
    std::optional<QString> m_filterSourceApp;
    std::optional<QString> m_filterTag;
    std::optional<QString> m_filterTextPattern;
    std::optional<qint64> m_filterDaysBack;
    std::optional<QList<QUuid>> m_manualItemIDs;
};

using SmartCollectionPtr = std::shared_ptr<SmartCollection>;
