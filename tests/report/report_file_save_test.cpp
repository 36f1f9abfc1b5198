// The report's save refuses what would lose data or hang: the data file under any name, a FIFO,
// a write-protected report (also for root), and keeps an old report's mode.
#include "report_file_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace frecuencias {
namespace {

namespace fs = std::filesystem;

const std::string kReport = "informe nuevo\r\n";
const std::string kData = "100\r\n120\r\n90\r\n";

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0);
    return s.st_mode & 07777;
}

// Runs `save` as the unprivileged user nobody (65534) in a child process when the tests run as
// root, as CI does, so that permissions bind; as the user itself otherwise. Returns the message,
// or "" for success.
template <typename Save> std::string AsUnprivilegedUser(Save save)
{
    if (::geteuid() != 0) {
        return save().value_or("");
    }
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
            ::_exit(2);
        }
        const std::string message = save().value_or("");
        const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return message;
}

class ReportFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("report_save_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        // Open to the unprivileged user the permission cases run as.
        fs::permissions(folder_, fs::perms::all);
        fs::permissions(folder_ / "sub", fs::perms::all);
        WriteWhole(folder_ / "caudales.txt", kData);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder_ / "protegida", fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }
    [[nodiscard]] std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(ReportFileSaveTest, DataFileUnderAnyNameIsRefusedAndKept)
{
    const fs::path data = folder_ / "caudales.txt";
    fs::create_symlink(data, folder_ / "enlace.txt");
    fs::create_hard_link(data, folder_ / "otro_nombre.txt");
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"the data file itself", data.string()},
        {"through a symbolic link", (folder_ / "enlace.txt").string()},
        {"through ..", (folder_ / "sub" / ".." / "caudales.txt").string()},
        {"a hard link, the same inode", (folder_ / "otro_nombre.txt").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = WriteReportFile(c.target, kReport, {data.string()});
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, "No se pudo guardar el informe en «" + c.target +
                                "»: es el archivo de datos de estos resultados y no se sobrescribe; elija otro nombre "
                                "para el informe (por ejemplo el que termina en -informe.txt).");
        EXPECT_EQ(ReadWhole(data), kData);
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "enlace.txt"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"caudales.txt", "enlace.txt", "otro_nombre.txt", "sub"}));
    // Any other name in the same folder is saved.
    EXPECT_EQ(WriteReportFile((folder_ / "caudales-informe.txt").string(), kReport, {data.string()}), std::nullopt);
    EXPECT_EQ(ReadWhole(folder_ / "caudales-informe.txt"), kReport);
}

TEST_F(ReportFileSaveTest, FifoIsRefusedWithoutWaitingForAReader)
{
    const fs::path fifo = folder_ / "tuberia.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A save that opened the FIFO would wait for a reader forever; the alarm ends the test then.
    ::alarm(10);
    const auto failure = WriteReportFile(fifo.string(), kReport, {});
    ::alarm(0);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "No se pudo guardar el informe en «" + fifo.string() +
                            "»: es una tubería con nombre (FIFO), no un archivo.");
    struct stat s {};
    ASSERT_EQ(::lstat(fifo.c_str(), &s), 0);
    EXPECT_TRUE(S_ISFIFO(s.st_mode));
}

TEST_F(ReportFileSaveTest, WriteProtectedReportIsKeptEvenForRoot)
{
    const fs::path report = folder_ / "protegido.txt";
    WriteWhole(report, "informe anterior\r\n");
    ASSERT_EQ(::chmod(report.c_str(), 0444), 0);
    const std::string expected = "No se pudo guardar el informe en «" + report.string() +
                                 "»: el archivo está protegido contra escritura y no se reemplaza.";
    // As the user running the tests (root in CI, who may write anything) and as an unprivileged one.
    EXPECT_EQ(WriteReportFile(report.string(), kReport, {}).value_or(""), expected);
    EXPECT_EQ(AsUnprivilegedUser([&] { return WriteReportFile(report.string(), kReport, {}); }), expected);
    EXPECT_EQ(ReadWhole(report), "informe anterior\r\n");
    EXPECT_EQ(ModeOf(report), 0444u);
}

TEST_F(ReportFileSaveTest, ReplacedReportKeepsItsModeAndLinkStays)
{
    const fs::path report = folder_ / "informe.txt";
    WriteWhole(report, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(report.c_str(), 0604), 0);
    fs::create_symlink("informe.txt", folder_ / "enlace.txt");
    // Through the link: the file it points to is replaced, the link stays a link.
    EXPECT_EQ(WriteReportFile((folder_ / "enlace.txt").string(), kReport, {}), std::nullopt);
    EXPECT_EQ(ReadWhole(report), kReport);
    EXPECT_EQ(ModeOf(report), 0604u);
    EXPECT_TRUE(fs::is_symlink(folder_ / "enlace.txt"));
    // No temporary file is left beside them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"caudales.txt", "enlace.txt", "informe.txt", "sub"}));
}

TEST_F(ReportFileSaveTest, FolderWithoutWritePermissionKeepsTheReport)
{
    fs::create_directories(folder_ / "protegida");
    const fs::path report = folder_ / "protegida" / "informe.txt";
    WriteWhole(report, "informe anterior\r\n");
    // The report itself may be written by the user, the folder may not.
    ASSERT_EQ(::chown(report.c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod((folder_ / "protegida").c_str(), 0555), 0);
    EXPECT_EQ(AsUnprivilegedUser([&] { return WriteReportFile(report.string(), kReport, {}); }),
              "No se pudo guardar el informe en «" + report.string() + "»: no hay permiso de acceso.");
    EXPECT_EQ(ReadWhole(report), "informe anterior\r\n");
    EXPECT_EQ(fs::directory_iterator(folder_ / "protegida")->path().filename(), "informe.txt");
}

} // namespace
} // namespace frecuencias
