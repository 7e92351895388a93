#pragma once

#include "design/KeyedColumn.h"
#include "pages/releases/ReleasesData.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QVariantAnimation;

namespace velmora {
class TextLabel;
}

namespace velmora::releases {

// How long a pick's changes take on screen: the strip's selection and the swap of the cards below it.
inline constexpr int kReleasePickMs = 180;
// How long the rail takes to bring a newly picked card to its middle.
inline constexpr int kReleaseStripGlideMs = 250;

// The year shown on the connector after event `index` when the next item (the next older event, else
// the baseline) lies in another year; none otherwise.
std::optional<QString> connectorYear(const ReleasesPayload &data, std::size_t index);
// "12 changes · since Mar 5, 2024" over the strip.
QString stripCountText(const ReleasesPayload &data);

// A card of one change on the strip: its label, then its lead metric, top-10 change or read state.
class StripCard final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StripCard)

public:
    StripCard(const ChangeEvent &event, bool selected, QSize size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_size; }
    bool isSelected() const { return m_selected; }
    void setEvent(const ChangeEvent &event);
    // Takes effect at once; on screen the card's colours follow over the pick's fade.
    void setSelected(bool selected);
    // The two lines of the result block, and whether the first is toned up (true), down (false) or neither.
    static std::pair<QString, QString> resultLines(const ChangeEvent &event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ChangeEvent m_event;
    bool m_selected;
    QSize m_size;
    qreal m_shownSelection;
    QVariantAnimation *m_fade;
};

// Every release and listing change, newest first, on a horizontal rail with chevrons; the page owns the
// selection and hears picks through `pick`. Each card and chevron is a Tab stop that a click does not
// focus: Return, Enter and Space press it, and on a card the arrow keys (Home and End to the ends) move
// the focus along the rail, scrolling the card into view. A click on a card focuses the strip, where
// Left and Right step the pick.
class VersionStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionStrip)

public:
    VersionStrip(const ReleasesPayload &data, std::optional<std::size_t> selected,
                 std::function<void(std::size_t)> pick, QWidget *parent = nullptr);

    // Moves the selection without building the strip again; on screen the rail scrolls the newly
    // selected card to its middle.
    void setSelected(std::optional<std::size_t> selected);
    // Lays the rail out again for new events. The strip, its scroll position and its focus stay as the
    // user left them.
    void setData(const ReleasesPayload &data, std::optional<std::size_t> selected);
    std::optional<std::size_t> selected() const { return m_selected; }

    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    std::vector<StripCard *> cards() const { return m_cards; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The index of the card that holds the focus, or -1.
    qsizetype focusedCard() const;
    // Moves the focus from the focused card by an arrow, Home or End; false when no card holds it or
    // the key is another.
    bool moveCardFocus(int key);
    void buildRail(const ReleasesPayload &data);
    // Feeds the rail's cards and connectors, each kept for its event; the new events' are made.
    void fillRail(const ReleasesPayload &data);
    void step(int by);
    // Scrolls the picked card into view, once the rail has its geometry.
    void revealSelected();
    void centreSelected();
    void refreshChevrons();

    std::size_t m_count;
    std::optional<std::size_t> m_selected;
    std::function<void(std::size_t)> m_pick;
    TextLabel *m_countLabel;
    QAbstractButton *m_previous;
    QAbstractButton *m_next;
    std::vector<StripCard *> m_cards;
    std::vector<QWidget *> m_cells;
    QStringList m_keys;
    KeyedWidgets m_railItems;
    QWidget *m_start = nullptr;
    QScrollArea *m_scroll;
    QVariantAnimation *m_glide;
    bool m_revealed = false;
};

} // namespace velmora::releases
