#include "FileChooser.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QWindow>

namespace {

// Keeps a dialog transient for the window that asked: Qt may give a dialog
// without a parent widget another owner while it sets the dialog up, so the
// owner is set last, as the dialog is shown (before the window is mapped,
// when the window manager reads it).
class TransientOwner final : public QObject
{
public:
    TransientOwner(QWindow *owner, QObject *parent) : QObject(parent), m_owner(owner) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && m_owner && widget && widget->windowHandle())
            widget->windowHandle()->setTransientParent(m_owner);
        return false;
    }

private:
    QPointer<QWindow> m_owner;
};

// Qt's file dialog: drawn by the desktop portal or the desktop's own panel
// where the platform theme offers one (xdg-desktop-portal, GNOME, KDE), else
// by Qt itself. Transient for and modal over the window that asked, so the
// window manager keeps it above that window (even one kept above others);
// application-modal when no window asked.
class DialogFileChooser final : public FileChooser
{
public:
    bool available() const override { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

    void choose(const Request &request, QObject *context, Callback done) override
    {
        if (!available()) {
            done({});
            return;
        }
        auto *dialog = new QFileDialog(nullptr, request.title, startFolder(request.folder));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QWindow *parent = windowOf(context);
        if (parent)
            dialog->installEventFilter(new TransientOwner(parent, dialog));
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        switch (request.mode) {
        case Mode::openFile:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFile);
            break;
        case Mode::openFiles:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFiles);
            break;
        case Mode::saveFile:
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            break;
        }
        if (!request.nameFilters.isEmpty())
            dialog->setNameFilters(request.nameFilters);
        if (request.mode == Mode::saveFile)
            dialog->setDefaultSuffix(defaultSuffix(request.nameFilters));
        if (!request.proposedName.isEmpty())
            dialog->selectFile(request.proposedName);
        QString accept = request.acceptLabel;
        if (accept.isEmpty())
            accept = request.mode == Mode::saveFile ? QStringLiteral("Save") : QStringLiteral("Open");
        dialog->setLabelText(QFileDialog::Accept, accept);
        QPointer<QObject> guard(context);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, guard, done = std::move(done)](int result) {
            const QStringList paths = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
            if (guard)
                done(paths);
        });
        if (parent) {
            dialog->winId();  // the window handle that takes the owner
            dialog->windowHandle()->setTransientParent(parent);
        }
        dialog->open();
        dialog->raise();
        dialog->activateWindow();
    }
};

} // namespace

std::unique_ptr<FileChooser> FileChooser::createDefault() { return std::make_unique<DialogFileChooser>(); }
