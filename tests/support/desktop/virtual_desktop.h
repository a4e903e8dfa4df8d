#pragma once

#include "support/temp_folder.h"

#include <QImage>
#include <QProcess>
#include <functional>
#include <memory>

namespace vorlen {

/// Polls a condition until it holds. False if it has not after a time that is long even for a very busy machine.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);

/// An X server with a window manager and a home folder of its own, in which to run real programs.
/// Everything that it started ends with it.
class VirtualDesktop {
public:
    VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;
    ~VirtualDesktop();

    QProcess& Start(const QString& program, const QStringList& arguments);
    /// Runs xdotool, and gives what it printed.
    std::string Xdotool(const QStringList& arguments) const;

    std::string ActiveWindowTitle() const { return Xdotool({"getactivewindow", "getwindowname"}); }
    QImage Screenshot() const;

    TempFolder Home;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace vorlen
