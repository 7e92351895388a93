/*
 * Builds two detail panels: StageDetail for one stage of the funnel and ChipDetail for the
 * conversion between two. Each constructor lays out its labels and boxes once, and then showRow()
 * or showChip() fills them from the stored input. Later input comes through setRow() or setChip(),
 * which return early when nothing differs. Repeated lines are held by key: a pass collects the
 * keys in order, asks ensure() for the widget of each, refreshes it, and ends by handing the list
 * to reconcile(). Sections without data are hidden, not taken apart. A click on an app's line
 * leaves through the AppOpener with the app's id and a section.
 */
#include "pages/shared/overview/FunnelDetails.h"

#include "design/Bars.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/FunnelGeometry.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/shared/overview/StepMonthsView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

// The stage detail's width less its padding and the block's own.
constexpr int kUsingTextWidth = 340 - 2 * 16 - 2 * 10;

// The panels have a fixed width, so longer text has to grow downwards; wrapping is switched on
// here for the sentences they show.
TextLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(text, uiFont(12), RDColor::secondary, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

// An app's icon, shown while the app has one: a kept line takes the icon that arrives or changes.
void showIcon(AppStoreIcon *icon, const QString &appId, const QHash<QString, QUrl> &icons)
{
    const auto found = icons.constFind(appId);
    // An app missing from the table only has its icon hidden; the previous URL is left alone,
    // since a later call sets the new one as it shows the icon again.
    icon->setVisible(found != icons.cend());
    if (found != icons.cend())
        icon->setUrl(*found);
}

// An app's icon and name, leading its share bar.
class ShareLeading final : public QWidget
{
public:
    // Starts without a name or an icon, and may start without a parent: StageDetail creates it
    // with a null parent and hands it to the bar it leads.
    explicit ShareLeading(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        m_icon = new AppStoreIcon(std::nullopt, 16, this);
        layout->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(12), RDColor::ink, this);
        layout->addWidget(m_name, 1);
    }
    void setShare(const OverviewFunnelModel::Share &share, const QHash<QString, QUrl> &icons)
    {
        showIcon(m_icon, share.id, icons);
        m_name->setText(share.name);
    }

private:
    AppStoreIcon *m_icon;
    TextLabel *m_name;
};

// A column of kept widgets, hidden while it is empty.
QWidget *keptColumn(QWidget *parent, QVBoxLayout *into, int spacing)
{
    // The box starts hidden and whoever fills it decides when to show it. A hidden widget takes no
    // room in a box layout, so an empty section leaves no doubled gap between its neighbours.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    into->addWidget(box);
    box->hide();
    return box;
}

// The cast is unchecked and holds only for boxes made by keptColumn(), which gives them a
// QVBoxLayout.
QVBoxLayout *columnOf(QWidget *box)
{
    return static_cast<QVBoxLayout *>(box->layout());
}

// The small arrow at the end of an app's line, a size 9 symbol drawn within a fixed 12 by 12
// square.
class Chevron final : public QWidget
{
public:
    explicit Chevron(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()), 9, RDColor::muted.color());
    }
};

} // namespace

// One app's line under a conversion: its icon, name and rate; a click opens the app's page that the
// service names.
class PerAppLine final : public QAbstractButton
{
public:
    PerAppLine(const QString &appId, AppOpener open, QWidget *parent)
        : QAbstractButton(parent)
        , m_appId(appId)
        , m_open(std::move(open))
    {
        setObjectName(QStringLiteral("perApp-") + appId);
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 3, 0, 3);
        layout->setSpacing(8);
        m_icon = new AppStoreIcon(std::nullopt, 18, this);
        layout->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(12.5), RDColor::ink, this);
        layout->addWidget(m_name);
        layout->addStretch(1);
        layout->addSpacing(8);
        m_text = new TextLabel(QString(), uiFont(12.5, QFont::Normal, 0, true), RDColor::muted, this);
        layout->addWidget(m_text);
        layout->addWidget(new Chevron(this));
        // Lets mouse events through the icon, the labels and the chevron to the button beneath, so
        // that a click anywhere on the line counts. It has to run after the last child is made,
        // because it reaches only those that exist by then.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no opener the line still shows its figures, but a disabled button emits no click.
        setEnabled(bool(m_open));
        // The section is read at the moment of the click, not captured here, so a kept line opens
        // the page named by its latest entry.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_open)
                m_open(m_appId, perAppSection(m_section));
        });
    }
    // Refreshes a kept line in place. The app's id stays as constructed, and only the section,
    // icon, name and figure change. A judged figure is set in demi-bold ink, any other in normal
    // muted type.
    void setEntry(const overview::HomeFunnel::PerApp &entry, const QString &name, const QHash<QString, QUrl> &icons)
    {
        m_section = entry.section;
        showIcon(m_icon, m_appId, icons);
        m_name->setText(name);
        m_text->setText(entry.text);
        m_text->setTextFont(uiFont(12.5, entry.judged ? QFont::DemiBold : QFont::Normal, 0, true));
        m_text->setColour(entry.judged ? RDColor::ink : RDColor::muted);
        setToolTip(perAppTooltip(entry.section));
        // Read as the line shows it: the app and its figure.
        setAccessibleName(entry.text.isEmpty() ? name : name + QStringLiteral(", ") + entry.text);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting pure virtual, so an override is needed; it stays empty
    // because the child widgets draw the whole line.
    void paintEvent(QPaintEvent *) override { }

private:
    QString m_appId;
    QString m_section;
    AppOpener m_open;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    TextLabel *m_text;
};

// Goes through perAppSection() just as the click does, so the tooltip names the page that opens
// even when the fallback applies.
QString perAppTooltip(const QString &section)
{
    return QStringLiteral("Open ") + sectionTitle(perAppSection(section));
}

// A name that matches no known section falls back to rankings, so a line has a page to open
// whatever text it is given.
AppSection perAppSection(const QString &section)
{
    return appSectionFromRaw(section).value_or(AppSection::rankings);
}

// Lays out the title, the count and the sentence with empty texts, then lets setUsing() fill them;
// that call comes last because it writes to both labels.
UsingThisWeek::UsingThisWeek(const overview::HomeFunnel::Using &usingWeek, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addWidget(new TextLabel(QStringLiteral("Using it this week"), uiFont(13, QFont::DemiBold), RDColor::ink, this));
    top->addStretch(1);
    m_people = new TextLabel(QString(), uiFont(15, QFont::Bold, 0, true), RDColor::ink, this);
    top->addWidget(m_people);
    layout->addLayout(top);
    m_sentence = wrapped(QString(), this);
    layout->addWidget(m_sentence);
    setUsing(usingWeek);
}

// The sentence is set before its height is measured, since the number of lines depends on the
// text. The width measured against is 340 - 32 - 20 = 288: the panel less its side margins of 16
// and this block's of 10.
void UsingThisWeek::setUsing(const overview::HomeFunnel::Using &usingWeek)
{
    m_people->setText(QLatin1Char('~') + formatCompactCount(usingWeek.people));
    m_sentence->setText(funnelGeometry::usingSentence(usingWeek));
    // The block sits in a detail of fixed width; its sentence takes the lines that width needs.
    m_sentence->setMinimumHeight(m_sentence->heightForWidth(kUsingTextWidth));
}

// Fills a rounded, faintly tinted background; the child labels are painted on top of it.
void UsingThisWeek::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, RDColor::ink.color(0.05));
}

StageDetail::StageDetail(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_icons(icons)
    , m_months(DrawnBlock<StepMonthsView::Input>::hiddenIn(this))
{
    // Has to agree with the 340 in kUsingTextWidth, as do the margins of 16 below; otherwise the
    // sentence's height is measured for the wrong width.
    setFixedWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    // Icon and title come from the step once, here; showRow() does not touch them, so a panel
    // stays with the step it was built for.
    header->addWidget(new StepIcon(stepIconStyle(row.step, 30), this));
    header->addWidget(new TextLabel(funnelStepTitle(row.step), uiFont(15, QFont::DemiBold), RDColor::ink, this));
    header->addStretch(1);
    header->addSpacing(12);
    m_value = new TextLabel(QString(), uiFont(20, QFont::Bold, 0, true), RDColor::ink, this);
    m_value->setObjectName(QStringLiteral("stageValue"));
    header->addWidget(m_value);
    layout->addLayout(header);
    m_detail = wrapped(QString(), this);
    layout->addWidget(m_detail);
    // Built from an empty record and filled or hidden by showRow(), so that its place above the
    // bars is fixed whether or not the row has such data.
    m_using = new UsingThisWeek({}, this);
    layout->addWidget(m_using);
    m_sharesBox = keptColumn(this, layout, 12);
    // Set before showRow() first asks for bars, so that they go into this box's column.
    m_shares.setPlacer(boxPlacer(columnOf(m_sharesBox)));
    m_partsBox = keptColumn(this, layout, 12);
    m_parts.setPlacer(boxPlacer(columnOf(m_partsBox)));
    m_daily = new TrendChart({}, this);
    layout->addWidget(m_daily);
    m_monthsRule = new HorizontalRule(this);
    layout->addWidget(m_monthsRule);
    layout->addWidget(m_months);
    m_extraBox = keptColumn(this, layout, 12);
    m_extra.setPlacer(boxPlacer(columnOf(m_extraBox)));
    // Calls showRow() directly because m_row and m_icons already hold this input: setRow() would
    // find them equal and return without filling anything.
    showRow();
}

void StageDetail::setRow(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons)
{
    // Icons are compared too, as one may arrive later while the row's figures stay the same.
    if (row == m_row && icons == m_icons)
        return;
    m_row = row;
    m_icons = icons;
    showRow();
}

// Brings the whole panel in line with m_row. Each section sets its visibility on every pass, so a
// section shown for the previous row disappears when the new row lacks its data.
void StageDetail::showRow()
{
    const OverviewFunnelModel::Row &row = m_row;
    // An unknown value is shown as a question mark, which keeps it apart from a real 0.
    m_value->setText(row.value ? funnelGeometry::valueText(*row.value, row.estimate) : QStringLiteral("?"));
    m_detail->setText(row.detail.value_or(QString()));
    m_detail->setVisible(row.detail.has_value());
    if (row.using_)
        m_using->setUsing(*row.using_);
    m_using->setVisible(row.using_.has_value());

    // The split over apps, from two apps on; a bar is kept for its app.
    QStringList shareKeys;
    // A single app would only repeat the stage's own figure. Below two shares the key list stays
    // empty, and the reconcile after this block still runs with it.
    if (row.shares.size() >= 2) {
        double total = 0;
        for (const auto &share : row.shares)
            total += share.value;
        for (const auto &share : row.shares) {
            // One id stands for one bar, so the first share with an id is shown and a repeat is
            // passed over.
            if (shareKeys.contains(share.id))
                continue;
            shareKeys.append(share.id);
            // Each bar's length is its part of the total: shares of 30 and 10 give 0.75 and 0.25.
            // The floor of 1 keeps a total of 0 from dividing by zero, and the bars are then
            // empty.
            const MiniBarRow::Input input { share.value / std::max(total, 1.0), funnelStepColor(row.step),
                                            funnelGeometry::valueText(share.value, row.estimate), RDColor::ink };
            MiniBarRow *bar = m_shares.ensure(share.id, [&] {
                auto *made = new MiniBarRow(input.share, input.fill, input.value, input.valueColour, 110,
                                            new ShareLeading(nullptr), m_sharesBox);
                made->setObjectName(QStringLiteral("share-") + share.id);
                return made;
            });
            // Applied after ensure() in either case, so a bar kept from an earlier row gets the
            // new figures as well as a new one.
            bar->setInput(input);
            // The cast relies on the factory above, which gives each of these bars a ShareLeading.
            static_cast<ShareLeading *>(bar->leading())->setShare(share, m_icons);
        }
    }
    m_shares.reconcile(shareKeys);
    m_sharesBox->setVisible(!shareKeys.isEmpty());

    // The parts of the figure; a bar is kept for its part.
    QStringList partKeys;
    double partsTotal = 0;
    for (const auto &part : row.parts)
        partsTotal += part.value;
    // Works like the shares but without the minimum of two, so a lone part with the value 5 gets a
    // full bar, 5 / 5 = 1. The paler tint sets these bars apart from the split over apps.
    for (const auto &part : row.parts) {
        if (partKeys.contains(part.key))
            continue;
        partKeys.append(part.key);
        const MiniBarRow::Input input { part.value / std::max(partsTotal, 1.0), funnelStepColor(row.step).withAlpha(0.7),
                                        formatCompactCount(part.value), RDColor::ink };
        MiniBarRow *bar = m_parts.ensure(part.key, [&] {
            return new MiniBarRow(input.share, input.fill, input.value, input.valueColour, 110,
                                  new TextLabel(part.label, uiFont(12), RDColor::ink), m_partsBox);
        });
        bar->setInput(input);
        static_cast<TextLabel *>(bar->leading())->setText(part.label);
    }
    m_parts.reconcile(partKeys);
    m_partsBox->setVisible(!partKeys.isEmpty());

    // The chart needs at least two days to show a course; with fewer its input is left as it was
    // and the chart is hidden.
    if (row.daily.size() >= 2) {
        TrendChartInput input;
        input.before = row.dailyBefore;
        input.now = row.daily;
        input.color = funnelStepColor(row.step);
        // The start date is given only when there is no earlier series to draw alongside, while
        // the end date below needs only to be known.
        if (row.dailyBefore.isEmpty() && row.dailyFrom)
            input.firstDate = shortDayLabel(*row.dailyFrom);
        if (row.dailyTo)
            input.lastDate = shortDayLabel(*row.dailyTo);
        input.height = 80;
        m_daily->setInput(std::move(input));
    }
    m_daily->setVisible(row.daily.size() >= 2);

    m_monthsRule->setVisible(row.months.has_value());
    if (row.months)
        m_months->feed<StepMonthsView>(*row.months, [](const StepMonthsView::Input &months, QWidget *host) {
            // Only builds the view inside its host; the data goes to feed() separately.
            return new StepMonthsView(months, true, host);
        });
    else
        m_months->hide();

    QStringList extraKeys;
    // The text itself is the key here. A reworded line therefore counts as a new one, a repeated
    // line appears once, and a kept label needs no refresh because its text cannot have changed.
    for (const QString &line : row.extra) {
        if (extraKeys.contains(line))
            continue;
        extraKeys.append(line);
        m_extra.ensure(line, [&] { return wrapped(line, m_extraBox); });
    }
    m_extra.reconcile(extraKeys);
    m_extraBox->setVisible(!extraKeys.isEmpty());
}

ChipDetail::ChipDetail(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
                       const QHash<QString, QUrl> &icons, AppOpener open, QWidget *parent)
    : QWidget(parent)
    , m_chip(chip)
    , m_names(names)
    , m_icons(icons)
    , m_open(std::move(open))
    , m_months(DrawnBlock<StepMonthsView::Input>::hiddenIn(this))
{
    // The widest row here holds the step pair, the label and the rate; this width is independent
    // of the 340 used by StageDetail.
    setFixedWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_pair = new StepPair(chip.from, chip.to, this);
    header->addWidget(m_pair);
    m_label = new TextLabel(QString(), uiFont(15, QFont::DemiBold), RDColor::ink, this);
    header->addWidget(m_label);
    header->addStretch(1);
    header->addSpacing(12);
    m_rate = new TextLabel(QString(), uiFont(20, QFont::Bold, 0, true), RDColor::ink, this);
    header->addWidget(m_rate);
    layout->addLayout(header);
    m_counts = new TextLabel(QString(), uiFont(12), RDColor::secondary, this);
    m_counts->setObjectName(QStringLiteral("conversionCounts"));
    layout->addWidget(m_counts);

    // Everything the service supplies for the conversion goes into this one box, with the box as
    // parent, so showing or hiding it covers the rule, the texts and the app lines together.
    m_server = keptColumn(this, layout, 12);
    auto *server = columnOf(m_server);
    server->addWidget(new HorizontalRule(m_server));
    m_stepTitle = new TextLabel(QString(), uiFont(11, QFont::DemiBold), RDColor::muted, m_server);
    server->addWidget(m_stepTitle);
    auto *rate = new QHBoxLayout;
    rate->setSpacing(6);
    m_stepRate = new TextLabel(QString(), uiFont(15, QFont::DemiBold, 0, true), RDColor::ink, m_server);
    rate->addWidget(m_stepRate);
    m_stepNote = new TextLabel(QString(), uiFont(12), RDColor::muted, m_server);
    rate->addWidget(m_stepNote, 1);
    rate->addStretch(1);
    server->addLayout(rate);
    m_stepBest = new TextLabel(QString(), uiFont(12), RDColor::secondary, m_server);
    server->addWidget(m_stepBest);
    // A box inside the server box with a visibility of its own: a conversion can have the
    // service's figures and still have no app lines.
    m_perAppBox = keptColumn(m_server, server, 12);
    m_perApp.setPlacer(boxPlacer(columnOf(m_perAppBox)));

    m_monthsRule = new HorizontalRule(this);
    layout->addWidget(m_monthsRule);
    layout->addWidget(m_months);
    showChip();
}

void ChipDetail::setChip(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
                         const QHash<QString, QUrl> &icons)
{
    // Names count as a change too, because the app lines take their titles from that table. The
    // opener is not part of this update and stays the one given at construction.
    if (chip == m_chip && names == m_names && icons == m_icons)
        return;
    m_chip = chip;
    m_names = names;
    m_icons = icons;
    showChip();
}

// Refills the panel from m_chip, header included, so unlike StageDetail the same panel can move on
// to another conversion.
void ChipDetail::showChip()
{
    const OverviewFunnelModel::Chip &chip = m_chip;
    m_pair->setSteps(chip.from, chip.to);
    m_label->setText(chip.label);
    m_rate->setText(chip.text);
    m_counts->setText(chip.counts);

    // The service's figures for the conversion, with a line kept for each app.
    m_server->setVisible(chip.serverStep.has_value());
    QStringList appKeys;
    if (chip.serverStep) {
        const overview::HomeFunnel::Step &step = *chip.serverStep;
        m_stepTitle->setText(step.from + QStringLiteral(" \u2192 ") + step.to);
        m_stepRate->setText(step.rate.value_or(QStringLiteral("None yet")));
        m_stepNote->setText(step.note);
        // Only the exact words "up" and "down" give a colour; any other direction, an empty one
        // included, stays muted.
        m_stepNote->setColour(step.direction == QLatin1String("up")     ? RDColor::good
                              : step.direction == QLatin1String("down") ? RDColor::bad
                                                                        : RDColor::muted);
        m_stepNote->setVisible(!step.note.isEmpty());
        QString best;
        // The end date is added only to an existing best: a best of "4%" alone reads "Best 4%",
        // and with bestEnds it goes on with ", 30 days to" and the short day.
        if (step.best) {
            best = QStringLiteral("Best ") + *step.best;
            if (step.bestEnds)
                best += QStringLiteral(", 30 days to ") + shortDayLabel(*step.bestEnds);
        }
        m_stepBest->setText(best);
        m_stepBest->setVisible(step.best.has_value());
        for (const auto &entry : step.perApp) {
            // A second entry for the same app is skipped, so the first one decides the line's
            // figure and section.
            if (appKeys.contains(entry.appId))
                continue;
            appKeys.append(entry.appId);
            PerAppLine *line = m_perApp.ensure(entry.appId, [&] { return new PerAppLine(entry.appId, m_open, m_perAppBox); });
            // An app without a known name is shown as "App", and setEntry() replaces that once the
            // names table has it.
            line->setEntry(entry, m_names.value(entry.appId, QStringLiteral("App")), m_icons);
        }
    }
    // Runs outside the block above on purpose: without a server step the key list is empty, and
    // lines of the previous conversion must not be carried over.
    m_perApp.reconcile(appKeys);
    m_perAppBox->setVisible(!appKeys.isEmpty());

    // The rule and the months block are switched on the same condition, so no divider is left
    // standing above nothing.
    m_monthsRule->setVisible(chip.months.has_value());
    if (chip.months)
        m_months->feed<StepMonthsView>(*chip.months, [](const StepMonthsView::Input &months, QWidget *host) {
            return new StepMonthsView(months, true, host);
        });
    else
        m_months->hide();
}

} // namespace velmora::overview
