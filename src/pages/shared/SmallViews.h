#pragma once

#include "design/MarkupLabel.h"

#include <QLabel>
#include <QSet>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {

// A page or card with nothing to show: a symbol, a headline, an explanation and an optional button.
class EmptyState final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyState)

public:
    struct Action
    {
        QString title;
        std::function<void()> run;
    };
    EmptyState(const QString &title, const QString &detail, const QString &symbol,
               std::optional<Action> action = std::nullopt, QWidget *parent = nullptr);
};

// A small "i" that shows its explanation in a popup (and as tooltip).
class InfoDot final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoDot)

public:
    InfoDot(const QString &text, bool onInk, QWidget *parent = nullptr);
    ~InfoDot() override;
    bool isOpen() const { return m_open; }
    const QString &infoText() const { return m_text; }
    // Another explanation; an open popup shows it too.
    void setInfoText(const QString &text);
    void setOpen(bool open);

private:
    QString m_text;
    bool m_onInk;
    bool m_open = false;
    QWidget *m_popup = nullptr;
};

// A search term with its rank move on a pale capsule, on one line.
class SearchChip final : public MarkupLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchChip)

public:
    SearchChip(const QString &term, std::optional<qint64> before, std::optional<qint64> after, QWidget *parent = nullptr);
    static QString html(const QString &term, std::optional<qint64> before, std::optional<qint64> after);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The "new in the top 10" badge; each id bounces once per run of the application.
class Top10Spark final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10Spark)

public:
    Top10Spark(const QString &id, bool reduceMotion, QWidget *parent = nullptr);
    int bounces() const { return m_bounces; }
    static const QSet<QString> &bouncedIds();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_id;
    bool m_reduceMotion;
    int m_bounces = 0;
};

// A sentence with search terms highlighted (and their rank moves).
namespace TermText {
struct Part
{
    QString text;
    bool term = false;
    std::optional<qint64> before;
    std::optional<qint64> after;
    friend bool operator==(const Part &, const Part &) = default;
};
// Rich text with every piece escaped; terms keep together (no-break spaces) and carry a margin.
QString html(const QList<Part> &parts, bool onInk, double size, int weight);
// The sentence word-wrapped and drawn by the kit's markup label, which lays it out once per width where a
// rich-text QLabel lays its document out again for every size a layout asks.
MarkupLabel *painted(const QList<Part> &parts, bool onInk, double size, int weight, QWidget *parent = nullptr);
} // namespace TermText

} // namespace velmora
