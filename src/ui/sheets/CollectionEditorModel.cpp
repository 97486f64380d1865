#include "CollectionEditorModel.h"

#include "store/ClipboardType.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "store/ModelContext.h"
#include "store/StoreError.h"
#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"

#include <limits>
#include <QHash>

namespace {

// Only the numerals of a text (digits of any script, other numerals).
QString numeralsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        if (QChar::isNumber(c))
            out.append(QString::fromUcs4(&c, 1));
    return out;
}

std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

CollectionEditorModel::CollectionEditorModel(ModelContext *context, QObject *parent)
    : QObject(parent), m_context(context)
{
    m_icon = iconOptions().first();
    m_colorHex = colorOptions().first();
    setCounter(nullptr);
}

void CollectionEditorModel::setCounter(CollectionDraftCounter *counter)
{
    if (!counter)
        counter = &m_clipCounter;
    if (counter == m_counter)
        return;
    const bool wasCounting = m_counter && m_counter->isCounting();
    if (m_counter)
        disconnect(m_counter, nullptr, this, nullptr);
    m_counter = counter;
    connect(m_counter, &CollectionDraftCounter::counted, this, &CollectionEditorModel::countChanged);
    connect(m_counter, &CollectionDraftCounter::countingChanged, this, &CollectionEditorModel::countingChanged);
    Q_EMIT countChanged();
    if (wasCounting != counting())
        Q_EMIT countingChanged();
}

void CollectionEditorModel::open(const QUuid &collectionId, const QList<ClipboardItemPtr> &clips)
{
    m_collection.reset();
    if (m_context && !collectionId.isNull()) {
        try {
            m_collection = m_context->find<SmartCollection>(collectionId);
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Failed to read collection: ") + e.description());
        }
    }
    const SmartCollection *c = m_collection.get();
    m_storedName = c ? c->name() : QString();
    m_manualIDs = c ? c->manualItemIDs() : std::nullopt;
    m_name = m_storedName;
    m_icon = c ? c->icon() : iconOptions().first();
    m_colorHex = c ? c->colorHex() : colorOptions().first();
    m_filterContentType = c ? c->filterContentType().value_or(QString()) : QString();
    m_filterSourceApp = c ? c->filterSourceApp().value_or(QString()) : QString();
    m_filterTag = c ? c->filterTag().value_or(QString()) : QString();
    m_filterTextPattern = c ? c->filterTextPattern().value_or(QString()) : QString();
    m_filterDaysBack = c && c->filterDaysBack() ? QString::number(*c->filterDaysBack()) : QString();
    m_tagDraft.clear();
    m_showDeleteConfirm = false;
    m_errorMessage.clear();
    m_clipCounter.setClips(clips);
    Q_EMIT loaded();
    Q_EMIT nameChanged();
    Q_EMIT iconChanged();
    Q_EMIT colorHexChanged();
    Q_EMIT filtersChanged();
    Q_EMIT showDeleteConfirmChanged();
    Q_EMIT errorMessageChanged();
    recount();
}

void CollectionEditorModel::setClips(const QList<ClipboardItemPtr> &clips)
{
    m_clipCounter.setClips(clips);
    recount();
}

QString CollectionEditorModel::headerSymbol() const
{
    return editing() ? SymbolName("briefcase") : SymbolName("folder.badge.plus");
}

QString CollectionEditorModel::headerTitle() const
{
    return editing() ? QStringLiteral("Edit collection") : QStringLiteral("New collection");
}

QString CollectionEditorModel::deleteTitle() const
{
    return QStringLiteral("Delete “") + m_storedName + QStringLiteral("”?");
}

void CollectionEditorModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

QString CollectionEditorModel::trimmedName() const { return Text::trimmedWhitespace(m_name); }

void CollectionEditorModel::setIcon(const QString &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    Q_EMIT iconChanged();
}

void CollectionEditorModel::setColorHex(const QString &hex)
{
    if (hex == m_colorHex)
        return;
    m_colorHex = hex;
    Q_EMIT colorHexChanged();
}

QStringList CollectionEditorModel::iconOptions()
{
    static const QStringList icons{
        SymbolName("folder"),   SymbolName("tray.full"),    SymbolName("doc.text"),
        SymbolName("photo"),    SymbolName("link"),         SymbolName("paintpalette"),
        SymbolName("star"),     SymbolName("heart"),        SymbolName("bookmark"),
        SymbolName("tag"),      SymbolName("globe"),        SymbolName("terminal"),
        SymbolName("chevron.left.forwardslash.chevron.right"),  SymbolName("envelope"),
        SymbolName("bubble.left"), SymbolName("cart"),      SymbolName("briefcase"),
        SymbolName("hammer"),
    };
    return icons;
}

QString CollectionEditorModel::iconTitle(const QString &symbol)
{
    static const QHash<QString, QString> titles{
        {SymbolName("folder"), QStringLiteral("Folder")},       {SymbolName("tray.full"), QStringLiteral("Inbox")},
        {SymbolName("doc.text"), QStringLiteral("Document")},   {SymbolName("photo"), QStringLiteral("Photo")},
        {SymbolName("link"), QStringLiteral("Link")},           {SymbolName("paintpalette"), QStringLiteral("Palette")},
        {SymbolName("star"), QStringLiteral("Star")},           {SymbolName("heart"), QStringLiteral("Heart")},
        {SymbolName("bookmark"), QStringLiteral("Bookmark")},   {SymbolName("tag"), QStringLiteral("Tag")},
        {SymbolName("globe"), QStringLiteral("Globe")},         {SymbolName("terminal"), QStringLiteral("Terminal")},
        {SymbolName("chevron.left.forwardslash.chevron.right"), QStringLiteral("Code")},
        {SymbolName("envelope"), QStringLiteral("Mail")},       {SymbolName("bubble.left"), QStringLiteral("Message")},
        {SymbolName("cart"), QStringLiteral("Cart")},           {SymbolName("briefcase"), QStringLiteral("Briefcase")},
        {SymbolName("hammer"), QStringLiteral("Hammer")},
    };
    return titles.value(symbol, QStringLiteral("Other")) + QStringLiteral(" icon");
}

QStringList CollectionEditorModel::colorOptions()
{
    static const QStringList colors{
        QStringLiteral("#3D78FF"), QStringLiteral("#8F54FF"), QStringLiteral("#33C773"), QStringLiteral("#FF8400"),
        QStringLiteral("#F55775"), QStringLiteral("#8C8C94"), QStringLiteral("#FF3B30"), QStringLiteral("#5856D6"),
    };
    return colors;
}

QString CollectionEditorModel::colorTitle(const QString &hex)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("#3D78FF"), QStringLiteral("Blue")},   {QStringLiteral("#8F54FF"), QStringLiteral("Purple")},
        {QStringLiteral("#33C773"), QStringLiteral("Green")},  {QStringLiteral("#FF8400"), QStringLiteral("Orange")},
        {QStringLiteral("#F55775"), QStringLiteral("Pink")},   {QStringLiteral("#8C8C94"), QStringLiteral("Gray")},
        {QStringLiteral("#FF3B30"), QStringLiteral("Red")},    {QStringLiteral("#5856D6"), QStringLiteral("Indigo")},
    };
    return titles.value(hex.toUpper(), hex);
}

void CollectionEditorModel::setFilterContentType(const QString &type)
{
    if (type == m_filterContentType)
        return;
    m_filterContentType = type;
    Q_EMIT filtersChanged();
    recount();
}

QStringList CollectionEditorModel::contentTypes()
{
    QStringList types;
    for (const ClipboardType type : ClipboardTypes::allCases())
        types.append(ClipboardTypes::rawValue(type));
    return types;
}

QString CollectionEditorModel::contentTypeTitle(const QString &type)
{
    const std::optional<ClipboardType> known = ClipboardTypes::fromRawValue(type);
    return known ? ClipboardTypes::displayName(*known) : QStringLiteral("Any type");
}

QString CollectionEditorModel::contentTypeLabel() const { return contentTypeTitle(m_filterContentType); }

void CollectionEditorModel::setFilterSourceApp(const QString &app)
{
    if (app == m_filterSourceApp)
        return;
    m_filterSourceApp = app;
    Q_EMIT filtersChanged();
    recount();
}

void CollectionEditorModel::setFilterTag(const QString &tag)
{
    if (tag == m_filterTag)
        return;
    m_filterTag = tag;
    Q_EMIT filtersChanged();
    recount();
}

void CollectionEditorModel::setTagDraft(const QString &draft)
{
    if (draft == m_tagDraft)
        return;
    m_tagDraft = draft;
    Q_EMIT filtersChanged();
    // A typed tag counts before it is committed.
    recount();
}

void CollectionEditorModel::setFilterTextPattern(const QString &pattern)
{
    if (pattern == m_filterTextPattern)
        return;
    m_filterTextPattern = pattern;
    Q_EMIT filtersChanged();
    recount();
}

void CollectionEditorModel::setFilterDaysBack(const QString &days)
{
    const QString numerals = numeralsOnly(days);
    if (numerals == m_filterDaysBack) {
        // The field may show the refused characters: tell it the value again.
        if (numerals != days)
            Q_EMIT filtersChanged();
        return;
    }
    m_filterDaysBack = numerals;
    Q_EMIT filtersChanged();
    recount();
}

QString CollectionEditorModel::effectiveTag() const
{
    return m_filterTag.isEmpty() ? Text::trimmedWhitespace(m_tagDraft) : m_filterTag;
}

std::optional<qint64> CollectionEditorModel::parseDays(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    if (i == text.size())
        return std::nullopt;
    // Accumulated towards the negative end, which holds the larger magnitude.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

CollectionEditorModel::FilterValues CollectionEditorModel::filterValues() const
{
    return {unlessEmpty(m_filterContentType), unlessEmpty(m_filterSourceApp), unlessEmpty(effectiveTag()),
            unlessEmpty(m_filterTextPattern), m_filterDaysBack.isEmpty() ? std::nullopt : parseDays(m_filterDaysBack)};
}

void CollectionEditorModel::applyFilters(SmartCollection &collection) const
{
    const FilterValues values = filterValues();
    collection.setFilterContentType(values.contentType);
    collection.setFilterSourceApp(values.sourceApp);
    collection.setFilterTag(values.tag);
    collection.setFilterTextPattern(values.textPattern);
    collection.setFilterDaysBack(values.daysBack);
}

QString CollectionEditorModel::countSentence(qsizetype matches, qsizetype manual)
{
    QString text = QString::number(matches) + (matches == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
        + QStringLiteral(" right now");
    if (manual >= 1)
        text += QStringLiteral(" (") + QString::number(manual) + QStringLiteral(" added by hand)");
    return text + QStringLiteral(". New copies that match join automatically.");
}

QString CollectionEditorModel::countText() const
{
    return countSentence(m_counter->result().matches, m_counter->result().manual);
}

void CollectionEditorModel::recount()
{
    // A throwaway collection with the editor's filters and the edited one's
    // hand-added clips: counted by the collection's own rule.
    SmartCollection draft(QUuid::createUuid(), trimmedName(), iconOptions().first(), colorOptions().first(),
                          Clock::now());
    applyFilters(draft);
    draft.setManualItemIDs(m_manualIDs);
    m_counter->count(draft);
}

void CollectionEditorModel::commitTag()
{
    const QString tag = Text::trimmedWhitespace(m_tagDraft);
    if (tag.isEmpty())
        return;
    m_filterTag = tag;
    m_tagDraft.clear();
    Q_EMIT filtersChanged();
}

void CollectionEditorModel::setShowDeleteConfirm(bool show)
{
    if (show == m_showDeleteConfirm)
        return;
    m_showDeleteConfirm = show;
    Q_EMIT showDeleteConfirmChanged();
}

void CollectionEditorModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

bool CollectionEditorModel::save()
{
    const QString name = trimmedName();
    if (name.isEmpty() || !m_context)
        return false;
    try {
        if (m_collection) {
            m_collection->setName(name);
            m_collection->setIcon(m_icon);
            m_collection->setColorHex(m_colorHex);
            applyFilters(*m_collection);
        } else {
            auto collection =
                std::make_shared<SmartCollection>(QUuid::createUuid(), name, m_icon, m_colorHex, Clock::now());
            applyFilters(*collection);
            m_context->insert(collection);
        }
        m_context->save();
    } catch (const StoreError &e) {
        // Nothing is left pending for a later save to write; the fields keep
        // what was typed.
        m_context->rollback();
        Diagnostics::print(QStringLiteral("❌ Failed to save collection: ") + e.description());
        setErrorMessage(QStringLiteral("Failed to save collection: ") + e.description());
        return false;
    }
    setErrorMessage({});
    Q_EMIT saved();
    Q_EMIT closed();
    return true;
}

void CollectionEditorModel::cancel() { Q_EMIT closed(); }

bool CollectionEditorModel::deleteCollection()
{
    setShowDeleteConfirm(false);
    if (!m_collection || !m_context)
        return false;
    Q_EMIT aboutToDelete();
    try {
        m_context->remove(m_collection);
        m_context->save();
    } catch (const StoreError &e) {
        m_context->rollback();
        Diagnostics::print(QStringLiteral("❌ Failed to delete collection: ") + e.description());
        setErrorMessage(QStringLiteral("Failed to delete collection: ") + e.description());
        return false;
    }
    m_collection.reset();
    Q_EMIT closed();
    return true;
}
