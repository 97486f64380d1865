#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// Whether a whole text is exactly one web address.
namespace WebLink {

// The http or https URL of a text that is one web address: an explicit http or
// https address with a host, or a bare host name (with optional port and path)
// that is unlikely to be a file name, which gets "https://" in front.
std::optional<QUrl> url(QStringView text);
// True exactly when url(text) gives a URL.
bool isWebLink(QStringView text);
// Addresses the program may hand to the desktop to open: http and https with a
// host, mailto with an address. Any other scheme (file, javascript, data,
// custom handlers) is only shown.
bool isOpenable(const QUrl &url);

} // namespace WebLink
