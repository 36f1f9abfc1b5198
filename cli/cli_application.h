// The application object of frecuencias-cli: Qt Core alone for reports and JSON, Qt Gui when a
// chart is painted.
#pragma once

#include <QCoreApplication>

#include <memory>

namespace frecuencias {

// A QGuiApplication when `paintsChart` (fonts and painting need one), otherwise a QCoreApplication,
// which starts faster. A chart from the command line draws no window, so unless QT_QPA_PLATFORM
// names a platform the offscreen one is used: the file is the same with or without a display, and
// a DISPLAY that cannot be reached (an ssh session without its X server) does not abort the run.
[[nodiscard]] std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv, bool paintsChart);

} // namespace frecuencias
