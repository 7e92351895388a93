#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace velmora {

// A dashboard card: the page's content on a rounded panel with a hairline border and a faint shadow,
// as wide as its column, content at the top-left inset by the padding. Add content to layout().
class Card : public QWidget
{
    Q_OBJECT

public:
    explicit Card(qreal padding = 16, qreal radius = 16, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    qreal radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    qreal m_radius;
};

} // namespace velmora
