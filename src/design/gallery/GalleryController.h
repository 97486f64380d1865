#pragma once

#include "platform/Appearance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// An appearance the gallery sets itself instead of following the desktop.
class ChosenAppearance final : public Appearance
{
    Q_OBJECT
public:
    bool isDark() const override { return m_dark; }
    void setDark(bool dark);
    bool reducesMotion() const override { return m_reducesMotion; }
    void setReducesMotion(bool reduce);

private:
    bool m_dark = false;
    bool m_reducesMotion = false;
};

// What the gallery switches: the appearance (with Reduce Motion) and the chosen theme. Install
// the appearance (install()) before the first QML engine exists.
class GalleryController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Gallery)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeIdChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
public:
    static GalleryController &shared();
    static GalleryController *create(QQmlEngine *, QJSEngine *);
    // Puts the gallery's own appearance in place of the desktop's.
    static void install();

    bool dark() const;
    void setDark(bool dark);
    QString themeId() const;
    void setThemeId(const QString &id);
    bool reduceMotion() const;
    void setReduceMotion(bool reduce);

Q_SIGNALS:
    void darkChanged();
    void themeIdChanged();
    void reduceMotionChanged();

private:
    GalleryController() = default;
};
