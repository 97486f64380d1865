#include "QBLook.h"

#include "QBTokens.h"

QBLook::QBLook(const QBTokens &tokens, QObject *parent) : QObject(parent), m_tokens(tokens) {}

QFont QBLook::uiFont(qreal size, int weight) const { return m_tokens.uiFont(size, weight); }
QColor QBLook::kindFg(const QString &kind) const { return m_tokens.kindFg(kind); }
QColor QBLook::kindBg(const QString &kind) const { return m_tokens.kindBg(kind); }
QColor QBLook::kindText(const QString &kind) const { return m_tokens.kindText(kind); }
QVariantMap QBLook::tagColors(const QString &tag) const { return m_tokens.tagColors(tag); }
QVariantMap QBLook::tagColorPair(const QString &colorName) const { return m_tokens.tagColorPair(colorName); }
QColor QBLook::tagSwatch(const QString &colorName) const { return m_tokens.tagSwatch(colorName); }
QColor QBLook::codeColor(const QString &role) const { return m_tokens.codeColor(role); }
