/*
 * Supplies the building blocks of settings panes: a painted card, label-and-value rows, status and
 * error texts, and a checklist. Apart from the checklist they know nothing of the application and
 * show what their caller passes in. ChecklistView listens to the state: a signal leads to
 * inputOf(), which takes a snapshot, and setInput() drops it if nothing changed or else updates
 * the rows, reusing those whose key is still there. Labels are made through two helpers that
 * settle whether a text may carry markup.
 */
#include "setup/SettingsBlocks.h"

#include "app/AppState.h"
#include "design/Fonts.h"
#include "design/DistinctKey.h"
#include "design/HairlineRule.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/ProgressSpinner.h"
#include "design/WidgetColours.h"
#include "setup/SettingsModel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora {

// `trailing` is laid out only as part of the title row, so it needs a title that isn't empty.
SettingsCard::SettingsCard(const QString &title, QWidget *trailing, QWidget *parent)
    : QFrame(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    if (!title.isEmpty()) {
        auto *row = new QHBoxLayout;
        auto *titleLabel = plainLabel(title, this, false);
        titleLabel->setFont(uiFont(14, QFont::DemiBold));
        row->addWidget(titleLabel);
        row->addStretch(1);
        row->addSpacing(8);
        if (trailing)
            row->addWidget(trailing);
        column->addLayout(row);
        column->addSpacing(2);
    }
    // Nested in the card's own layout, so widgets added through content() become children of the
    // card.
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    column->addLayout(m_content);
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel border sharp and inside the widget, where it isn't
    // clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
}

StatusDot::StatusDot(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_dot = new MarkerDot(QString(), RDColor::muted, RDColor::muted, 8, this);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_label = plainLabel(QString(), this, false);
    m_label->setFont(uiFont(13, QFont::Medium));
    setWidgetColour(m_label, QPalette::WindowText, RDColor::secondary);
    row->addWidget(m_label);
}

void StatusDot::setStatus(const QString &text, DynamicColor color)
{
    m_dot->setColours(color, color);
    if (m_label->text() != text)
        m_label->setText(text);
}

QWidget *makeSettingsRow(const QString &label, QWidget *value, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(16);
    auto *name = plainLabel(label, box, false);
    // With the margins of 8 above and below, a row is at least 46 high before its rule, even
    // without a value.
    name->setMinimumHeight(30);
    row->addWidget(name);
    // Takes up the spare width, which pushes the value to the right edge.
    row->addStretch(1);
    // Centred on the row at the height it needs: a value that wraps is as tall as its lines.
    if (value)
        row->addWidget(value, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(horizontalRule(box));
    return box;
}

QWidget *progressRow(QWidget *sentence, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new ProgressSpinner(row), 0, Qt::AlignVCenter);
    // The row owns the sentence from here on and deletes it with itself; a caller that keeps the
    // pointer must not use it after that.
    sentence->setParent(row);
    // The stretch gives the sentence all the width the spinner leaves, so a wrapping label has
    // room.
    line->addWidget(sentence, 1);
    return row;
}

ErrorNote::ErrorNote(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setWidgetColour(this, QPalette::WindowText, BrandColor::red);
    // Starts hidden, so a new note leaves no gap before its first message.
    setVisible(false);
}

void ErrorNote::setMessage(const std::optional<QString> &message)
{
    // An absent message clears the old text too, so nothing outdated stays in the hidden label.
    setText(message.value_or(QString()));
    setVisible(message.has_value());
}

// One item of the checklist: its mark, its label and, when it has one, its note.
class ChecklistRow final : public QWidget
{
public:
    // Makes an empty row; setItem() has to follow before it shows anything.
    explicit ChecklistRow(QWidget *parent)
        : QWidget(parent)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        m_mark = new QLabel(this);
        // Aligned to the top, so the mark stays near the first line when the label wraps or a note
        // follows.
        line->addWidget(m_mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_label = plainLabel(QString(), this);
        texts->addWidget(m_label);
        m_note = plainLabel(QString(), this);
        m_note->setFont(uiFont(11));
        setWidgetColour(m_note, QPalette::WindowText, RDColor::secondary);
        texts->addWidget(m_note);
        line->addLayout(texts, 1);
    }

    // Sets each part again, even an absent note, because a reused row still carries what its last
    // item left there.
    void setItem(const ChecklistItem &item)
    {
        const bool on = item.state == ChecklistItem::State::On;
        m_mark->setText(on ? QStringLiteral("✔") : QStringLiteral("◌"));
        setWidgetColour(m_mark, QPalette::WindowText, on ? BrandColor::green : RDColor::secondary);
        // Gives assistive technology a word in place of the symbol.
        m_mark->setAccessibleName(on ? QStringLiteral("on") : QStringLiteral("off"));
        m_label->setText(item.label);
        setWidgetColour(m_label, QPalette::WindowText, on ? RDColor::ink : RDColor::secondary);
        m_note->setText(item.note.value_or(QString()));
        m_note->setVisible(item.note.has_value());
    }

private:
    QLabel *m_mark;
    QLabel *m_label;
    QLabel *m_note;
};

// Gathers what the view shows into one comparable value. Whatever is read from the state here
// needs its change signal in the constructor's list, or the view goes stale.
ChecklistView::Input ChecklistView::inputOf(const AppState &state)
{
    return { Checklist::items(state.access(), state.vendorNumber()), Checklist::footer(state.appNames()) };
}

ChecklistView::ChecklistView(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Set before the first follow() below, which already creates rows.
    m_rows.setPlacer(boxPlacer(column));
    m_footer = plainLabel(QString(), this);
    setWidgetColour(m_footer, QPalette::WindowText, RDColor::secondary);
    column->addWidget(m_footer);
    const auto follow = [this] { setInput(inputOf(m_state)); };
    // The signals share one loop because they have the same type; one with other parameters would
    // need its own connect.
    for (auto signal : { &AppState::accessChanged, &AppState::vendorNumberChanged, &AppState::appNamesChanged })
        connect(&state, signal, this, follow);
    follow();
}

void ChecklistView::setInput(const Input &input)
{
    // Before the first call m_input is empty and equals no input, so even an empty list gets
    // through and sets the footer.
    if (m_input == input)
        return;
    m_input = input;
    DistinctKeys keys;
    for (const ChecklistItem &item : input.items) {
        // Keys come from the label and not the position, so a row stays with its item when others
        // come or go before it.
        const QString key = keys.take(item.label);
        m_rows.ensure(key, [this] { return new ChecklistRow(this); })->setItem(item);
    }
    // Has to wait until the loop is done, when the list holds the key of each current item.
    m_rows.reconcile(keys.list());
    m_footer->setText(input.footer);
}

QLabel *plainLabel(const QString &text, QWidget *parent, bool wrap)
{
    auto *label = new QLabel(parent);
    // The format is set before the text, so the label never guesses from the content whether it is
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    return label;
}

// Only for texts written in the program: in a name from outside, asterisks or brackets would be
// read as formatting.
QLabel *markdownLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::MarkdownText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

} // namespace velmora
