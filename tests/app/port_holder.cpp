// A program that holds a serial port as Varnel does after programming, until
// it is ended. It starts like the program's entry (application object, the
// handling of the ending signals, the main window), programs once through the
// window's "programuj" button on the port named by its argument, prints the
// last line of the information list and waits. The port stays open, as the
// programming leaves it.
#include "ConfigRecord.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "PortListRefresh.h"
#include "PortTools.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <utility>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    EndOnTerminationSignals();
    if (argc != 2) {
        std::fputs("usage: port_holder PORT\n", stderr);
        return 2;
    }
    const QString port = QString::fromLocal8Bit(argv[1]);
    qputenv(ExtraPortsVariable, argv[1]);  // listed in the port field, as for a user

    TProgramRecords records;
    TGlownaF window(records);
    window.show();
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QObject::connect(window.link(), &LinkExchange::exchangeEnded, &window, [list] {
        const QString last = list->count() ? list->item(list->count() - 1)->text() : QString();
        std::printf("%s\n", last.toUtf8().constData());
        std::fflush(stdout);
    });
    // The port is chosen from the list once the system's answer has filled it.
    auto* refresh = window.findChild<PortListRefresh*>();
    bool programmed = false;
    QObject::connect(
        refresh, &PortListRefresh::filled, &window, [&window, &programmed, port] {
            if (std::exchange(programmed, true))
                return;
            auto* portField = window.findChild<QComboBox*>(QStringLiteral("CBcom"));
            portField->setCurrentIndex(portField->findText(port));
            window.findChild<QPushButton*>(QStringLiteral("Bprogramuj"))->click();
        },
        Qt::QueuedConnection);
    return app.exec();
}
