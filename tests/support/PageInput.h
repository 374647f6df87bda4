#pragma once

#include "NamedControls.h"
#include "SettingsPages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Input as a user gives it to the settings pages and the event dialogs.

// Types the text key by key; characters beyond ASCII (Polish letters) come as
// keys that carry their text.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Brings the page that holds the control to the front.
inline void ShowPageOf(SettingsPages* pages, QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (pages->indexOf(w) >= 0)
            pages->setCurrentWidget(w);
}

// Types over the text of a field, its page brought to the front.
inline void TypeInto(SettingsPages* pages, QLineEdit* field, const QString& text)
{
    ShowPageOf(pages, field);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Ticks or unticks a box by clicking it (its name found regardless of case).
inline void ClickBox(QWidget* parent, const QString& name)
{
    auto* box = FindNamed<QCheckBox>(parent, name);
    if (!box)
        qFatal("no box %s", qPrintable(name));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Clicks a dialog's button: "BitBtn1" is OK, "BitBtn2" "Anuluj".
inline void ClickDialogButton(QWidget* dialog, const QString& name)
{
    QTest::mouseClick(FindNamed<QPushButton>(dialog, name), Qt::LeftButton);
}
