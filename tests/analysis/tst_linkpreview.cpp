#include "TestSupport.h"

#include "LinkPreviewFetcher.h"

#include <QBuffer>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// A small HTTP/1.1 server on 127.0.0.1: one response per connection.
class HttpServer : public QObject
{
public:
    struct Route {
        Route(int status = 200, QByteArray body = {}, QByteArray contentType = "text/html; charset=utf-8")
            : status(status), body(std::move(body)), contentType(std::move(contentType))
        {
        }
        int status;
        QByteArray body;
        QByteArray contentType;
        QByteArray location;         // for redirects
        qint64 streamBytes = 0;      // > 0: a body of this size without a length, sent while read
        bool hang = false;           // never answer
        bool cutShort = false;       // send half the body, then stall or close
        bool closeWhenCut = false;
    };

    HttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(port()).arg(path);
    }
    void route(const QString &path, const Route &r) { m_routes.insert(path, r); }
    const QStringList &requests() const { return m_requests; }
    // Connections the client has closed or the server ended.
    int closedConnections() const { return m_closed; }
    qint64 streamedBytes() const { return m_streamed; }

private:
    void serve(QTcpSocket *socket)
    {
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket, buffer] {
            ++m_closed;
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n") || buffer->startsWith("done"))
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->prepend("done");
            const QString path = QString::fromUtf8(requestLine.value(1));
            m_requests << path;
            respond(socket, m_routes.value(path, Route{404, "missing"}));
        });
    }

    void respond(QTcpSocket *socket, const Route &r)
    {
        if (r.hang)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nConnection: close\r\n";
        head += "Content-Type: " + r.contentType + "\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        if (r.streamBytes == 0)
            head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (r.cutShort) {
            socket->write(r.body.left(r.body.size() / 2));
            if (r.closeWhenCut)
                socket->disconnectFromHost();
            return;
        }
        if (r.streamBytes == 0) {
            socket->write(r.body);
            socket->disconnectFromHost();
            return;
        }
        // Writes more whenever the client has taken what was sent.
        auto remaining = std::make_shared<qint64>(r.streamBytes);
        auto pump = [this, socket, remaining] {
            const QByteArray chunk(64 * 1024, 'a');
            while (*remaining > 0 && socket->bytesToWrite() < 256 * 1024
                   && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(chunk);
                *remaining -= chunk.size();
                m_streamed += chunk.size();
            }
            if (*remaining <= 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    qint64 m_streamed = 0;
    int m_closed = 0;
};

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray page(const QByteArray &head)
{
    return "<html><head>" + head + "</head><body>x</body></html>";
}

// Runs one fetch to its end; the outer optional is empty when it never completed.
std::optional<std::optional<LinkPreviewData>> fetch(const QString &url, int waitMs = 8000)
{
    std::optional<std::optional<LinkPreviewData>> outcome;
    QObject context;
    LinkPreviewFetcher::fetchPreview(url, &context, [&](const std::optional<LinkPreviewData> &data) { outcome = data; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, waitMs);
    return outcome;
}

} // namespace

class TestLinkPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        LinkPreviewFetcher::setTrustedHostsForTesting({});
        LinkPreviewFetcher::setTimeoutForTesting(0);
    }

    void safeAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("public host") << "https://example.com/a?b=1" << true;
        QTest::newRow("public address next to the private range") << "http://172.15.0.1/" << true;
        QTest::newRow("public address after the private range") << "http://172.32.0.1/" << true;
        QTest::newRow("localhost") << "http://localhost:8080/" << false;
        QTest::newRow("localhost upper case") << "http://LOCALHOST/" << false;
        QTest::newRow("name beginning with localhost") << "http://localhost.example.com/" << false;
        QTest::newRow("loopback") << "http://127.0.0.1/" << false;
        QTest::newRow("unspecified") << "http://0.0.0.0/" << false;
        QTest::newRow("IPv6 loopback") << "http://[::1]/" << false;
        QTest::newRow("link-local") << "http://169.254.169.254/latest/meta-data/" << false;
        QTest::newRow("10/8") << "http://10.1.2.3/" << false;
        QTest::newRow("name beginning with 10.") << "http://10.example.com/" << false;
        QTest::newRow("192.168/16") << "http://192.168.0.1/" << false;
        QTest::newRow("172.16") << "http://172.16.0.1/" << false;
        QTest::newRow("172.31") << "http://172.31.255.255/" << false;
        QTest::newRow("metadata service") << "http://metadata.google.internal/computeMetadata/v1/" << false;
        QTest::newRow("metadata short name") << "http://metadata/" << false;
        QTest::newRow("ftp") << "ftp://example.com/file" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "http:///path" << false;
        QTest::newRow("user and password") << "https://user:secret@example.com/" << false;
        QTest::newRow("user name only") << "https://user@example.com/" << false;
    }
    void safeAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(LinkPreviewFetcher::isSafeURL(QUrl(url)), safe);
    }

    void privateAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("refused");
        QTest::newRow("loopback other than .1") << "127.0.0.2" << true;
        QTest::newRow("unspecified") << "0.0.0.0" << true;
        QTest::newRow("10/8") << "10.200.0.1" << true;
        QTest::newRow("172.16/12 end") << "172.31.0.9" << true;
        QTest::newRow("192.168/16") << "192.168.178.1" << true;
        QTest::newRow("metadata") << "169.254.169.254" << true;
        QTest::newRow("public") << "93.184.216.34" << false;
        QTest::newRow("172.15 is public") << "172.15.0.1" << false;
        QTest::newRow("IPv4-mapped private") << "::ffff:10.0.0.1" << true;
        QTest::newRow("IPv4-mapped public") << "::ffff:8.8.8.8" << false;
        QTest::newRow("IPv6 loopback") << "::1" << true;
        QTest::newRow("IPv6 unspecified") << "::" << true;
        QTest::newRow("IPv6 link-local") << "fe80::1" << true;
        QTest::newRow("IPv6 unique local") << "fd00:ec2::254" << true;
        QTest::newRow("IPv6 global") << "2001:4860:4860::8888" << false;
    }
    void privateAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, refused);
        QCOMPARE(LinkPreviewFetcher::isPrivateOrReservedAddress(QHostAddress(address)), refused);
    }

    void pageParsing_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");        // "-" for none
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("imageURL");
        QTest::newRow("og:title wins over the title element")
            << R"(<title>Plain</title><meta property="og:title" content="Open Graph">)" << "Open Graph" << "-" << "-";
        QTest::newRow("title element") << "<TITLE>Only &amp; title</TITLE>" << "Only & title" << "-" << "-";
        QTest::newRow("title element with attributes is not read") << R"(<title lang="en">T</title>)" << "-" << "-"
                                                                   << "-";
        QTest::newRow("content first, upper case, single quotes")
            << "<META CONTENT='Shown' PROPERTY='og:description'>" << "-" << "Shown" << "-";
        QTest::newRow("description by name") << R"(<meta name="description" content="By name">)" << "-"
                                             << "By name" << "-";
        QTest::newRow("og:description over name")
            << R"(<meta name="description" content="B"><meta property="og:description" content="A">)" << "-" << "A"
            << "-";
        QTest::newRow("another attribute between is not found")
            << R"(<meta property="og:title" id="x" content="Hidden">)" << "-" << "-" << "-";
        QTest::newRow("apostrophe ends the value") << "<meta property=\"og:description\" content=\"It's here\">"
                                                   << "-" << "It" << "-";
        QTest::newRow("entities in order") << "<meta property=\"og:title\" content=\"a &amp;lt; b &quot;c&#39; &copy;\">"
                                           << "a < b \"c' &copy;" << "-" << "-";
        QTest::newRow("empty content is a value") << R"(<title>T</title><meta property="og:title" content="">)" << ""
                                                  << "-" << "-";
        QTest::newRow("relative image address kept as written")
            << R"(<meta property="og:image" content="img/a.png?x=1&amp;y=2">)" << "-" << "-" << "img/a.png?x=1&y=2";
    }
    void pageParsing()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, imageURL);
        const LinkPreviewData data = LinkPreviewFetcher::parsePage(html);
        const auto show = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("-"); };
        QCOMPARE(show(data.title), title);
        QCOMPARE(show(data.description), description);
        QCOMPARE(show(data.imageURL), imageURL);
        QVERIFY(!data.imageData);
    }

    void imageAddresses_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("absolute");  // empty: not fetched
        QTest::newRow("absolute") << "https://cdn.example.com/a.png" << "http://example.com/x" << "https://cdn.example.com/a.png";
        QTest::newRow("root-relative keeps the page's port")
            << "/img/a.png?v=2" << "http://example.com:8080/deep/page" << "http://example.com:8080/img/a.png?v=2";
        QTest::newRow("root-relative default port") << "/a.png" << "https://u@example.com/deep/page"
                                                    << "https://example.com/a.png";
        QTest::newRow("scheme-relative") << "//cdn.example.com/a.png" << "https://example.com/" << "https://cdn.example.com/a.png";
        QTest::newRow("relative path") << "a.png" << "https://example.com/dir/" << "";
        QTest::newRow("data address") << "data:image/png;base64,AAAA" << "https://example.com/" << "";
    }
    void imageAddresses()
    {
        QFETCH(QString, image);
        QFETCH(QString, page);
        QFETCH(QString, absolute);
        const auto url = LinkPreviewFetcher::absoluteImageURL(image, QUrl(page));
        QCOMPARE(url ? url->toString() : QString(), absolute);
    }

    void fetchesTitleDescriptionAndImage()
    {
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        server.route("/article", {200, page(R"(<meta property="og:title" content="Hello &amp; welcome">)"
                                            R"(<meta content="About it" name="description">)"
                                            R"(<meta property="og:image" content="/pics/card.png">)")});
        server.route("/pics/card.png", {200, pngBytes(), "image/png"});
        const auto outcome = fetch(server.url("/article"));
        QVERIFY(outcome && *outcome);
        const LinkPreviewData &data = **outcome;
        QCOMPARE(data.title, std::optional<QString>(QStringLiteral("Hello & welcome")));
        QCOMPARE(data.description, std::optional<QString>(QStringLiteral("About it")));
        QCOMPARE(data.imageURL, std::optional<QString>(QStringLiteral("/pics/card.png")));
        QCOMPARE(data.imageData, std::optional<QByteArray>(pngBytes()));
        QCOMPARE(server.requests(), QStringList({"/article", "/pics/card.png"}));
    }

    void pageFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("preview");
        const QByteArray head = page("<title>T</title>");
        QTest::newRow("200") << 200 << head << true;
        QTest::newRow("404") << 404 << head << false;
        QTest::newRow("204 is not 200") << 204 << QByteArray() << false;
        QTest::newRow("exactly 1 MiB") << 200 << head.leftJustified(LinkPreviewFetcher::maxBodyBytes, ' ') << true;
        QTest::newRow("1 MiB and a byte") << 200 << head.leftJustified(LinkPreviewFetcher::maxBodyBytes + 1, ' ')
                                          << false;
        QTest::newRow("Latin-1 page") << 200 << QByteArray("<title>Caf\xe9</title>") << false;
        QTest::newRow("empty page gives an empty preview") << 200 << QByteArray() << true;
    }
    void pageFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, preview);
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        server.route("/p", {status, body});
        const auto outcome = fetch(server.url("/p"));
        QVERIFY(outcome);
        QCOMPARE(outcome->has_value(), preview);
        if (preview && !body.isEmpty())
            QCOMPARE((*outcome)->title, std::optional<QString>(QStringLiteral("T")));
    }

    void oversizedBodyIsCutWhileReading()
    {
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        const qint64 total = 256LL * 1024 * 1024;
        HttpServer::Route endless;
        endless.streamBytes = total;
        server.route("/endless", endless);
        const auto outcome = fetch(server.url("/endless"));
        QVERIFY(outcome);
        QVERIFY(!outcome->has_value());
        QVERIFY2(server.streamedBytes() < total / 4, qPrintable(QString::number(server.streamedBytes())));
    }

    void imageFailuresKeepTheText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("image missing") << 404 << pngBytes() << QByteArray("image/png");
        QTest::newRow("not an image") << 200 << QByteArray("<html>error page</html>") << QByteArray("image/png");
        QTest::newRow("image over 1 MiB") << 200 << pngBytes().leftJustified(LinkPreviewFetcher::maxBodyBytes + 1, '\0')
                                          << QByteArray("image/png");
    }
    void imageFailuresKeepTheText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        server.route("/p", {200, page(R"(<title>T</title><meta property="og:description" content="D">)"
                                      R"(<meta property="og:image" content="/i.png">)")});
        server.route("/i.png", {status, body, contentType});
        const auto outcome = fetch(server.url("/p"));
        QVERIFY(outcome && *outcome);
        QCOMPARE((*outcome)->title, std::optional<QString>(QStringLiteral("T")));
        QCOMPARE((*outcome)->description, std::optional<QString>(QStringLiteral("D")));
        QCOMPARE((*outcome)->imageURL, std::optional<QString>(QStringLiteral("/i.png")));
        QVERIFY(!(*outcome)->imageData);
        QVERIFY(server.requests().contains("/i.png"));
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("location");  // %1 = the port of the server
        QTest::addColumn<bool>("preview");
        QTest::newRow("to a trusted address") << "http://127.0.0.1:%1/target" << true;
        QTest::newRow("relative") << "/target" << true;
        QTest::newRow("to localhost") << "http://localhost:%1/target" << false;
        QTest::newRow("to a private network") << "http://10.255.255.1:%1/target" << false;
        QTest::newRow("to the metadata service") << "http://169.254.169.254/latest" << false;
        QTest::newRow("to an IPv4-mapped loopback") << "http://[::ffff:127.0.0.1]:%1/target" << false;
        QTest::newRow("with credentials") << "http://user:pw@127.0.0.1:%1/target" << false;
        QTest::newRow("to another scheme") << "ftp://127.0.0.1:%1/target" << false;
    }
    void redirects()
    {
        QFETCH(QString, location);
        QFETCH(bool, preview);
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        HttpServer::Route redirect{302};
        redirect.location = (location.contains(u'%') ? location.arg(server.port()) : location).toUtf8();
        server.route("/start", redirect);
        server.route("/target", {200, page("<title>Target</title>")});
        const auto outcome = fetch(server.url("/start"));
        QVERIFY(outcome);
        QCOMPARE(outcome->has_value(), preview);
        QCOMPARE(server.requests().contains("/target"), preview);
        if (preview)
            QCOMPARE((*outcome)->title, std::optional<QString>(QStringLiteral("Target")));
    }

    void redirectToANameOfThisMachineIsRefused()
    {
        const QString name = QHostInfo::localHostName();
        const QHostInfo info = QHostInfo::fromName(name);
        if (info.addresses().isEmpty() || !LinkPreviewFetcher::isPrivateOrReservedAddress(info.addresses().first()))
            QSKIP("the host name does not resolve to a private address here");
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        HttpServer::Route redirect{302};
        redirect.location = QStringLiteral("http://%1:%2/target").arg(name).arg(server.port()).toUtf8();
        server.route("/start", redirect);
        server.route("/target", {200, page("<title>Target</title>")});
        const auto outcome = fetch(server.url("/start"));
        QVERIFY(outcome);
        QVERIFY(!outcome->has_value());
        QCOMPARE(server.requests(), QStringList{"/start"});
    }

    void redirectHopsAreLimited_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("preview");
        QTest::newRow("at the limit") << LinkPreviewFetcher::maxRedirects << true;
        QTest::newRow("one more") << LinkPreviewFetcher::maxRedirects + 1 << false;
    }
    void redirectHopsAreLimited()
    {
        QFETCH(int, hops);
        QFETCH(bool, preview);
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        for (int i = 0; i < hops; ++i) {
            HttpServer::Route hop{301};
            hop.location = "/hop" + QByteArray::number(i + 1);
            server.route(QStringLiteral("/hop%1").arg(i), hop);
        }
        server.route(QStringLiteral("/hop%1").arg(hops), {200, page("<title>End</title>")});
        const auto outcome = fetch(server.url("/hop0"));
        QVERIFY(outcome);
        QCOMPARE(outcome->has_value(), preview);
        QCOMPARE(server.requests().contains(QStringLiteral("/hop%1").arg(hops)), preview);
    }

    void privateHostsAreNeverRequested_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("loopback") << "127.0.0.1";
        QTest::newRow("localhost") << "localhost";
        QTest::newRow("IPv4-mapped loopback") << "[::ffff:127.0.0.1]";
        QTest::newRow("this machine's name") << QHostInfo::localHostName();
    }
    void privateHostsAreNeverRequested()
    {
        QFETCH(QString, host);
        HttpServer server;
        server.route("/p", {200, page("<title>T</title>")});
        const auto outcome = fetch(server.url("/p", host));
        QVERIFY(outcome);
        QVERIFY(!outcome->has_value());
        QVERIFY(server.requests().isEmpty());
    }

    void incompleteAnswersGiveNothing_data()
    {
        QTest::addColumn<bool>("hang");
        QTest::addColumn<bool>("closeWhenCut");
        QTest::newRow("no answer within the time limit") << true << false;
        QTest::newRow("half the page, then silence") << false << false;
        QTest::newRow("half the page, then the connection closes") << false << true;
    }
    void incompleteAnswersGiveNothing()
    {
        QFETCH(bool, hang);
        QFETCH(bool, closeWhenCut);
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        LinkPreviewFetcher::setTimeoutForTesting(300);
        HttpServer::Route silent{200, page("<title>Only half of this page arrives</title>")};
        silent.hang = hang;
        silent.cutShort = !hang;
        silent.closeWhenCut = closeWhenCut;
        server.route("/slow", silent);
        const auto outcome = fetch(server.url("/slow"));
        QVERIFY(outcome);
        QVERIFY(!outcome->has_value());
    }

    void unparsableAddressGivesNothingLater()
    {
        bool called = false;
        QObject context;
        LinkPreviewFetcher::fetchPreview(QStringLiteral("not a url"), &context, [&](const auto &data) {
            called = true;
            QVERIFY(!data);
        });
        QVERIFY(!called);  // always answered from the event loop
        QTRY_VERIFY(called);
    }

    void destroyedContextDropsTheFetch()
    {
        HttpServer server;
        LinkPreviewFetcher::setTrustedHostsForTesting({QStringLiteral("127.0.0.1")});
        HttpServer::Route silent;
        silent.hang = true;
        server.route("/slow", silent);
        bool called = false;
        auto *context = new QObject;
        LinkPreviewFetcher::fetchPreview(server.url("/slow"), context, [&](const auto &) { called = true; });
        QTRY_COMPARE(server.requests().size(), 1);
        delete context;
        // The request is given up (its connection closed); whatever that posted has run.
        QTRY_COMPARE(server.closedConnections(), 1);
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QVERIFY(!called);
    }
};

QB_TEST(TestLinkPreview)
#include "tst_linkpreview.moc"
