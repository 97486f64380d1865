#pragma once

#include "Service.h"

#include <QUrl>

#include <memory>

// Opens a web or mail address with the desktop's default handler (browser,
// mail program). Callers decide which addresses may be opened.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    static UrlOpener &shared() { return PlatformService<UrlOpener>::instance(); }
    static std::unique_ptr<UrlOpener> createDefault();

    // False when no handler could be asked.
    virtual bool open(const QUrl &url) = 0;
};
