#pragma once

#include "ui/kit/ViewHost.h"

#include <QString>

// The image-text sheet over the sample picture of text and a QR code, in
// one state: "text" (a stored result with colours, links, code and lines
// shown), "code" (the QR code with the text beside it), "processing" or "error".
ViewSpec imageTextSheetSample(const QString &state);

// The sample picture with its Live Text overlay and two lines selected.
ViewSpec liveTextSample();
