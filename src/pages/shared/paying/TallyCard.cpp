#include "pages/shared/paying/TallyCard.h"

#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::revenue {

namespace {

// One clickable tally row: a rounded background when picked (soft gold) or hovered (track).
class TallyRow final : public QAbstractButton
{
public:
    TallyRow(const QString &label, qint64 count, double share, bool picked, bool dimmed, bool clickable, QWidget *parent)
        : QAbstractButton(parent)
        , m_picked(picked)
        , m_clickable(clickable)
    {
        setObjectName(label);
        setAccessibleName(label + QStringLiteral(", ") + QString::number(count));
        if (clickable)
            linkPointer(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        auto *text = new TextLabel(label, uiFont(12.5, picked ? QFont::DemiBold : QFont::Normal),
                                   picked ? RDColor::ink : RDColor::secondary);
        text->setToolTip(plainToolTip(label));
        auto *bar = new MiniBarRow(share, revenueGold, plainIntegerText(count), RDColor::ink, 130, text, this);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(bar);
        if (dimmed) {
            auto *fade = new QGraphicsOpacityEffect(bar);
            fade->setOpacity(0.45);
            bar->setGraphicsEffect(fade);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_clickable)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (m_picked)
            painter.setBrush(revenueGoldSoft.color());
        else if (underMouse())
            painter.setBrush(RDColor::track.color(0.6));
        else
            return;
        painter.drawRoundedRect(rect(), 7, 7);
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
    bool m_picked;
    bool m_clickable;
};

} // namespace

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
    card->bodyLayout()->addStretch();
    connect(m_moreButton, &QAbstractButton::clicked, this, [this] {
        m_more = !m_more;
        rebuild();
    });
}

void TallyCard::setRows(const Tally &rows, qint64 total, const std::optional<QString> &picked)
{
    m_rows = rows;
    m_total = total;
    m_picked = picked;
    rebuild();
}

QStringList TallyCard::shownLabels() const
{
    QStringList labels;
    for (const QWidget *row : m_rowViews)
        labels << row->objectName();
    return labels;
}

void TallyCard::clickRow(const QString &label)
{
    for (QWidget *row : m_rowViews) {
        if (row->objectName() == label)
            static_cast<QAbstractButton *>(row)->click();
    }
}

void TallyCard::rebuild()
{
    for (QWidget *row : std::as_const(m_rowViews))
        row->deleteLater();
    m_rowViews.clear();
    for (const auto &[label, count] : visibleTallyRows(m_rows, m_picked, m_more)) {
        const bool picked = m_picked && *m_picked == label;
        auto *row = new TallyRow(label, count, tallyShare(count, m_total), picked, m_picked && !picked, bool(m_toggle), this);
        if (m_toggle) {
            const QString clicked = label;
            connect(row, &QAbstractButton::clicked, this, [this, clicked] { m_toggle(clicked); });
        }
        m_list->addWidget(row);
        m_rowViews.append(row);
    }
    const bool offers = m_rows.size() >= 5;
    m_moreButton->setVisible(offers);
    if (offers)
        m_moreButton->setText(m_more ? QStringLiteral("Fewer") : QString::number(m_rows.size() - 4) + QStringLiteral(" more"));
}

} // namespace velmora::revenue
