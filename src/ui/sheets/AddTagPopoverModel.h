#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The add-tag popover: a tag name checked as it is typed, a colour, and a
// live preview. It changes nothing itself: a valid name goes to `added`,
// then `dismissed` asks the presenter to close it.
class AddTagPopoverModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The clip's current tags, for the duplicate test only.
    Q_PROPERTY(QStringList existingTags READ existingTags WRITE setExistingTags NOTIFY existingTagsChanged)
    Q_PROPERTY(QString tagName READ tagName WRITE setTagName NOTIFY tagNameChanged)
    // A tag colour's raw value ("blue", "teal", …).
    Q_PROPERTY(QString selectedColor READ selectedColor WRITE setSelectedColor NOTIFY selectedColorChanged)
    // The name without white space and line breaks at either end.
    Q_PROPERTY(QString trimmedName READ trimmedName NOTIFY tagNameChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY validityChanged)
    // Why the name cannot be added; empty while it can or while it is blank.
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validityChanged)
    // The swatches offered, in order.
    Q_PROPERTY(QStringList colorOptions READ colorOptions CONSTANT)

public:
    static constexpr int maxLength = 30;

    explicit AddTagPopoverModel(QObject *parent = nullptr);

    QStringList existingTags() const { return m_existingTags; }
    void setExistingTags(const QStringList &tags);
    QString tagName() const { return m_tagName; }
    void setTagName(const QString &name);
    QString selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QString &color);
    QString trimmedName() const;
    bool isValid() const;
    QString validationMessage() const;
    static QStringList colorOptions();

    // Starts afresh for another showing: no name, blue.
    Q_INVOKABLE void reset();
    // A valid name: `added`, then `dismissed`. Otherwise nothing.
    Q_INVOKABLE bool add();
    Q_INVOKABLE void cancel();
    // "Red" for "red": the swatch's tooltip.
    Q_INVOKABLE static QString colorTitle(const QString &color);

Q_SIGNALS:
    void existingTagsChanged();
    void tagNameChanged();
    void selectedColorChanged();
    void validityChanged();
    void added(const QString &name, const QString &color);
    void dismissed();

private:
    QStringList m_existingTags;
    QString m_tagName;
    QString m_selectedColor = QStringLiteral("blue");
};
