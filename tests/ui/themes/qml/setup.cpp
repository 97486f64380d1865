// The theme sheets' Qt Quick tests get ThemesFixture: the looks, the
// settings' theme model, an import's report and a colour popover.
#include "AppSettings.h"
#include "Appearance.h"
#include "ThemeColorPopoverModel.h"
#include "ThemeEditorViewModel.h"
#include "ThemeSettingsModel.h"
#include "ThemeSheet.h"
#include "ThemeStore.h"

#include <QQmlEngine>

namespace {

class ThemesFixture : public QObject
{
    Q_OBJECT
public:
    // "classic" or "playful", light or dark.
    Q_INVOKABLE void setLook(const QString &themeId, bool dark)
    {
        AppSettings::shared().setAppThemeID(themeId);
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);
    }
    Q_INVOKABLE ThemeSettingsModel *newSettingsModel() { return new ThemeSettingsModel(AppSettings::shared(), this); }
    // The report of a file that gave `provided` of the colours of a Playful theme.
    Q_INVOKABLE ThemeSheet *importedSheet(const QString &fileName, int provided)
    {
        CustomTheme theme = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::playful));
        theme.name = QStringLiteral("Harbour");
        return new ThemeSheet(ThemeSheet::Imported{{theme, fileName, provided}, QStringLiteral("Classic")}, this);
    }
    // A popover over one colour, with the theme's colours `suggestions` (0xRRGGBB).
    Q_INVOKABLE ThemeColorPopoverModel *colorPopover(const QVariantList &suggestions)
    {
        QList<quint32> colors;
        for (const QVariant &v : suggestions)
            colors.append(v.toUInt());
        return new ThemeColorPopoverModel(
            QStringLiteral("Accent"), [this] { return m_color; }, [this](quint32 c) { m_color = c; }, colors, this);
    }

    // An editor of a copy of Classic that counts its saves and cancels.
    Q_INVOKABLE ThemeEditorViewModel *newEditor()
    {
        m_saves = m_cancels = 0;
        CustomTheme theme = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::classic));
        return new ThemeEditorViewModel(
            theme, true, QStringLiteral("Classic"), [this](const CustomTheme &) { ++m_saves; }, [this] { ++m_cancels; },
            this);
    }
    Q_INVOKABLE int saves() const { return m_saves; }
    Q_INVOKABLE int cancels() const { return m_cancels; }

private:
    quint32 m_color = 0x1F66D1;
    int m_saves = 0;
    int m_cancels = 0;
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static auto *fixture = new ThemesFixture;
    qmlRegisterSingletonInstance("ThemesTest", 1, 0, "ThemesFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
