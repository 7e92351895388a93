#include "design/DataSourcesFooter.h"

#include "design/Buttons.h"
#include "design/Card.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "service/RelativeTime.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

class Dot final : public QWidget
{
public:
    Dot(bool fresh, QWidget *parent) : QWidget(parent), m_fresh(fresh) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fresh ? RDColor::good.color() : RDColor::warn.color());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool m_fresh;
};

QWidget *sourceCard(const DataSourceItem &item, QWidget *parent)
{
    auto *card = new Card(12, 16, parent);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new StepIcon(StepIconStyle{item.symbol, RDColor::accent, RDColor::accentSoft, 30}, card), 0,
                   Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(item.title, uiFont(13, QFont::DemiBold), RDColor::ink, card));
    auto *status = new QHBoxLayout;
    status->setSpacing(5);
    status->addWidget(new Dot(item.fresh, card), 0, Qt::AlignVCenter);
    status->addWidget(new TextLabel(item.line, uiFont(11), RDColor::muted, card), 1, Qt::AlignVCenter);
    texts->addLayout(status);
    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    return card;
}

} // namespace

DataSourcesFooter::DataSourcesFooter(const std::vector<DataSourceItem> &items, const std::optional<QDateTime> &updated,
                                     std::function<void()> refresh, QWidget *parent)
    : DataSourcesFooter(std::move(refresh), parent)
{
    setInput(Input { items, updated });
}

DataSourcesFooter::DataSourcesFooter(std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    // Line the heading up with the cards' panels, which sit inside their shadow margin.
    header->setContentsMargins(kCardShadowMargin, 0, kCardShadowMargin, 0);
    header->addWidget(new TextLabel(QStringLiteral("Data sources"), uiFont(15, QFont::DemiBold), RDColor::ink, this), 0,
                      Qt::AlignBottom);
    header->addStretch(1);
    m_updatedLabel = new TextLabel(QString(), uiFont(12), RDColor::muted, this);
    m_updatedLabel->setObjectName(QStringLiteral("dataSourcesUpdated"));
    m_updatedLabel->setKeepsIdealWidth(true);
    m_updatedLabel->hide();
    header->addWidget(m_updatedLabel, 0, Qt::AlignBottom);
    m_timer = new QTimer(this);
    m_timer->setInterval(60 * 1000);
    connect(m_timer, &QTimer::timeout, this, &DataSourcesFooter::refreshUpdatedText);
    if (refresh) {
        auto *link = new RDLink(QStringLiteral("Refresh"), this);
        connect(link, &QAbstractButton::clicked, this, [refresh = std::move(refresh)] { refresh(); });
        header->addWidget(link, 0, Qt::AlignBottom);
    }
    stack->addLayout(header);
    m_cards = new QHBoxLayout;
    m_cards->setSpacing(12 - 2 * kCardShadowMargin);
    stack->addLayout(m_cards);
}

void DataSourcesFooter::setInput(const Input &input)
{
    if (input == m_input)
        return;
    if (input.items != m_input.items)
        setItems(input.items);
    m_input = input;
    m_updatedLabel->setVisible(m_input.updated.has_value());
    if (m_input.updated)
        m_timer->start();
    else
        m_timer->stop();
    refreshUpdatedText();
}

void DataSourcesFooter::setItems(const std::vector<DataSourceItem> &items)
{
    for (QWidget *card : std::as_const(m_cardWidgets))
        retireWidget(card);
    m_cardWidgets.clear();
    for (const DataSourceItem &item : items) {
        QWidget *card = sourceCard(item, this);
        m_cards->addWidget(card, 1, Qt::AlignTop);
        m_cardWidgets << card;
    }
}

void DataSourcesFooter::setNow(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    refreshUpdatedText();
}

QString DataSourcesFooter::updatedText() const
{
    return m_input.updated ? m_updatedLabel->text() : QString();
}

void DataSourcesFooter::refreshUpdatedText()
{
    if (!m_input.updated)
        return;
    m_updatedLabel->setText(QStringLiteral("Updated ") + relativeTimeText(*m_input.updated, m_now()));
    m_updatedLabel->updateGeometry();
}

} // namespace velmora
