#include "setup/SettingsBlocks.h"

#include "app/AppState.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/ProgressSpinner.h"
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

QWidget *makeStatusDot(const QString &text, const QColor &color, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *dot = new QLabel(box);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(color.name()));
    row->addWidget(dot);
    auto *label = plainLabel(text, box, false);
    label->setStyleSheet(QStringLiteral("color:%1;font-weight:500;").arg(RDColor::secondary.color().name()));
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
    auto *rule = new QFrame(box);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:%1;").arg(RDColor::border.color().name()));
    column->addWidget(rule);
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
    setStyleSheet(QStringLiteral("color:#d64545;"));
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
    const QString secondary = RDColor::secondary.color().name();
    for (const ChecklistItem &item : Checklist::items(m_state.access(), m_state.vendorNumber())) {
        const bool on = item.state == ChecklistItem::State::On;
        auto *row = new QWidget(this);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *mark = new QLabel(on ? QStringLiteral("✔") : QStringLiteral("◌"), row);
        mark->setStyleSheet(on ? QStringLiteral("color:#1f9d55;") : QStringLiteral("color:%1;").arg(secondary));
        mark->setAccessibleName(on ? QStringLiteral("on") : QStringLiteral("off"));
        line->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *label = plainLabel(item.label, row);
        if (!on)
            label->setStyleSheet(QStringLiteral("color:%1;").arg(secondary));
        texts->addWidget(label);
        if (item.note) {
            auto *note = plainLabel(*item.note, row);
            note->setStyleSheet(QStringLiteral("color:%1;font-size:11px;").arg(secondary));
            texts->addWidget(note);
        }
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    auto *footer = plainLabel(Checklist::footer(m_state.appNames()), this);
    footer->setStyleSheet(QStringLiteral("color:%1;").arg(secondary));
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
