#pragma once

#include "setup/SetupModel.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

// The file dialog the guide and the key pane choose key files with. It lists hidden entries, since
// App Store Connect keys usually sit in a hidden folder.
class DialogKeyFilePicker final : public KeyFilePicker
{
public:
    explicit DialogKeyFilePicker(QWidget *parent = nullptr) : m_parent(parent) {}
    std::optional<QString> pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace velmora
