#pragma once

#include "ViewHost.h"

#include <QString>

// The detail pane over the newest demo clip of one sort: "text", "rich",
// "code", "link", "file", "color", "secret" (masked in list and previews;
// `revealed` shows it after Reveal), "card" (a masked card number), "image"
// (with recognised text), "video" or "picture-file" (a file with a picture).
ViewSpec detailSample(const QString &sort, bool revealed = false);
