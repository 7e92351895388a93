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
    // A window-modal dialog over the parent's window, on the heap and without a loop of its own, so that
    // a sync that changes the window meanwhile cannot free what asked from under it.
    void pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder, QObject *context,
                  Picked picked) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace velmora
