#include "cli_application.h"

#include <QGuiApplication>

namespace frecuencias {

namespace {

// Standard error carries this program's own messages, which scripts read. Qt's notes on its
// surroundings ("XDG_RUNTIME_DIR not set" under a bare shell) would mix into them; a failure that
// matters to the chart shows in the save's result. Critical and fatal messages still go out.
QtMessageHandler qtHandler = nullptr; // Qt's own, which writes to standard error

void KeepQtNotesOffStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler != nullptr) {
        qtHandler(type, context, message);
    }
}

} // namespace

std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv, bool paintsChart)
{
    if (!paintsChart) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    // Before the application object exists: it picks the platform when it is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtHandler = qInstallMessageHandler(KeepQtNotesOffStandardError);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace frecuencias
