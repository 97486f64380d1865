#include "StoreError.h"

StoreError::StoreError(const QString &description, Kind kind, int sqliteCode)
    : m_description(description), m_what(description.toUtf8()), m_kind(kind), m_code(sqliteCode)
{
}
