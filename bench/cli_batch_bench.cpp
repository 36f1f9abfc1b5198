// Files per second of one `frecuencias-cli --json` call over many generated data files, next to
// plain `cat` of the same files (what the file system alone costs), and the time per file of
// `--json --confianza` over the first of them, whose SQRT-ETmax bootstrap uses every core.
//
//     cli_batch_bench [FILES] [RUNS] [FILES_CONFIANZA]
//     (defaults: 10000 files, 5 runs after one warm-up, 200 files with --confianza)

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0; // user + system time of the child
};

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `program` once in `folder` with its output in `outputPath`; exits on failure.
Timing TimeOnce(const QString& program, const QStringList& arguments, const QString& folder, const QString& outputPath)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(outputPath);
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = ChildCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit code %d)\n", qPrintable(program), process.exitCode());
        std::exit(1);
    }
    const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return {wall, ChildCpuSeconds() - cpuBefore};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Report(const char* name, const std::vector<Timing>& runs, int files)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Timing& t : runs) {
        wall.push_back(t.wallSeconds);
        cpu.push_back(t.cpuSeconds);
    }
    const double medianWall = Median(wall);
    std::printf("%-22s wall median %.3f s (min %.3f, max %.3f), cpu median %.3f s, %.0f files/s\n", name, medianWall,
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()), Median(cpu),
                files / medianWall);
}

} // namespace

int main(int argc, char* argv[])
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const int confidenceFiles = std::min(files, argc > 3 ? std::atoi(argv[3]) : 200);
    if (files < 1 || runs < 1 || confidenceFiles < 1) {
        std::fprintf(stderr, "uso: cli_batch_bench [ARCHIVOS] [REPETICIONES] [ARCHIVOS_CONFIANZA]\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no se pudo crear la carpeta temporal\n");
        return 1;
    }

    // Series of 30 to 60 annual peaks, each file different, CR LF as on the data files of old.
    QStringList names;
    for (int f = 0; f < files; ++f) {
        const QString name = QStringLiteral("serie_%1.txt").arg(f, 5, 10, QLatin1Char('0'));
        QByteArray bytes;
        const int count = 30 + f % 31;
        for (int i = 0; i < count; ++i) {
            const double value = 80.0 + 40.0 * std::exp(1.1 * std::sin(0.7 * i + 0.013 * f)) + (i * 37 + f) % 23;
            bytes += QByteArray::number(value, 'f', 1) + "\r\n";
        }
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(name));
            return 1;
        }
        names << name;
    }

    const QString output = folder.filePath(QStringLiteral("salida.jsonl"));
    QStringList cliArguments{QStringLiteral("--json")};
    cliArguments += names;
    std::vector<Timing> cli;
    std::vector<Timing> cat;
    TimeOnce(QStringLiteral(FRECUENCIAS_CLI_PATH), cliArguments, folder.path(), output); // warm-up
    TimeOnce(QStringLiteral("cat"), names, folder.path(), QProcess::nullDevice());
    {
        // Every file must have been analysed: one JSON line each.
        QFile json(output);
        if (!json.open(QIODevice::ReadOnly) || json.readAll().count('\n') != files) {
            std::fprintf(stderr, "frecuencias-cli did not analyse every file\n");
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r) {
        cli.push_back(TimeOnce(QStringLiteral(FRECUENCIAS_CLI_PATH), cliArguments, folder.path(), output));
        cat.push_back(TimeOnce(QStringLiteral("cat"), names, folder.path(), QProcess::nullDevice()));
    }
    // The limits cost far more per file: a smaller batch of the same files.
    QStringList confidenceArguments{QStringLiteral("--json"), QStringLiteral("--confianza")};
    confidenceArguments += names.mid(0, confidenceFiles);
    std::vector<Timing> confidence;
    confidence.reserve(static_cast<std::size_t>(runs));
    TimeOnce(QStringLiteral(FRECUENCIAS_CLI_PATH), confidenceArguments, folder.path(), output); // warm-up
    for (int r = 0; r < runs; ++r) {
        confidence.push_back(
            TimeOnce(QStringLiteral(FRECUENCIAS_CLI_PATH), confidenceArguments, folder.path(), output));
    }
    std::printf("%d files, %d runs\n", files, runs);
    Report("frecuencias-cli --json", cli, files);
    Report("cat", cat, files);
    std::printf("%d files with --confianza, %d runs\n", confidenceFiles, runs);
    Report("--json --confianza", confidence, confidenceFiles);
    std::vector<double> wall;
    wall.reserve(confidence.size());
    for (const Timing& t : confidence) {
        wall.push_back(t.wallSeconds);
    }
    std::printf("%-22s %.1f ms per file (wall median), %u hardware threads\n", "--json --confianza",
                1000.0 * Median(wall) / confidenceFiles, std::thread::hardware_concurrency());
    return 0;
}
