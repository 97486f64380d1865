#pragma once

#include "DetailViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class HistoryClipActions;
class HistoryClipSource;
class ModalWindowViewModel;

// The panes of the history window, made by the window in C++ and handed to
// its view: each gets the history's clips and clip actions, never the
// window. What the window does on a pane's request (close after a copy,
// paste, open its edit sheet) is wired here.
class HistoryPanes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history window makes its panes")
    // The detail pane of the selected clip.
    Q_PROPERTY(DetailViewModel *detail READ detail CONSTANT)

public:
    explicit HistoryPanes(ModalWindowViewModel *window);
    ~HistoryPanes() override;

    DetailViewModel *detail() const { return m_detail; }

private:
    HistoryClipSource *m_clips = nullptr;
    HistoryClipActions *m_actions = nullptr;
    DetailViewModel *m_detail = nullptr;
};
