/*
 * PortListRefresh fills the port field through three paths. Opening the list refreshes it at once.
 * A timer poll compares the names only and refreshes when they change. A single background
 * question, started by refreshInBackground after the field's first paint, runs on its own thread
 * and comes back through a queued call to takeAnswer. While m_waitingForPaint or m_asking marks
 * that answer as pending, the poll and further background requests skip their turn, and what the
 * user types or picks meanwhile sets m_userChose so the fill does not choose for them.
 */
#include "PortListRefresh.h"

#include "ProgramSettings.h"

#include "PortComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QThread>

namespace {

const QString LastPortKey = QStringLiteral("Modul/OstatniPort");

}  // namespace

PortListRefresh::PortListRefresh(PortComboBox* field, std::function<bool()> idle, QObject* parent)
    : QObject(parent), m_field(field), m_idle(std::move(idle)), m_rememberedAtStart(remembered())
{
    connect(m_field, &PortComboBox::popupAboutToShow, this, &PortListRefresh::refresh);
    // Only choices made while an answer is pending count; later ones do not stop a fill from
    // choosing.
    const auto chose = [this] {
        if (answerPending())
            m_userChose = true;
    };
    connect(m_field, &QComboBox::activated, this, chose);
    if (QLineEdit* edit = m_field->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, chose);
    m_timer.setInterval(PollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PortListRefresh::poll);
    m_timer.start();
}

PortListRefresh::~PortListRefresh()
{
    // The thread's function uses this object, so the thread must end before its members go.
    if (m_asking)
        m_asking->wait();
}

void PortListRefresh::refreshInBackground()
{
    if (answerPending())
        return;
    m_userChose = false;
    // The question is taken now, so the sources of the ports are those set at this call.
    m_question = SerialPortsQuestion();
    m_waitingForPaint = true;
    // The window is painted first: the question does not compete with it.
    // A field that is not shown does not wait, nor one that is not painted
    // in time (a window shown minimised).
    m_field->installEventFilter(this);
    // A zero timer lets the event loop run once. A field that is still not visible then gets no
    // paint, so it asks at once.
    QTimer::singleShot(0, this, [this] {
        if (!m_field->isVisible())
            ask();
    });
    // This is the fallback when no paint comes in time. Whichever of the three calls comes second
    // finds m_waitingForPaint cleared and returns.
    QTimer::singleShot(FirstPaintWaitMs, this, &PortListRefresh::ask);
}

bool PortListRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Paint && m_waitingForPaint)
        QMetaObject::invokeMethod(this, &PortListRefresh::ask, Qt::QueuedConnection);
    return false;
}

void PortListRefresh::ask()
{
    if (!m_waitingForPaint)
        return;
    m_waitingForPaint = false;
    m_field->removeEventFilter(this);
    // The question is moved into the thread's function, which leaves m_question empty.
    m_asking.reset(QThread::create([this, question = std::move(m_question)] {
        const QList<SerialPortDetails> ports = question();
        // Handed to the field's thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, ports] { takeAnswer(ports); }, Qt::QueuedConnection);
    }));
    m_asking->setObjectName(QStringLiteral("PortListQuestion"));
    m_asking->start();
}

void PortListRefresh::takeAnswer(const QList<SerialPortDetails>& ports)
{
    // The thread's last step was posting this call, so waiting here only joins a thread that has
    // finished or is about to.
    m_asking->wait();
    m_asking.reset();
    // If the user typed or picked a port while the answer was pending, the fill chooses nothing
    // for them.
    fill(ports, !m_userChose);
    m_userChose = false;
    emit filled();
}

QStringList PortListRefresh::listedNames() const
{
    QStringList names;
    for (int i = 0; i < m_field->count(); ++i)
        names << m_field->itemText(i);
    return names;
}

void PortListRefresh::remember(const QString& port)
{
    // An empty port never erases the kept one, and writing the same value again is skipped.
    if (!port.isEmpty() && port != remembered())
        ProgramSettings().setValue(LastPortKey, port);
}

QString PortListRefresh::remembered()
{
    return ProgramSettings().value(LastPortKey).toString();
}

void PortListRefresh::poll()
{
    if (answerPending() || (m_idle && !m_idle()))
        return;
    // An open list is read again when it is opened the next time.
    if (m_field->view() && m_field->view()->isVisible())
        return;
    QStringList names;
    // QStringList equality depends on order, so a reordered list also triggers a refresh.
    ListSerialPorts(names);
    if (names != listedNames())
        refresh();
}

void PortListRefresh::refresh()
{
    fill(DescribeSerialPorts());
    emit filled();
}

void PortListRefresh::fill(const QList<SerialPortDetails>& ports, bool chooseNew)
{
    QStringList names;
    for (const SerialPortDetails& port : ports)
        names << port.name;
    const QStringList before = listedNames();

    // When the names are unchanged, only the tooltips below are renewed.
    if (names != before) {
        QLineEdit* edit = m_field->lineEdit();
        const QString text = m_field->currentText();
        const int cursor = edit ? edit->cursorPosition() : 0;
        const int selectionStart = edit ? edit->selectionStart() : -1;
        const int selectionLength = edit ? int(edit->selectedText().size()) : 0;
        const bool focused = m_field->hasFocus();

        // Blocking the signals keeps clear and addItems from emitting activated and the other
        // change signals, which would otherwise mark a user choice.
        const QSignalBlocker quiet(m_field);
        m_field->clear();
        m_field->addItems(names);

        // For example, with the text "COM3" and the new names [COM1, COM3], chosen is 1. A typed
        // "COM9" that is not listed gives -1, and the text is restored below.
        int chosen = text.isEmpty() ? -1 : int(names.indexOf(text));
        // The kept port is used only for an empty field; a typed or chosen text wins over it.
        if (text.isEmpty() && chooseNew && !m_rememberedAtStart.isEmpty())
            chosen = int(names.indexOf(m_rememberedAtStart));
        if (chosen < 0 && text.isEmpty() && chooseNew) {
            // The first port that was not listed before fills an empty field.
            for (int i = 0; i < names.size() && chosen < 0; ++i) {
                if (!before.contains(names[i]))
                    chosen = i;
            }
        }
        m_field->setCurrentIndex(chosen);
        if (chosen < 0) {
            // setCurrentIndex(-1) empties the edit text, so the earlier text is put back.
            m_field->setEditText(text);
            // The cursor and selection are restored only when the field has focus, since they
            // matter only there.
            if (edit && focused) {
                if (selectionStart >= 0)
                    edit->setSelection(selectionStart, selectionLength);
                else
                    edit->setCursorPosition(cursor);
            }
        }
    }
    // Tooltips are set by index, which works because the items were added in the order of `ports`.
    for (int i = 0; i < ports.size() && i < m_field->count(); ++i)
        m_field->setItemData(i, PortTooltip(ports[i]), Qt::ToolTipRole);
    // The kept port counts at the start only.
    m_rememberedAtStart.clear();
}
