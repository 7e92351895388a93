#pragma once

#include "setup/SettingsModel.h"

#include <QWidget>

class QPainter;

namespace velmora {

// The dark band on top of both previews: the application's icon and name, and "This week".
class PreviewHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewHeader(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A glance at a few apps (at most three cards) painted behind the guide's card until the account's
// own overview is there.
class GlancePreview final : public QWidget
{
    Q_OBJECT
public:
    explicit GlancePreview(Glance glance = Glance::sampleTwoApps(), QWidget *parent = nullptr);
    const Glance &glance() const { return m_glance; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Glance m_glance;
    PreviewHeader *m_header;
};

// Paints one app's card from the top of `area` at its natural height and answers that height; with
// no painter it only measures.
qreal paintGlanceCard(QPainter *painter, const QRectF &area, const GlanceApp &app);

} // namespace velmora
