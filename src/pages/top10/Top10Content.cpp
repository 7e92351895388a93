#include "pages/top10/Top10Content.h"

#include "design/CapsuleTag.h"
#include "design/CrossFade.h"
#include "design/DistinctKey.h"
#include "design/FocusRing.h"
#include "design/KeyedColumn.h"
#include "design/Fonts.h"
#include "design/MotionCurve.h"
#include "design/PaintedTargets.h"
#include "design/Palette.h"
#include "design/PictureCache.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TrailingScroll.h"
#include "design/WidgetColours.h"
#include "pages/top10/ColumnHeader.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

// How long following a search, or letting it go, takes to show.
constexpr int kTop10FollowMs = 150;

constexpr DynamicColor kNewFill = dynamicColor(0xEAF6EF, 0x16332A);
constexpr DynamicColor kNewBorder = dynamicColor(0xBFE3CD, 0x1F5A3C);
constexpr DynamicColor kLeftFill = dynamicColor(0xFCEDED, 0x3A1C24);

QFont top10ChipFont()
{
    return uiFont(11);
}

QString top10MoveText(std::int64_t move)
{
    if (move == 0)
        return QString();
    return (move > 0 ? QStringLiteral("\u2191") : QStringLiteral("\u2193")) + plainIntegerText(move > 0 ? move : -move);
}

// What follows the term on an out chip: " #14", or " –" without a rank.
QString top10OutSuffix(const OutEntry &entry)
{
    return QLatin1Char(' ') + (entry.rank ? QString(QStringLiteral("#") + plainIntegerText(*entry.rank)) : text::dash);
}

QString top10OutText(const OutEntry &entry, const QString &term)
{
    return term + top10OutSuffix(entry);
}

// A chip's capsule: every chip has the same height and one of a few looks, so the rounded ends of each
// look are drawn once, with a stretch of straight middle, and a chip is copied together from that
// drawing (copies at whole pixels, unscaled, are what is cheap). What that gives is pixel for pixel what drawing the rounded rectangle gives
// wherever the chip sits on whole pixels; elsewhere (and where fading would blend the border into the
// fill differently) the rectangle is drawn as before.
void paintTop10Capsule(QPainter &painter, const QRectF &rect, const QColor &fill, const std::optional<QColor> &border)
{
    const qreal radius = rect.height() / 2;
    const auto direct = [&] { paintCapsule(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), fill, border); };
    const QTransform &transform = painter.deviceTransform();
    const QPointF origin = transform.map(rect.topLeft());
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    const int end = int(std::ceil(radius)) + 1;
    if (transform.type() > QTransform::TxTranslate || !whole(origin.x()) || !whole(origin.y()) || !whole(rect.width()) || !whole(rect.height())
        || rect.width() < 2 * end + 1 || (border && painter.opacity() < 1) || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        direct();
        return;
    }
    const int height = int(std::round(rect.height()));
    constexpr int kMiddle = 64;
    const int sample = 2 * end + kMiddle;
    const QString key = QStringLiteral("velmora-top10-capsule:%1:%2:%3").arg(height).arg(quint64(fill.rgba64())).arg(border ? quint64(border->rgba64()) : 0);
    const QPixmap ends = cachedPicture(key, QSizeF(sample, height), 1, [&](QPainter &drawing) {
        paintCapsule(drawing, QRectF(0, 0, sample, height).adjusted(0.5, 0.5, -0.5, -0.5), fill, border);
    });
    const qreal x = rect.left();
    const qreal y = rect.top();
    const qreal w = rect.width();
    painter.drawPixmap(QRectF(x, y, end, height), ends, QRectF(0, 0, end, height));
    for (qreal done = end; done < w - end; done += kMiddle) {
        const qreal piece = std::min<qreal>(kMiddle, w - end - done);
        painter.drawPixmap(QRectF(x + done, y, piece, height), ends, QRectF(end, 0, piece, height));
    }
    painter.drawPixmap(QRectF(x + w - end, y, end, height), ends, QRectF(sample - end, 0, end, height));
}

} // namespace

QString rankChipText(const RankChip &chip)
{
    const QString move = top10MoveText(chip.move);
    return move.isEmpty() ? chip.term : QString(chip.term + QLatin1Char(' ') + move);
}

std::map<qsizetype, QRectF> Top10GridLayout::followedChips(const std::optional<QString> &followed) const
{
    std::map<qsizetype, QRectF> rects;
    if (!followed)
        return rects;
    for (const Chip &chip : chips) {
        if (chip.id == *followed)
            rects[chip.column] = chip.rect;
    }
    return rects;
}

Top10GridLayout layoutTop10Grid(const Top10GridModel &model, const std::optional<QString> &followed, const TextMeasure &measure)
{
    Top10GridLayout layout;
    const qsizetype columns = model.columns().size();
    const std::optional<QString> picked = model.validPicked(followed);
    layout.rowHeight = model.rowHeights();
    layout.outRow = model.showsOutRow(picked);
    layout.outHeight = layout.outRow ? model.outHeight(picked) : 0;

    qreal y = grid10::headerHeight + 1;
    for (int r = 0; r < 10; ++r) {
        layout.rowTop[std::size_t(r)] = y;
        y += layout.rowHeight[std::size_t(r)] + 1;
    }
    layout.outTop = y;
    const qreal bottom = (layout.outRow ? y + layout.outHeight : y) + 6;

    // A search's term shows in many columns and the rank texts repeat, so each text is measured once
    // and a chip's width is its term's plus its rank text's.
    QHash<QString, qreal> widths;
    const auto measured = [&](const QString &text) {
        const auto found = widths.constFind(text);
        return found != widths.constEnd() ? *found : *widths.insert(text, measure(text));
    };
    const auto chipWidth = [&](const QString &term, const QString &rest) { return std::ceil(measured(term) + (rest.isEmpty() ? 0 : measured(rest))) + 14; };

    qreal x = 0;
    for (qsizetype j = 0; j < columns; ++j) {
        qreal width = std::max<qreal>(grid10::minColumnWidth, ColumnHeader::idealWidth(model.columns().at(j)));
        for (int r = 1; r <= 10; ++r) {
            const QList<RankChip> chips = model.rankChips(j, r);
            for (qsizetype i = 0; i < chips.size(); ++i) {
                const QString move = top10MoveText(chips.at(i).move);
                const qreal w = chipWidth(chips.at(i).term, move.isEmpty() ? move : QString(QLatin1Char(' ') + move));
                width = std::max(width, w + 12);
                layout.chips.push_back({ chips.at(i).id, j,
                                         QRectF(0, layout.rowTop[std::size_t(r - 1)] + 5 + qreal(i) * (grid10::chipHeight + grid10::chipGap), w, grid10::chipHeight),
                                         false, r, i });
            }
        }
        if (layout.outRow) {
            const QList<OutEntry> out = model.outEntries(j, picked);
            for (qsizetype i = 0; i < out.size(); ++i) {
                const qreal w = chipWidth(model.termOf(out.at(i).id), top10OutSuffix(out.at(i)));
                width = std::max(width, w + 12);
                layout.chips.push_back({ out.at(i).id, j, QRectF(0, layout.outTop + 6 + qreal(i) * (grid10::chipHeight + grid10::chipGap), w, grid10::chipHeight),
                                         true, 0, i });
            }
        }
        layout.columnLeft.push_back(x);
        layout.columnWidth.push_back(width);
        x += width;
    }
    for (Top10GridLayout::Chip &chip : layout.chips)
        chip.rect.moveLeft(layout.columnLeft[std::size_t(chip.column)] + 6);
    layout.size = QSizeF(x, bottom);
    return layout;
}

namespace {

// "#", the ranks 1 to 10 and "Out", row for row beside the columns.
class Top10Labels final : public QWidget
{
public:
    explicit Top10Labels(QWidget *parent) : QWidget(parent) { setFixedWidth(grid10::labelWidth); }

    void setLayoutData(const Top10GridLayout &layout)
    {
        m_layout = layout;
        setFixedHeight(int(std::ceil(layout.size.height())));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::page.color());
        painter.fillRect(QRectF(width() - 1, 0, 1, height()), RDColor::border.color());
        painter.setPen(RDColor::secondary.color());
        painter.setFont(uiFont(11.5, QFont::DemiBold));
        painter.drawText(QRectF(0, 0, width() - 1, grid10::headerHeight), Qt::AlignCenter, QStringLiteral("#"));
        painter.fillRect(QRectF(0, grid10::headerHeight, width() - 1, 1), RDColor::border.color());
        painter.setFont(uiFont(14, QFont::Bold, 0.0, true));
        for (int r = 0; r < 10; ++r) {
            const qreal top = m_layout.rowTop[std::size_t(r)];
            painter.setPen(RDColor::ink.color());
            painter.drawText(QRectF(0, top, width() - 1, m_layout.rowHeight[std::size_t(r)]), Qt::AlignCenter, QString::number(r + 1));
            painter.fillRect(QRectF(0, top + m_layout.rowHeight[std::size_t(r)], width() - 1, 1), RDColor::border.color(0.5));
        }
        if (m_layout.outRow) {
            painter.setPen(RDColor::secondary.color());
            painter.setFont(uiFont(11.5, QFont::DemiBold));
            painter.drawText(QRectF(0, m_layout.outTop + 8, width() - 1, 20), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Out"));
        }
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            if (m_layout.outRow && help->pos().y() >= m_layout.outTop) {
                QToolTip::showText(help->globalPos(), QStringLiteral("Searches that were in the top 10 after an earlier release, with where they rank now"), this);
                return true;
            }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    Top10GridLayout m_layout;
};

// The release columns with their chips and the connectors of the followed search. The columns are one
// Tab stop: the keys walk the headers and the chips, line by line of each rank (a place a column
// leaves empty is a blank cell), and Return follows a chip or opens a header's details.
class Top10Columns final : public QWidget
{
public:
    Top10Columns(Top10Content *owner, QWidget *parent)
        : QWidget(parent)
        , m_owner(owner)
        , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) { press(target); }))
    {
        setAccessibleName(QStringLiteral("Top 10 by release"));
        m_targets->setWalk(PaintedTargets::Walk::grid);
        m_targets->hideChildWidgets();
        connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
        connect(m_targets, &PaintedTargets::cursorMoved, this, [this](const QString &key) {
            if (const PaintedTarget *target = m_targets->find(key); target && hasFocus())
                showInScrollAreas(this, target->rect);
        });
    }

    const PaintedTargets &targets() const { return *m_targets; }

    void setLayoutData(const Top10GridLayout &layout)
    {
        m_layout = layout;
        setFixedSize(int(std::ceil(layout.size.width())), int(std::ceil(layout.size.height())));
        // One header per release column, kept by the column's id (a repeated id still gets a header of
        // its own), so a header whose details are open stays while columns come and go around it.
        const QList<ReleaseColumn> &columns = m_owner->model().columns();
        DistinctKeys keys;
        std::vector<std::pair<QString, ColumnHeader *>> placed;
        for (qsizetype j = 0; j < columns.size(); ++j) {
            const ReleaseColumn &column = columns.at(j);
            const bool latest = j == columns.size() - 1;
            const ColumnHeader::Input input { column, latest };
            const QString key = keys.take(column.id());
            ColumnHeader *header = m_headers.ensure(key, [&] { return new ColumnHeader(input, this); });
            placed.emplace_back(key, header);
            header->setInput(input);
            const QRect place(int(layout.columnLeft[std::size_t(j)]), 0, int(layout.columnWidth[std::size_t(j)]), grid10::headerHeight);
            if (header->geometry() != place)
                header->setGeometry(place);
            // The columns' pointer and keys reach the header: it takes neither of its own.
            header->setFocusPolicy(Qt::NoFocus);
            header->setAttribute(Qt::WA_TransparentForMouseEvents);
            header->show();
        }
        m_headers.reconcile(keys.list());
        // Made when the pointer, the keys or a reader first reach the columns, not on every layout.
        std::vector<std::pair<QString, QPointer<ColumnHeader>>> headers(placed.begin(), placed.end());
        m_targets->setTargetsLater([this, headers = std::move(headers)] { return makeTargets(headers); }, !columns.isEmpty());
        update();
    }

    QList<ColumnHeader *> headers() const { return m_headers.widgets(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The grid is far wider and taller than the part in view; chips outside it are left out.
        const QRectF dirty = QRectF(event->rect()).adjusted(-2, -2, 2, 2);
        const Top10GridModel &model = m_owner->model();
        const std::optional<QString> followed = m_owner->followed();
        const qsizetype columns = model.columns().size();
        if (columns > 0) {
            const std::size_t last = std::size_t(columns - 1);
            painter.fillRect(QRectF(m_layout.columnLeft[last], 0, m_layout.columnWidth[last], height()), RDColor::accentSoft.color());
        }
        painter.fillRect(QRectF(0, grid10::headerHeight, width(), 1), RDColor::border.color());
        for (int r = 0; r < 10; ++r)
            painter.fillRect(QRectF(0, m_layout.rowTop[std::size_t(r)] + m_layout.rowHeight[std::size_t(r)], width(), 1), RDColor::border.color(0.5));

        const QFont font = top10ChipFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // Rank chips and out entries, classified again per column (cheap: a handful per cell).
        std::vector<QList<RankChip>> rankCells;
        rankCells.resize(static_cast<std::size_t>(columns) * 10);
        std::vector<QList<OutEntry>> outCells;
        outCells.resize(static_cast<std::size_t>(columns));
        for (qsizetype j = 0; j < columns; ++j) {
            for (int r = 1; r <= 10; ++r)
                rankCells[std::size_t(j) * 10 + std::size_t(r - 1)] = model.rankChips(j, r);
            outCells[std::size_t(j)] = model.outEntries(j, followed);
        }
        for (const Top10GridLayout::Chip &chip : m_layout.chips) {
            if (!dirty.intersects(chip.rect))
                continue;
            const qreal opacity = !followed || *followed == chip.id ? 1.0 : 0.25;
            painter.setOpacity(opacity);
            const qreal radius = chip.rect.height() / 2;
            QString label;
            QString move;
            QColor fill;
            QColor ink;
            QColor moveColour;
            std::optional<QColor> border;
            if (!chip.out) {
                const RankChip &rank = rankCells[std::size_t(chip.column) * 10 + std::size_t(chip.rank - 1)].at(chip.index);
                label = rank.term;
                move = top10MoveText(rank.move);
                moveColour = (rank.move > 0 ? RDColor::good : RDColor::bad).color();
                if (rank.isNew) {
                    fill = kNewFill.color();
                    border = kNewBorder.color();
                    ink = RDColor::good.color();
                } else {
                    fill = RDColor::track.color();
                    ink = RDColor::ink.color();
                }
            } else {
                const OutEntry &entry = outCells[std::size_t(chip.column)].at(chip.index);
                label = top10OutText(entry, model.termOf(entry.id));
                fill = entry.justLeft ? kLeftFill.color() : RDColor::track.color(0.6);
                ink = (entry.justLeft ? RDColor::bad : RDColor::secondary).color();
            }
            paintTop10Capsule(painter, chip.rect, fill, border);
            painter.setPen(ink);
            label = boundedText(label); // a search is the user's or the store's text, laid out as the grid measured it
            const QRectF textRect = chip.rect.adjusted(7, 0, -7, 0);
            if (move.isEmpty()) {
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, label);
            } else {
                const qreal moveWidth = metrics.horizontalAdvance(move);
                painter.drawText(textRect.adjusted(0, 0, -moveWidth - 3, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
                painter.setPen(moveColour);
                painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, move);
            }
            if (followed && *followed == chip.id) {
                painter.setPen(QPen(RDColor::accent.color(), 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(chip.rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
            }
        }
        painter.setOpacity(1.0);
        if (followed) {
            QColor line = RDColor::accent.color();
            line.setAlphaF(line.alphaF() * 0.55);
            QPen pen(line, 1.5);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(connectorPath(m_layout.followedChips(followed)));
        }
        m_targets->paintFocusRing(painter, nullptr, grid10::chipHeight / 2.0);
    }

    bool event(QEvent *event) override
    {
        // Between the chips the frame's explanation is not repeated.
        if (event->type() == QEvent::ToolTip) {
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    void press(const PaintedTarget &target)
    {
        if (target.cell && target.cell->row < 0) {
            if (const auto found = m_headerKeys.find(target.key); found != m_headerKeys.end() && *found)
                (*found)->click();
            return;
        }
        const QString id = m_chipIds.value(target.key);
        // Re-laying out rebuilds the headers and the targets; it is done after this event.
        QMetaObject::invokeMethod(m_owner, [owner = m_owner, id] { owner->togglePick(id); }, Qt::QueuedConnection);
    }

    // The headers, then every line of every rank and of the out row across the columns: a chip where
    // the column has one, else a blank cell, so the arrows go straight down and across.
    std::vector<PaintedTarget> makeTargets(const std::vector<std::pair<QString, QPointer<ColumnHeader>>> &headers)
    {
        const Top10GridModel &model = m_owner->model();
        const std::optional<QString> followed = m_owner->followed();
        const qsizetype columns = model.columns().size();
        m_headerKeys.clear();
        m_chipIds.clear();
        std::vector<PaintedTarget> targets;
        for (qsizetype j = 0; j < columns; ++j) {
            const QRect place(int(m_layout.columnLeft[std::size_t(j)]), 0, int(m_layout.columnWidth[std::size_t(j)]), grid10::headerHeight);
            const auto &[key, widget] = headers.at(std::size_t(j));
            PaintedTarget header;
            header.key = QStringLiteral("header/") + key;
            header.rect = place;
            if (widget) {
                header.name = widget->accessibleName();
                header.toolTip = widget->toolTip();
            }
            header.role = QAccessible::ColumnHeader;
            header.cell = PaintedCell { -1, int(j) };
            m_headerKeys.insert(header.key, widget);
            targets.push_back(std::move(header));
        }
        // Each rank (and the out row) takes as many lines as its fullest cell.
        std::array<qsizetype, 11> lines {};
        lines.fill(1);
        for (const Top10GridLayout::Chip &chip : m_layout.chips)
            lines[std::size_t(chip.out ? 10 : chip.rank - 1)] = std::max(lines[std::size_t(chip.out ? 10 : chip.rank - 1)], chip.index + 1);
        int row = 0;
        for (std::size_t group = 0; group < (m_layout.outRow ? 11u : 10u); ++group) {
            const bool out = group == 10;
            for (qsizetype line = 0; line < lines[group]; ++line, ++row) {
                const qreal top = (out ? m_layout.outTop + 6 : m_layout.rowTop[group] + 5) + qreal(line) * (grid10::chipHeight + grid10::chipGap);
                for (qsizetype j = 0; j < columns; ++j) {
                    PaintedTarget cell;
                    cell.role = QAccessible::Cell;
                    cell.cell = PaintedCell { row, int(j) };
                    cell.key = QStringLiteral("blank/%1/%2").arg(row).arg(j);
                    cell.rect = QRectF(m_layout.columnLeft[std::size_t(j)] + 6, top, m_layout.columnWidth[std::size_t(j)] - 12, grid10::chipHeight).toAlignedRect();
                    cell.pressable = false;
                    targets.push_back(std::move(cell));
                }
            }
        }
        // The chips take their places among the blank cells.
        std::vector<int> groupRow(11, 0);
        for (std::size_t group = 1; group < 11; ++group)
            groupRow[group] = groupRow[group - 1] + int(lines[group - 1]);
        for (const Top10GridLayout::Chip &chip : m_layout.chips) {
            const int chipRow = groupRow[std::size_t(chip.out ? 10 : chip.rank - 1)] + int(chip.index);
            PaintedTarget &cell = targets[std::size_t(columns) + std::size_t(chipRow) * std::size_t(columns) + std::size_t(chip.column)];
            cell.key = QStringLiteral("chip/%1/%2/").arg(chip.column).arg(chip.out ? QStringLiteral("out") : QString::number(chip.rank)) + chip.id;
            cell.rect = chip.rect.toAlignedRect();
            cell.pressable = true;
            cell.selected = followed == chip.id;
            if (chip.out) {
                const QList<OutEntry> entries = model.outEntries(chip.column, followed);
                if (chip.index < entries.size()) {
                    cell.name = top10OutText(entries.at(chip.index), model.termOf(chip.id));
                    cell.toolTip = outEntryToolTip(entries.at(chip.index));
                }
            } else {
                const QList<RankChip> ranked = model.rankChips(chip.column, chip.rank);
                if (chip.index < ranked.size()) {
                    cell.name = rankChipText(ranked.at(chip.index));
                    cell.toolTip = ranked.at(chip.index).toolTip();
                }
            }
            m_chipIds.insert(cell.key, chip.id);
        }
        return targets;
    }

    Top10Content *m_owner;
    Top10GridLayout m_layout;
    KeyedColumn<ColumnHeader> m_headers;
    PaintedTargets *m_targets;
    QHash<QString, QPointer<ColumnHeader>> m_headerKeys;
    QHash<QString, QString> m_chipIds;
};

// The card-coloured rounded frame around the labels and the columns.
class Top10Frame final : public QWidget
{
public:
    explicit Top10Frame(QWidget *parent) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.setBrush(RDColor::card.color());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace

Top10Content::Top10Content(const QList<ReleaseColumn> &columns, const QList<Top10Keyword> &keywords, QWidget *parent)
    : QWidget(parent)
    , m_model(columns, keywords)
    , m_banner(new QPushButton(this))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *bannerRow = new QHBoxLayout;
    bannerRow->addStretch(1);
    m_banner->setObjectName(QStringLiteral("followBanner"));
    m_banner->setFlat(true);
    // Esc belongs to the page around the grids: one shortcut ends the following in every grid at once
    // (a shortcut per grid would make the key ambiguous as soon as two follow).
    m_banner->setToolTip(QStringLiteral("Stop following this search (Esc)"));
    setSymbolIcon(m_banner, QStringLiteral("xmark"), 10, RDColor::accent);
    m_banner->setLayoutDirection(Qt::RightToLeft);
    m_banner->setStyleSheet(QStringLiteral("QPushButton { border-radius: 10px; padding: 2px 8px; }"));
    connect(m_banner, &QPushButton::clicked, this, &Top10Content::endFollowing);
    bannerRow->addWidget(m_banner);
    stack->addLayout(bannerRow);

    auto *frame = new Top10Frame(this);
    m_frame = frame;
    frame->setToolTip(m_model.explanation());
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    m_labels = new Top10Labels(frame);
    row->addWidget(m_labels, 0, Qt::AlignTop);
    m_scroll = new QScrollArea(frame);
    FocusRingOverlay::whileFocused(m_scroll, 6);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->setAccessibleName(QStringLiteral("Releases"));
    m_columns = new Top10Columns(this, m_scroll);
    m_scroll->setWidget(m_columns);
    m_columns->setAutoFillBackground(false);
    row->addWidget(m_scroll, 1);
    stack->addWidget(frame);
    refresh();
    // The newest release is the one to see first, and stays in view until the user scrolls back.
    keepAtTheEnd(*m_scroll->horizontalScrollBar());
}

void Top10Content::setInput(const QList<ReleaseColumn> &columns, const QList<Top10Keyword> &keywords)
{
    if (columns == m_model.columns() && keywords == m_model.keywords())
        return;
    m_model = Top10GridModel(columns, keywords);
    m_frame->setToolTip(m_model.explanation());
    refresh();
}

void Top10Content::endFollowing()
{
    if (const std::optional<QString> id = followed())
        togglePick(*id);
}

void Top10Content::togglePick(const QString &id)
{
    // Outlines, dimming, connectors, the out row and the banner ease to the new following together. The
    // old look is captured before the pick changes: the grid's layout and its following go together.
    crossFadeChange(this, easeOutMotion(kTop10FollowMs), [this, &id] {
        m_picked = m_model.togglePick(m_picked, id);
        refresh();
    });
    emit pickedChanged();
}

void Top10Content::refresh()
{
    const std::optional<QString> picked = followed();
    const QFontMetricsF metrics(top10ChipFont());
    const Top10GridLayout layout = layoutTop10Grid(m_model, picked, [&metrics](const QString &text) { return metrics.horizontalAdvance(boundedText(text)); });
    static_cast<Top10Labels *>(m_labels)->setLayoutData(layout);
    static_cast<Top10Columns *>(m_columns)->setLayoutData(layout);
    const int scrollBar = m_scroll->horizontalScrollBar()->sizeHint().height();
    m_scroll->setFixedHeight(m_columns->height() + scrollBar);
    m_labels->setFixedHeight(m_columns->height());
    m_banner->setVisible(picked.has_value());
    m_banner->setText(picked ? plainButtonText(m_model.termOf(*picked)) : QString());
}

} // namespace velmora::top10
