// The yardstick of the command-line benchmark: a Qt Core program that only
// starts and ends.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
