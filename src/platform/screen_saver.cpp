/*
 * Sends Inhibit and UnInhibit over the session bus, keeping the answer to the first call as the
 * argument of the second.
 */
#include "platform/screen_saver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <utility>

namespace vorlen {
namespace {

constexpr int PatienceMilliseconds = 250;

bool inhibited = false;
QVariantList cookie; ///< the desktop's answer; empty if it gave none

QVariantList CallScreenSaver(const char* method, const QVariantList& arguments) {
    constexpr const char* Service = "org.freedesktop.ScreenSaver";
    QDBusMessage call = QDBusMessage::createMethodCall(Service, "/org/freedesktop/ScreenSaver", Service, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, PatienceMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QVariantList();
}

} // namespace

void InhibitScreenSaver(bool inhibit) {
    // The flag changes even if the call then fails, so a failed request is not repeated until the
    // opposite has been asked for.
    if (std::exchange(inhibited, inhibit) == inhibit)
        return;
    // A failed Inhibit empties the cookie, so no old one is sent back.
    if (inhibit)
        cookie = CallScreenSaver("Inhibit", {"Vorlen", "A game is running"});
    else if (!cookie.isEmpty())
        CallScreenSaver("UnInhibit", cookie);
}

} // namespace vorlen
