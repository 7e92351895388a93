#include "pages/rankings/RankingsHeadline.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/HairlineRule.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/rankings/HeadlineTexts.h"
#include "pages/shared/RanksLegend.h"

#include <QAbstractButton>
#include <QLocale>
#include <QPainter>

namespace velmora::rankings {

namespace {

QWidget *headlineMoveItem(const QString &arrow, qint64 count, const QString &label, DynamicColor colour, QWidget *parent)
{
    auto *item = new QWidget(parent);
    QHBoxLayout *row = bareRow(item, 3);
    const bool some = count > 0;
    row->addWidget(new TextLabel(arrow, uiFont(10, QFont::Bold), some ? colour : RDColor::muted, item));
    row->addWidget(new TextLabel(QLocale().toString(count) + QLatin1Char(' ') + label, uiFont(13, QFont::Medium, 0, true),
                                 some ? colour : RDColor::secondary, item));
    return item;
}

class BandsAppRow final : public QAbstractButton
{
public:
    BandsAppRow(const TrackedApp &app, const RankSummary &summary, QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(plainToolTip(QStringLiteral("Show ") + app.name + QStringLiteral("'s searches")));
        QHBoxLayout *row = bareRow(this, 14);
        row->setContentsMargins(0, 10, 0, 10);
        auto *name = new QWidget(this);
        name->setFixedWidth(150);
        QHBoxLayout *nameRow = bareRow(name, 8);
        nameRow->addWidget(new AppIconView(appIconUrl(app.iconUrl), 22, name));
        nameRow->addWidget(new TextLabel(shortAppName(app.name), uiFont(13), RDColor::ink, name), 1);
        row->addWidget(name);
        auto *count = new QWidget(this);
        count->setFixedWidth(160);
        QHBoxLayout *countRow = bareRow(count, 4);
        countRow->addStretch(1);
        countRow->addWidget(new TextLabel(QString::number(summary.top10), uiFont(14, QFont::Bold, 0, true), RDColor::ink, count));
        countRow->addWidget(new TextLabel(QStringLiteral("in the top 10"), uiFont(11.5), RDColor::muted, count));
        if (const std::optional<QString> mark = rankChangeMark(summary.top10Change))
            countRow->addWidget(new TextLabel(*mark, uiFont(11, QFont::Medium), *summary.top10Change > 0 ? RDColor::good : RDColor::bad, count));
        row->addWidget(count);
        row->addWidget(new RanksBar(summary.top3, summary.top10, summary.top50, summary.tracked, 10, this), 1);
    }

protected:
    void paintEvent(QPaintEvent *) override { }
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

} // namespace

RankingsHeadline::RankingsHeadline(const RankSummary &summary, qsizetype appCount, const QDateTime &now, const QTimeZone &zone,
                                   QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = bareColumn(this, 0);
    auto *title = new QWidget(this);
    QHBoxLayout *titleRow = bareRow(title, 8);
    titleRow->addWidget(new TextLabel(QStringLiteral("Rankings"), uiFont(17, QFont::DemiBold), RDColor::ink, title));
    titleRow->addStretch(1);
    if (summary.latest)
        titleRow->addWidget(new TextLabel(QStringLiteral("Checked ") + checkedLabel(*summary.latest, now, zone), uiFont(11),
                                          RDColor::muted, title));
    column->addWidget(title);

    auto *number = new QWidget(this);
    QHBoxLayout *numberRow = bareRow(number, 10);
    numberRow->setContentsMargins(0, 6, 0, 0);
    auto *figure = new TextLabel(QLocale().toString(summary.top10), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink, number);
    figure->setKeepsIdealWidth(true);
    numberRow->addWidget(figure, 0, Qt::AlignBottom);
    numberRow->addWidget(new TextLabel(QStringLiteral("in the top 10"), uiFont(22, QFont::DemiBold), RDColor::ink, number), 0,
                         Qt::AlignBottom);
    numberRow->addStretch(1);
    column->addWidget(number);

    auto *sentence = new TextLabel(headlineSentence(summary, appCount), uiFont(15), RDColor::secondary, this);
    sentence->setContentsMargins(0, 2, 0, 0);
    column->addWidget(sentence);

    auto *moves = new QWidget(this);
    QHBoxLayout *movesRow = bareRow(moves, 8);
    movesRow->setContentsMargins(0, 4, 0, 0);
    if (summary.top10Change) {
        const qint64 change = *summary.top10Change;
        const DynamicColor colour = change > 0 ? RDColor::good : (change < 0 ? RDColor::bad : RDColor::muted);
        movesRow->addWidget(new TextLabel(headlineChangeText(change, summary.vs), uiFont(13, QFont::Medium, 0, true), colour, moves));
        movesRow->addWidget(new TextLabel(QStringLiteral("\u00B7"), uiFont(13, QFont::Medium), RDColor::muted, moves));
    }
    movesRow->addWidget(headlineMoveItem(QStringLiteral("\u2191"), summary.climbing,
                                         summary.pastTense ? QStringLiteral("climbed") : QStringLiteral("climbing"), RDColor::good, moves));
    movesRow->addWidget(headlineMoveItem(QStringLiteral("\u2193"), summary.slipping,
                                         summary.pastTense ? QStringLiteral("slipped") : QStringLiteral("slipping"), RDColor::bad, moves));
    movesRow->addStretch(1);
    moves->setToolTip(plainToolTip(headlineMovesTooltip(summary)));
    column->addWidget(moves);
}

RankingsBandsCard::RankingsBandsCard(const RankSummary &summary, const QList<AppRow> &perApp,
                                     std::function<void(const QString &)> pickApp, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *outer = bareColumn(this, 0);
    auto *card = new Card(16, 16, this);
    outer->addWidget(card);
    QVBoxLayout *column = card->contentLayout();
    column->setSpacing(14);
    column->addWidget(new RanksBar(summary.top3, summary.top10, summary.top50, summary.tracked, 14, card));

    RanksLegend::Counts counts;
    counts.top3 = summary.top3;
    counts.top10 = summary.top10;
    counts.top50 = summary.top50;
    counts.tracked = summary.tracked;
    counts.top10Change = summary.top10Change;
    counts.top3Change = summary.top3Change;
    counts.top50Change = summary.top50Change;
    counts.changeHelp = summary.vs;
    column->addWidget(new RanksLegend(counts, card));

    if (perApp.isEmpty())
        return;
    auto *rows = new QWidget(card);
    QVBoxLayout *rowsColumn = bareColumn(rows, 0);
    for (const AppRow &entry : perApp) {
        rowsColumn->addWidget(horizontalRule(rows));
        auto *row = new BandsAppRow(entry.app, entry.summary, rows);
        const QString id = entry.app.id;
        connect(row, &QAbstractButton::clicked, this, [pickApp, id] {
            if (pickApp)
                pickApp(id);
        });
        rowsColumn->addWidget(row);
    }
    column->addWidget(rows);
}

} // namespace velmora::rankings
