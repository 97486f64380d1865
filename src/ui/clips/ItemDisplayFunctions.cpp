#include "ItemDisplayFunctions.h"

#include "platform/base/Dates.h"
#include "analysis/DetectorKind.h"
#include "ItemDisplay.h"

namespace {
DetectorKind kindOf(const QString &raw) { return DetectorKind::fromRawValue(raw).value_or(DetectorKind::password); }
} // namespace

QString ItemDisplayFunctions::shortTime(const QDateTime &date) const { return ItemDisplay::shortTime(date); }
QString ItemDisplayFunctions::relative(const QDateTime &date) const { return ItemDisplay::relative(date); }
QString ItemDisplayFunctions::longTime(const QDateTime &date) const { return ItemDisplay::longTime(date); }
QString ItemDisplayFunctions::sectionTitle(const QDateTime &date) const { return ItemDisplay::sectionTitle(date); }
QString ItemDisplayFunctions::linkDisplay(const QString &text) const { return ItemDisplay::linkDisplay(text); }

QString ItemDisplayFunctions::formatRemaining(const QDateTime &expiresAt) const
{
    return ItemDisplay::formatRemaining(double(Clock::now().msecsTo(expiresAt)) / 1000.0);
}

QString ItemDisplayFunctions::detectorSymbol(const QString &kind) const { return kindOf(kind).symbol(); }

bool ItemDisplayFunctions::detectorIsRed(const QString &kind) const
{
    switch (DetectorKind::Value(kindOf(kind))) {
    case DetectorKind::oneTimeCode:
    case DetectorKind::email:
    case DetectorKind::phone:
    case DetectorKind::trackingURL:
    case DetectorKind::privateIP:
        return false;
    default:
        return true;
    }
}
