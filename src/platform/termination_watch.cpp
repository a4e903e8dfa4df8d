#include "platform/termination_watch.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/eventfd.h>

namespace vorlen {
namespace {

/// Writing to a descriptor is one of the few things that a signal handler may do.
int wakeUp = -1;

void OnSignal(int) { eventfd_write(wakeUp, 1); }

} // namespace

void WatchForTermination(QObject& owner, std::function<void()> onRequest) {
    wakeUp = eventfd(0, EFD_CLOEXEC);
    if (wakeUp < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier, onRequest = std::move(onRequest)] {
        notifier->setEnabled(false);
        onRequest();
    });

    for (const int number : {SIGINT, SIGHUP, SIGTERM}) {
        struct sigaction action {};
        sigaction(number, nullptr, &action);
        if (action.sa_handler == SIG_IGN)
            continue; // as under nohup
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(number, &action, nullptr);
    }
}

} // namespace vorlen
