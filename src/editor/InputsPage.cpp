/*
 * Builds the inputs page as a grid inside a scroll area. The grid has one heading row, then three
 * rows per input: a separator, the "on" row and the "off" row. Each input's name and two time
 * spins span both event rows. Every control takes its catalog entry by the key
 * "inputs.<n>.<field>" and is bound to the model; the event rows come from MakeEventRow together
 * with the dialog opener given to the constructor. The tab order is chained as the controls are
 * created.
 */
#include "InputsPage.h"

#include "CatalogSetting.h"
#include "PageWidgets.h"
#include "SettingBinders.h"
#include "SpinEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {
// Each value is a grid column index. ColumnCount is used as the separators' span and also names
// the empty column after the last one, which absorbs spare width.
enum Column {
    LabelColumn,
    ReactionTimeColumn,
    LockTimeColumn,
    ReactionColumn,
    NotificationColumn,
    SmsTextColumn,
    ColumnCount,
};

// For example, n = 3 and "on.reaction" give "inputs.3.on.reaction"; a key the catalog lacks stops
// the program inside EditedSetting.
const SettingEntry& InputSetting(int n, const QString& field)
{
    return EditedSetting(QStringLiteral("inputs.%1.").arg(n) + field);
}

// The fixed 56 px width keeps the time columns from changing size. The accessible name is set here
// because no label stands beside the box.
SpinEdit* MakeTimeBox(QWidget* parent, const SettingEntry& setting, const QString& accessibleName)
{
    SpinEdit* box = MakeSettingSpin(parent, setting);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(56);
    return box;
}
}

// The opener is kept for MakeEventRow, which gets it for every event row.
InputsPage::InputsPage(SettingsModel& model, EventDialogOpener openEvent, QWidget* parent)
    : LazyPage(model, QStringLiteral("TabSheet3"), parent), m_openEvent(std::move(openEvent))
{
}

void InputsPage::build()
{
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("ScrollBox1Area"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area fills the whole page with no margins.
    pageLayout->addWidget(scrollArea);

    // The container of every control of the rows; the dialog handlers know
    // the inputs' buttons by this name.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ScrollBox1"));
    auto* grid = new QGridLayout(box);
    // Tight margins, so that the rows fit beside the vertical scroll bar.
    grid->setContentsMargins(8, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    // Every input's row has the same columns: the headings are those of input 1.
    const auto heading = [](const char* field) { return InputSetting(1, QLatin1String(field)).caption; };
    grid->addWidget(MakeHeading(box, heading("reaction_time"), 80), 0, ReactionTimeColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, heading("lock_time"), 90), 0, LockTimeColumn, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, heading("on.reaction"), 80), 0, ReactionColumn,
                    Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, heading("on.notification"), 80), 0, NotificationColumn,
                    Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(MakeHeading(box, heading("on.sms_text"), 281), 0, SmsTextColumn, Qt::AlignHCenter | Qt::AlignBottom);

    // The first widget is only remembered; each later one is linked after the previous, so Tab
    // follows creation order across every input.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };

    for (int n = 1; n <= InputCount; ++n) {
        // Row 0 holds the headings. Input 1 uses rows 1 to 3 and input 2 rows 4 to 6: separator,
        // then the on row, then the off row.
        const int top = 1 + 3 * (n - 1);
        grid->addWidget(MakeSeparator(box), top, 0, 1, ColumnCount);
        const SettingEntry& reactionTime = InputSetting(n, QStringLiteral("reaction_time"));
        const SettingEntry& lockTime = InputSetting(n, QStringLiteral("lock_time"));
        const QString& inputName = reactionTime.group;
        // The input's name spans both event rows, beside its two time spins.
        grid->addWidget(new QLabel(inputName, box), top + 1, LabelColumn, 2, 1, Qt::AlignVCenter);

        SpinEdit* reactionTimeBox = MakeTimeBox(box, reactionTime, inputName + QStringLiteral(": ") + reactionTime.caption);
        SpinEdit* lockTimeBox = MakeTimeBox(box, lockTime, inputName + QStringLiteral(": ") + lockTime.caption);
        BindSpin(reactionTimeBox, m_model, reactionTime);
        BindSpin(lockTimeBox, m_model, lockTime);
        grid->addWidget(reactionTimeBox, top + 1, ReactionTimeColumn, 2, 1, Qt::AlignCenter);
        grid->addWidget(lockTimeBox, top + 1, LockTimeColumn, 2, 1, Qt::AlignCenter);
        chain(reactionTimeBox);
        chain(lockTimeBox);

        // m = 1 builds the "on" row at top + 1, and m = 2 builds the "off" row at top + 2.
        for (int m = 1; m <= 2; ++m) {
            const int row = top + m;
            const QString event = m == 1 ? QStringLiteral("on.") : QStringLiteral("off.");
            const SettingEntry& reaction = InputSetting(n, event + QStringLiteral("reaction"));
            const SettingEntry& notification = InputSetting(n, event + QStringLiteral("notification"));
            const SettingEntry& smsText = InputSetting(n, event + QStringLiteral("sms_text"));
            // The SMS text field gets the same 281 px width as its column heading.
            const EventRowControls controls = MakeEventRow(box, m_model, m_openEvent, reaction, notification,
                                                           QStringLiteral("CLIP/SMS"), smsText, 281, inputName);
            grid->addWidget(controls.reaction, row, ReactionColumn);
            grid->addWidget(controls.notification, row, NotificationColumn);
            grid->addWidget(controls.smsText, row, SmsTextColumn);
            chain(controls.reaction);
            chain(controls.notification);
            chain(controls.smsText);
        }
    }
    // A closing separator sits after the last input, at row 1 + 3 × InputCount.
    grid->addWidget(MakeSeparator(box), 1 + 3 * InputCount, 0, 1, ColumnCount);
    // The empty row after it takes any extra height, so the rows stay packed at the top when the
    // box is taller than its contents.
    grid->setRowStretch(2 + 3 * InputCount, 1);
    // The empty column after the last one takes any extra width, so the real columns keep their
    // size.
    grid->setColumnStretch(ColumnCount, 1);

    scrollArea->setWidget(box);
    ScrollToFocus(scrollArea);
}
