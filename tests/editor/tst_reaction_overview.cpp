/*
 * Compares ReactionOverviewModel, a table of event rows with reaction and notification columns
 * over a SettingsModel, with the per-event dialogs. On random records, each cell must match its
 * dialog box in presence, tick and clickability. A click on the cell must leave the same record as
 * clicking that box in the dialog and pressing OK. A second test checks which rows count as quiet.
 */
#include "PagesFixture.h"

#include "CatalogSetting.h"
#include "ReactionOverviewWindow.h"
#include "TestBytes.h"

#include <QCheckBox>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A record with random reaction and notification bytes, users with and
// without numbers and names.
SettingsPair RandomSettings(QRandomGenerator& random)
{
    // Starts from the defaults and overwrites every byte from the first input reaction to the last
    // special notification, so all event bytes take random values.
    SettingsPair pair;
    SetConfigDefaults(pair.config);
    auto* bytes = RecordBytes(pair.config);
    for (int offset = InputReactionOffset(1, 1); offset <= SpecialNotificationOffset(UnusedSource6, 2); ++offset)
        bytes[offset] = static_cast<std::uint8_t>(random.bounded(256));
    for (int u = 1; u <= 4; ++u) {
        const QString prefix = QStringLiteral("users.%1.").arg(u);
        // bounded(3) > 0 gives a phone in two cases of three, and bounded(2) > 0 gives a name in
        // one of two, so records mix users with and without numbers and names.
        if (random.bounded(3) > 0)
            SetSettingText(EditedSetting(prefix + QStringLiteral("phone")), pair, QStringLiteral("+4860010020%1").arg(u));
        if (random.bounded(2) > 0)
            SetSettingText(EditedSetting(prefix + QStringLiteral("name")), pair, QStringLiteral("Osoba %1").arg(u));
    }
    return pair;
}

// The dialog's box of a column.
QCheckBox* BoxOf(QWidget* dialog, const OverviewColumn& column)
{
    // Maps each reaction mask to its box name in the reaction dialog.
    static const std::pair<std::uint8_t, const char*> reaction[] = {
        {Inactive, "ChBNoActiv"}, {Output1On, "ChBONwy1IN"}, {Output1Off, "ChBOFFwy1In"}, {Output2On, "ChBonWy2In"}, {Output2Off, "ChBOFFWY2iN"}, {SpecialFunction, "ChBTimeRaport"}, {AcousticAlarm, "ChBTimeOFFWy1"}, {LightAlarm, "ChBTimeOFFWy2"}};
    // Notification columns pick the SMS box when the mask is the user's SMS bit, and the CLIP box
    // otherwise.
    if (column.part == OverviewPart::Notification)
        return FindNamed<QCheckBox>(dialog, QStringLiteral("ChBUS%1%2").arg(column.user).arg(column.mask == SmsBit(column.user) ? "SMS" : "Clip"));
    for (const auto& [mask, name] : reaction)
        if (mask == column.mask)
            return FindNamed<QCheckBox>(dialog, QLatin1String(name));
    // A reaction mask missing from the table gives no box.
    return nullptr;
}

}  // namespace

class TestReactionOverview : public QObject {
    Q_OBJECT

private slots:
    // On random records, every cell shows what the event's dialog shows, and
    // a click on it leaves the same settings as the same click in the dialog
    // followed by OK; a click the dialog's box does not take changes nothing.
    void overviewAgreesWithTheDialogs()
    {
        // A fixed seed makes the 50 records the same on every run, so a failing cell can be found
        // again from its description.
        QRandomGenerator random(2024);
        TFconfigNumberWeRe reactionDialog;
        TFConfigWorkWeRe notificationDialog;
        SettingsModel viaOverview;
        SettingsModel viaDialog;
        ReactionOverviewModel overview(viaOverview);
        for (int record = 0; record < 50; ++record) {
            const SettingsPair settings = RandomSettings(random);
            viaOverview.load(settings);
            // Comparisons start from the settings read back from the model after loading, not from
            // the raw random pair.
            const SettingsPair loaded = viaOverview.settings();
            const EventUsers users = UsersOf(loaded);
            QCOMPARE(overview.rowCount(), 24);
            for (int r = 0; r < overview.rowCount(); ++r) {
                const OverviewRow row = overview.overview().rows.at(r);
                for (int c = 0; c < overview.columnCount(); ++c) {
                    const OverviewColumn column = overview.overview().columns.at(c);
                    const QString where = QStringLiteral("record %1, %2").arg(record).arg(CellDescription(overview.overview(), r, c));
                    const SettingEntry* entry = column.part == OverviewPart::Reaction ? row.reaction : row.notification;
                    QWidget* dialog = nullptr;
                    // An event without a dialog must offer no cell, and only the click result is
                    // compared.
                    if (!HasEventDialog(*entry)) {
                        QVERIFY2(!row.cells.at(c).offered, qPrintable(where));
                    } else if (column.part == OverviewPart::Reaction) {
                        reactionDialog.ShowEvent(*entry, EventSetByte(*entry, loaded));
                        dialog = &reactionDialog;
                    } else {
                        notificationDialog.ShowEvent(*entry, EventSetByte(*entry, loaded), users);
                        dialog = &notificationDialog;
                    }
                    const QModelIndex index = overview.index(r, c);
                    if (dialog) {
                        dialog->show();
                        QCheckBox* box = BoxOf(dialog, column);
                        const bool offered = !box->isHidden();
                        // A hidden box means the cell has no check state at all.
                        QCOMPARE(index.data(Qt::CheckStateRole).isValid(), offered);
                        if (offered) {
                            QVERIFY2((index.data(Qt::CheckStateRole).toInt() == Qt::Checked) == box->isChecked(), qPrintable(where));
                            QVERIFY2(index.data(ReactionOverviewModel::ClickableRole).toBool() == box->isEnabled(), qPrintable(where));
                        }
                        // The box is clicked even when hidden or disabled. The dialog's byte is
                        // applied, standing for OK, only when the box could take the click;
                        // otherwise the second model keeps the record as loaded.
                        ClickBox(dialog, box->objectName());
                        viaDialog.load(loaded);
                        const std::uint8_t stored = column.part == OverviewPart::Reaction ? reactionDialog.StoredByte()
                                                                                          : notificationDialog.StoredByte();
                        if (offered && box->isEnabled())
                            viaDialog.setNumber(*entry, stored);  // OK
                        dialog->hide();
                    } else {
                        viaDialog.load(loaded);
                    }
                    // The overview click goes to the first model, and then both records must match
                    // byte for byte.
                    overview.click(index);
                    QVERIFY2(SameBytes(viaOverview.settings().config, viaDialog.settings().config), qPrintable(where));
                    // Reloading restores the record, so each cell starts from the same settings
                    // rather than from earlier clicks.
                    viaOverview.load(loaded);
                }
            }
        }
    }

    // The quiet events are those that neither react nor tell anyone.
    void quietEventsStandOut()
    {
        SettingsModel settings;  // start-up values: nothing happens anywhere
        ReactionOverviewModel overview(settings);
        for (const OverviewRow& row : overview.overview().rows)
            QVERIFY2(row.quiet, qPrintable(row.title));
        QCOMPARE(overview.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(), QuietEventNote);

        // Sets one reaction and one notification, giving user 3 a number so the SMS bit goes to a
        // user who has one. Only these two rows may turn loud, listed in row order.
        settings.setNumber(EditedSetting(QStringLiteral("inputs.2.off.reaction")), Output1On);
        settings.setText(EditedSetting(QStringLiteral("users.3.phone")), QStringLiteral("+48600100200"));
        settings.setNumber(EditedSetting(QStringLiteral("outputs.1.on.notification")), SmsBit(3));
        QStringList loud;
        for (const OverviewRow& row : overview.overview().rows)
            if (!row.quiet)
                loud << row.title;
        QCOMPARE(loud, (QStringList{QStringLiteral("Wejscie 2, na wyłączenie"), QStringLiteral("Wyjście 1, załączone")}));
    }
};

QTEST_MAIN(TestReactionOverview)
#include "tst_reaction_overview.moc"
