#include "pages/shared/paying/TallyCard.h"

#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LinkPointer.h"
#include "design/PickButton.h"
#include "design/PlainText.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::paying {

namespace {

const QString kShowsOnlyThese = QStringLiteral("Shows only these in the table");
const QString kShowsEveryone = QStringLiteral("Shows everyone again");

} // namespace

// What one row draws.
struct TallyRowLook
{
    QString label;
    qint64 count = 0;
    double share = 0;
    bool picked = false;
    bool dimmed = false;
    friend bool operator==(const TallyRowLook &, const TallyRowLook &) = default;
};

// One tally row, kept by its place in the card: a rounded background when picked (soft gold) or
// hovered (track). Fed a new look it takes it in place, so the pointer over it stays where it is.
class TallyRow final : public PickButton
{
public:
    using Input = TallyRowLook;

    TallyRow(bool clickable, QWidget *parent)
        : PickButton(clickable, parent)
        , m_clickable(clickable)
        , m_layout(new QVBoxLayout(this))
    {
        if (clickable)
            linkPointer(this);
        m_layout->setContentsMargins(6, 4, 6, 4);
    }

    bool isClickable() const { return m_clickable; }
    const QString &label() const { return m_look.label; }

    void setInput(const TallyRowLook &look)
    {
        if (m_bar && look == m_look)
            return;
        m_look = look;
        setObjectName(look.label);
        setAccessibleName(look.label + QStringLiteral(", ") + QString::number(look.count));
        // Without a click there is nothing to say what it does.
        setAccessibleDescription(m_clickable ? (look.picked ? kShowsEveryone : kShowsOnlyThese) : QString());
        const QFont font = uiFont(12.5, look.picked ? QFont::DemiBold : QFont::Normal);
        const DynamicColor colour = look.picked ? RDColor::ink : RDColor::secondary;
        const MiniBarRow::Input bar{look.share, revenueGold, plainIntegerText(look.count), RDColor::ink};
        if (!m_bar) {
            m_text = new TextLabel(look.label, font, colour);
            m_bar = new MiniBarRow(bar.share, bar.fill, bar.value, bar.valueColour, 130, m_text, this);
            m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_layout->addWidget(m_bar);
        } else {
            m_text->setText(look.label);
            m_text->setTextFont(font);
            m_text->setColour(colour);
            m_bar->setInput(bar);
        }
        m_text->setToolTip(plainToolTip(look.label));
        if (look.dimmed && !m_bar->graphicsEffect()) {
            auto *fade = new QGraphicsOpacityEffect(m_bar);
            fade->setOpacity(0.45);
            m_bar->setGraphicsEffect(fade);
        } else if (!look.dimmed && m_bar->graphicsEffect()) {
            m_bar->setGraphicsEffect(nullptr); // deletes the effect
        }
        setPicked(look.picked);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_clickable)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (m_look.picked || underMouse()) {
            painter.setBrush(m_look.picked ? revenueGoldSoft.color() : RDColor::track.color(0.6));
            painter.drawRoundedRect(rect(), 7, 7);
        }
        if (showsFocusRing(this))
            paintFocusRing(painter, QRectF(rect()), 7);
    }
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    bool m_clickable;
    QVBoxLayout *m_layout;
    TallyRowLook m_look;
    TextLabel *m_text = nullptr;
    MiniBarRow *m_bar = nullptr;
};

TallyCard::TallyCard(const QString &title, Toggle toggle, QWidget *parent)
    : QWidget(parent)
    , m_toggle(std::move(toggle))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(title, std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    m_list = new QVBoxLayout;
    m_list->setSpacing(4);
    card->bodyLayout()->addLayout(m_list);
    m_moreButton = new RDLink(QString(), card);
    card->bodyLayout()->addWidget(m_moreButton, 0, Qt::AlignLeft);
    m_aheadOfRows = m_moreButton->previousInFocusChain();
    card->bodyLayout()->addStretch();
    connect(m_moreButton, &QAbstractButton::clicked, this, [this] {
        m_more = !m_more;
        showRows();
    });
}

void TallyCard::setRows(const Tally &rows, qint64 total, const std::optional<QString> &picked)
{
    if (m_shown && rows == m_tally && total == m_total && picked == m_picked)
        return;
    m_shown = true;
    m_tally = rows;
    m_total = total;
    m_picked = picked;
    showRows();
}

QStringList TallyCard::shownLabels() const
{
    QStringList labels;
    for (const TallyRow *row : m_rows)
        labels << row->label();
    return labels;
}

void TallyCard::clickRow(const QString &label)
{
    for (TallyRow *row : m_rows) {
        if (row->label() == label)
            row->click();
    }
}

// Each place keeps its row widget and takes the row shown there in place, so the pointer over a place
// stays over the same widget; places past the last row go.
void TallyCard::showRows()
{
    const Tally shown = visibleTallyRows(m_tally, m_picked, m_more);
    bool made = false;
    while (m_rows.size() > qsizetype(shown.size()))
        retireWidget(m_rows.takeLast());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto &[label, count] = shown[i];
        if (qsizetype(i) == m_rows.size()) {
            auto *row = new TallyRow(bool(m_toggle), this);
            if (m_toggle)
                connect(row, &QAbstractButton::clicked, this, [this, row] { m_toggle(row->label()); });
            m_list->addWidget(row);
            m_rows.append(row);
            made = true;
        }
        const bool picked = m_picked && *m_picked == label;
        m_rows.at(qsizetype(i))->setInput(TallyRowLook{label, count, tallyShare(count, m_total), picked, m_picked.has_value() && !picked});
    }
    if (made) {
        // A new row joins the Tab chain at the window's end: the rows go back under the heading and the
        // link after them, so that the card's part of the chain stays in one piece and the section
        // that holds the cards finds them in order.
        QList<QWidget *> stops(m_rows.cbegin(), m_rows.cend());
        stops.append(m_moreButton);
        QWidget *ahead = m_aheadOfRows && (m_aheadOfRows == this || isAncestorOf(m_aheadOfRows)) ? m_aheadOfRows.data() : nullptr;
        orderTabStops(stops, ahead);
    }
    const bool offers = m_tally.size() >= 5;
    m_moreButton->setVisible(offers);
    if (offers)
        m_moreButton->setText(m_more ? QStringLiteral("Fewer") : QString::number(m_tally.size() - 4) + QStringLiteral(" more"));
}

} // namespace velmora::paying
