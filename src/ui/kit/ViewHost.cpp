#include "ui/kit/ViewHost.h"

#include "capture/ClipboardMonitor.h"
#include "platform/Updater.h"
#include "ui/clips/SequentialPasteManager.h"

ViewHost::ViewHost(std::function<void()> close, const Services &services, QObject *parent)
    : QObject(parent), m_close(std::move(close)), m_services(services), m_clipboardMonitor(services.clipboardMonitor),
      m_pasteStack(services.pasteStack), m_updater(services.updater)
{
}

ViewHost::~ViewHost() = default;

ClipboardMonitor *ViewHost::clipboardMonitor() const { return m_clipboardMonitor; }
SequentialPasteManager *ViewHost::pasteStack() const { return m_pasteStack; }
Updater *ViewHost::updater() const { return m_updater; }

void ViewHost::close()
{
    if (m_close)
        m_close();
}
