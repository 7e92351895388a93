#include "setup/DialogKeyFilePicker.h"

#include <QFileDialog>

namespace velmora {

void DialogKeyFilePicker::pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder,
                                   QObject *context, Picked picked)
{
    auto *dialog = new QFileDialog(m_parent ? m_parent->window() : nullptr, message, startFolder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, confirmLabel);
    dialog->setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QObject::connect(dialog, &QDialog::finished, context, [dialog, picked = std::move(picked)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty())
            picked(std::nullopt);
        else
            picked(files.first());
    });
    dialog->open();
}

} // namespace velmora
