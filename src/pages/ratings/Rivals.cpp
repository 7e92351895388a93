#include "pages/ratings/Rivals.h"

#include "design/AppIdentity.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::ratings {

namespace {

// One rival's row; the app's own row sits on the page tint.
class RivalRow final : public QWidget
{
public:
    RivalRow(const RivalRating &rival, const QString &gainedHelp, QWidget *parent)
        : QWidget(parent)
        , m_own(rival.own)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 5, 4, 5);
        row->setSpacing(8);
        row->addWidget(new AppStoreIcon(appIconUrl(rival.iconUrl), 20, this));
        row->addWidget(new TextLabel(rival.name, uiFont(13, rival.own ? QFont::DemiBold : QFont::Normal),
                                     rival.own ? RDColor::ink : RDColor::secondary, this),
                       1);
        const auto column = [this, row](const QString &text, int width, DynamicColor colour, double size) {
            auto *label = new TextLabel(text, uiFont(size, QFont::Normal, 0, true), colour, this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFixedWidth(width);
            row->addWidget(label);
            return label;
        };
        column(starsAverageText(rival.average), 40, RDColor::secondary, 11);
        column(ratingsCountText(rival.count), 50, RDColor::ink, 13);
        column(gainedText(rival.gained30), 34, RDColor::secondary, 11)->setToolTip(gainedHelp);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_own)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, ratingsTint().color());
    }

private:
    bool m_own;
};

} // namespace

QString gainedText(std::optional<std::int64_t> gained)
{
    if (!gained || *gained == 0)
        return QString();
    if (*gained > 0)
        return QLatin1Char('+') + QString::number(*gained);
    // The digits of the magnitude, so that the most negative count keeps them too.
    return QStringLiteral("\u2212") + QString::number(*gained).mid(1);
}

QString rivalsGainedPhrase(OverviewPeriod period)
{
    if (period == OverviewPeriod::all)
        return QStringLiteral("since tracking began");
    return QStringLiteral("in the ") + overviewPeriodTitle(period).toLower();
}

Rivals::Rivals(const Payload &data, OverviewPeriod period, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Vs rivals"), std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    const QString phrase = rivalsGainedPhrase(period);
    bool first = true;
    for (const RivalRating &rival : data.rivals) {
        if (!first)
            rows->addWidget(new overview::HorizontalRule(card));
        first = false;
        rows->addWidget(new RivalRow(rival, QStringLiteral("Gained ") + phrase, card));
    }
    card->bodyLayout()->addLayout(rows);
    auto *footnote = new TextLabel(QStringLiteral("Ratings in the ") + data.country.toUpper()
                                       + QStringLiteral(" App Store, where your rivals are tracked, then gained ") + phrase + QLatin1Char('.'),
                                   uiFont(10), RDColor::muted, card);
    footnote->setLines(TextLabel::Lines::wrap);
    card->bodyLayout()->addWidget(footnote);
}

} // namespace velmora::ratings
