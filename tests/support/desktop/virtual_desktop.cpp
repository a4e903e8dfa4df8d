/*
 * Runs real programs on an X server of their own, Xvfb, with openbox as the window manager, and
 * lets a test steer them with xdotool and look at the screen. They share one environment and one
 * temporary home folder, where the server also keeps its screen. The server has to be up first,
 * since what follows needs its DISPLAY value.
 */
#include "support/desktop/virtual_desktop.h"

#include "base/file_io.h"
#include "platform/qt_text.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>
#include <thread>

namespace vorlen {
namespace {

using namespace std::chrono_literals;

constexpr int Width = 800;
constexpr int Height = 600;

} // namespace

bool WaitUntil(const std::function<bool()>& condition) {
    for (const QDeadlineTimer deadline(60s); !condition(); std::this_thread::sleep_for(10ms))
        if (deadline.hasExpired())
            return false;
    return true;
}

VirtualDesktop::VirtualDesktop() {
    const QString home = ToQString(Home.Path());
    for (const char* const name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        Environment.insert(name, home);
    Environment.insert("QT_QPA_PLATFORM", "xcb");

    QProcess& server = Start("Xvfb", {"-displayfd", "1", "-noreset", "-fbdir", home, "-screen", "0",
                                      QString("%1x%2x24").arg(Width).arg(Height)});
    // The server picks a free display and prints its number once it is ready, so this line both
    // ends the wait and names the display: "7" becomes ":7".
    while (!server.canReadLine())
        if (!server.waitForReadyRead(60'000))
            throw std::runtime_error("Xvfb did not start");
    Environment.insert("DISPLAY", ":" + server.readLine().trimmed());

    // The startup command runs in the home folder once openbox is up, so the file that it makes
    // serves as the signal.
    Start("openbox", {"--sm-disable", "--startup", "touch ready"});
    if (!WaitUntil([this] { return FileExists(Home / "ready"); }))
        throw std::runtime_error("openbox did not start");
}

VirtualDesktop::~VirtualDesktop() {
    // The newest goes first, so that the server outlives the programs connected to it.
    for (; !processes_.empty(); processes_.pop_back()) {
        processes_.back()->terminate();
        processes_.back()->waitForFinished();
    }
}

QProcess& VirtualDesktop::Start(const QString& program, const QStringList& arguments) {
    QProcess& process = *processes_.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(Environment);
    process.setWorkingDirectory(ToQString(Home.Path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The kernel then ends the child even if the test program dies without running the destructor.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw std::runtime_error("cannot run " + program.toStdString());
    return process;
}

std::string VirtualDesktop::Xdotool(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(Environment);
    process.start("xdotool", arguments);
    process.waitForFinished();
    return process.readAllStandardOutput().trimmed().toStdString();
}

QImage VirtualDesktop::Screenshot() const {
    // The server keeps its screen at the end of this file.
    const std::vector<u8> file = Home.Read("Xvfb_screen0");
    // The pixels are the last 800 * 600 * 4 = 1'920'000 bytes. The image only refers to the
    // buffer, so it is copied before the buffer goes away.
    return QImage(&file.at(file.size() - Width * Height * 4), Width, Height, QImage::Format_RGB32).copy();
}

} // namespace vorlen
