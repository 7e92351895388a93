#pragma once

#include <QAbstractButton>

namespace velmora {

// A pane's row in the settings list: its symbol and its name on the chrome, on a rounded highlight
// (the name a little heavier) while it is the open pane, and on a lighter one while the pointer is over
// it. Painted from the kit's palette, so it follows the appearance. A Tab stop with the kit's focus
// ring; Return, Enter and Space press it.
class SettingsPaneRow final : public QAbstractButton
{
    Q_OBJECT

public:
    SettingsPaneRow(const QString &symbol, const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_symbol;
};

} // namespace velmora
