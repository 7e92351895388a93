/*
 * Takes a typed search term and asks the store to track it for one app, with the field itself
 * showing progress and failure. Return leads to submit, which trims the text, marks the field busy
 * and hands an addKeyword request to the runner; the answer then clears the text or sets an error.
 * Busy and error state each go through one setter, which keeps the symbol, the tooltip and the
 * border in step with it.
 */
#include "pages/rankings/AddSearchField.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "store/ActionRunner.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace velmora::rankings {

namespace {

const QString addSearchHelp = QStringLiteral("Type a search and press Return. Ranks show after the next daily check.");

// Blanks at both ends, but not line breaks.
QString trimmedSearch(const QString &text)
{
    // Tab is tested by itself because Unicode classes it as a control character, not a space
    // separator; a no-break space does count as blank here.
    const auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

AddSearchField::AddSearchField(MainStore *store, const QString &appId, QWidget *parent)
    : QWidget(parent)
    , m_appId(appId)
    , m_runner(new ActionRunner(store, this))
    , m_edit(new QLineEdit(this))
{
    setFixedSize(200, 24);
    QHBoxLayout *row = bareRow(this, 6);
    row->setContentsMargins(9, 0, 9, 0);
    auto *symbol = new TextLabel(QStringLiteral("+"), uiFont(11, QFont::DemiBold), RDColor::muted, this);
    // setBusy and setError find the symbol by this name, so a rename has to reach them too or they
    // silently skip it.
    symbol->setObjectName(QStringLiteral("addSearchSymbol"));
    row->addWidget(symbol);
    m_edit->setPlaceholderText(QStringLiteral("Add a search"));
    m_edit->setAccessibleName(m_edit->placeholderText());
    m_edit->setFrame(false);
    m_edit->setFont(uiFont(12.5));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(m_edit, 1);
    setToolTip(addSearchHelp);
    connect(m_edit, &QLineEdit::returnPressed, this, &AddSearchField::submit);
    // textEdited fires for the user's typing only, not for the clear() after a success.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
}

void AddSearchField::submit()
{
    const QString term = trimmedSearch(m_edit->text());
    // submit is public, so a call can come while the edit is disabled; the busy test keeps it to
    // one request at a time.
    if (term.isEmpty() || m_busy)
        return;
    setError(std::nullopt);
    ActionRequest request;
    request.action = QStringLiteral("addKeyword");
    request.appId = m_appId;
    request.args.insert(QStringLiteral("term"), JSONValue(term));
    // Set before the run, so that the answer's setBusy(false) is the later call whenever it
    // arrives.
    setBusy(true);
    const bool started = m_runner->run(request, [this](const ActionAnswer &answer) {
        setBusy(false);
        if (answer)
            m_edit->clear();
        else
            setError(actionErrorMessage(*answer.error));
    });
    // A run that did not start must not leave the field disabled.
    if (!started)
        setBusy(false);
}

void AddSearchField::setBusy(bool busy)
{
    m_busy = busy;
    m_edit->setEnabled(!busy);
    if (auto *symbol = findChild<TextLabel *>(QStringLiteral("addSearchSymbol")))
        symbol->setText(busy ? QStringLiteral("\u231B") : QStringLiteral("+"));
}

void AddSearchField::setError(const std::optional<QString> &error)
{
    // Runs on each keystroke, so an unchanged error costs no repaint.
    if (error == m_error)
        return;
    m_error = error;
    setToolTip(plainToolTip(error.value_or(addSearchHelp)));
    if (auto *symbol = findChild<TextLabel *>(QStringLiteral("addSearchSymbol")))
        symbol->setColour(error ? RDColor::bad : RDColor::muted);
    update();
}

void AddSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(RDColor::page.color());
    painter.setPen(QPen(m_error ? RDColor::bad.color(0.6) : RDColor::border.color(), 1));
    // Half a pixel in on each side, the 1-pixel outline falls on whole pixels and inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace velmora::rankings
