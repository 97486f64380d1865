#include "TestSupport.h"

#include "WebLink.h"

class TestWebLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void url_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // empty: not a web link
        const QString label63(63, u'a');
        QTest::newRow("https") << "https://example.com/path?q=1#top" << "https://example.com/path?q=1#top";
        QTest::newRow("trimmed") << "  http://example.com \n" << "http://example.com";
        QTest::newRow("capital scheme") << "HTTP://example.com/a" << "http://example.com/a";
        QTest::newRow("inner space") << "https://example.com/a b" << "";
        QTest::newRow("inner line break") << "example.com\nnext.com" << "";
        QTest::newRow("1999 characters") << "https://example.com/" + QString(1979, u'a')
                                         << "https://example.com/" + QString(1979, u'a');
        QTest::newRow("2000 characters") << "https://example.com/" + QString(1980, u'a') << "";
        QTest::newRow("ftp") << "ftp://example.com/file" << "";
        QTest::newRow("file") << "file:///etc/hosts" << "";
        QTest::newRow("ftp never bare") << "ftp://example.com" << "";
        QTest::newRow("no host") << "http:///path/only" << "";
        QTest::newRow("scheme only") << "https://" << "";
        QTest::newRow("bare") << "example.com" << "https://example.com";
        QTest::newRow("bare port and path") << "example.com:8080/a/b?c=d" << "https://example.com:8080/a/b?c=d";
        QTest::newRow("subdomains") << "docs.example.co.uk" << "https://docs.example.co.uk";
        QTest::newRow("file name md") << "readme.md" << "";
        QTest::newRow("script py") << "setup.py" << "";
        QTest::newRow("ambiguous with www") << "www.readme.md" << "https://www.readme.md";
        QTest::newRow("ambiguous with path") << "readme.md/x" << "https://readme.md/x";
        QTest::newRow("ambiguous with query") << "example.io?x" << "https://example.io?x";
        QTest::newRow("upper case") << "WWW.EXAMPLE.ORG" << "https://www.example.org";
        QTest::newRow("upper ambiguous") << "NOTES.TXT" << "";
        QTest::newRow("single label") << "localhost" << "";
        QTest::newRow("email") << "jo@example.com" << "";
        QTest::newRow("leading dot") << ".example.com" << "";
        QTest::newRow("double dot") << "example..com" << "";
        QTest::newRow("label 63") << label63 + ".com" << "https://" + label63 + ".com";
        QTest::newRow("label 64") << label63 + "a.com" << "";
        QTest::newRow("label leading hyphen") << "-abc.com" << "";
        QTest::newRow("label trailing hyphen") << "abc-.com" << "";
        QTest::newRow("tld one letter") << "example.c" << "";
        QTest::newRow("tld 24 letters") << "example." + QString(24, u'x') << "https://example." + QString(24, u'x');
        QTest::newRow("tld 25 letters") << "example." + QString(25, u'x') << "";
        QTest::newRow("bare ipv4") << "192.168.0.1" << "";
        QTest::newRow("ipv4 with scheme") << "http://192.168.0.1/" << "http://192.168.0.1/";
        QTest::newRow("empty") << "   " << "";
    }
    void url()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const auto result = WebLink::url(text);
        QCOMPARE(result ? result->toString() : QString(), url);
        QCOMPARE(WebLink::isWebLink(text), !url.isEmpty());
    }
};

QB_TEST(TestWebLink)
#include "tst_weblink.moc"
