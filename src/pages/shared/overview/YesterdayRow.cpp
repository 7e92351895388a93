#include "pages/shared/overview/YesterdayRow.h"

#include "design/CardButton.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/ToneColour.h"
#include "pages/shared/overview/YesterdayModel.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

// A key's symbol in its step colour.
class GlanceSymbol final : public QWidget
{
public:
    GlanceSymbol(DayGlance::Key key, qreal size, QWidget *parent)
        : QWidget(parent)
        , m_step(glanceKeyStep(key))
        , m_size(size)
    {
        setFixedSize(int(std::ceil(size * 1.3)), int(std::ceil(size * 1.3)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, funnelStepSymbol(m_step), QRectF(rect()), m_size, funnelStepColor(m_step).color());
    }

private:
    FunnelStep m_step;
    qreal m_size;
};

QWidget *metricCell(const DayGlance &day, DayGlance::Key key)
{
    const auto &metric = day.metrics.metric(key);
    auto *cell = new QWidget;
    auto *layout = bareColumn(cell, 3);
    auto *title = bareRow(nullptr, 5);
    title->addWidget(new GlanceSymbol(key, 11, cell));
    title->addWidget(new TextLabel(glanceKeyTitle(key), uiFont(12), RDColor::secondary, cell));
    if (metric.isEarly())
        title->addWidget(new StillChangingIcon(11, cell));
    title->addStretch(1);
    layout->addLayout(title);
    if (!metric.value) {
        auto *notIn = new TextLabel(QStringLiteral("Not in yet"), uiFont(15, QFont::DemiBold), RDColor::muted, cell);
        notIn->setMinimumHeight(27);
        layout->addWidget(notIn);
        layout->addWidget(new TextLabel(day.arrivalText(key), uiFont(12), RDColor::muted, cell));
    } else {
        auto *value = new TextLabel(yesterday::valueText(key, *metric.value), uiFont(22, QFont::Bold, -0.4, true), RDColor::ink, cell);
        value->setMinScale(0.7);
        layout->addWidget(value);
        const auto change = glanceChange(metric.value, metric.before);
        layout->addWidget(new TextLabel(change ? change->text : QStringLiteral(" "), uiFont(12, QFont::DemiBold, 0, true),
                                        change ? toneColour(change->tone) : RDColor::muted, cell));
    }
    layout->addStretch(1);
    return cell;
}

} // namespace

YesterdayRow::YesterdayRow(QList<DayGlance> days, QHash<QString, QString> names, Settings *settings, QWidget *parent)
    : QWidget(parent)
    , m_days(std::move(days))
    , m_names(std::move(names))
    , m_settings(settings)
    , m_card(new RDCardButton(16, 16, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    connect(m_card, &QAbstractButton::clicked, this, &YesterdayRow::toggleDetail);
    rebuild();
}

void YesterdayRow::setDays(QList<DayGlance> days, QHash<QString, QString> names)
{
    if (days.isEmpty())
        return;
    m_days = std::move(days);
    m_names = std::move(names);
    rebuild();
}

qint64 YesterdayRow::stored() const
{
    return yesterday::storedBack(m_settings ? m_settings->integer(SettingKey::dayCardBack) : std::nullopt);
}

void YesterdayRow::store(qint64 back)
{
    if (m_settings)
        m_settings->setValue(SettingKey::dayCardBack, back);
    rebuild();
}

const DayGlance &YesterdayRow::shownDay() const
{
    return m_days.at(yesterday::shownDayIndex(m_days, stored()));
}

void YesterdayRow::rebuild()
{
    if (m_content)
        m_content->deleteLater();
    m_content = buildContent();
    m_card->contentLayout()->addWidget(m_content);
    const DayGlance &day = shownDay();
    m_card->setToolTip(yesterday::cardTooltip(day));
    m_card->setAccessibleName(yesterday::spokenSummary(day));

    delete m_toggle;
    m_toggle = nullptr;
    if (m_days.size() >= 2) {
        m_toggle = new DayToggle(m_days, yesterday::currentBack(m_days, stored()), this);
        connect(m_toggle, &DayToggle::picked, this, &YesterdayRow::store);
        m_toggle->move(16, 16);
        m_toggle->show();
        m_toggle->raise();
    }
    if (m_popover) {
        // The open detail follows the day the card shows.
        m_popover->close();
        toggleDetail();
    }
}

QWidget *YesterdayRow::buildContent()
{
    const DayGlance &day = shownDay();
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *left = new QWidget(content);
    left->setFixedWidth(170);
    auto *leftLayout = bareColumn(left, 3);
    if (m_days.size() >= 2)
        leftLayout->addSpacing(25);
    auto *label = new TextLabel(day.dayLabel(), uiFont(15, QFont::DemiBold), RDColor::ink, left);
    label->setMinScale(0.85);
    leftLayout->addWidget(label);
    leftLayout->addWidget(new TextLabel(yesterday::dateLine(day), uiFont(12), RDColor::muted, left));
    auto *still = new QWidget(left);
    auto *stillLayout = bareRow(nullptr, 5);
    still->setLayout(stillLayout);
    stillLayout->addWidget(new StillChangingIcon(11, still));
    stillLayout->addWidget(new TextLabel(QStringLiteral("May still change"), uiFont(12), RDColor::muted, still));
    stillLayout->addStretch(1);
    QSizePolicy keep = still->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    still->setSizePolicy(keep);
    still->setVisible(yesterday::mayStillChange(day));
    leftLayout->addSpacing(2);
    leftLayout->addWidget(still);
    leftLayout->addStretch(1);
    layout->addWidget(left, 0, Qt::AlignTop);

    for (DayGlance::Key key : day.shownKeys())
        layout->addWidget(metricCell(day, key), 1, Qt::AlignTop);
    layout->addWidget(new RDCardChevron(content), 0, Qt::AlignVCenter);
    return content;
}

void YesterdayRow::toggleDetail()
{
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto *popover = new OverviewPopover(new YesterdayDetail(shownDay(), m_names), this);
    m_popover = popover;
    popover->showAt(m_card, OverviewPopover::Edge::bottom);
}

void YesterdayRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_toggle)
        m_toggle->raise();
}

DayToggle::DayToggle(const QList<DayGlance> &days, qint64 currentBack, QWidget *parent)
    : QWidget(parent)
    , m_current(currentBack)
{
    QStringList tips;
    for (const DayGlance &day : days) {
        m_backs.append(day.daysBack());
        tips.append(yesterday::segmentTooltip(day));
    }
    setFixedSize(int(m_backs.size()) * 32 + 2, 20);
    setToolTip(tips.join(QLatin1Char('\n')));
    setCursor(Qt::PointingHandCursor);
}

QStringList DayToggle::labels() const
{
    QStringList labels;
    for (qint64 back : m_backs)
        labels.append(yesterday::segmentLabel(back));
    return labels;
}

void DayToggle::click(qsizetype segment)
{
    if (segment < 0 || segment >= m_backs.size())
        return;
    emit picked(m_backs.at(segment));
}

void DayToggle::mousePressEvent(QMouseEvent *event)
{
    click(qsizetype(std::floor((event->position().x() - 2) / 32)));
    event->accept();
}

void DayToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(back, RDColor::track.color());
    painter.setFont(uiFont(11, QFont::DemiBold, 0, true));
    const QStringList texts = labels();
    for (qsizetype i = 0; i < m_backs.size(); ++i) {
        const QRectF segment(2 + 32 * double(i), 2, 30, 16);
        const bool selected = m_backs.at(i) == m_current;
        if (selected) {
            QPainterPath pill;
            pill.addRoundedRect(segment, 5, 5);
            painter.fillPath(pill, RDColor::brandPurple.color());
        }
        painter.setPen(selected ? QColor(Qt::white) : RDColor::secondary.color());
        painter.drawText(segment, Qt::AlignCenter, texts.at(i));
    }
}

YesterdayDetail::YesterdayDetail(const DayGlance &day, const QHash<QString, QString> &names, QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(new TextLabel(yesterday::detailTitle(day), uiFont(13, QFont::DemiBold), RDColor::ink, this));
    const auto keys = day.shownKeys();
    const auto apps = day.apps.value_or(QList<DayGlance::AppDay>());
    if (apps.size() >= 2) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(8);
        for (qsizetype c = 0; c < keys.size(); ++c) {
            auto *symbol = new GlanceSymbol(keys.at(c), 11, this);
            symbol->setToolTip(glanceKeyTitle(keys.at(c)));
            grid->addWidget(symbol, 0, int(c) + 1, Qt::AlignRight);
        }
        for (qsizetype r = 0; r < apps.size(); ++r) {
            const auto &app = apps.at(r);
            auto *name = new TextLabel(names.value(app.appId, QStringLiteral("App")), uiFont(12, QFont::Medium), RDColor::ink, this);
            grid->addWidget(name, int(r) + 1, 0);
            for (qsizetype c = 0; c < keys.size(); ++c) {
                const auto &metric = app.metrics.metric(keys.at(c));
                auto *cell = new QWidget(this);
                auto *cellLayout = bareColumn(cell, 1);
                cellLayout->addWidget(new TextLabel(metric.value ? yesterday::valueText(keys.at(c), *metric.value) : text::dash,
                                                    uiFont(12, QFont::DemiBold, 0, true), metric.value ? RDColor::ink : RDColor::muted, cell),
                                      0, Qt::AlignRight);
                if (const auto change = glanceChange(metric.value, metric.before))
                    cellLayout->addWidget(new TextLabel(change->text, uiFont(10, QFont::DemiBold, 0, true), toneColour(change->tone), cell),
                                          0, Qt::AlignRight);
                grid->addWidget(cell, int(r) + 1, int(c) + 1, Qt::AlignRight | Qt::AlignTop);
            }
        }
        layout->addLayout(grid);
        layout->addWidget(new HorizontalRule(this));
    }
    auto *sources = new QVBoxLayout;
    sources->setSpacing(6);
    for (DayGlance::Key key : keys) {
        const auto &metric = day.metrics.metric(key);
        auto *line = bareRow(nullptr, 6);
        auto *symbol = new GlanceSymbol(key, 10, this);
        symbol->setFixedWidth(14);
        line->addWidget(symbol);
        auto *title = new TextLabel(glanceKeyTitle(key), uiFont(12, QFont::Medium), RDColor::ink, this);
        title->setFixedWidth(84);
        line->addWidget(title);
        line->addWidget(new TextLabel(metric.sourceText(key), uiFont(12), RDColor::muted, this));
        if (metric.isEarly())
            line->addWidget(new StillChangingIcon(10, this));
        line->addStretch(1);
        sources->addLayout(line);
    }
    layout->addLayout(sources);
}

} // namespace velmora::overview
