#include "setup/DialogKeyFilePicker.h"

#include <QFileDialog>

namespace velmora {

std::optional<QString> DialogKeyFilePicker::pickFile(const QString &message, const QString &confirmLabel,
                                                     const QString &startFolder)
{
    QFileDialog dialog(m_parent, message, startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, confirmLabel);
    dialog.setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace velmora
