/*
 * Runs a private D-Bus daemon with a fake screen saver service on it, and checks which calls
 * InhibitScreenSaver makes.
 */
#include "platform/screen_saver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

class ScreenSaverService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    // Notes the member and its first argument, which must exist, and answers with 42 as the
    // cookie.
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
        Calls.push_back((call.member() + " " + call.arguments().front().toString()).toStdString());
        return bus.send(call.createReply(42u));
    }

    std::vector<std::string> Calls;
};

TEST(ScreenSaver, TheDesktopIsAskedOnceAndGivenItsCookieBack) {
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--print-address"});
    ASSERT_TRUE(daemon.waitForReadyRead(60'000));
    // Must be set before the first use of sessionBus(), which connects once and keeps that
    // connection.
    setenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed().constData(), true);

    ScreenSaverService service;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/ScreenSaver", &service));

    // Only changes may reach the service: the first false and both repeats must make no call.
    for (const bool inhibit : {false, true, true, false, false})
        InhibitScreenSaver(inhibit);
    EXPECT_EQ(service.Calls, (std::vector<std::string>{"Inhibit Vorlen", "UnInhibit 42"}));

    daemon.terminate();
    daemon.waitForFinished();
}

} // namespace
} // namespace vorlen
