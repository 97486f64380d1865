#pragma once

#include "ui/kit/ViewHost.h"

#include <QList>
#include <QSize>
#include <QString>

// A view the runner can show: its name on the command line, what its window
// shows, and the window's size (height 0: as high as the view's content).
struct RunnerView {
    QString name;
    ViewSpec spec;
    QSize size;
};

// Every view of the program the runner knows, one line each.
const QList<RunnerView> &runnerViews();
