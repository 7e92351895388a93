#include "setup/SettingsBlocks.h"

#include "app/AppState.h"
#include "design/Fonts.h"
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
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    column->addLayout(m_content);
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
}

QWidget *makeStatusDot(const QString &text, DynamicColor color, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new MarkerDot(QString(), color, color, 8, box), 0, Qt::AlignVCenter);
    auto *label = plainLabel(text, box, false);
    label->setFont(uiFont(13, QFont::Medium));
    setWidgetColour(label, QPalette::WindowText, RDColor::secondary);
    row->addWidget(label);
    return box;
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
    name->setMinimumHeight(30);
    row->addWidget(name);
    row->addStretch(1);
    if (value)
        row->addWidget(value);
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
    sentence->setParent(row);
    line->addWidget(sentence, 1);
    return row;
}

ErrorNote::ErrorNote(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setWidgetColour(this, QPalette::WindowText, BrandColor::red);
    setVisible(false);
}

void ErrorNote::setMessage(const std::optional<QString> &message)
{
    setText(message.value_or(QString()));
    setVisible(message.has_value());
}

ChecklistView::ChecklistView(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    for (auto signal : { &AppState::accessChanged, &AppState::vendorNumberChanged, &AppState::appNamesChanged })
        connect(&state, signal, this, &ChecklistView::rebuild);
    rebuild();
}

void ChecklistView::rebuild()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        // Rows may be the sender of the click that led here.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        delete item;
    }
    for (const ChecklistItem &item : Checklist::items(m_state.access(), m_state.vendorNumber())) {
        const bool on = item.state == ChecklistItem::State::On;
        auto *row = new QWidget(this);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *mark = new QLabel(on ? QStringLiteral("✔") : QStringLiteral("◌"), row);
        setWidgetColour(mark, QPalette::WindowText, on ? BrandColor::green : RDColor::secondary);
        mark->setAccessibleName(on ? QStringLiteral("on") : QStringLiteral("off"));
        line->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *label = plainLabel(item.label, row);
        if (!on)
            setWidgetColour(label, QPalette::WindowText, RDColor::secondary);
        texts->addWidget(label);
        if (item.note) {
            auto *note = plainLabel(*item.note, row);
            note->setFont(uiFont(11));
            setWidgetColour(note, QPalette::WindowText, RDColor::secondary);
            texts->addWidget(note);
        }
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    auto *footer = plainLabel(Checklist::footer(m_state.appNames()), this);
    setWidgetColour(footer, QPalette::WindowText, RDColor::secondary);
    column->addWidget(footer);
}

QLabel *plainLabel(const QString &text, QWidget *parent, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    return label;
}

QLabel *markdownLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::MarkdownText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

} // namespace velmora
