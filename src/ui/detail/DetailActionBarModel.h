#pragma once

#include "DetailStates.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

struct DetailClipFacts;

// What the detail pane's action bar offers: the paste button's titles and
// help (naming the application a paste goes to), the plain-paste button, the
// save button and the transform button, and the context label the transform
// picker opens with.
// `changed` fires only when a value changed, after all of them can be read.
class DetailActionBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY changed)
    // "Paste to Firefox" (wide bar) and "Paste" (narrower).
    Q_PROPERTY(QString pasteTitle READ pasteTitle NOTIFY changed)
    Q_PROPERTY(QString pasteShortTitle READ pasteShortTitle NOTIFY changed)
    Q_PROPERTY(QString pasteHelp READ pasteHelp NOTIFY changed)
    Q_PROPERTY(bool showPlainTextButton READ showPlainTextButton NOTIFY changed)
    Q_PROPERTY(DetailStates::SaveButton saveButton READ saveButton NOTIFY changed)
    Q_PROPERTY(bool showTransformButton READ showTransformButton NOTIFY changed)

public:
    struct Values {
        QString targetAppName;
        QString pasteTitle;
        QString pasteShortTitle;
        QString pasteHelp;
        bool showPlainTextButton = false;
        DetailStates::SaveButton saveButton = DetailStates::SaveButton::NoSaveButton;
        bool showTransformButton = false;
        QString transformContextLabel;
        bool operator==(const Values &) const = default;
    };
    // The bar for a clip, concealed or not, pasting into `targetAppName`.
    static Values of(const DetailClipFacts &facts, bool concealed, const QString &targetAppName);

    using QObject::QObject;

    void set(const Values &values);

    QString targetAppName() const { return m_v.targetAppName; }
    QString pasteTitle() const { return m_v.pasteTitle; }
    QString pasteShortTitle() const { return m_v.pasteShortTitle; }
    QString pasteHelp() const { return m_v.pasteHelp; }
    bool showPlainTextButton() const { return m_v.showPlainTextButton; }
    DetailStates::SaveButton saveButton() const { return m_v.saveButton; }
    bool showTransformButton() const { return m_v.showTransformButton; }
    QString transformContextLabel() const { return m_v.transformContextLabel; }

Q_SIGNALS:
    void changed();

private:
    Values m_v;
};
