/*
 * Builds a footer with a heading, an age text and an optional refresh link above a grid of source
 * cards. The constructor makes the fixed parts; setInput compares the new value with the stored
 * one, passes changed items to setItems, stores the input and rewrites the age text. setItems
 * keeps cards by title, creating and filling them before they are placed. A one-minute timer and
 * setNow also rewrite the age text, measured from the stored time to the footer's clock.
 */
#include "design/DataSourcesFooter.h"

#include "design/AdaptiveGridLayout.h"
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
    void setFresh(bool fresh)
    {
        m_fresh = fresh;
        update();
    }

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

// One source: its symbol, its name, and a dot and a line that say how fresh it is. Kept for its name
// while the symbol, the line and the dot change in place.
class DataSourceCard final : public Card
{
public:
    explicit DataSourceCard(QWidget *parent)
        : Card(12, 16, parent)
        , m_icon(new StepIcon(StepIconStyle{QString(), RDColor::accent, RDColor::accentSoft, 30}, this))
        , m_title(new TextLabel(QString(), uiFont(13, QFont::DemiBold), RDColor::ink, this))
        , m_dot(new Dot(false, this))
        , m_line(new TextLabel(QString(), uiFont(11), RDColor::muted, this))
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(m_title);
        auto *status = new QHBoxLayout;
        status->setSpacing(5);
        status->addWidget(m_dot, 0, Qt::AlignVCenter);
        status->addWidget(m_line, 1, Qt::AlignVCenter);
        texts->addLayout(status);
        row->addLayout(texts, 1);
        contentLayout()->addLayout(row);
        // Where the sources share a narrow row, their names and states wrap.
        m_title->setLines(TextLabel::Lines::wrap);
        m_line->setLines(TextLabel::Lines::wrap);
    }

    void setItem(const DataSourceItem &item)
    {
        // The whole style is replaced to change the symbol, so the colours and the size 30 repeat
        // those from the constructor.
        m_icon->setStyleSpec(StepIconStyle{item.symbol, RDColor::accent, RDColor::accentSoft, 30});
        m_title->setText(item.title);
        m_dot->setFresh(item.fresh);
        m_line->setText(item.line);
    }

private:
    StepIcon *m_icon;
    TextLabel *m_title;
    Dot *m_dot;
    TextLabel *m_line;
};

} // namespace

// Delegates first so that the label, timer and grid exist when setInput uses them. No items and no
// time equal the default input, so setInput then returns early, with the label hidden and the
// timer stopped as built.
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
    // An empty callback leaves the link out, so the click handler can call its stored callback
    // without testing it.
    if (refresh) {
        auto *link = new RDLink(QStringLiteral("Refresh"), this);
        connect(link, &QAbstractButton::clicked, this, [refresh = std::move(refresh)] { refresh(); });
        header->addWidget(link, 0, Qt::AlignBottom);
    }
    stack->addLayout(header);
    // The sources share a line, or go on more where a narrow page leaves a card less than it needs.
    m_cards = new AdaptiveGridLayout(0, 12 - 2 * kCardShadowMargin, 12 - 2 * kCardShadowMargin);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setTileRows(true);
    stack->addLayout(m_cards);
    // Set before any input arrives, since setItems reconciles the cards into the grid through it.
    m_cardWidgets.setPlacer(appendPlacer(m_cards));
}

void DataSourcesFooter::setInput(const Input &input)
{
    if (input == m_input)
        return;
    // A new time alone skips the cards. Items are compared against m_input, so this comes before
    // the assignment below.
    if (input.items != m_input.items)
        setItems(input.items);
    m_input = input;
    m_updatedLabel->setVisible(m_input.updated.has_value());
    // start() on a running timer begins its minute again, in step with the text written below;
    // with no time there is nothing to age.
    if (m_input.updated)
        m_timer->start();
    else
        m_timer->stop();
    refreshUpdatedText();
}

void DataSourcesFooter::setItems(const std::vector<DataSourceItem> &items)
{
    QStringList keys;
    for (const DataSourceItem &item : items) {
        // The title finds the existing card, so a changed line or symbol reuses it; a changed
        // title counts as a new source.
        auto *card = static_cast<DataSourceCard *>(m_cardWidgets.ensure(item.title, [this] { return new DataSourceCard(this); }));
        card->setItem(item);
        keys.append(item.title);
    }
    // Reconciling comes after the listed cards exist and before the alignment, because a layout
    // only aligns a widget it already holds.
    m_cardWidgets.reconcile(keys);
    // Each card keeps its own height at the top of its line.
    for (QWidget *card : m_cardWidgets.widgets())
        m_cards->setAlignment(card, Qt::AlignTop);
}

void DataSourcesFooter::setNow(std::function<QDateTime()> now)
{
    // The clock must be callable: it is called here at once when a time is set, and on later timer
    // ticks.
    m_now = std::move(now);
    refreshUpdatedText();
}

QString DataSourcesFooter::updatedText() const
{
    // The hidden label keeps its last text, so the stored time decides, not the label.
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
