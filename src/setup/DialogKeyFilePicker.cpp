#include "setup/DialogKeyFilePicker.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace velmora {

void DialogKeyFilePicker::pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder,
                                   QObject *context, Picked picked)
{
    // The title stays short, since window managers cut long ones; the message goes under the file list.
    auto *dialog = new QFileDialog(m_parent ? m_parent->window() : nullptr, QStringLiteral("Choose your key file"), startFolder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, confirmLabel);
    dialog->setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dialog->setNameFilters({ QStringLiteral("Key files (*.p8 *.P8)"), QStringLiteral("All files (*)") });
    // A dialog of the desktop's own has no room for it; Qt's lays its rows out in a grid.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
        auto *hint = new QLabel(message, dialog);
        hint->setObjectName(QStringLiteral("keyFileHint"));
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        grid->addWidget(hint, grid->rowCount(), 0, 1, grid->columnCount());
    }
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
