/*
 * Lists the app and its rivals in a card, each with its average, rating count and gain, above a
 * footnote on the country and period. The constructor builds the frame, and both it and setInput
 * end in showInput, which reuses rows by key and writes the texts. A RivalRow is made with empty
 * labels and gets its content from setRival, so the two steps belong together.
 */
#include "pages/ratings/Rivals.h"

#include "design/DistinctKey.h"
#include "design/AppIdentity.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/RuledEntry.h"
#include "pages/shared/AppStoreIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::ratings {

namespace {

// One rival's row; the app's own row sits on the page tint.
class RivalRow final : public QWidget
{
public:
    explicit RivalRow(const RivalRating &rival)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 5, 4, 5);
        row->setSpacing(8);
        m_icon = new AppStoreIcon(appIconUrl(rival.iconUrl), 20, this);
        row->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(13, rival.own ? QFont::DemiBold : QFont::Normal), RDColor::secondary, this);
        row->addWidget(m_name, 1);
        // Fixed widths make the number columns line up from row to row, while the name takes the
        // space that is left.
        const auto cell = [this, row](int width, DynamicColor colour, double size) {
            auto *label = new TextLabel(QString(), uiFont(size, QFont::Normal, 0, true), colour, this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFixedWidth(width);
            row->addWidget(label);
            return label;
        };
        m_average = cell(40, RDColor::secondary, 11);
        m_count = cell(50, RDColor::ink, 13);
        m_gained = cell(34, RDColor::secondary, 11);
    }

    void setRival(const RivalRating &rival, const QString &gainedHelp)
    {
        // m_shown makes the first call go through even when the rival equals a default one; the
        // labels would otherwise stay empty.
        if (m_shown && m_rival == rival && m_gainedHelp == gainedHelp)
            return;
        // Worked out before m_rival is overwritten. The tint behind the app's own row is painted
        // by this widget, not by its labels, so it needs an update of its own when that flag
        // changes.
        const bool repaint = m_shown && m_rival.own != rival.own;
        m_shown = true;
        m_rival = rival;
        m_gainedHelp = gainedHelp;
        m_icon->setUrl(appIconUrl(rival.iconUrl));
        m_name->setText(rival.name);
        m_name->setTextFont(uiFont(13, rival.own ? QFont::DemiBold : QFont::Normal));
        m_name->setColour(rival.own ? RDColor::ink : RDColor::secondary);
        m_average->setText(starsAverageText(rival.average));
        m_count->setText(ratingsCountText(rival.count));
        m_gained->setText(gainedText(rival.gained30));
        m_gained->setToolTip(gainedHelp);
        if (repaint)
            update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_rival.own)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, ratingsTint().color());
    }

private:
    bool m_shown = false;
    RivalRating m_rival;
    QString m_gainedHelp;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    TextLabel *m_average;
    TextLabel *m_count;
    TextLabel *m_gained;
};

} // namespace

// A gain of 12 gives "+12" and a loss of 12 gives "−12", with a true minus sign in place of the
// hyphen. An unknown gain and a gain of zero both give an empty text.
QString gainedText(std::optional<std::int64_t> gained)
{
    if (!gained || *gained == 0)
        return QString();
    if (*gained > 0)
        return QLatin1Char('+') + QString::number(*gained);
    // The digits of the magnitude, so that the most negative count keeps them too.
    return QStringLiteral("\u2212") + QString::number(*gained).mid(1);
}

// Worded to follow "gained", as it ends both the tooltip and the footnote.
QString rivalsGainedPhrase(OverviewPeriod period)
{
    if (period == OverviewPeriod::all)
        return QStringLiteral("since tracking began");
    return QStringLiteral("in the ") + overviewPeriodTitle(period).toLower();
}

// Takes just what the card draws, so a payload that differs elsewhere, in its reviews for example,
// compares equal in setInput and leaves the rows alone.
Rivals::Input Rivals::inputOf(const Payload &data, OverviewPeriod period)
{
    return Input{data.rivals, data.country, period};
}

Rivals::Rivals(const Payload &data, OverviewPeriod period, QWidget *parent)
    : Rivals(inputOf(data, period), parent)
{
}

Rivals::Rivals(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Vs rivals"), std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    m_rows = new QWidget(card);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_keyedRows.setPlacer(boxPlacer(rows));
    card->bodyLayout()->addWidget(m_rows);
    m_footnote = new TextLabel(QString(), uiFont(10), RDColor::muted, card);
    m_footnote->setLines(TextLabel::Lines::wrap);
    card->bodyLayout()->addWidget(m_footnote);
    // Not setInput, which would find the input equal to m_input and return without drawing.
    showInput();
}

void Rivals::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void Rivals::showInput()
{
    const QString phrase = rivalsGainedPhrase(m_input.period);
    DistinctKeys keys;
    for (const RivalRating &rival : m_input.rivals) {
        // A rival listed twice still gets a row of its own.
        const bool first = keys.size() == 0;
        // Taking a key adds it to the list, which is why the test for the first row stands above.
        const QString key = keys.take(rival.id);
        // Each row made here is a RuledEntry around a RivalRow; both casts rely on that.
        auto *entry = static_cast<RuledEntry *>(m_keyedRows.ensure(key, [&] { return new RuledEntry(new RivalRow(rival), m_rows); }));
        static_cast<RivalRow *>(entry->content())->setRival(rival, QStringLiteral("Gained ") + phrase);
        // Set again on every pass, since a kept row may have moved to or from the top.
        entry->setFirst(first);
    }
    m_keyedRows.reconcile(keys.list());
    m_footnote->setText(QStringLiteral("Ratings in the ") + m_input.country.toUpper()
                        + QStringLiteral(" App Store, where your rivals are tracked, then gained ") + phrase + QLatin1Char('.'));
}

} // namespace velmora::ratings
