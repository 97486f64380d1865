#include "EditItemSheetModel.h"

#include "platform/base/Text.h"

EditItemSheetModel::EditItemSheetModel(QObject *parent) : QObject(parent) {}

void EditItemSheetModel::load(const ClipboardItem &item)
{
    load(item.getContentAsString().value_or(QString()), ClipboardTypes::rawValue(item.clipboardType()));
}

void EditItemSheetModel::load(const QString &storedText, const QString &typeName)
{
    m_storedText = storedText;
    m_type = ClipboardTypes::fromRawValue(typeName).value_or(ClipboardType::plainText);
    m_text = storedText;
    m_characterCount = int(Text::characterCount(m_text));
    Q_EMIT loaded();
    Q_EMIT textChanged();
    setErrorMessage({});
}

QString EditItemSheetModel::typeLabel() const
{
    switch (m_type) {
    case ClipboardType::plainText: return QStringLiteral("Plain text");
    case ClipboardType::richText: return QStringLiteral("Rich text");
    case ClipboardType::image: return QStringLiteral("Image");
    case ClipboardType::file: return QStringLiteral("File");
    case ClipboardType::color: return QStringLiteral("Color");
    case ClipboardType::link: return QStringLiteral("Link");
    }
    return QStringLiteral("Plain text");
}

void EditItemSheetModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_characterCount = int(Text::characterCount(m_text));
    Q_EMIT textChanged();
}

int EditItemSheetModel::lineCount() const
{
    // The program's own line terms: CR LF is one break.
    return m_text.isEmpty() ? 0 : int(Text::lineCount(m_text));
}

QString EditItemSheetModel::countsText() const
{
    const int lines = lineCount();
    return QString::number(m_characterCount) + QStringLiteral(" characters · ") + QString::number(lines)
        + (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}

QString EditItemSheetModel::subtitle() const
{
    return typeLabel() + QStringLiteral(" · ") + QString::number(m_characterCount) + QStringLiteral(" characters");
}

bool EditItemSheetModel::save()
{
    if (!canSave())
        return false;
    if (m_saver) {
        const QString failure = m_saver(m_text);
        if (!failure.isEmpty()) {
            // The sheet stays with every typed character; only the reason is new.
            setErrorMessage(failure);
            return false;
        }
    }
    setErrorMessage({});
    Q_EMIT saved(m_text);
    Q_EMIT closed();
    return true;
}

void EditItemSheetModel::cancel() { Q_EMIT closed(); }

void EditItemSheetModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}
