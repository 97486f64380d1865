#pragma once

#include "ui/kit/ViewHost.h"

#include <QString>

// The detail pane over the newest demo clip of one sort: "text", "rich",
// "code", "code-long" (more lines than the code view keeps), "link", "file",
// "color", "secret" (masked in list and previews;
// `revealed` shows it after Reveal), "card" (a masked card number), "image"
// (with recognised text), "video" or "picture-file" (a file with a picture).
// With `firstSort`, the pane shows the newest clip of that sort first.
ViewSpec detailSample(const QString &sort, bool revealed = false, const QString &firstSort = {});
