#include "ThemeSheet.h"

namespace {

QString familyName(AppTheme base) { return base == AppTheme::playful ? QStringLiteral("Playful") : QStringLiteral("Classic"); }

bool isBlank(const QString &line)
{
    for (QChar c : line)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

} // namespace

ThemeSnippetListModel::ThemeSnippetListModel(const ThemeImportError &error, QObject *parent)
    : QAbstractListModel(parent), m_highlight(error.highlight)
{
    if (error.line)
        m_lines = error.snippet;
}

int ThemeSnippetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ThemeSnippetListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: {
        // A blank line keeps its row's height.
        const QString &line = m_lines[index.row()];
        return isBlank(line) ? QStringLiteral(" ") : line;
    }
    case MarkedRole:
        return m_highlight && *m_highlight == index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeSnippetListModel::roleNames() const
{
    return {{TextRole, "text"}, {MarkedRole, "marked"}};
}

ThemeSheet::ThemeSheet(Value value, QObject *parent) : QObject(parent), m_value(std::move(value))
{
    if (const auto *imported = std::get_if<Imported>(&m_value)) {
        m_colors = new ThemeColors(imported->result.theme, false, this);
        m_chips = new ThemeChipListModel(ThemeChipListModel::Set::import, imported->result.theme, this);
    } else if (const auto *error = std::get_if<ThemeImportError>(&m_value)) {
        m_snippet = new ThemeSnippetListModel(*error, this);
    }
}

ThemeSheet::Kind ThemeSheet::kind() const
{
    switch (m_value.index()) {
    case 0:
        return Kind::Editor;
    case 1:
        return Kind::Imported;
    default:
        return Kind::ImportError;
    }
}

QString ThemeSheet::idOf(const Value &value)
{
    if (const auto *editor = std::get_if<Editor>(&value))
        return QStringLiteral("editor-") + editor->theme.id;
    if (const auto *imported = std::get_if<Imported>(&value))
        return QStringLiteral("imported-") + imported->result.theme.id;
    const auto &error = std::get<ThemeImportError>(value);
    return QStringLiteral("error-") + error.fileName + u'-' + error.message;
}

QString ThemeSheet::title() const
{
    if (const auto *imported = std::get_if<Imported>(&m_value))
        return QStringLiteral("Imported “%1”").arg(imported->result.theme.name);
    return {};
}

QString ThemeSheet::subtitle() const
{
    const auto *imported = std::get_if<Imported>(&m_value);
    return imported ? importSubtitle(imported->result) : QString();
}

QString ThemeSheet::subtitleFile() const
{
    const auto *imported = std::get_if<Imported>(&m_value);
    return imported ? imported->result.fileName : QString();
}

QString ThemeSheet::subtitleDetails() const
{
    const auto *imported = std::get_if<Imported>(&m_value);
    return imported ? importDetails(imported->result) : QString();
}

QString ThemeSheet::colorSentence() const
{
    const auto *imported = std::get_if<Imported>(&m_value);
    return imported ? importColorSentence(imported->result) : QString();
}

QString ThemeSheet::keepSentence() const
{
    const auto *imported = std::get_if<Imported>(&m_value);
    return imported ? importKeepSentence(imported->previousName) : QString();
}

QString ThemeSheet::message() const
{
    const auto *error = std::get_if<ThemeImportError>(&m_value);
    return error ? error->message : QString();
}

QString ThemeSheet::fileCaption() const
{
    const auto *error = std::get_if<ThemeImportError>(&m_value);
    if (!error || !error->line || error->snippet.isEmpty())
        return {};
    return error->fileName + QStringLiteral(" · line ") + QString::number(*error->line);
}

QString ThemeSheet::importSubtitle(const ThemeImportResult &result) { return result.fileName + importDetails(result); }

QString ThemeSheet::importDetails(const ThemeImportResult &result)
{
    return QStringLiteral(" · ") + familyName(result.theme.base) + QStringLiteral(" base · ")
        + QString::number(result.providedCount) + QStringLiteral(" of ") + QString::number(ThemeToken::count)
        + QStringLiteral(" colors");
}

QString ThemeSheet::importColorSentence(const ThemeImportResult &result)
{
    if (result.providedCount >= ThemeToken::count)
        return QStringLiteral("Every color is valid in Light and Dark.");
    const int missing = ThemeToken::count - result.providedCount;
    return QString::number(missing) + QStringLiteral(" missing color") + (missing == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" fall back to ") + familyName(result.theme.base) + u'.';
}

QString ThemeSheet::importKeepSentence(const QString &previousName)
{
    return QStringLiteral("Added to App theme. Your current theme stays ") + previousName + u'.';
}
