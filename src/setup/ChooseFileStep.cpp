/*
 * Lets the user pick the key file, either through the file dialog or by accepting one already
 * found on disk. The model does the loading and keeps the result; this step only asks for it and
 * shows the chosen name, the offer or the error. As in the check step, inputOf takes a snapshot
 * and setInput applies it when it differs from the last one.
 */
#include "setup/ChooseFileStep.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupStepParts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

ChooseFileStep::Input ChooseFileStep::inputOf(const SetupStepContext &context)
{
    const SetupModel &model = context.model;
    Input input { model.fileName(), model.fileError(), QString() };
    // The folder is only looked at while no file is chosen.
    if (!model.fileName()) {
        const QStringList found = model.foundKeyFiles();
        // Only the first of several found files is offered; with none, foundFile stays empty and
        // the offer is hidden.
        if (!found.isEmpty())
            input.foundFile = found.first();
    }
    return input;
}

ChooseFileStep::ChooseFileStep(const SetupStepContext &context, QWidget *parent)
    : SetupStepBody(parent)
    , m_context(context)
{
    QVBoxLayout *column = bareColumn(this, 10);
    column->addWidget(stepTitle(QStringLiteral("Choose the key file"), this));
    column->addWidget(secondaryText(
        QStringLiteral("The file is called AuthKey_ and the key ID, ending in .p8. It's usually in Downloads."), this));

    m_chosen = plainLabel(QString(), this, false);
    m_chosen->setObjectName(QStringLiteral("chosenFile"));
    m_chosen->setFont(uiFont(13, QFont::Medium));
    setWidgetColour(m_chosen, QPalette::WindowText, BrandColor::green);
    column->addWidget(m_chosen);

    auto *row = new FilledBox(BrandColor::purple, kStepTintOpacity, 10, QMargins(10, 10, 10, 10), this);
    m_foundRow = row;
    auto *line = new QHBoxLayout;
    row->contentLayout()->addLayout(line);
    m_foundName = new QLabel(row);
    m_foundName->setObjectName(QStringLiteral("foundFile"));
    m_foundName->setTextFormat(Qt::RichText);
    m_foundName->setWordWrap(true);
    line->addWidget(m_foundName, 1);
    auto *use = new QPushButton(QStringLiteral("Use it"), row);
    use->setObjectName(QStringLiteral("useFound"));
    // Reads the path from the latest snapshot at the time of the click, so one connection serves
    // whichever file is on offer by then.
    connect(use, &QPushButton::clicked, this, [this] {
        if (m_input && !m_input->foundFile.isEmpty())
            m_context.model.loadKeyFile(m_input->foundFile);
    });
    line->addWidget(use);
    column->addWidget(m_foundRow);

    m_choose = new QPushButton(this);
    m_choose->setObjectName(QStringLiteral("chooseFile"));
    connect(m_choose, &QPushButton::clicked, this, [this] { m_context.model.chooseKeyFile(m_context.picker); });
    column->addWidget(m_choose, 0, Qt::AlignLeft);
    m_error = new ErrorNote(this);
    column->addWidget(m_error);

    column->addSpacing(4);
    auto *cant = plainLabel(QStringLiteral("Can't find it?"), this, false);
    cant->setFont(uiFont(13, QFont::DemiBold));
    column->addWidget(cant);
    column->addWidget(secondaryText(
        QStringLiteral("In the file window, press **Ctrl+H** to show hidden folders, or type **~/.appstoreconnect/private_keys**. "
                       "That hidden folder is where Apple's tools keep keys. Or try **~/Downloads**."),
        this));
    column->addWidget(secondaryText(
        QStringLiteral("Lost the file? Apple won't let you download it again: make a new key and revoke the old one."), this));
    // Gives the labels and the button their first texts, so it has to follow the creation of all
    // of them.
    follow();
}

void ChooseFileStep::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    m_chosen->setText(QStringLiteral("✔ ") + input.fileName.value_or(QString()));
    // A name together with an error means the last try failed, so the green tick is held back and
    // the message below speaks instead.
    m_chosen->setVisible(input.fileName && !input.fileError);
    // The file name comes from the disk: escaped, so only our own markup is markup.
    m_foundName->setText(QStringLiteral("Found <b>") + QFileInfo(input.foundFile).fileName().toHtmlEscaped()
                         + QStringLiteral("</b> in ~/.appstoreconnect/private_keys"));
    // inputOf already leaves foundFile empty once a file is chosen, but setInput is public and can
    // be given both, so both are tested.
    m_foundRow->setVisible(!input.fileName && !input.foundFile.isEmpty());
    // Depends on the name alone: after a failed try that left a name, the button still offers a
    // different file.
    m_choose->setText(input.fileName ? QStringLiteral("Choose a different file…") : QStringLiteral("Choose the .p8 file…"));
    m_error->setMessage(input.fileError);
}

} // namespace velmora
