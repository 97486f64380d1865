#include "RunnerViews.h"

#include "SequenceWindow.h"

// Each view area adds its views here: one line per view, with the ViewSpec its
// window uses (so the runner shows exactly what the program shows).
const QList<RunnerView> &runnerViews()
{
    static const QList<RunnerView> views{
        {QStringLiteral("paste-stack"), SequenceWindow::viewSpec(), {SequenceWindow::windowWidth, 0}},
    };
    return views;
}
