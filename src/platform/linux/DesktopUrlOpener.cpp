#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

// The desktop's default handler of the address's scheme (xdg-open through Qt).
class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

std::unique_ptr<UrlOpener> UrlOpener::createDefault() { return std::make_unique<DesktopUrlOpener>(); }
