/*
 * Builds the settings dialog of one tracked app as a column of header, panel rows, error line and
 * footer, and runs the app's removal. Which rows appear depends on whether the app is a competitor
 * and on what the context and the caller supply. A click on the remove button goes through confirm
 * to startRemoval, which hands the request to m_actions. The answer either accepts the dialog or
 * puts the error in m_error and enables the button again. m_working is true from the start of that
 * request until its outcome is handled.
 */
#include "pages/competitors/AppSettingsSheet.h"

#include "design/AppIdentity.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/competitors/RivalCards.h"
#include "pages/shared/AppStoreIcon.h"
#include "platform/SystemInfo.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::competitors {

namespace {

// A row of the sheet: title and wrapping subtitle, then the row's control, on a rounded panel.
class SettingsRow final : public QWidget
{
public:
    // The row takes the control over as its child; a null control leaves a row of text only.
    SettingsRow(const QString &title, const QString &subtitle, QWidget *control, QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        auto *labels = new QVBoxLayout;
        labels->setSpacing(2);
        labels->addWidget(new TextLabel(title, uiFont(13, QFont::Medium), RDColor::ink, this));
        auto *sub = new TextLabel(subtitle, uiFont(11), RDColor::secondary, this);
        sub->setLines(TextLabel::Lines::wrap);
        labels->addWidget(sub);
        row->addLayout(labels, 1);
        if (control) {
            row->addSpacing(12);
            control->setParent(this);
            row->addWidget(control);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // A wrapped subtitle's height depends on the width it gets, so the heights are fitted
        // again after each resize.
        QWidget::resizeEvent(event);
        fitWrappedHeights(this);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::track.color(0.6));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// The country code is put in capitals: id 123 in "us" reads "ID 123 · US storefront".
QString AppSettingsSheet::idLine(const TrackedApp &app)
{
    return QStringLiteral("ID ") + plainIntegerText(app.appStoreId) + QStringLiteral(" · ") + app.country.toUpper() + QStringLiteral(" storefront");
}

// Keeps the context and the app as members, because the click handlers run when the reference
// parameters may be gone.
AppSettingsSheet::AppSettingsSheet(const PageContext &context, const TrackedApp &app, std::function<void()> checkNow, QWidget *parent)
    : QDialog(parent)
    , confirm(askToConfirm)
    , m_context(context)
    , m_app(app)
    , m_actions(new ActionRunner(context.store, this))
    , m_error(new QLabel(this))
{
    setWindowTitle(plainWindowTitle(app.name));
    setFixedWidth(460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new AppStoreIcon(appIconUrl(app.iconUrl), 44, this));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new TextLabel(app.name, uiFont(14, QFont::DemiBold), RDColor::ink, this));
    names->addWidget(new TextLabel(idLine(app), uiFont(11), RDColor::secondary, this));
    header->addLayout(names, 1);
    column->addLayout(header);

    auto *open = new QPushButton(QStringLiteral("Open"));
    connect(open, &QPushButton::clicked, this, [this] {
        // The context may carry no opener; the click then does nothing.
        if (m_context.openWebAddress)
            m_context.openWebAddress(m_app.appStoreURL());
    });
    column->addWidget(new SettingsRow(QStringLiteral("App Store"), QStringLiteral("See the listing as people see it"), open, this));

    // The row needs the owner's id, a store and an owner that the store can find; if one is
    // missing, the row is left out.
    if (app.isCompetitor && app.competesWithAppId && context.store) {
        if (const std::optional<TrackedApp> owner = context.store->app(*app.competesWithAppId))
            column->addWidget(new SettingsRow(QStringLiteral("Competes with"), owner->name, nullptr, this));
    }
    if (!app.isCompetitor && checkNow) {
        auto *check = new QPushButton(QStringLiteral("Check now"));
        // checkNow is captured by value, so the sheet keeps its own copy until the click. The
        // sheet then closes with reject, since this class accepts only after a finished removal.
        connect(check, &QPushButton::clicked, this, [this, checkNow] {
            checkNow();
            reject();
        });
        column->addWidget(new SettingsRow(QStringLiteral("Check ranks now"),
                                          QStringLiteral("This ") + machineNoun()
                                              + QStringLiteral(" checks today's ranks for every app's searches. Searches already "
                                                               "checked today are skipped."),
                                          check, this));
    }
    // Made where it shows, below the rows above it, so that Tab reaches it last.
    m_remove = new QPushButton(app.isCompetitor ? QStringLiteral("Remove…") : QStringLiteral("Remove app…"), this);
    // confirm is read at the click, so one set after construction is used. The removal starts only
    // from the callback handed to it.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (confirm)
            confirm(*this, { QStringLiteral("Remove ") + m_app.name + QLatin1Char('?'), QStringLiteral("This can't be undone.") },
                    [this] { startRemoval(); });
    });
    column->addWidget(new SettingsRow(app.isCompetitor ? QStringLiteral("Remove competitor") : QStringLiteral("Remove app"),
                                      app.isCompetitor ? QStringLiteral("Stops tracking it. Its ranks on your searches are deleted.")
                                                       : QStringLiteral("Stops tracking it and deletes its searches, ranks and competitors. "
                                                                        "App Store Connect data stays on your ")
                                                             + machineNoun() + QStringLiteral("'s next sync."),
                                      m_remove, this));
    // Plain text keeps any markup in a message from being rendered.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(uiFont(13));
    setWidgetColour(m_error, QPalette::WindowText, BrandColor::red);
    m_error->hide();
    column->addWidget(m_error);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(done);
    column->addLayout(footer);
    FocusRingOverlay::dialogButtonsWhileFocused(this);
}

// Turns the button off while the request runs, so that a second click can't start another. The
// button comes on again after an error or a request that didn't start; after a success it stays
// off, as the sheet closes.
void AppSettingsSheet::startRemoval()
{
    m_working = true;
    m_remove->setEnabled(false);
    m_error->hide();
    ActionRequest request { m_app.isCompetitor ? QStringLiteral("removeCompetitor") : QStringLiteral("removeApp"), m_app.id, {},
                            AfterAction::refreshAll() };
    const bool started = m_actions->run(request, [this](const ActionAnswer &answer) {
        if (!answer.error) {
            // The store has reloaded by now.
            accept();
            // WA_DeleteOnClose deletes through the event loop, so the members still exist when
            // accept returns.
            m_working = false;
            return;
        }
        m_error->setText(actionErrorMessage(*answer.error));
        m_error->show();
        m_working = false;
        m_remove->setEnabled(true);
    });
    if (!started) {
        m_working = false;
        m_remove->setEnabled(true);
    }
}

// show returns at once, unlike exec, so the caller gets the sheet while it is open and must not
// use the pointer after it has closed. Window modality blocks the parent window and those above
// it, not the whole program.
AppSettingsSheet *showAppSettingsSheet(const PageContext &context, const TrackedApp &app, std::function<void()> checkNow, QWidget *parent)
{
    auto *sheet = new AppSettingsSheet(context, app, std::move(checkNow), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    return sheet;
}

} // namespace velmora::competitors
