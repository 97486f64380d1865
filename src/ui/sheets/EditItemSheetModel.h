#pragma once

#include "store/ClipboardItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The text-edit sheet of one clip: the clip's text as a copy to edit, its
// live counts, whether it differs from the stored text, and Save. The sheet
// writes nothing itself: Save hands the whole text to the opener's saver.
// A saver that fails leaves the sheet open with the text and the reason in
// `errorMessage`; a successful one (or none) ends with `saved` and `closed`.
class EditItemSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The clip's text as loaded (empty when it has none).
    Q_PROPERTY(QString storedText READ storedText NOTIFY loaded)
    // "Plain text", "Rich text", "Image", "File", "Color" or "Link".
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY loaded)
    Q_PROPERTY(bool isRichText READ isRichText NOTIFY loaded)
    // The editor's text.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isModified READ isModified NOTIFY textChanged)
    // Modified and not empty.
    Q_PROPERTY(bool canSave READ canSave NOTIFY textChanged)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY textChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY textChanged)
    // "42 characters · 3 lines".
    Q_PROPERTY(QString countsText READ countsText NOTIFY textChanged)
    // "Plain text · 42 characters".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textChanged)
    // Why the last save failed; empty after a load.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // Stores the text; returns why it could not, or an empty text on success.
    using Saver = std::function<QString(const QString &text)>;

    explicit EditItemSheetModel(QObject *parent = nullptr);

    void setSaver(Saver saver) { m_saver = std::move(saver); }

    // Starts an editing of the clip: its text (none for an image or bytes
    // that are not UTF-8) in the editor, not modified.
    void load(const ClipboardItem &item);
    // The same from a text and a stored type name.
    Q_INVOKABLE void load(const QString &storedText, const QString &typeName);

    QString storedText() const { return m_storedText; }
    QString typeLabel() const;
    bool isRichText() const { return m_type == ClipboardType::richText; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isModified() const { return m_text != m_storedText; }
    bool canSave() const { return !m_text.isEmpty() && isModified(); }
    int characterCount() const { return m_characterCount; }
    int lineCount() const;
    QString countsText() const;
    QString subtitle() const;
    QString errorMessage() const { return m_errorMessage; }

    // The text through the saver while it can be saved; true when stored.
    Q_INVOKABLE bool save();
    // Ends the editing without saving.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void loaded();
    void textChanged();
    void errorMessageChanged();
    void saved(const QString &text);
    void closed();

private:
    void setErrorMessage(const QString &message);

    Saver m_saver;
    QString m_storedText;
    ClipboardType m_type = ClipboardType::plainText;
    QString m_text;
    int m_characterCount = 0;
    QString m_errorMessage;
};
