#include "FileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// Qt's file dialog: drawn by the desktop portal or the desktop's own panel
// where the platform theme offers one (xdg-desktop-portal, GNOME, KDE), else
// by Qt itself. Window-modal over no window, so the program stays alive.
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
        auto *dialog = new QFileDialog(nullptr, request.title, request.folder);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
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
        if (!request.proposedName.isEmpty())
            dialog->selectFile(request.proposedName);
        if (!request.acceptLabel.isEmpty())
            dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);
        QPointer<QObject> guard(context);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, guard, done = std::move(done)](int result) {
            const QStringList paths = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
            if (guard)
                done(paths);
        });
        dialog->open();
        dialog->raise();
        dialog->activateWindow();
    }
};

} // namespace

std::unique_ptr<FileChooser> FileChooser::createDefault() { return std::make_unique<DialogFileChooser>(); }
