#include "DetailPane.h"

#include "CodeHighlighter.h"

#include <utility>

namespace {
bool letGoOf = false;  // main thread only
}

void DetailPane::warmUp() { CodeHighlighter::shared().warmUp(); }

void DetailPane::letGo()
{
    letGoOf = true;
    CodeHighlighter::shared().letGo();
}

void DetailPane::warmUpAgain()
{
    if (std::exchange(letGoOf, false))
        CodeHighlighter::shared().warmUp();
}
