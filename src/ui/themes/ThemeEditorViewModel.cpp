#include "ThemeEditorViewModel.h"

#include "platform/ColorSampler.h"
#include "design/ThemeStore.h"
#include "platform/base/Text.h"

namespace {

QString hexText(quint32 value) { return QString::asprintf("#%06X", value & 0xFFFFFF); }

QString familyTitle(AppTheme base) { return base == AppTheme::playful ? QStringLiteral("Playful") : QStringLiteral("Classic"); }

} // namespace

ThemeTokenTableModel::ThemeTokenTableModel(QObject *parent) : QAbstractListModel(parent)
{
    for (ThemeToken::Group group : ThemeToken::Group::allCases()) {
        m_rows.append({true, group.rawValue(), std::nullopt});
        for (ThemeToken token : group.tokens())
            m_rows.append({false, token.label(), token});
    }
}

void ThemeTokenTableModel::setTheme(const CustomTheme &theme)
{
    if (theme.colors == m_theme.colors && theme.base == m_theme.base)
        return;
    m_theme = theme;
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {LightRole, DarkRole, LightHexRole, DarkHexRole});
}

void ThemeTokenTableModel::setEditing(std::optional<std::pair<ThemeToken, bool>> editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {OpenRole, LightSelectedRole, DarkSelectedRole});
}

int ThemeTokenTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ThemeTokenTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    if (role == HeaderRole)
        return row.header;
    if (role == TitleRole || role == Qt::DisplayRole)
        return row.title;
    if (!row.token) {
        if (role == TokenRole || role == LightHexRole || role == DarkHexRole)
            return QString();
        if (role == LightRole || role == DarkRole)
            return QColor(Qt::transparent);
        if (role == OpenRole || role == LightSelectedRole || role == DarkSelectedRole)
            return false;
        return {};
    }
    const ThemeColorPair pair = m_theme.pair(*row.token);
    const bool open = m_editing && m_editing->first == *row.token;
    switch (role) {
    case TokenRole:
        return row.token->id();
    case LightRole:
        return QColor::fromRgb(pair.light & 0xFFFFFF);
    case DarkRole:
        return QColor::fromRgb(pair.dark & 0xFFFFFF);
    case LightHexRole:
        return hexText(pair.light);
    case DarkHexRole:
        return hexText(pair.dark);
    case OpenRole:
        return open;
    case LightSelectedRole:
        return open && !m_editing->second;
    case DarkSelectedRole:
        return open && m_editing->second;
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeTokenTableModel::roleNames() const
{
    return {{HeaderRole, "header"},       {TitleRole, "title"},        {TokenRole, "token"},
            {LightRole, "light"},         {DarkRole, "dark"},          {LightHexRole, "lightHex"},
            {DarkHexRole, "darkHex"},     {OpenRole, "open"},          {LightSelectedRole, "lightSelected"},
            {DarkSelectedRole, "darkSelected"}};
}

ThemeEditorViewModel::ThemeEditorViewModel(const CustomTheme &original, bool isNew,
                                           const std::optional<QString> &sourceName, SaveHandler onSave,
                                           std::function<void()> onCancel, QObject *parent)
    : QObject(parent),
      m_isNew(isNew),
      m_sourceName(sourceName.value_or(original.name)),
      m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel)),
      m_tokens(new ThemeTokenTableModel(this))
{
    m_draft.id = original.id;
    m_draft.name = original.name;
    m_draft.base = original.base;
    for (ThemeToken t : ThemeToken::allCases())
        m_draft.colors.insert(t, original.pair(t));
    m_tokens->setTheme(m_draft);
    m_preview = new ThemeColors(m_draft, false, this);
    m_chips = new ThemeChipListModel(ThemeChipListModel::Set::editor, m_draft, this);
    m_contrast = new ThemeContrastListModel(m_draft, false, this);
}

QString ThemeEditorViewModel::title() const { return m_isNew ? QStringLiteral("New theme") : QStringLiteral("Edit theme"); }

QString ThemeEditorViewModel::subtitle() const
{
    const QString live = QStringLiteral("Changes preview live; nothing is applied until you save.");
    return m_isNew ? QStringLiteral("Duplicated from ") + m_sourceName + QStringLiteral(". ") + live : live;
}

void ThemeEditorViewModel::setName(const QString &name)
{
    if (name == m_draft.name)
        return;
    m_draft.name = name;
    Q_EMIT draftChanged();
}

void ThemeEditorViewModel::setBase(const QString &base)
{
    const std::optional<AppTheme> family = AppTheme::fromRawValue(base);
    if (!family || *family == m_draft.base)
        return;
    m_draft.base = *family;
    draftEdited();
}

QString ThemeEditorViewModel::resetHelp() const
{
    return QStringLiteral("Replace every color with the ") + familyTitle(m_draft.base) + QStringLiteral(" colors");
}

void ThemeEditorViewModel::setPreviewDark(bool dark)
{
    if (dark == m_previewDark)
        return;
    m_previewDark = dark;
    m_preview->setDark(dark);
    m_contrast->setDark(dark);
    Q_EMIT previewDarkChanged();
}

quint32 ThemeEditorViewModel::value(ThemeToken token, bool dark) const
{
    const ThemeColorPair pair = m_draft.pair(token);
    return dark ? pair.dark : pair.light;
}

void ThemeEditorViewModel::setValue(ThemeToken token, bool dark, quint32 value)
{
    ThemeColorPair pair = m_draft.pair(token);
    (dark ? pair.dark : pair.light) = value;
    if (m_draft.colors.value(token) == pair && m_draft.colors.contains(token))
        return;
    m_draft.colors.insert(token, pair);
    draftEdited();
}

void ThemeEditorViewModel::draftEdited()
{
    m_tokens->setTheme(m_draft);
    m_preview->setTheme(m_draft);
    m_chips->setTheme(m_draft);
    m_contrast->setTheme(m_draft);
    Q_EMIT draftChanged();
}

QList<quint32> ThemeEditorViewModel::suggestionColors(bool dark) const
{
    QList<quint32> out;
    for (ThemeToken t : {ThemeToken::accent, ThemeToken::typeLink, ThemeToken::typeCode, ThemeToken::typeImage,
                         ThemeToken::typeColor, ThemeToken::typeFile, ThemeToken::text2, ThemeToken::text}) {
        const quint32 v = value(t, dark);
        if (!out.contains(v))
            out.append(v);
    }
    return out;
}

void ThemeEditorViewModel::toggleCell(const QString &tokenId, bool dark)
{
    const std::optional<ThemeToken> token = ThemeToken::fromRawValue(tokenId);
    if (!token)
        return;
    const std::pair<ThemeToken, bool> cell{*token, dark};
    if (m_editing == cell) {
        closePopover();
        return;
    }
    m_editing = cell;
    ThemeColorPopoverModel *old = m_popover;
    const ThemeToken t = *token;
    m_popover = new ThemeColorPopoverModel(
        t.label() + QStringLiteral(" · ") + (dark ? QStringLiteral("Dark") : QStringLiteral("Light")),
        [this, t, dark] { return value(t, dark); }, [this, t, dark](quint32 v) { setValue(t, dark, v); },
        suggestionColors(dark), this);
    m_tokens->setEditing(m_editing);
    Q_EMIT editingChanged();
    if (old)
        old->deleteLater();
}

void ThemeEditorViewModel::closePopover()
{
    if (!m_editing)
        return;
    m_editing.reset();
    ThemeColorPopoverModel *old = m_popover;
    m_popover = nullptr;
    m_tokens->setEditing(std::nullopt);
    Q_EMIT editingChanged();
    if (old)
        old->deleteLater();
}

void ThemeEditorViewModel::sampleScreen()
{
    if (!m_popover)
        return;
    ColorSampler::shared().sample([popover = QPointer<ThemeColorPopoverModel>(m_popover)](std::optional<QColor> color) {
        if (popover && color)
            popover->takeSample(*color);
    });
}

void ThemeEditorViewModel::resetToBase()
{
    m_draft.colors = ThemeDefaults::of(m_draft.base);
    draftEdited();
    if (m_popover)
        m_popover->syncFromValue();
}

void ThemeEditorViewModel::cancel()
{
    if (m_onCancel)
        m_onCancel();
}

CustomTheme ThemeEditorViewModel::finishedTheme() const
{
    CustomTheme theme = m_draft;
    QString name = Text::trimmed(m_draft.name);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    theme.name = ThemeStore::shared().uniqueName(name, m_draft.id);
    return theme;
}

void ThemeEditorViewModel::save()
{
    if (m_onSave)
        m_onSave(finishedTheme());
}
