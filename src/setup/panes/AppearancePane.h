#pragma once

#include "design/Appearance.h"

#include <QAbstractButton>
#include <QPointer>

namespace velmora {

class AppState;

// One choice of the Theme card: a miniature window drawn in the option's own fixed colours, with a
// ring in the accent colour when it is the current choice, and its label below. The thumbnail's
// colours never follow the present appearance; the ring and the label do.
class AppearanceChoice final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AppearanceChoice(AppAppearance option, QWidget *parent = nullptr);

    AppAppearance option() const { return m_option; }
    QSize sizeHint() const override;

    static constexpr QSize kThumbnail { 150, 96 };

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppAppearance m_option;
};

// The Appearance pane: the "Theme" card with one choice per appearance. A choice is stored and
// applied at once; choosing the current one again writes and applies the same value.
QWidget *appearancePane(AppState &state, QWidget *parent);

} // namespace velmora
