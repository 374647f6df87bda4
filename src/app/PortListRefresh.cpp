#include "PortListRefresh.h"

#include "PortComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

PortListRefresh::PortListRefresh(PortComboBox* field, std::function<bool()> idle, QObject* parent)
    : QObject(parent), m_field(field), m_idle(std::move(idle))
{
    connect(m_field, &PortComboBox::popupAboutToShow, this, &PortListRefresh::refresh);
    m_timer.setInterval(PollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PortListRefresh::poll);
    m_timer.start();
}

QStringList PortListRefresh::listedNames() const
{
    QStringList names;
    for (int i = 0; i < m_field->count(); ++i)
        names << m_field->itemText(i);
    return names;
}

void PortListRefresh::poll()
{
    if (m_idle && !m_idle())
        return;
    // An open list is read again when it is opened the next time.
    if (m_field->view() && m_field->view()->isVisible())
        return;
    QStringList names;
    ListSerialPorts(names);
    if (names != listedNames())
        refresh();
}

void PortListRefresh::refresh()
{
    fill(DescribeSerialPorts());
}

void PortListRefresh::fill(const QList<SerialPortDetails>& ports)
{
    QStringList names;
    for (const SerialPortDetails& port : ports)
        names << port.name;
    const QStringList before = listedNames();

    if (names != before) {
        QLineEdit* edit = m_field->lineEdit();
        const QString text = m_field->currentText();
        const int cursor = edit ? edit->cursorPosition() : 0;
        const int selectionStart = edit ? edit->selectionStart() : -1;
        const int selectionLength = edit ? int(edit->selectedText().size()) : 0;
        const bool focused = m_field->hasFocus();

        const QSignalBlocker quiet(m_field);
        m_field->clear();
        m_field->addItems(names);

        int chosen = text.isEmpty() ? -1 : int(names.indexOf(text));
        if (text.isEmpty()) {
            // The first port that was not listed before fills an empty field.
            for (int i = 0; i < names.size() && chosen < 0; ++i) {
                if (!before.contains(names[i]))
                    chosen = i;
            }
        }
        m_field->setCurrentIndex(chosen);
        if (chosen < 0) {
            m_field->setEditText(text);
            if (edit && focused) {
                if (selectionStart >= 0)
                    edit->setSelection(selectionStart, selectionLength);
                else
                    edit->setCursorPosition(cursor);
            }
        }
    }
    for (int i = 0; i < ports.size() && i < m_field->count(); ++i)
        m_field->setItemData(i, PortTooltip(ports[i]), Qt::ToolTipRole);
}
