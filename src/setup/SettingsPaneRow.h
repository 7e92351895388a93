#pragma once

#include <QAbstractButton>

namespace velmora {

// A pane's name in the settings list: ink text on the chrome, on a rounded highlight (and a little
// heavier) while it is the open pane. Painted from the kit's palette, so it follows the appearance.
class SettingsPaneRow final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SettingsPaneRow(const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmora
