// A bare Qt Widgets window of the same kinds of widgets as the program's main
// window: a menu bar, a strip, five tabs, a framed list and a status bar, in
// the same font and size. Ended at its first paint (run by bench_startup).
#include "FirstPaint.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    const long long start = StartMoment(argc, argv);
    QApplication app(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    QApplication::setFont(font);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varnel v 1.0"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Plik"));
    file->addAction(QStringLiteral("Odczytaj ..."));
    file->addAction(QStringLiteral("Zapisz jako ..."));
    file->addSeparator();
    file->addAction(QStringLiteral("Wyjscie"));
    window.menuBar()->addMenu(QStringLiteral("Pomoc"))->addAction(QStringLiteral("O programie"));

    auto* centre = new QWidget;
    auto* column = new QVBoxLayout(centre);
    auto* strip = new QTabWidget;
    strip->setFixedHeight(49);
    column->addWidget(strip);
    auto* tabs = new QTabWidget;
    tabs->setFixedHeight(440);
    for (const char* caption : {"Podstawowe", "numery telefonów", "Wejścia", "Wejścia specjalne", "Wyjścia"})
        tabs->addTab(new QWidget, QString::fromUtf8(caption));
    column->addWidget(tabs);
    auto* group = new QGroupBox(QStringLiteral("Informacje"));
    (new QVBoxLayout(group))->addWidget(new QListWidget);
    column->addWidget(group, 1);
    window.setCentralWidget(centre);
    window.setStatusBar(new QStatusBar);
    window.resize(735, 648);

    FirstPaintReporter reporter(&window, start);
    window.show();
    return app.exec();
}
