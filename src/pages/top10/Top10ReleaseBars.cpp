#include "pages/top10/Top10ReleaseBars.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::top10 {

namespace {

// The least an app's column takes: its bars' 120-point names, a short bar and the figure.
constexpr int kColumnLeast = 200;

} // namespace

// One app's bars, oldest release first and "Now" last, under the app's name on a page of several apps.
class Top10ReleaseBarsColumn final : public QWidget
{
public:
    explicit Top10ReleaseBarsColumn(QWidget *parent) : QWidget(parent)
    {
        m_stack = new QVBoxLayout(this);
        m_stack->setContentsMargins(0, 0, 0, 0);
        m_stack->setSpacing(8);
        m_stack->addStretch(1);
    }

    void setInput(const ReleaseBarsRow &row, std::int64_t scale, bool several)
    {
        const std::optional<AppIdentity> tag = several ? std::optional<AppIdentity>(appIdentity(row.app)) : std::nullopt;
        if (!m_fed || tag != m_tag) {
            if (m_name)
                retireWidget(m_name);
            m_name = tag ? new AppNameTag(*tag, 16, this) : nullptr;
            if (m_name)
                m_stack->insertWidget(0, m_name, 0, Qt::AlignLeft);
            m_tag = tag;
            m_fed = true;
            m_bars.setPlacer(boxPlacer(m_stack, m_name ? 1 : 0));
        }
        // Two releases may read alike ("Change · Mar 5"): each keeps a bar of its own.
        DistinctKeys keys;
        for (std::size_t i = 0; i < row.bars.size(); ++i) {
            const auto &[label, count] = row.bars[i];
            const MiniBarRow::Input bar{double(count) / double(scale), i + 1 == row.bars.size() ? RDColor::accent : RDColor::accent.withAlpha(0.45),
                                        groupedIntegerText(count), RDColor::ink};
            m_bars.ensure(keys.take(label), [&] {
                return new MiniBarRow(bar.share, bar.fill, bar.value, bar.valueColour, 120, new TextLabel(label, uiFont(12), RDColor::ink), this);
            })->setInput(bar);
        }
        m_bars.reconcile(keys.list());
    }

private:
    QVBoxLayout *m_stack;
    bool m_fed = false;
    std::optional<AppIdentity> m_tag;
    QWidget *m_name = nullptr;
    KeyedColumn<MiniBarRow> m_bars;
};

Top10ReleaseBars::Top10ReleaseBars(QWidget *parent) : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("releaseBars"));
    contentLayout()->setSpacing(12);
    contentLayout()->addWidget(new RDCardHeader(std::nullopt, QStringLiteral("Top 10 by release"), std::nullopt, nullptr, this));
    // The apps' columns share the card's width; in a narrow window they wrap onto even lines before a
    // column gets narrower than its bars' names, bars and figures.
    auto *columns = new QWidget(this);
    columns->setObjectName(QStringLiteral("releaseBarsColumns"));
    auto *grid = new AdaptiveGridLayout(kColumnLeast, 28, 16, columns);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setTileRows(true);
    contentLayout()->addWidget(columns);
    m_columns.setPlacer(appendPlacer(grid));
}

void Top10ReleaseBars::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    DistinctKeys keys;
    for (const ReleaseBarsRow &row : input.rows)
        m_columns.ensure(keys.take(row.app.id), [this] { return new Top10ReleaseBarsColumn(this); })->setInput(row, input.scale, input.several);
    m_columns.reconcile(keys.list());
}

} // namespace velmora::top10
