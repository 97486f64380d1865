#pragma once

#include "ViewHost.h"

#include <QString>

// The detail pane over the newest demo clip of one sort: "text", "rich",
// "code", "link", "file", "color" or "secret" (masked in list and previews;
// `revealed` shows it after Reveal).
ViewSpec detailSample(const QString &sort, bool revealed = false);
