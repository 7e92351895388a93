#include "pages/ratings/ByCountry.h"

#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

constexpr int kByCountryBarWidth = 70;

// The 70-by-5 capsule of a country's share of the busiest country.
class ByCountryBar final : public QWidget
{
public:
    ByCountryBar(double fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        setFixedSize(kByCountryBarWidth, 5);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 2.5, 2.5);
        painter.fillPath(track, RDColor::track.color());
        if (m_fill <= 0)
            return;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, kByCountryBarWidth * m_fill, height()), 2.5, 2.5);
        painter.fillPath(bar, ratingsColour().color());
    }

private:
    double m_fill;
};

TextLabel *byCountryCell(const QString &text, const QFont &font, DynamicColor colour, int width, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    return label;
}

} // namespace

ByCountryRowButton::ByCountryRowButton(const ByCountryRow &row, QWidget *parent)
    : QAbstractButton(parent)
    , m_row(row)
{
    setToolTip(plainToolTip(row.help));
    setAccessibleName(row.name);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(8);
    auto *flag = new TextLabel(row.flag, uiFont(13), RDColor::ink, this);
    flag->setAlignment(Qt::AlignCenter);
    flag->setFixedWidth(20);
    layout->addWidget(flag);
    layout->addWidget(new TextLabel(row.name, uiFont(13, row.picked ? QFont::DemiBold : QFont::Normal),
                                    row.picked ? RDColor::ink : RDColor::secondary, this),
                      1);
    layout->addWidget(new ByCountryBar(row.fill, this), 0, Qt::AlignVCenter);
    layout->addWidget(byCountryCell(row.count, uiFont(13, QFont::Normal, 0, true), RDColor::ink, 40, this));
    layout->addWidget(byCountryCell(row.average, uiFont(11, QFont::Normal, 0, true), row.low ? lowRatingColour() : RDColor::secondary, 38, this));
}

QSize ByCountryRowButton::sizeHint() const
{
    return layout()->sizeHint();
}

void ByCountryRowButton::paintEvent(QPaintEvent *)
{
    if (!m_row.picked)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(path, ratingsTint().color());
}

ByCountry::ByCountry(const Payload &data, OverviewPeriod period, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    setInput(data, period);
}

void ByCountry::setInput(const Payload &data, OverviewPeriod period)
{
    if (m_card && data == m_data && period == m_period)
        return;
    m_data = data;
    m_period = period;
    // The card holds nothing the user did but "All": it is drawn afresh, and the flag stays.
    if (m_card)
        retireWidget(m_card);
    m_rows = nullptr;
    m_toggle = nullptr;
    const ByCountryModel model = byCountryModel(m_data, m_period, m_all);
    auto *card = new GrowthCard(QStringLiteral("By country"), std::nullopt, model.info, this);
    m_card = card;
    layout()->addWidget(card);
    if (model.empty) {
        auto *empty = new TextLabel(*model.empty, uiFont(12), RDColor::secondary, card);
        empty->setLines(TextLabel::Lines::wrap);
        empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *box = new QWidget(card);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 12, 0, 12);
        empty->setParent(box);
        boxLayout->addWidget(empty);
        card->bodyLayout()->addWidget(box);
        return;
    }
    auto *rows = new QWidget(card);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    card->bodyLayout()->addWidget(rows);
    if (model.toggle) {
        auto *toggleRow = new QHBoxLayout;
        toggleRow->addStretch();
        m_toggle = new RDLink(*model.toggle, card);
        m_toggle->setFont(uiFont(12));
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { setShowsAll(!m_all); });
        toggleRow->addWidget(m_toggle);
        card->bodyLayout()->addLayout(toggleRow);
    }
    fill();
}

void ByCountry::setShowsAll(bool all)
{
    if (m_all == all)
        return;
    m_all = all;
    if (m_rows)
        fill();
}

QList<ByCountryRowButton *> ByCountry::rows() const
{
    return m_rows ? m_rows->parentWidget()->findChildren<ByCountryRowButton *>() : QList<ByCountryRowButton *>();
}

void ByCountry::fill()
{
    const ByCountryModel model = byCountryModel(m_data, m_period, m_all);
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            retireWidget(widget);
        delete item;
    }
    QWidget *holder = m_rows->parentWidget();
    for (std::size_t i = 0; i < model.rows.size(); ++i) {
        if (i > 0)
            m_rows->addWidget(new overview::HorizontalRule(holder));
        auto *button = new ByCountryRowButton(model.rows[i], holder);
        const std::optional<QString> next = byCountryPick(m_data.selected, model.rows[i].code);
        connect(button, &QAbstractButton::clicked, this, [this, next] { emit countryPicked(next); });
        m_rows->addWidget(button);
    }
    if (m_toggle && model.toggle) {
        m_toggle->setText(*model.toggle);
        m_toggle->updateGeometry();
    }
}

} // namespace velmora::ratings
