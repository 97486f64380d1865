#pragma once

#include "SequenceItem.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppSettings;
class SequentialPasteManager;

// The paste stack for views: its entries as a list model, how far pasting has
// got, the key labels of both hotkeys and the two ways to end the stack. Used
// by the floating stack window and the history window's paste-stack pane.
class PasteStackViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell over its paste stack.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Position of the next entry to paste; entries before it are pasted.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int pastedCount READ pastedCount NOTIFY progressChanged)
    // 0 for an empty stack, else the pasted share, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // "2 of 5 pasted".
    Q_PROPERTY(QString counterText READ counterText NOTIFY progressChanged)
    // The hotkeys as text ("Ctrl+Shift+C") and as key labels, following the settings.
    Q_PROPERTY(QString addShortcut READ addShortcut NOTIFY shortcutsChanged)
    Q_PROPERTY(QString pasteShortcut READ pasteShortcut NOTIFY shortcutsChanged)
    Q_PROPERTY(QStringList addKeys READ addKeys NOTIFY shortcutsChanged)
    Q_PROPERTY(QStringList pasteKeys READ pasteKeys NOTIFY shortcutsChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PreviewRole,      // the entry's preview as it is
        PreviewLineRole,  // the preview with every line break as a space
        TypeIconRole,     // symbol name
        PositionRole,     // 1-based
        PastedRole,       // before the current entry
        CurrentRole,      // the next to paste
    };
    Q_ENUM(Role)

    PasteStackViewModel(SequentialPasteManager *manager, AppSettings &settings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    int currentIndex() const { return m_currentIndex; }
    int pastedCount() const { return qMin(m_currentIndex, count()); }
    double progress() const { return count() == 0 ? 0.0 : double(pastedCount()) / count(); }
    QString counterText() const;
    QString addShortcut() const;
    QString pasteShortcut() const;
    QStringList addKeys() const;
    QStringList pasteKeys() const;

    // "Esc": ends the stack.
    Q_INVOKABLE void close();
    // "Clear stack": empties the stack, then ends it.
    Q_INVOKABLE void clearAll();

    // The key labels of a hotkey's display text ("Ctrl+Super+V" gives "Ctrl",
    // "Super" and "V"), as every keycap is written (ShortcutKeys::split).
    static QStringList keys(const QString &displayString);

Q_SIGNALS:
    void countChanged();
    void currentIndexChanged();
    void progressChanged();
    void shortcutsChanged();

private:
    void syncEntries();
    void syncCurrentIndex();
    void rowsChanged(int first, int last, const QList<int> &roles);

    QPointer<SequentialPasteManager> m_manager;
    AppSettings &m_settings;
    QList<SequenceItem> m_entries;
    int m_currentIndex = 0;
};
