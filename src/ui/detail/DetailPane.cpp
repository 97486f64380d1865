#include "DetailPane.h"

#include "CodeHighlighter.h"

void DetailPane::warmUp() { CodeHighlighter::shared().warmUp(); }
