#pragma once

#include "ModelContainerProvider.h"
#include "QuillboxProcess.h"

#include <QFile>
#include <QString>

#include <SQLiteCpp/SQLiteCpp.h>

struct StoredClip {
    QString type;
    QString preview;
    int count = 0;
};

// The newest clip in the store, read as another program would while
// Quillbox runs, and how many there are.
inline StoredClip newestClip()
{
    StoredClip out;
    const QString file = ModelContainerProvider::storeURL();
    if (!QFile::exists(file))
        return out;
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
        SQLite::Statement query(db, "SELECT type, preview FROM ZCLIPBOARDITEM ORDER BY timestamp DESC");
        while (query.executeStep()) {
            if (out.count++ == 0) {
                out.type = QString::fromStdString(query.getColumn(0).getString());
                out.preview = QString::fromStdString(query.getColumn(1).getString());
            }
        }
    } catch (const std::exception &) {
        return {};  // not made yet, or being written
    }
    return out;
}
