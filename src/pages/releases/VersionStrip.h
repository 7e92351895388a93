#pragma once

#include "pages/releases/ReleasesData.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

namespace velmora::releases {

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
    // The two lines of the result block, and whether the first is toned up (true), down (false) or neither.
    static std::pair<QString, QString> resultLines(const ChangeEvent &event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChangeEvent m_event;
    bool m_selected;
    QSize m_size;
};

// Every release and listing change, newest first, on a horizontal rail with chevrons; the page owns the
// selection and hears picks through `pick`.
class VersionStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionStrip)

public:
    VersionStrip(const ReleasesPayload &data, std::optional<std::size_t> selected,
                 std::function<void(std::size_t)> pick, QWidget *parent = nullptr);

    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    std::vector<StripCard *> cards() const { return m_cards; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void step(int by);
    // Scrolls the picked card into view, once the rail has its geometry.
    void revealSelected();

    std::size_t m_count;
    std::optional<std::size_t> m_selected;
    std::function<void(std::size_t)> m_pick;
    QAbstractButton *m_previous;
    QAbstractButton *m_next;
    std::vector<StripCard *> m_cards;
    QScrollArea *m_scroll;
    bool m_revealed = false;
};

} // namespace velmora::releases
