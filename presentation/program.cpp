#include "program.h"

#include "font_warm_up.h"
#include "main_window.h"
#include "user_dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef FRECUENCIAS_VERSION
#define FRECUENCIAS_VERSION "0"
#endif

namespace frecuencias {

int RunProgram(int& argc, char* argv[], const std::function<void(QWidget&)>& shown)
{
    FontConfigurationWarmUp fonts;
    QApplication application(argc, argv);
    QApplication::setApplicationName(kWindowTitle);
    QApplication::setApplicationVersion(QStringLiteral(FRECUENCIAS_VERSION));

    // The program speaks Spanish whatever the language of the desktop, its file dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    fonts.Wait();
    QtUserDialogs dialogs;
    MainWindow window(dialogs);
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    if (shown) {
        shown(window);
    }
    return QApplication::exec();
}

} // namespace frecuencias
