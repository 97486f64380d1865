#pragma once

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

// Three text clips a minute apart, newest first: "alpha one", "bravo two",
// "charlie three"; each with `tags`.
inline void storePickerClips(ModelContainer &container, const QStringList &tags = {})
{
    ModelContext context(container);
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList texts{"charlie three", "bravo two", "alpha one"};
    for (int i = 0; i < texts.size(); ++i) {
        ClipboardItem::Values v;
        v.timestamp = now.addSecs(-60 * (texts.size() - i));
        v.content = texts[i].toUtf8();
        v.preview = texts[i];
        v.size = v.content.size();
        v.tags = tags;
        context.insert(std::make_shared<ClipboardItem>(v));
    }
    context.save();
}
