/*
 * Lists a test's screenshots position by position, the original beside one treatment, with the
 * insight's headline above and its verdict and advice below. A new input is handed to the header,
 * the legend, a row for each position and the summary, and each of them updates its own widgets in
 * place. Rows are kept by the pair of screenshots they show, so a pair that moves keeps its widget
 * and just learns its new position. Dividers and the verdict's box are plain widgets that the
 * outer panel finds by object name and paints itself.
 */
#include "pages/abtests/ABShotRows.h"

#include "design/DistinctKey.h"
#include "design/PlainButton.h"
#include "design/ProgressSpinner.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/abtests/ShotImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::abtests {

namespace {

// Width of both thumbnails when the two sides are the same; different ones are drawn larger to be
// compared.
constexpr double kSameWidth = 64;
constexpr double kDifferentWidth = 100;
// The corner radius a thumbnail is drawn with.
constexpr qreal kThumbnailRadius = 6;

// "Label: value": the label in the label style, the value wrapping beside it.
QWidget *noteLine(const QString &label, const QString &value)
{
    auto *line = new QWidget;
    auto *layout = bareRow(line, 0);
    // Aligned to the top so that the label stays level with the first line of a value that wraps.
    layout->addWidget(makeText(label + QStringLiteral(": "), 12.5, QFont::DemiBold, RDColor::secondary), 0, Qt::AlignTop);
    layout->addWidget(makeWrappedText(value, 12.5, QFont::Normal, RDColor::ink), 1);
    return line;
}

QWidget *legendItem(DynamicColor colour, const QString &name)
{
    auto *item = new QWidget;
    // The same width as a row's thumbnail cell, and shotLegend uses the same gap of 10 as a row
    // does, so each name stands above its column of screenshots.
    item->setFixedWidth(100);
    auto *layout = bareRow(item, 5);
    layout->addWidget(new Dot(colour, 7), 0, Qt::AlignTop);
    layout->addWidget(makeWrappedText(name, 11.5, QFont::DemiBold, RDColor::secondary), 1);
    return item;
}

// Has the signature that the legend's block takes as its drawing function.
QWidget *shotLegend(const QString &treatment, QWidget *parent)
{
    auto *legend = new QWidget(parent);
    auto *legendRow = bareRow(legend, 10);
    legendRow->addWidget(legendItem(kOriginalColour, kOriginal));
    legendRow->addWidget(legendItem(kTreatmentColour, treatment));
    legendRow->addStretch(1);
    return legend;
}

} // namespace

// The first treatment, in the test's order, that has an entry in the screenshots. With treatments
// A and B and an entry for B alone, the answer is B. An entry counts even if its list is empty.
// setInput uses the name both as a label and as the key for looking up the treatment's
// screenshots.
QString shownTreatmentName(const ABTest &test)
{
    for (const QString &name : test.treatments) {
        if (test.shots && test.shots->contains(name))
            return name;
    }
    return QStringLiteral("Treatment");
}

// One position: a divider above it unless it is the first, the two screenshots, and the notes. The
// thumbnails stay while their addresses and width do; the notes are drawn again when they change.
class ABShotRows::Row final : public QWidget
{
public:
    // Everything a row shows. Comparing two of these decides whether the row, and its notes, have
    // anything to update.
    struct Input
    {
        int index = 0;
        QString original;
        QString treatment;
        QString treatmentName;
        std::optional<ABInsight::ShotNote> note;
        friend bool operator==(const Input &, const Input &) = default;
    };

    Row(IconImageCache *cache, const std::function<void(int)> &onZoom, QWidget *parent)
        : QWidget(parent)
        , m_cache(cache)
        , m_onZoom(onZoom)
    {
        auto *column = bareColumn(this, 0);
        // Made for every row, the first one too, because a row can move to another position later;
        // setInput shows or hides it.
        m_gap = new QWidget(this);
        auto *gapColumn = bareColumn(m_gap, 0);
        gapColumn->setContentsMargins(0, 10, 0, 10);
        auto *divider = new QWidget(m_gap);
        divider->setFixedHeight(1);
        divider->setObjectName(QStringLiteral("divider"));
        gapColumn->addWidget(divider);
        column->addWidget(m_gap);

        m_content = new QWidget(this);
        auto *layout = bareRow(m_content, 10);
        // Each side's button is made once, so the keyboard focus and the Tab order stay with it while
        // the screenshot in it is drawn again.
        for (Side &side : m_sides) {
            auto *cell = new QWidget(m_content);
            cell->setFixedWidth(100);
            auto *cellColumn = bareColumn(cell, 0);
            side.button = new PlainButton(kThumbnailRadius, cell);
            side.button->setToolTip(QStringLiteral("Zoom in"));
            // The row asks for its position at the click: the same screenshots may have moved.
            connect(side.button, &QAbstractButton::clicked, this, [this] {
                if (m_onZoom && m_input)
                    m_onZoom(m_input->index);
            });
            side.image = new DrawnBlock<Cell>(QString(), {}, side.button);
            bareRow(side.button, 0)->addWidget(side.image);
            cellColumn->addWidget(side.button, 0, Qt::AlignLeft);
            // Takes the place of the thumbnail's button when this side has no screenshot at the
            // position.
            side.none = makeText(QStringLiteral("None"), 11.5, QFont::Normal, RDColor::muted);
            side.none->setAlignment(Qt::AlignCenter);
            cellColumn->addWidget(side.none);
            cellColumn->addStretch(1);
            layout->addWidget(cell, 0, Qt::AlignTop);
        }
        m_notes = new DrawnBlock<Input>(QStringLiteral("notes"), {}, m_content);
        layout->addWidget(m_notes, 1);
        column->addWidget(m_content);
    }

    void setInput(const Input &input)
    {
        if (m_input == input)
            return;
        m_input = input;
        m_gap->setVisible(input.index > 0);
        m_content->setObjectName(QStringLiteral("shot-row-%1").arg(input.index));
        // The note has the last word when there is one: two different addresses can be the same
        // picture, and equal addresses with a note saying otherwise stay apart. Without a note,
        // equal addresses count as the same, but two empty ones do not.
        const bool same = input.note ? input.note->same : (!input.original.isEmpty() && input.original == input.treatment);
        const double width = same ? kSameWidth : kDifferentWidth;
        const std::pair<QString, QString> shown[2] { { kOriginal, input.original }, { input.treatmentName, input.treatment } };
        for (int i = 0; i < 2; ++i) {
            const auto &[variant, url] = shown[i];
            Side &side = m_sides[i];
            // Takes the thumbnail's width, so "None" stays centred in the space the picture would
            // fill.
            side.none->setFixedSize(int(width), 60);
            side.none->setVisible(url.isEmpty());
            side.button->setVisible(!url.isEmpty());
            // The button holds just a picture, so this text is what a screen reader can announce.
            // Positions count from 1 here, while the index counts from 0.
            side.button->setAccessibleName(QStringLiteral("%1, screenshot %2").arg(variant).arg(input.index + 1));
            // An empty address leaves the block as it was, out of sight inside the hidden button,
            // and draws no picture for it.
            if (!url.isEmpty())
                side.image->setInput({ url, width }, [this](const Cell &cell, QWidget *parent) {
                    return new ShotImage(cell.url, cell.width, 1, m_cache, parent);
                });
        }
        // The flag is worked out from the input alone, so comparing inputs is enough to notice
        // that it changed. It is captured by value because the function may outlive this call.
        m_notes->setInput(input, [same](const Input &in, QWidget *parent) { return drawNotes(in, same, parent); });
    }

private:
    struct Cell
    {
        QString url;
        double width = 0;
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    // Builds a fresh notes column. Without a note and with differing screenshots, just the title
    // line remains; a note that calls the two the same is reduced to one line and its texts are
    // left out.
    static QWidget *drawNotes(const Input &in, bool same, QWidget *parent)
    {
        auto *notes = new QWidget(parent);
        auto *notesLayout = bareColumn(notes, 6);
        notesLayout->setContentsMargins(6, 0, 0, 0);
        auto *title = new QWidget;
        auto *titleRow = bareRow(title, 6);
        titleRow->addWidget(makeText(QStringLiteral("Screenshot %1").arg(in.index + 1), 12.5, QFont::DemiBold, RDColor::ink));
        // Positions 0, 1 and 2, that is screenshots 1 to 3, get the badge.
        if (in.index < 3)
            titleRow->addWidget(new Capsule(Capsule::Kind::searchBadge, QStringLiteral("In search")));
        titleRow->addStretch(1);
        notesLayout->addWidget(title);
        if (same) {
            notesLayout->addWidget(makeText(QStringLiteral("Same in both"), 12.5, QFont::Normal, RDColor::muted));
        } else if (in.note) {
            // Each text of a note may be empty, and an empty one gets no line, so no label stands
            // without a value.
            if (!in.note->original.isEmpty())
                notesLayout->addWidget(noteLine(kOriginal, in.note->original));
            if (!in.note->treatment.isEmpty())
                notesLayout->addWidget(noteLine(in.treatmentName, in.note->treatment));
            if (!in.note->likelyEffect.isEmpty())
                notesLayout->addWidget(makeWrappedText(in.note->likelyEffect, 13, QFont::Medium, RDColor::accent));
        }
        notesLayout->addStretch(1);
        return notes;
    }

    // Borrowed from the caller and passed on to each picture; the row does not delete it, so it
    // has to outlive the row.
    IconImageCache *m_cache;
    std::function<void(int)> m_onZoom;
    // The original's side and the treatment's: the thumbnail's button, or "None" without a screenshot.
    struct Side
    {
        PlainButton *button = nullptr;
        DrawnBlock<Cell> *image = nullptr;
        TextLabel *none = nullptr;
    };

    // Empty until the first setInput, so the first input is applied even if it equals a default
    // one. The click handler checks it for the same reason.
    std::optional<Input> m_input;
    QWidget *m_gap;
    QWidget *m_content;
    Side m_sides[2];
    DrawnBlock<Input> *m_notes;
};

// The insight's state above the rows: a spinner while it loads, why there is none, or its headline.
class ABShotRows::Header final : public QWidget
{
public:
    explicit Header(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("insight-header"));
        auto *layout = bareRow(this, 8);
        m_spinner = new ProgressSpinner;
        layout->addWidget(m_spinner);
        // Two marks with a fixed colour each, of which at most one is visible; setState switches
        // between them and recolours neither.
        m_mutedMark = makeSymbol(QStringLiteral("sparkles"), 13, RDColor::muted);
        layout->addWidget(m_mutedMark);
        m_mark = makeSymbol(QStringLiteral("sparkles"), 13, RDColor::accent);
        layout->addWidget(m_mark, 0, Qt::AlignTop);
        m_message = makeText(QString(), 12.5, QFont::Normal, RDColor::muted);
        layout->addWidget(m_message, 1);
        m_headline = makeWrappedText(QString(), 15, QFont::DemiBold, RDColor::ink);
        layout->addWidget(m_headline, 1);
        // Puts the widgets into the loading state, as otherwise all of them would show at once.
        setState(std::nullopt);
    }

    // Shows one of three states: spinner and message while loading, muted mark and message when
    // there is no insight, accent mark and headline when there is one. Having no state yet counts
    // as loading.
    void setState(const std::optional<ABInsightState> &state)
    {
        const bool loading = !state || std::holds_alternative<ABInsightLoading>(*state);
        const auto *unavailable = state ? std::get_if<ABInsightUnavailable>(&*state) : nullptr;
        const auto *insight = state ? std::get_if<ABInsight>(&*state) : nullptr;
        if (loading)
            m_message->setText(QStringLiteral("Comparing the screenshots"));
        else
            m_message->setText(unavailable ? unavailable->message : QString());
        m_headline->setText(insight ? insight->headline : QString());
        m_spinner->setVisible(loading);
        m_mutedMark->setVisible(unavailable != nullptr);
        // The message serves both the loading and the unavailable state; the headline takes its
        // place, with the same stretch, once there is an insight.
        m_message->setVisible(insight == nullptr);
        m_mark->setVisible(insight != nullptr);
        m_headline->setVisible(insight != nullptr);
    }

private:
    ProgressSpinner *m_spinner;
    QWidget *m_mutedMark;
    QWidget *m_mark;
    TextLabel *m_message;
    TextLabel *m_headline;
};

// The insight's verdict (when it names a winner and why), its reading and the next test to run;
// hidden until there is an insight.
class ABShotRows::Summary final : public QWidget
{
public:
    explicit Summary(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("insight-summary"));
        auto *layout = bareColumn(this, 10);
        layout->setContentsMargins(0, 14, 0, 0);
        m_verdict = new QWidget;
        m_verdict->setObjectName(QStringLiteral("verdict"));
        auto *verdictRow = bareRow(m_verdict, 8);
        verdictRow->setContentsMargins(10, 10, 10, 10);
        verdictRow->addWidget(makeSymbol(QStringLiteral("checkmark.circle.fill"), 13, RDColor::good), 0, Qt::AlignTop);
        auto *texts = new QWidget;
        auto *textsLayout = bareColumn(texts, 3);
        m_winner = makeWrappedText(QString(), 13, QFont::DemiBold, RDColor::good);
        textsLayout->addWidget(m_winner);
        m_why = makeWrappedText(QString(), 13, QFont::Normal, RDColor::ink);
        textsLayout->addWidget(m_why);
        verdictRow->addWidget(texts, 1);
        layout->addWidget(m_verdict);
        m_read = makeWrappedText(QString(), 13, QFont::Normal, RDColor::secondary);
        layout->addWidget(m_read);
        auto *next = new QWidget;
        auto *nextRow = bareRow(next, 6);
        nextRow->addWidget(makeText(QStringLiteral("Next test"), 12, QFont::DemiBold, RDColor::accent), 0, Qt::AlignTop);
        m_next = makeWrappedText(QString(), 13, QFont::Normal, RDColor::ink);
        nextRow->addWidget(m_next, 1);
        layout->addWidget(next);
        hide();
    }

    // Without an insight the whole block hides and keeps its old texts, which are replaced before
    // it is shown again.
    void setInsight(const ABInsight *insight)
    {
        if (!insight) {
            hide();
            return;
        }
        // A winner without a reason, or a reason without a winner, gives no verdict box. The
        // labels then keep their earlier texts, unseen inside the hidden box.
        const bool verdict = insight->winner && insight->why;
        if (verdict) {
            m_winner->setText(*insight->winner + QStringLiteral(" won"));
            m_why->setText(*insight->why);
        }
        m_verdict->setVisible(verdict);
        m_read->setText(insight->read);
        m_next->setText(insight->nextTest);
        show();
    }

private:
    QWidget *m_verdict;
    TextLabel *m_winner;
    TextLabel *m_why;
    TextLabel *m_read;
    TextLabel *m_next;
};

// Builds the fixed frame of header, legend, rows and summary. The rows have a holder of their own,
// so they can be added, moved and removed without disturbing the parts above and below.
ABShotRows::ABShotRows(IconImageCache *cache, std::function<void(int position)> onZoom, QWidget *parent)
    : QWidget(parent)
    , m_cache(cache)
    , m_onZoom(std::move(onZoom))
    , m_header(new Header(this))
    , m_legend(new DrawnBlock<QString>(QStringLiteral("legend"), {}, this))
    , m_rowsHolder(new QWidget(this))
    , m_summary(new Summary(this))
{
    setObjectName(QStringLiteral("shot-rows"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(12);
    column->addWidget(m_legend);
    column->addSpacing(8);
    m_rowsHolder->setObjectName(QStringLiteral("rows"));
    // Gives the row list the holder's layout to place its rows in, which has to happen before
    // setInput adds the first row.
    m_rows.setPlacer(boxPlacer(bareColumn(m_rowsHolder, 0)));
    column->addWidget(m_rowsHolder);
    column->addWidget(m_summary);
}

ABShotRows::ABShotRows(const ABTest &test, const std::optional<ABInsightState> &state, IconImageCache *cache,
    std::function<void(int position)> onZoom, QWidget *parent)
    : ABShotRows(cache, std::move(onZoom), parent)
{
    // The frame from the other constructor is complete at this point, so the first input takes the
    // same path as later ones.
    setInput({ test, state });
}

// Passes the input down to the parts. A missing insight or one of the other two states leaves the
// rows without notes and the summary hidden, while the screenshots themselves are still listed.
void ABShotRows::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    const ABTest &test = input.test;
    const QString treatment = shownTreatmentName(test);
    const ABInsight *insight = input.insight ? std::get_if<ABInsight>(&*input.insight) : nullptr;
    m_header->setState(input.insight);
    m_legend->setInput(treatment, &shotLegend);

    // The names serve as keys here; a missing key gives an empty list, just as a test without
    // screenshots does.
    const QStringList originals = test.shots ? test.shots->value(kOriginal) : QStringList();
    const QStringList treatments = test.shots ? test.shots->value(treatment) : QStringList();
    // As many rows as the longer side has screenshots. With 5 originals and 3 treatments, rows 4
    // and 5 get an empty address for the treatment and show "None" there.
    const qsizetype count = std::max(originals.size(), treatments.size());
    // Collects the rows' keys in display order, made distinct, for the reconcile step after the
    // loop.
    DistinctKeys keys;
    for (qsizetype i = 0; i < count; ++i) {
        Row::Input row { int(i), originals.value(i), treatments.value(i), treatment, std::nullopt };
        // The note is looked up by the 0-based position and copied into the row's input, so the
        // row holds no pointer into the insight.
        if (const ABInsight::ShotNote *note = insight ? insight->noteAt(i) : nullptr)
            row.note = *note;
        // A row is known by its two screenshots; the same pair twice keeps its place by count.
        const QString key = keys.take(row.original + QLatin1Char('\n') + row.treatment);
        // The factory runs only for a key that has no row yet. If a pair moves from position 4 to
        // position 2, its row is found again and gets a new index and note, and its buttons keep
        // the keyboard focus.
        m_rows.ensure(key, [&] { return new Row(m_cache, m_onZoom, m_rowsHolder); })->setInput(row);
    }
    // Comes after the loop because the full list of keys in their new order is known only then.
    m_rows.reconcile(keys.list());
    m_summary->setInsight(insight);
}

void ABShotRows::paintEvent(QPaintEvent *)
{
    // The panel is painted first because the dividers and the verdict's tint lie on top of it; the
    // child widgets then draw their contents over all three.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(panel, RDColor::accentSoft.color(0.5));
    // Found by the object name set in the row's constructor, so the two strings have to stay equal
    // or the lines vanish. The name is searched through all levels, as dividers sit inside the
    // rows.
    for (const QWidget *child : findChildren<QWidget *>(QStringLiteral("divider"), Qt::FindChildrenRecursively)) {
        // The first row's divider exists but its gap is hidden, and the check skips it. The
        // geometry is relative to the direct parent and has to be moved into this widget's
        // coordinates.
        if (child->isVisibleTo(this))
            painter.fillRect(child->geometry().translated(child->parentWidget()->mapTo(this, QPoint())), RDColor::border.color());
    }
    for (const QWidget *child : findChildren<QWidget *>(QStringLiteral("verdict"), Qt::FindChildrenRecursively)) {
        // The box is hidden without a verdict, and so is the whole summary without an insight;
        // either way no tint is painted.
        if (!child->isVisibleTo(this))
            continue;
        QPainterPath box;
        // Fills the verdict widget's full area. Its layout margins of 10 keep the symbol and the
        // texts clear of the rounded edge.
        box.addRoundedRect(QRectF(child->geometry().translated(child->parentWidget()->mapTo(this, QPoint()))), 10, 10);
        painter.fillPath(box, RDColor::good.color(0.08));
    }
}

} // namespace velmora::abtests
