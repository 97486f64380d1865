#pragma once

#include "ui/kit/ViewHost.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QQuickItem;

// What a view is there to show (Quick Look open, the merge panel, a menu):
// a message naming what the drawn view does not show yet, empty once it
// shows it all. `root` is the view itself.
using RunnerSubject = std::function<QString(QQuickItem *root)>;

// A view the runner can show: its name on the command line, what its window
// shows, the window's size (height 0: as high as the view's content), and
// its subject, which the runner waits for before a frame is taken and which
// --check requires.
struct RunnerView {
    QString name;
    ViewSpec spec;
    QSize size;
    RunnerSubject subject = {};
};

// Every view of the program the runner knows, one line each.
const QList<RunnerView> &runnerViews();
