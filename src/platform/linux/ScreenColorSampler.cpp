#include "ColorSampler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRasterWindow>
#include <QScreen>

namespace {

// A still of the screen over the whole screen: a click takes the colour
// under the pointer, Escape (or losing the focus) gives up.
class SamplerWindow final : public QRasterWindow
{
public:
    SamplerWindow(QScreen *screen, QImage shot, ColorSampler::Done done)
        : m_shot(std::move(shot)), m_done(std::move(done))
    {
        setScreen(screen);
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setGeometry(screen->geometry());
        setCursor(Qt::CrossCursor);
    }
    ~SamplerWindow() override { finish(std::nullopt); }

    void finish(std::optional<QColor> color)
    {
        if (!m_done)
            return;
        const ColorSampler::Done done = std::exchange(m_done, nullptr);
        done(color);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(QRect(QPoint(0, 0), size()), m_shot);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const qreal scale = width() > 0 ? qreal(m_shot.width()) / width() : 1.0;
        const QPoint at = (event->position() * scale).toPoint();
        finish(m_shot.rect().contains(at) ? std::optional<QColor>(m_shot.pixelColor(at)) : std::nullopt);
        deleteLater();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            finish(std::nullopt);
            deleteLater();
        }
    }
    void focusOutEvent(QFocusEvent *) override
    {
        finish(std::nullopt);
        deleteLater();
    }

private:
    QImage m_shot;
    ColorSampler::Done m_done;
};

class ScreenColorSampler final : public ColorSampler
{
public:
    ~ScreenColorSampler() override { delete m_window.data(); }

    void sample(Done done) override
    {
        delete m_window.data();  // an open request is given up
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
        if (shot.isNull()) {
            done(std::nullopt);
            return;
        }
        m_window = new SamplerWindow(screen, shot, std::move(done));
        m_window->show();
        m_window->requestActivate();
    }

private:
    QPointer<SamplerWindow> m_window;
};

} // namespace

std::unique_ptr<ColorSampler> ColorSampler::createDefault() { return std::make_unique<ScreenColorSampler>(); }
