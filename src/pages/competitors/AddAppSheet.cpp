/*
 * Lays out the add-app sheet and keeps it in step with its AddAppModel. What the user types, picks
 * or confirms goes to the model, and the model's changed signal comes back through render(), which
 * reads the whole state anew. render() sets the field, the message and the Add button, then
 * renderResults() shows either the link preview or a list of rows kept by App Store id. The model
 * is started by the first show event, not by the constructor, and its added signal accepts the
 * dialog.
 */
#include "pages/competitors/AddAppSheet.h"

#include "design/AppIdentity.h"
#include "design/Buttons.h"
#include "design/DistinctKey.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/ProgressSpinner.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/AddAppViews.h"
#include "pages/competitors/CountryPicker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

constexpr int kSheetWidth = 540;
// The exact height of the results list and the least height of the preview, so the sheet does not
// shrink when a query turns into a link.
constexpr int kResultsHeight = 290;

QString sheetTitle(const AddAppKind &kind)
{
    return kind.parent ? QStringLiteral("Add a competitor for ") + shortAppName(kind.parent->name) : QStringLiteral("Add an app");
}

// A country code the table does not know shows the table's first storefront. The table must not be
// empty, as first() needs an entry.
Storefront shownStorefront(const QString &country)
{
    return Storefront::find(country).value_or(Storefront::all().first());
}

} // namespace

AddAppSheet::AddAppSheet(const PageContext &context, const AddAppKind &kind, QWidget *parent)
    : QDialog(parent)
    , m_model(new AddAppModel(context, kind, this))
    , m_field(new SearchField(this))
    , m_area(new QStackedWidget(this))
    , m_message(new QLabel(this))
    , m_add(new PrimaryButton(QStringLiteral("Add"), this))
{
    setWindowTitle(plainWindowTitle(sheetTitle(kind)));
    setFixedWidth(kSheetWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(new TextLabel(sheetTitle(kind), uiFont(17, QFont::DemiBold), RDColor::ink, this));

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    fieldRow->addWidget(m_field, 1);
    // Only an own app gets a country choice. For a competitor both pointers stay null, and
    // setCountryMenuOpen() and render() test for that.
    if (!kind.isCompetitor()) {
        m_countryButton = new CountryButton(this);
        m_countryButton->setToolTip(QStringLiteral("Home App Store"));
        connect(m_countryButton, &QToolButton::clicked, this, [this] { setCountryMenuOpen(!m_picker->isVisible()); });
        fieldRow->addWidget(m_countryButton);
        // The picker is in no layout: setCountryMenuOpen() places it by hand over the other
        // widgets. It is hidden explicitly because a child that is not would appear together with
        // the sheet.
        m_picker = new CountryPicker(this);
        m_picker->hide();
        connect(m_picker, &CountryPicker::picked, this, [this](const QString &code) {
            setCountryMenuOpen(false);
            m_model->pickCountry(code);
        });
        connect(m_picker, &CountryPicker::closeRequested, this, [this] { setCountryMenuOpen(false); });
    }
    column->addLayout(fieldRow);

    auto *scroll = new QScrollArea(m_area);
    scroll->setAccessibleName(QStringLiteral("Results"));
    FocusRingOverlay::whileFocused(scroll, 6);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_results = new QWidget(scroll);
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(2);
    m_suggestedHeader = new TextLabel(QStringLiteral("Who ranks on your searches"), uiFont(11, QFont::DemiBold), RDColor::muted, m_results);
    m_suggestedHeader->setContentsMargins(8, 0, 8, 4);
    m_resultsLayout->addWidget(m_suggestedHeader);
    // The rows go between the header and the spinner.
    m_rows.setPlacer(boxPlacer(m_resultsLayout, 1));
    // The top margin of 40 belongs to this wrapper, so hiding the wrapper removes the gap along
    // with the spinner.
    m_resultsSpinner = new QWidget(m_results);
    auto *spinnerColumn = new QVBoxLayout(m_resultsSpinner);
    spinnerColumn->setContentsMargins(0, 40, 0, 0);
    spinnerColumn->addWidget(new ProgressSpinner(m_resultsSpinner), 0, Qt::AlignHCenter);
    m_resultsLayout->addWidget(m_resultsSpinner);
    // The stretch takes the spare height, which keeps a short list at the top.
    m_resultsLayout->addStretch(1);
    scroll->setWidget(m_results);
    // Added first, so the list is page 0 of the stack; renderResults() selects it by that index.
    m_area->addWidget(scroll);
    m_preview = new QWidget(m_area);
    m_previewLayout = new QVBoxLayout(m_preview);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_previewSpinner = new ProgressSpinner(m_preview);
    m_previewLayout->addWidget(m_previewSpinner, 0, Qt::AlignCenter);
    m_previewLayout->addStretch(1);
    m_area->addWidget(m_preview);
    column->addWidget(m_area);

    // Plain text shows characters such as < and & as they are instead of reading them as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(uiFont(12.5));
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Return is the sheet's own (see keyPressEvent): it adds, or presses the focused button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_add->setMinimumWidth(60);
    connect(m_add, &QAbstractButton::clicked, m_model, &AddAppModel::add);
    buttons->addWidget(m_add);
    column->addLayout(buttons);

    // textChanged also fires when the clear button empties the field, which textEdited would not,
    // so the model hears of that too.
    connect(m_field->edit(), &QLineEdit::textChanged, m_model, &AddAppModel::setQuery);
    connect(m_field->edit(), &QLineEdit::returnPressed, m_model, &AddAppModel::add);
    connect(m_model, &AddAppModel::changed, this, &AddAppSheet::render);
    connect(m_model, &AddAppModel::added, this, &QDialog::accept);
    // The model already has a state to show, so the sheet is complete before its first changed
    // signal.
    render();
}

QLineEdit *AddAppSheet::field() const
{
    return m_field->edit();
}

// A dialog gets a show event each time it is shown again. m_started lets only the first one set
// the focus and start the model.
void AddAppSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_field->edit()->setFocus();
    m_model->start();
}

// Opens or closes the country picker and keeps the button's look in step. Does nothing on a
// competitor sheet, which has no picker.
void AddAppSheet::setCountryMenuOpen(bool open)
{
    if (!m_picker)
        return;
    m_countryButton->setPickerOpen(open);
    if (open) {
        m_picker->open(recentCountries(m_model->context().settings), m_model->country());
        // The size must be settled before panelRect() is read, as the position below is worked out
        // from that rectangle.
        m_picker->adjustSize();
        // The panel (not its shadow) sits 106 below the sheet's top and 20 in from its trailing edge.
        const QRectF panel = m_picker->panelRect();
        // panelRect() is in the picker's own coordinates, so its edges are taken off the target
        // point. With a panel whose right edge is at 290 and top at 10, the picker moves to x =
        // 540 - 20 - 290 = 230 and y = 106 - 10 = 96.
        m_picker->move(width() - 20 - qRound(panel.right()), 106 - qRound(panel.top()));
        m_picker->raise();
        m_picker->show();
        // Laid over the sheet below the country button, the picker comes next after it for Tab.
        orderTabStops({ m_picker }, m_countryButton);
        m_picker->search()->setFocus();
    } else {
        m_picker->hide();
    }
}

// Takes everything from the model and can run at any time and any number of times. Code that
// changes the model need not touch the widgets itself.
void AddAppSheet::render()
{
    m_field->setLinkSymbol(m_model->isLink());
    if (m_countryButton)
        m_countryButton->setStorefront(shownStorefront(m_model->country()));
    const bool error = m_model->error().has_value();
    // A hidden label takes no room in the column, so the line exists only while there is an error.
    m_message->setVisible(error);
    if (error) {
        m_message->setText(*m_model->error());
        setWidgetColour(m_message, QPalette::WindowText, RDColor::bad);
    }
    m_add->setText(m_model->adding() ? QStringLiteral("Adding…") : QStringLiteral("Add"));
    // Add needs a chosen app and no add in progress. keyPressEvent() tests the same enabled state,
    // so Return follows this rule too.
    m_add->setEnabled(m_model->chosenHit().has_value() && !m_model->adding());
    renderResults();
}

// A plain Return is handled here and not passed to QDialog, which has its own idea of a default
// button. With Cancel or the country button focused it clicks that one; otherwise it clicks Add if
// enabled, and is swallowed if not. Other keys go on to QDialog, where Escape rejects the sheet.
void AddAppSheet::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()); button && button != m_add)
            button->click();
        else if (m_add->isEnabled())
            m_add->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AddAppSheet::renderResults()
{
    const QSet<qint64> added = m_model->addedIds();
    if (m_model->isLink()) {
        // The preview is at least as tall as the results and grows with its screenshots.
        m_area->setMinimumHeight(kResultsHeight);
        m_area->setMaximumHeight(QWIDGETSIZE_MAX);
        m_area->setCurrentWidget(m_preview);
        // The pair is all the card depends on: the app and whether it is already tracked. When the
        // shown app becomes tracked, the pair goes from false to true and the card is made again
        // with its "Added" label.
        std::optional<std::pair<AppStoreHit, bool>> preview;
        if (const std::optional<AppStoreHit> hit = m_model->preview())
            preview.emplace(*hit, added.contains(hit->id));
        // The card is made again only when what it shows changes, so its screenshots load once.
        if (preview != m_previewShown) {
            retireWidget(m_previewCard);
            m_previewCard = preview ? linkPreviewView(preview->first, preview->second, m_preview) : nullptr;
            if (m_previewCard)
                m_previewLayout->insertWidget(0, m_previewCard);
            m_previewShown = std::move(preview);
            // The area has no upper limit in link mode, so the sheet can take on the new card's
            // height.
            adjustSize();
        }
        // A card that is already there stays without a spinner, even while a lookup runs.
        m_previewSpinner->setVisible(!m_previewCard && m_model->searching());
        return;
    }
    // Sets both minimum and maximum, which undoes the open maximum that link mode leaves behind.
    m_area->setFixedHeight(kResultsHeight);
    m_area->setCurrentIndex(0);
    // A query of nothing but spaces and tabs counts as empty and lists the suggestions.
    const bool showSuggestions = blankTrimmed(m_model->query()).isEmpty();
    const QList<AppStoreHit> &list = showSuggestions ? m_model->suggested() : m_model->hits();
    m_suggestedHeader->setVisible(m_model->query().isEmpty() && !m_model->suggested().isEmpty());
    DistinctKeys keys;
    for (const AppStoreHit &hit : list) {
        // Rows are kept by app id, so an app that stays in the list from one search to the next
        // keeps its widget and only gets new input.
        const QString key = keys.take(QString::number(hit.id));
        ResultRow *row = m_rows.ensure(key, [this] {
            auto *made = new ResultRow(m_results);
            // A pick can lead back into this method, which reconciles the rows. The queued
            // connection lets the row's mouse handler return before that happens.
            connect(made, &ResultRow::picked, m_model, &AddAppModel::pickRow, Qt::QueuedConnection);
            connect(made, &ResultRow::pickedAndAdded, m_model, &AddAppModel::pickAndAdd, Qt::QueuedConnection);
            return made;
        });
        row->setInput({hit, rowDetail(hit, m_model->note(hit.id)), added.contains(hit.id), m_model->picked() == hit.id});
        row->show();
    }
    // Must follow the loop: only then does keys hold the full list of rows this pass wants.
    m_rows.reconcile(keys.list());
    // The spinner shows only when there is nothing to list, so earlier results stay visible while
    // a new search runs.
    m_resultsSpinner->setVisible(list.isEmpty() && m_model->searching());
}

// show() returns at once and window modality blocks the windows the sheet belongs to. The pointer
// is good only until the sheet closes, so a caller that keeps it longer needs a QPointer.
AddAppSheet *showAddAppSheet(const PageContext &context, const AddAppKind &kind, QWidget *parent)
{
    auto *sheet = new AddAppSheet(context, kind, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    return sheet;
}

} // namespace velmora::competitors
