// frecuencias-cli: the window's "Entrada de datos" and "Guardar como..." in batch, for one or
// many data files.

#include "analysis_run.h"
#include "argument_bytes.h"
#include "chart_output.h"
#include "cli_application.h"
#include "confidence_limits_table.h"
#include "confidence_request.h"
#include "csv_batch.h"
#include "data_file_path.h"
#include "display_path.h"
#include "fitted_methods.h"
#include "frecuencias_version.h"
#include "goodness_of_fit.h"
#include "goodness_of_fit_table.h"
#include "json_confidence.h"
#include "json_result.h"
#include "result_texts.h"
#include "results_report.h"
#include "results_report_file.h"
#include "standard_output.h"
#include "system_error_text.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace frecuencias;

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "Uso: frecuencias-cli [--output INFORME] [--grafico GRAFICO] [--json | --csv | --ajuste] DATOS...\n";

const char* const kHelp = "Uso: frecuencias-cli [--output INFORME] [--grafico GRAFICO] [--json | --csv | --ajuste] "
                          "DATOS...\n"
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
                          "  --grafico GRAFICO     guarda el gráfico de frecuencias, con los caudales\n"
                          "                        observados, en el archivo GRAFICO: PNG, SVG o PDF según\n"
                          "                        termine en .png, .svg o .pdf; no necesita pantalla;\n"
                          "                        solo con un archivo de datos\n"
                          "  --json                escribe una línea JSON por archivo analizado, con todos los\n"
                          "                        números a precisión completa, todos los textos, las\n"
                          "                        posiciones de graficación y la bondad de ajuste\n"
                          "  --csv                 en lugar de los informes, una tabla CSV (UTF-8) con una\n"
                          "                        fila por archivo y periodo de retorno; separada por «;»\n"
                          "                        si el separador decimal es la coma y por «,» si es el\n"
                          "                        punto; un archivo rechazado ocupa una fila con su motivo\n"
                          "  --ajuste              tras cada informe, la prueba de Smirnov-Kolmogorov al 5 %\n"
                          "                        (Δ, Δ₀ y resultado) y el error estándar de cada método\n"
                          "  --confianza [NIVEL]   calcula los límites de confianza bilaterales de los\n"
                          "                        valores de diseño de cada método al NIVEL de 80, 90, 95\n"
                          "                        o 99 % (90 si no se indica): --json los lleva en\n"
                          "                        «confidence», --csv en columnas propias, y tras el\n"
                          "                        informe o la tabla de --ajuste se muestran en una tabla;\n"
                          "                        el informe que guarda --output no cambia. Un archivo de\n"
                          "                        DATOS llamado como un nivel se escribe así: ./90\n"
                          "  --version             muestra la versión del programa\n"
                          "  -h, --help            muestra esta ayuda\n"
                          "\n"
                          "Un archivo rechazado se informa en la salida de errores como\n"
                          "\"ARCHIVO: línea N: mensaje\"; los demás archivos se analizan igualmente.\n"
                          "\n"
                          "Estado de salida: 0 si todos los archivos se analizaron, 1 si alguno fue rechazado\n"
                          "o el informe no se pudo guardar, 2 si la orden está mal escrita.\n";

// Standard error has nowhere to report its own failure; its writes are not checked.
void WriteError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

int UsageError(const std::string& message)
{
    WriteError("frecuencias-cli: " + message + "\n" + kUsage + "Escriba «frecuencias-cli --help» para ver la ayuda.\n");
    return kExitUsage;
}

// A report, JSON line or help text that did not reach its reader: the run has failed.
int OutputLost(const StandardOutput& output)
{
    WriteError("frecuencias-cli: no se pudo escribir en la salida estándar: " + SystemErrorText(output.Error()) +
               ".\n");
    return kExitRefused;
}

// The data file's absolute path, without "." and ".." parts, as the report's file line shows it.
// A name that Qt can carry is cleaned by QDir as the window does; any other is cleaned byte-wise.
std::string AbsolutePathText(const std::string& pathBytes)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    if (QFile::encodeName(path).toStdString() == pathBytes) {
        return DisplayPath(DataFileAbsolutePath(path).toStdString());
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pathBytes, error);
    return DisplayPath((error ? std::filesystem::path(pathBytes) : absolute).lexically_normal().string());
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
        if (argument == QLatin1String("--grafico")) {
            return "falta el nombre del GRAFICO después de --grafico";
        }
    }
    return "la orden no es válida";
}

} // namespace

int main(int argc, char* argv[])
{
    // Before anything opens a file that could take the number of a closed standard output.
    const bool stdoutClosed = OccupyClosedStandardDescriptors();
    StandardOutput output(stdoutClosed);
    // The names as bytes, for opening and creating files; the parser sees them as QStrings.
    const std::vector<std::string> argumentBytes(argv, argv + argc);
    // Only a chart needs Qt Gui; whether one is asked for is known before the parser runs.
    const auto application = CreateApplication(argc, argv, ArgumentBytesOf(argumentBytes).chart.has_value());
    // Large output buffer: a batch of thousands of files should cost little more than reading them.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    QCommandLineParser parser;
    const QCommandLineOption outputOption({"o", "output"}, "Informe", "INFORME");
    const QCommandLineOption chartOption("grafico", "Gráfico", "GRAFICO");
    const QCommandLineOption jsonOption("json", "JSON");
    const QCommandLineOption csvOption("csv", "CSV");
    const QCommandLineOption fitOption("ajuste", "Ajuste");
    const QCommandLineOption helpOption({"h", "help"}, "Ayuda");
    const QCommandLineOption versionOption("version", "Versión");
    parser.addOption(outputOption);
    parser.addOption(chartOption);
    parser.addOption(jsonOption);
    parser.addOption(csvOption);
    parser.addOption(fitOption);
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    const QStringList arguments = WithoutConfidenceArguments(QCoreApplication::arguments());
    if (!parser.parse(arguments)) {
        return UsageError(ParseFailure(parser, arguments));
    }
    const ArgumentBytes names = ArgumentBytesOf(argumentBytes);
    std::optional<ConfidenceLevel> confidence;
    if (names.confidence) {
        confidence = RequestedConfidenceLevel(*names.confidence);
        if (!confidence) {
            return UsageError(ConfidenceLevelRefusal(*names.confidence));
        }
    }
    if (parser.isSet(helpOption)) {
        return output.Write(kHelp) && output.Close() ? 0 : OutputLost(output);
    }
    if (parser.isSet(versionOption)) {
        const std::string version = std::string("frecuencias-cli (Cálculo de Frecuencias) ") + kProgramVersion +
                                    "\nSoftware libre, licencia MIT.\n";
        return output.Write(version) && output.Close() ? 0 : OutputLost(output);
    }
    const std::vector<std::string>& dataFiles = names.dataFiles;
    if (dataFiles.empty()) {
        return UsageError("falta el archivo de DATOS");
    }
    const bool toReportFile = parser.isSet(outputOption);
    if (toReportFile && dataFiles.size() > 1) {
        return UsageError("--output admite un solo archivo de DATOS");
    }
    const bool toChartFile = parser.isSet(chartOption);
    if (toChartFile && dataFiles.size() > 1) {
        return UsageError("--grafico admite un solo archivo de DATOS");
    }
    if (toChartFile && !IsChartFileName(names.chart.value_or(std::string()))) {
        return UsageError("el nombre del GRAFICO debe terminar en .png, .svg o .pdf");
    }
    const bool json = parser.isSet(jsonOption);
    const bool csv = parser.isSet(csvOption);
    const bool fitTable = parser.isSet(fitOption);
    if (int(json) + int(csv) + int(fitTable) > 1) {
        return UsageError("--json, --csv y --ajuste no se pueden combinar; elija una de ellas");
    }

    // The same separator the window's texts use: LC_ALL, then LC_NUMERIC, then LANG.
    const std::string decimalSeparator = QLocale::system().decimalPoint().toStdString();

    int status = 0;
    bool firstReport = true;
    if (csv && !output.Write(CsvBatchStart(decimalSeparator, confidence.has_value()))) {
        return OutputLost(output);
    }
    for (const std::string& dataFile : dataFiles) {
        const std::string label = DisplayPath(dataFile);
        const AnalysisOutcome outcome = RunAnalysisOnFile(dataFile);
        if (!outcome.ok()) {
            const AnalysisError& error = outcome.error();
            const std::string where = error.line > 0 ? "línea " + std::to_string(error.line) + ": " : std::string();
            if (!output.Flush()) {
                return OutputLost(output);
            }
            const std::string message = DescribeError(error, decimalSeparator);
            const std::string reason = where + message;
            WriteError(label + ": " + reason + "\n");
            status = kExitRefused;
            if (csv && !output.Write(CsvBatchRefusal(AbsolutePathText(dataFile), reason, decimalSeparator,
                                                     confidence.has_value()))) {
                return OutputLost(output);
            }
            // A batch joins its results by path without reading standard error.
            if (json && !output.Write(RefusedFileJson(label, message, error.line) + "\n")) {
                return OutputLost(output);
            }
            continue;
        }
        const AnalysisResult& result = outcome.result();
        const ResultTexts texts = FormatResultTexts(result, AbsolutePathText(dataFile), decimalSeparator);
        if (!texts.warningTexts.empty() && !output.Flush()) {
            return OutputLost(output);
        }
        for (const std::string& warning : texts.warningTexts) {
            WriteError(label + ": aviso: " + warning + "\n");
        }
        if (toReportFile) {
            if (const auto failure = SaveResultsReport(names.output.value_or(std::string()), texts, {dataFile})) {
                WriteError("frecuencias-cli: " + *failure + "\n");
                status = kExitRefused;
            }
        }
        if (toChartFile) {
            if (const auto failure = SaveChartTo(names.chart.value_or(std::string()), result, decimalSeparator)) {
                WriteError("frecuencias-cli: " + *failure + "\n");
                status = kExitRefused;
            }
        }
        std::optional<GoodnessOfFit> fit;
        if (json || fitTable) {
            fit = ComputeGoodnessOfFit(result.series, result.methods);
        }
        // Only on request: the bootstrap costs far more than the analysis itself.
        std::optional<ConfidenceLimits> limits;
        if (confidence) {
            limits = ComputeLimitsOnAllCores(result.methods, *confidence);
        }
        bool written = true;
        if (json) {
            std::string line = AnalysisJson(result, texts, *fit);
            if (limits) {
                line = WithConfidenceMember(std::move(line), *limits);
            }
            written = output.Write(line + "\n");
        } else if (csv) {
            // One "aviso" field: the warnings one after the other, each a sentence of its own.
            std::string warnings;
            for (const std::string& warning : texts.warningTexts) {
                warnings += (warnings.empty() ? "" : " ") + warning;
            }
            std::optional<ConfidenceLimitTexts> limitTexts;
            if (limits) {
                limitTexts = FormatConfidenceLimits(*limits, decimalSeparator);
            }
            written = output.Write(CsvBatchRecords(texts.pathText, texts, warnings, decimalSeparator, limitTexts));
        } else if (!toReportFile || fitTable || limits) {
            // With --output the report went to its file; the fit and limit tables still come here.
            std::string text = firstReport ? std::string() : std::string("\n");
            if (!toReportFile) {
                text += ResultsReportTerminalText(texts);
            }
            if (fitTable) {
                text += (toReportFile ? "" : "\n") +
                        GoodnessOfFitTerminalText(*fit, result.statistics.count, decimalSeparator);
            }
            if (limits) {
                text += (toReportFile && !fitTable ? "" : "\n") +
                        ConfidenceLimitsTerminalText(*limits, result.methods, decimalSeparator);
            }
            written = output.Write(text);
            firstReport = false;
        }
        if (!written) {
            return OutputLost(output);
        }
    }
    return output.Close() ? status : OutputLost(output);
}
