#include "pages/competitors/CountryPicker.h"

#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/AddAppViews.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::competitors {

namespace {

// The picker's search row: a magnifying glass and the field on the sheet's subtle fill.
class PickerSearchRow final : public QWidget
{
public:
    PickerSearchRow(QLineEdit *edit, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(28);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(kSymbolSpace, 0, 8, 0);
        edit->setParent(this);
        edit->setPlaceholderText(QStringLiteral("Search countries"));
        edit->setFont(uiFont(12.5));
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("background: transparent;"));
        row->addWidget(edit);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(subtleFill());
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        drawSymbol(painter, QStringLiteral("magnifyingglass"), QRectF(8, (height() - 14) / 2.0, 14, 14), 12, RDColor::secondary.color());
    }

private:
    static constexpr int kSymbolSpace = 28;
};

} // namespace

CountryButton::CountryButton(QWidget *parent) : QToolButton(parent)
{
}

void CountryButton::setPickerOpen(bool open)
{
    if (open == m_pickerOpen)
        return;
    m_pickerOpen = open;
    update();
}

void CountryButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_pickerOpen)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(RDColor::accent.color(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
}

CountryPicker::CountryPicker(QWidget *parent)
    : QFrame(parent), m_search(new QLineEdit), m_list(new QScrollArea(this)), m_rows(new QVBoxLayout)
{
    setFixedWidth(250);
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(new PickerSearchRow(m_search, this));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(m_list);
    list->setLayout(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_list->setWidget(list);
    column->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, &CountryPicker::renderRows);
    m_search->installEventFilter(this);
}

bool CountryPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A line edit lets Return travel on to the dialog, which would press its default button (Add) for
    // a country whose results the user has not seen: the picker keeps the key.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickFirst();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CountryPicker::pickFirst()
{
    // The first Recent entry, else the first of All; nothing when both are empty.
    if (!m_choices.recent.isEmpty())
        emit picked(m_choices.recent.first().code);
    else if (!m_choices.others.isEmpty())
        emit picked(m_choices.others.first().code);
}

void CountryPicker::open(const QStringList &recent, const QString &country)
{
    m_recent = recent;
    m_country = country;
    m_search->clear();
    renderRows();
}

void CountryPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

void CountryPicker::renderRows()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_choices = storefrontChoices(m_recent, m_search->text());
    QWidget *list = m_rows->parentWidget();
    // Shown at once: the list's height below counts only rows that are not hidden, and rows added to a
    // picker that is already open start hidden.
    const auto addRow = [&](QWidget *row) {
        m_rows->addWidget(row);
        row->show();
    };
    const auto header = [&](const QString &text) {
        auto *label = new TextLabel(text, uiFont(11, QFont::DemiBold), RDColor::muted, list);
        label->setContentsMargins(8, 6, 8, 3);
        addRow(label);
    };
    const auto rowFor = [&](const Storefront &store) {
        const bool selected = store.code == m_country;
        // The chosen country sits on a purple capsule in white.
        auto *row = new FilledBox(RDColor::brandPurple, selected ? 1.0 : 0.0, 7, QMargins(), list);
        auto *button = new QPushButton(row);
        button->setFlat(true);
        button->setFixedHeight(30);
        button->setText(flagEmoji(store.code) + QStringLiteral("  ") + store.name + QStringLiteral("  ") + store.code.toUpper()
                        + (selected ? QStringLiteral("  ✓") : QString()));
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 0 8px; border: none;"));
        if (selected)
            setWidgetColour(button, QPalette::ButtonText, fixedColor(0xFFFFFF));
        linkPointer(button);
        connect(button, &QPushButton::clicked, this, [this, code = store.code] { emit picked(code); });
        row->contentLayout()->addWidget(button);
        addRow(row);
    };
    if (!m_choices.recent.isEmpty()) {
        header(QStringLiteral("Recent"));
        for (const Storefront &store : m_choices.recent)
            rowFor(store);
    }
    if (!m_choices.others.isEmpty()) {
        header(m_search->text().isEmpty() ? QStringLiteral("All ") + QString::number(Storefront::all().size()) : QStringLiteral("All"));
        for (const Storefront &store : m_choices.others)
            rowFor(store);
    }
    m_rows->addStretch(1);
    // The list is as tall as its rows, up to the cap; a short match list shrinks the picker.
    m_list->setFixedHeight(std::min(kListMaxHeight, m_list->widget()->sizeHint().height()));
    adjustSize();
}

} // namespace velmora::competitors
