// A process for tst_batchinterrupt: it says what InterruptSignals tells it, one line a signal, and goes on
// until a signal's default action ends it (or a minute passes).
#include "InterruptSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InterruptSignals signals_;
    const auto say = [](const char *what, int signalNumber) {
        std::printf("%s %d\n", what, signalNumber);
        std::fflush(stdout);
    };
    QObject::connect(&signals_, &InterruptSignals::finishRunning, [&](int s) { say("finish", s); });
    QObject::connect(&signals_, &InterruptSignals::stopNow, [&](int s) { say("stop", s); });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, &app, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
