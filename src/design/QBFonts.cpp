#include "QBFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QString family = QStringLiteral("Fredoka");

int faceWeight(const QString &face)
{
    if (face == u"Light")
        return QFont::Light;
    if (face == u"Medium")
        return QFont::Medium;
    if (face == u"SemiBold")
        return QFont::DemiBold;
    if (face == u"Bold")
        return QFont::Bold;
    return QFont::Normal;
}

} // namespace

bool QBFonts::fredokaAvailable()
{
    static const bool available = [] {
        for (const char *face : {"300Light", "400Regular", "500Medium", "600SemiBold", "700Bold"})
            QFontDatabase::addApplicationFont(QStringLiteral(":/quillbox/fonts/Fredoka_%1.ttf").arg(QLatin1String(face)));
        return QFontDatabase::hasFamily(family) && QFontDatabase::styles(family).contains(QStringLiteral("Regular"));
    }();
    return available;
}

QString QBFonts::faceName(int weight)
{
    switch (weight) {
    case QFont::Thin:
    case QFont::ExtraLight:
    case QFont::Light:
        return QStringLiteral("Light");
    case QFont::Medium:
        return QStringLiteral("Medium");
    case QFont::DemiBold:
        return QStringLiteral("SemiBold");
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black:
        return QStringLiteral("Bold");
    default:
        return QStringLiteral("Regular");
    }
}

QFont QBFonts::system(qreal size, int weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont QBFonts::fredoka(qreal size, int weight, bool available)
{
    if (!available)
        return system(size, weight);
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Weight(faceWeight(faceName(weight))));
    return font;
}

QFont QBFonts::fredoka(qreal size, int weight) { return fredoka(size, weight, fredokaAvailable()); }
