// frecuencias-cli: the window's "Entrada de datos" and "Guardar como..." in batch, for one or
// many data files.

#include "analysis_run.h"
#include "frecuencias_version.h"
#include "json_result.h"
#include "results_report.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <string>

namespace {

using namespace frecuencias;

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char* const kUsage = "Uso: frecuencias-cli [--output INFORME] [--json] DATOS...\n";

const char* const kHelp = "Uso: frecuencias-cli [--output INFORME] [--json] DATOS...\n"
                          "\n"
                          "Analiza cada archivo de DATOS (un valor máximo anual por línea, con punto decimal)\n"
                          "por los métodos de Gumbel, Log-Pearson III y SQRT-ETmax para los periodos de retorno\n"
                          "de 2 a 1000 años, y escribe su informe de resultados en la salida estándar.\n"
                          "Los números del informe llevan el separador decimal de la configuración regional.\n"
                          "\n"
                          "Opciones:\n"
                          "  -o, --output INFORME  guarda el informe en el archivo INFORME, igual que\n"
                          "                        \"Guardar como...\" de la ventana (Windows-1252, CR LF);\n"
                          "                        solo con un archivo de datos\n"
                          "  --json                escribe una línea JSON por archivo analizado, con todos los\n"
                          "                        números a precisión completa y todos los textos\n"
                          "  --version             muestra la versión del programa\n"
                          "  -h, --help            muestra esta ayuda\n"
                          "\n"
                          "Un archivo rechazado se informa en la salida de errores como\n"
                          "\"ARCHIVO: línea N: mensaje\"; los demás archivos se analizan igualmente.\n"
                          "\n"
                          "Estado de salida: 0 si todos los archivos se analizaron, 1 si alguno fue rechazado\n"
                          "o el informe no se pudo guardar, 2 si la orden está mal escrita.\n";

void Write(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(const std::string& message)
{
    Write(stderr,
          "frecuencias-cli: " + message + "\n" + kUsage + "Escriba «frecuencias-cli --help» para ver la ayuda.\n");
    return kExitUsage;
}

// What the parser rejected, in Spanish; its own texts are English.
std::string ParseFailure(const QCommandLineParser& parser, const QStringList& arguments)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        // The parser gives the name without its dashes; show it as the user typed it.
        const QString name = parser.unknownOptionNames().first();
        return std::string("opción desconocida: ") + (name.size() == 1 ? "-" : "--") + name.toStdString();
    }
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-o") || argument == QLatin1String("--output")) {
            return "falta el nombre del INFORME después de " + argument.toStdString();
        }
    }
    return "la orden no es válida";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Large output buffer: a batch of thousands of files should cost little more than reading them.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    QCommandLineParser parser;
    const QCommandLineOption outputOption({"o", "output"}, "Informe", "INFORME");
    const QCommandLineOption jsonOption("json", "JSON");
    const QCommandLineOption helpOption({"h", "help"}, "Ayuda");
    const QCommandLineOption versionOption("version", "Versión");
    parser.addOption(outputOption);
    parser.addOption(jsonOption);
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments)) {
        return UsageError(ParseFailure(parser, arguments));
    }
    if (parser.isSet(helpOption)) {
        Write(stdout, kHelp);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        Write(stdout, std::string("frecuencias-cli (Cálculo de Frecuencias) ") + kProgramVersion +
                          "\nSoftware libre, licencia MIT.\n");
        return 0;
    }
    const QStringList dataFiles = parser.positionalArguments();
    if (dataFiles.isEmpty()) {
        return UsageError("falta el archivo de DATOS");
    }
    const bool toReportFile = parser.isSet(outputOption);
    if (toReportFile && dataFiles.size() > 1) {
        return UsageError("--output admite un solo archivo de DATOS");
    }
    const bool json = parser.isSet(jsonOption);

    // The same separator the window's texts use: LC_ALL, then LC_NUMERIC, then LANG.
    const std::string decimalSeparator = QLocale::system().decimalPoint().toStdString();

    int status = 0;
    bool firstReport = true;
    for (const QString& dataFile : dataFiles) {
        const std::string label = dataFile.toStdString();
        const QString absolutePath = QDir::cleanPath(QFileInfo(dataFile).absoluteFilePath());
        const AnalysisOutcome outcome =
            RunAnalysisOnFile(QFile::encodeName(dataFile).toStdString(), absolutePath.toStdString(), decimalSeparator);
        if (!outcome.ok()) {
            const AnalysisError& error = outcome.error();
            const std::string where = error.line > 0 ? "línea " + std::to_string(error.line) + ": " : std::string();
            std::fflush(stdout);
            Write(stderr, label + ": " + where + DescribeError(error, decimalSeparator) + "\n");
            status = kExitRefused;
            continue;
        }
        const AnalysisResult& result = outcome.result();
        std::string warning;
        if (result.warning) {
            warning = DescribeWarning(*result.warning, decimalSeparator);
            std::fflush(stdout);
            Write(stderr, label + ": aviso: " + warning + "\n");
        }
        if (toReportFile) {
            if (const auto failure = SaveResultsReport(parser.value(outputOption), result.texts)) {
                Write(stderr, "frecuencias-cli: " + failure->toStdString() + "\n");
                status = kExitRefused;
            }
        }
        if (json) {
            Write(stdout, AnalysisJson(result, warning) + "\n");
        } else if (!toReportFile) {
            Write(stdout, (firstReport ? std::string() : std::string("\n")) + ResultsReportTerminalText(result.texts));
            firstReport = false;
        }
    }
    std::fflush(stdout);
    return status;
}
