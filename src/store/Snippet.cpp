#include "Snippet.h"

#include "platform/base/Dates.h"
#include "ModelRow.h"
#include "platform/Pasteboard.h"
#include "platform/base/Text.h"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

namespace {

// The date or time in one of ICU's styles for the user's locale and time zone.
QString formatted(const QDateTime &when, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle));
    if (!format)
        return when.toLocalTime().toString(Qt::ISODate);
    icu::UnicodeString out;
    format->format(UDate(when.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace

const EntitySchema &Snippet::schema()
{
    static const EntitySchema s{
        QStringLiteral("Snippet"),
        QStringLiteral("ZSNIPPET"),
        {
            {"id", ColumnType::Uuid},
            {"title", ColumnType::Text, false, false, "''"},
            {"content", ColumnType::Text, false, false, "''"},
            {"collectionName", ColumnType::Text, false, false, "''"},
            {"shortcutIndex", ColumnType::Integer, true},
            {"createdAt", ColumnType::Date},
            {"updatedAt", ColumnType::Date},
            {"isPinned", ColumnType::Boolean, false, false, "0"},
        },
        {{UpdatedAt}},
        &Snippet::create,
    };
    Q_ASSERT(s.fieldCount() == FieldCount);
    return s;
}

std::shared_ptr<PersistentModel> Snippet::create() { return std::shared_ptr<Snippet>(new Snippet()); }

Snippet::Snippet(const QString &title, const QString &content, const QString &collectionName,
                 std::optional<qint64> shortcutIndex, bool isPinned)
    : m_id(QUuid::createUuid()),
      m_title(title),
      m_content(content),
      m_collectionName(collectionName),
      m_shortcutIndex(shortcutIndex),
      m_createdAt(Clock::now()),
      m_updatedAt(Clock::now()),
      m_isPinned(isPinned)
{
}

QString Snippet::processedContent() const
{
    QString result = m_content;
    result.replace(QStringLiteral("{{date}}"), dateText(Clock::now()));
    result.replace(QStringLiteral("{{time}}"), timeText(Clock::now()));
    if (const auto text = Pasteboard::general().textData()) {
        if (const auto decoded = Text::decodeUtf8(*text))
            result.replace(QStringLiteral("{{clipboard}}"), *decoded);
    }
    return result;
}

QString Snippet::dateText(const QDateTime &when)
{
    return formatted(when, icu::DateFormat::kMedium, icu::DateFormat::kNone);
}

QString Snippet::timeText(const QDateTime &when)
{
    return formatted(when, icu::DateFormat::kNone, icu::DateFormat::kShort);
}

void Snippet::readRow(const RowReader &r)
{
    m_id = r.uuid(Id);
    m_title = r.text(Title);
    m_content = r.text(Content);
    m_collectionName = r.text(CollectionName);
    m_shortcutIndex = r.optInteger(ShortcutIndex);
    m_createdAt = r.date(CreatedAt);
    m_updatedAt = r.date(UpdatedAt);
    m_isPinned = r.boolean(IsPinned);
}

void Snippet::writeField(RowWriter &w, int field) const
{
    switch (field) {
    case Id: return w.setUuid(field, m_id);
    case Title: return w.setText(field, m_title);
    case Content: return w.setText(field, m_content);
    case CollectionName: return w.setText(field, m_collectionName);
    case ShortcutIndex: return w.setInteger(field, m_shortcutIndex);
    case CreatedAt: return w.setDate(field, m_createdAt);
    case UpdatedAt: return w.setDate(field, m_updatedAt);
    case IsPinned: return w.setBoolean(field, m_isPinned);
    default: return;
    }
}
