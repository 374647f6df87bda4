// What the pages and the two event dialogs show, against the text kept in
// tests/data/window-captions.txt: every caption, heading, group title and
// accessible name, every number box's range and every edit's typing limit
// (typed key by key). The window takes these from the settings catalog, so a
// change there that would change the window shows here.
#include "PagesFixture.h"
#include "SpinEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Each newline becomes the two characters backslash and n, so a caption of several lines stays on
// one line of the golden text: "Wyjście\n1" is written as "Wyjście\\n1".
QString OneLine(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n"));
}

// Empty when the widget has no accessible name. Otherwise the name in guillemets after a space, so
// it can be added to the end of any line.
QString Accessible(const QWidget* w)
{
    return w->accessibleName().isEmpty() ? QString() : QStringLiteral(" «") + w->accessibleName() + QStringLiteral("»");
}

// Line edits whose parent is a spin box or a combo box are left out. The edits those widgets hold
// inside are therefore not listed as edits of their own.
bool IsPlainLineEdit(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
           && !qobject_cast<QComboBox*>(w->parentWidget());
}

// How many characters a user can type into the edit, up to 40.
int TypingLimitOf(PagesFixture& f, QLineEdit* edit)
{
    // The edit's page is shown and the edit focused before typing. The text is cleared before
    // counting, so the count starts from zero, and cleared again after, so the form is left empty.
    // An edit that takes 40 or more characters reports 40.
    f.showPageOf(edit);
    edit->setFocus();
    edit->clear();
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(edit, '1');
    // Only the keys the edit accepted remain in its text. An edit limited to 4 characters holds
    // "1111" after the 40 clicks and gives 4.
    const int typed = int(edit->text().size());
    edit->clear();
    return typed;
}

// One line per widget, in the order findChildren returns them, so the golden text also fixes that
// order. Each widget matches at most one branch, and widgets of any other kind add no line.
QStringList Describe(PagesFixture& f, QWidget* root)
{
    QStringList lines;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Child widgets of the page that sit in another top-level window are skipped.
        if (w->window() != root->window())
            continue;  // the dialogs
        const QString hidden = w->isHidden() ? QStringLiteral(" (hidden)") : QString();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            lines << QStringLiteral("group ") + group->title();
        else if (auto* label = qobject_cast<QLabel*>(w))
            lines << QStringLiteral("label ") + OneLine(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            lines << QStringLiteral("button %1 %2").arg(w->objectName(), OneLine(button->text())) + Accessible(w) + hidden;
        else if (auto* spin = qobject_cast<SpinEdit*>(w))
            lines << QStringLiteral("number %1 %2–%3, %4 digits").arg(w->objectName()).arg(spin->minimum()).arg(spin->maximum()).arg(spin->maxChars())
                         + Accessible(w);
        else if (IsPlainLineEdit(w))
            lines << QStringLiteral("edit %1 ").arg(w->objectName())
                         + (w->isHidden() ? QStringLiteral("(hidden)") : QStringLiteral("types %1").arg(TypingLimitOf(f, static_cast<QLineEdit*>(w))))
                         + Accessible(w);
        else if (qobject_cast<QPlainTextEdit*>(w))
            lines << QStringLiteral("text %1").arg(w->objectName()) + Accessible(w);
    }
    return lines;
}

// Only visible labels and buttons are listed. Label text is taken as it is, without OneLine.
QStringList DescribeDialog(QWidget* dialog)
{
    QStringList lines;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->isHidden())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            lines << QStringLiteral("label ") + label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            lines << QStringLiteral("button %1 %2").arg(w->objectName(), button->text()) + Accessible(w);
    }
    return lines;
}

}  // namespace

class TestWindowCaptions : public QObject {
    Q_OBJECT

private slots:
    void pagesAndDialogsAgainstTheirGoldenText()
    {
        PagesFixture f;
        // Every dependent control enabled, so that typing reaches it.
        for (int bit = 0; bit < 6; ++bit)
            f.control<QCheckBox>(QStringLiteral("ChBFlags_%1").arg(bit))->setChecked(true);

        QStringList lines;
        for (int i = 0; i < f.pages.count(); ++i) {
            lines << QStringLiteral("== tab ") + f.pages.tabText(i);
            lines << Describe(f, f.pages.widget(i));
        }
        // Each kind pairs a name with the setting key whose reaction dialog is opened.
        // FindSetting's result is dereferenced, so each key must exist in the catalog.
        const std::pair<const char*, const char*> kinds[] = {{"input", "inputs.1.on.reaction"},
                                                             {"tamper", "special_inputs.tamper.on.reaction"},
                                                             {"blocking", "special_inputs.blocking.on.reaction"}};
        for (const auto& [name, key] : kinds) {
            // The dialog is shown, described and hidden again before the next kind, so each
            // description comes from its own event.
            f.reactionDialog.ShowEvent(*FindSetting(QLatin1String(key)), 0);
            f.reactionDialog.show();
            lines << QStringLiteral("== reaction dialog, ") + QLatin1String(name);
            lines << DescribeDialog(&f.reactionDialog);
            f.reactionDialog.hide();
        }
        // User 2 gets a name and a number before the notification dialog opens, so the users it is
        // given (read from the settings at this point) include one named user.
        f.type("Eosoba2", QStringLiteral("Jan"));
        f.type("Enruser2", QStringLiteral("+48600"));
        f.notificationDialog.ShowEvent(*FindSetting(QStringLiteral("inputs.1.on.notification")), 0, UsersOf(f.model.settings()));
        f.notificationDialog.show();
        lines << QStringLiteral("== notification dialog, user 2 named");
        lines << DescribeDialog(&f.notificationDialog);
        f.notificationDialog.hide();

        // The comparison is exact over the whole file. The golden text must end with one newline
        // and match character for character.
        const QString actual = lines.join(u'\n') + u'\n';
        QFile file(QStringLiteral(VARNEL_TEST_DATA_DIR "/window-captions.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString golden = QString::fromUtf8(file.readAll());
        // On a mismatch the actual text goes to the temporary folder, where it can be compared
        // with the golden file or copied over it. A failed write is ignored, and the test fails
        // either way.
        if (actual != golden) {
            const QString path = QDir::temp().filePath(QStringLiteral("window-captions.actual.txt"));
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
            QFAIL(qPrintable(QStringLiteral("the window differs from window-captions.txt; it is written to ") + path));
        }
    }
};

QTEST_MAIN(TestWindowCaptions)
#include "tst_window_captions.moc"
