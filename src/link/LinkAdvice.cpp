/*
 * Turns a serial port's error text into Polish advice, keyed by the error number at the end of the
 * text. On Windows, WindowsSerialErrorAdvice answers alone. Elsewhere the number picks advice on a
 * missing port name, on permissions with the device's group, on a busy port, or on a missing
 * device. For a busy port, the programs holding it are found by scanning each process's open
 * descriptors under /proc.
 */
#include "LinkAdvice.h"

#include "LinkAdviceWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// A bare name is taken as a device under /dev: "ttyUSB0" gives "/dev/ttyUSB0", while an absolute
// path is kept as it is.
QString DevicePath(const QString& port)
{
    return QFileInfo(port).isAbsolute() ? port : QStringLiteral("/dev/") + port;
}

// The group that may use the device: its file's group, unless that is root's
// (a device the system gives no group to); dialout, Debian's group of serial
// ports, otherwise.
QString PortGroup(const QString& port)
{
    const QFileInfo device(DevicePath(port));
    if (device.exists() && device.groupId() != 0) {
        const QString group = device.group();
        // A group id the system gives no name to also falls back to dialout.
        if (!group.isEmpty())
            return group;
    }
    return QStringLiteral("dialout");
}

QString HolderNames(const QList<DeviceHolder>& holders)
{
    QStringList names;
    for (const DeviceHolder& holder : holders) {
        const QString name = QStringLiteral("%1 (PID %2)").arg(holder.program).arg(holder.pid);
        // The same program and PID given twice is named once.
        if (!names.contains(name))
            names << name;
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

QList<DeviceHolder> ProgramsHoldingPort(const QString& port, const QString& procRoot)
{
    QList<DeviceHolder> holders;
    // Resolving links lets a by-id name match the descriptor targets; a device that does not exist
    // gives an empty path and so no holders.
    const QString device = QFileInfo(DevicePath(port)).canonicalFilePath();
    if (device.isEmpty())
        return holders;
    const qint64 self = QCoreApplication::applicationPid();
    const QDir proc(procRoot);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Entries not made of digits are not processes; this program's own descriptor on the port
        // is left out.
        if (!isPid || pid == self)
            continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        // A process whose descriptors cannot be read lists none and is passed over; System keeps
        // links to device files in the listing.
        for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() != device)
                continue;
            QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
            DeviceHolder holder;
            holder.pid = pid;
            // An unreadable or empty comm file leaves the program shown as "?".
            if (comm.open(QIODevice::ReadOnly))
                holder.program = QString::fromLocal8Bit(comm.readAll()).trimmed();
            if (holder.program.isEmpty())
                holder.program = QStringLiteral("?");
            holders << holder;
            // One matching descriptor is enough, so each process is listed once however many
            // descriptors it holds on the port.
            break;
        }
    }
    return holders;
}

QString NoPortAdvice()
{
#ifdef Q_OS_WIN
    const QString adapters = QStringLiteral("przejściówka USB pojawia się jako port COM, na przykład COM3");
#else
    const QString adapters = QStringLiteral("przejściówka USB pojawia się jako /dev/ttyUSB0 lub /dev/ttyACM0, "
                                            "a jej stała nazwa w /dev/serial/by-id/");
#endif
    return QStringLiteral("Nie wybrano portu. Wybierz port, do którego podłączony jest moduł: %1.").arg(adapters);
}

int SerialErrorNumber(const QString& errorText)
{
    // The number must close the text: "... (win error code: 16)" gives 16, and any text after the
    // parenthesis gives -1.
    static const QRegularExpression code(QStringLiteral("\\(win error code: (-?\\d+)\\)$"));
    const QRegularExpressionMatch match = code.match(errorText);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString SerialErrorAdvice(const QString& errorText, const QString& port)
{
    // Only a busy port pays for the /proc scan.
    if (SerialErrorNumber(errorText) == EBUSY)
        return SerialErrorAdvice(errorText, port, ProgramsHoldingPort(port));
    return SerialErrorAdvice(errorText, port, {});
}

QString SerialErrorAdvice(const QString& errorText, const QString& port, const QList<DeviceHolder>& holders)
{
#ifdef Q_OS_WIN
    Q_UNUSED(holders);
    return WindowsSerialErrorAdvice(errorText, port);
#endif
    // A blank port name with any error number gets the choose-a-port advice whatever the number
    // is; a text without a number gets no advice.
    if (port.trimmed().isEmpty() && SerialErrorNumber(errorText) >= 0)
        return NoPortAdvice();
    switch (SerialErrorNumber(errorText)) {
    case EACCES:
    case EPERM: {
        // Both %2 placeholders take the group, so the command shown names the same group as the
        // sentence.
        const QString group = PortGroup(port);
        return QStringLiteral("Brak uprawnień do portu %1. Dodaj użytkownika do grupy %2 poleceniem "
                              "„sudo usermod -aG %2 $USER”, a potem wyloguj się i zaloguj ponownie.")
            .arg(port, group);
    }
    case EBUSY: {
        if (holders.isEmpty())
            return QStringLiteral("Port %1 jest zajęty przez inny program. Zamknij ten program i spróbuj ponownie.")
                .arg(port);
        QString advice = QStringLiteral("Port %1 jest zajęty przez inny program: %2. Zamknij go i spróbuj ponownie.")
                             .arg(port, HolderNames(holders));
        // ModemManager, matched in any letter case, adds one line on stopping it, even when the
        // list names it more than once.
        for (const DeviceHolder& holder : holders) {
            if (holder.program.compare(QStringLiteral("ModemManager"), Qt::CaseInsensitive) == 0) {
                advice += QStringLiteral(" ModemManager zatrzymasz poleceniem „sudo systemctl stop ModemManager”.");
                break;
            }
        }
        return advice;
    }
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("Nie ma portu %1. Sprawdź, czy kabel jest podłączony; lista portów pokazuje "
                              "porty dostępne teraz.")
            .arg(port);
    // Any other number, or -1, gives empty advice.
    default:
        return {};
    }
}
