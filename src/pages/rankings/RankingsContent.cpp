#include "pages/rankings/RankingsContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/shared/SmallViews.h"

#include <QPainter>
#include <QPushButton>

namespace velmora::rankings {

namespace {

// "Head to head with" the rival, the duel's counts and "Just you".
class HeadToHeadStrip final : public QWidget
{
public:
    HeadToHeadStrip(const RankingsData::Competitor &rival, const DuelCounts &counts, std::function<void()> drop, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("headToHead"));
        QHBoxLayout *row = bareRow(this, 10);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(new TextLabel(QStringLiteral("Head to head with"), uiFont(13, QFont::Medium), RDColor::ink, this));
        row->addWidget(new AppIconView(appIconUrl(rival.iconUrl), 22, this));
        row->addWidget(new TextLabel(rival.name, uiFont(13, QFont::DemiBold), RDColor::ink, this));
        row->addSpacing(12);
        row->addStretch(1);
        if (counts.both >= 1) {
            const auto text = [this, row](const QString &t, DynamicColor colour, QFont::Weight weight = QFont::Normal) {
                row->addWidget(new TextLabel(t, uiFont(13, weight, 0, weight != QFont::Normal), colour, this));
            };
            row->setSpacing(4);
            text(QStringLiteral("You're ahead on"), RDColor::secondary);
            text(QString::number(counts.ahead), RDColor::good, QFont::DemiBold);
            text(QStringLiteral("and behind on"), RDColor::secondary);
            text(QString::number(counts.behind), RDColor::bad, QFont::DemiBold);
            text(QStringLiteral("of ") + QString::number(counts.both) + QStringLiteral(" searches you both rank for"), RDColor::secondary);
        }
        auto *justYou = new QPushButton(QStringLiteral("\u2715 Just you"), this);
        justYou->setFlat(true);
        justYou->setCursor(Qt::PointingHandCursor);
        connect(justYou, &QPushButton::clicked, this, [drop] {
            if (drop)
                drop();
        });
        row->addWidget(justYou);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accent.color(0.08));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

QString unrankedToggleTitle(bool showing, qsizetype count)
{
    if (showing)
        return QStringLiteral("\u2303 Hide searches you don't rank for");
    return QStringLiteral("\u2304 Show ") + QString::number(count) + (count == 1 ? QStringLiteral(" search") : QStringLiteral(" searches"))
        + QStringLiteral(" you don't rank for");
}

} // namespace

RankingsContent::RankingsContent(Input input, Hooks hooks, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *column = bareColumn(this, 12);
    const std::optional<RankingsData::Competitor> rival = rivalOf(input.data, input.compareId, input.isCompetitor);
    if (rival)
        column->addWidget(new HeadToHeadStrip(*rival, duelCounts(input.data), hooks.dropRival, this));
    const RankingsData &data = input.data;
    if (data.rows.isEmpty()) {
        column->addWidget(new EmptyState(QStringLiteral("No searches tracked yet"),
                                         QStringLiteral("Add a search above and its ranks show up here after the next daily check."),
                                         QStringLiteral("list.number"), std::nullopt, this));
    } else {
        PivotInput grid;
        grid.rows = shownRows(data, input.sort, input.showUnranked, rival.has_value());
        grid.dates = data.dates;
        grid.group = input.group;
        grid.changeSince = changePhrase(data, input.group);
        grid.events = data.eventsByDate.value_or(QMap<QString, RankingsData::Event>());
        grid.posts = data.postsByDate.value_or(QMap<QString, QList<RankingsData::Post>>());
        grid.rival = rival;
        grid.missed = missedDays(data);
        grid.beforeTracking = daysBeforeTracking(data);
        grid.marks = compareMarks(data, input.group);
        grid.sort = input.sort;
        grid.icons = input.icons;
        grid.now = input.now;
        grid.zone = input.zone;
        RowActions actions = hooks.actions;
        if (input.isCompetitor) {
            actions.star = nullptr;
            actions.remove = nullptr;
        }
        m_grid = new PivotGrid(std::move(grid), std::move(actions), this);
        connect(m_grid, &PivotGrid::sortPicked, this, [sort = hooks.sort](SortKey key) {
            if (sort)
                sort(key);
        });
        column->addWidget(m_grid);
        const qsizetype unranked = unrankedCount(data, rival.has_value());
        if (unranked > 0 || input.showUnranked) {
            auto *toggle = new QPushButton(unrankedToggleTitle(input.showUnranked, unranked), this);
            toggle->setObjectName(QStringLiteral("unrankedToggle"));
            toggle->setFlat(true);
            toggle->setCursor(Qt::PointingHandCursor);
            toggle->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
            setWidgetColour(toggle, QPalette::ButtonText, RDColor::accent);
            connect(toggle, &QPushButton::clicked, this, [flip = hooks.toggleUnranked] {
                if (flip)
                    flip();
            });
            column->addWidget(toggle, 0, Qt::AlignLeft);
        }
    }
    if (input.editError) {
        auto *error = new TextLabel(*input.editError, uiFont(11), RDColor::bad, this);
        error->setObjectName(QStringLiteral("rowActionError"));
        error->setLines(TextLabel::Lines::wrap);
        column->addWidget(error);
    }
}

} // namespace velmora::rankings
