/*
 * Turns an emulator command template into a program with arguments, finds an installed emulator to
 * build such a template from, and starts one detached on an image written to disk. A run splits
 * the command first, so a bad template is reported before any file is touched; then it writes the
 * image, opens a log entry and starts the program. The log offset after that entry travels with
 * the process id to a timer, whose single check two seconds later reads the log from there.
 */
#include "shell/emulator_launcher.hpp"

#include <signal.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <system_error>

#include "io/command_words.hpp"
#include "io/replacing_file_writer.hpp"

namespace tessaloon::shell {

namespace {

// Long enough for a program to find its file refused, short enough to tie the report to the run.
constexpr int kQuickEndMilliseconds = 2000;
constexpr int kLogLinesShown = 10;

// The emulators Debian packages that run SNES images, in the order Find Installed tries them.
struct InstalledEmulator {
    const char* program;
    const char* arguments;
};
constexpr InstalledEmulator kStandaloneEmulators[] = {{"mednafen", "%f"}, {"higan", "%f"}};
constexpr const char* kRetroArch = "retroarch";
constexpr const char* kRetroArchCores[] = {"snes9x_libretro.so", "bsnes_mercury_balanced_libretro.so",
                                           "bsnes_mercury_performance_libretro.so",
                                           "bsnes_mercury_accuracy_libretro.so"};
constexpr const char* kLibraryFolder = "/usr/lib";

QString quoted(const QString& word) { return QString::fromStdString(io::quoted_command_word(word.toStdString())); }

// Cores lie in /usr/lib/<architecture>/libretro.
std::optional<QString> installed_retroarch_core() {
    const QDir libraries(kLibraryFolder);
    QStringList folders{libraries.filePath("libretro")};
    for (const QString& architecture : libraries.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        folders << libraries.filePath(architecture + "/libretro");
    }
    // The cores are the outer loop, so preference goes by core before folder: the snes9x core in
    // /usr/lib/x86_64-linux-gnu/libretro wins over a bsnes core in /usr/lib/libretro, though that
    // folder comes first in the list.
    for (const char* core : kRetroArchCores) {
        for (const QString& folder : folders) {
            const QString path = QDir(folder).filePath(core);
            if (QFile::exists(path)) return path;
        }
    }
    return std::nullopt;
}

// A program that has ended: gone, or a zombie not yet reaped by whoever adopted it.
bool has_ended(qint64 process) {
    // Signal 0 delivers nothing and only tests that the process exists. ESRCH means it is gone;
    // another error, such as EPERM for a process of another user, means it is still there.
    if (::kill(static_cast<pid_t>(process), 0) != 0) return errno == ESRCH;
    QFile status(QString("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = status.readAll();
    // The state letter follows the program name, which stands in parentheses and may itself hold
    // spaces or parentheses, so the last ") " is searched for: in "4242 (emu (x)) Z 1" the letter
    // two places on is Z.
    const qsizetype after_name = line.lastIndexOf(") ");
    return after_name >= 0 && after_name + 2 < line.size() && line[after_name + 2] == 'Z';
}

QString last_lines(const std::filesystem::path& log, qint64 from) {
    QFile file(QString::fromStdString(log.string()));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    if (lines.size() > kLogLinesShown) lines = lines.mid(lines.size() - kLogLinesShown);
    return lines.join('\n');
}

// Each run's output in the log begins with a line naming the run; the size after it.
qint64 begin_log_entry(const std::filesystem::path& log, const EmulatorCommand& command) {
    QFile file(QString::fromStdString(log.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return 0;
    QStringList words{quoted(command.program)};
    for (const QString& argument : command.arguments) words << quoted(argument);
    file.write(
        ("--- " + QDateTime::currentDateTime().toString(Qt::ISODate) + " " + words.join(' ') + '\n').toLocal8Bit());
    // Append mode writes at the end, so the position after the write is where the program's own
    // output will begin.
    return file.pos();
}

}  // namespace

std::optional<EmulatorCommand> emulator_command(const QString& command_template, const std::filesystem::path& file,
                                                QString& problem) {
    const auto words = io::split_command_words(command_template.toStdString());
    if (!words) {
        problem = command_template.trimmed().isEmpty()
                      ? "No emulator is set: name one under Emulator in Edit \u2192 Preferences\u2026"
                      : "The emulator command \u201c" + command_template +
                            "\u201d leaves a quote open; close it under Emulator in Edit \u2192 Preferences\u2026";
        return std::nullopt;
    }
    // The file is put in after the split, so a path with spaces stays one argument. front() relies
    // on a successful split holding at least one word.
    const std::vector<std::string> command = io::command_for_file(*words, file.string());
    EmulatorCommand split{QString::fromStdString(command.front()), {}};
    for (std::size_t i = 1; i < command.size(); ++i) split.arguments << QString::fromStdString(command[i]);
    return split;
}

std::optional<QString> find_installed_emulator() {
    for (const InstalledEmulator& emulator : kStandaloneEmulators) {
        if (!QStandardPaths::findExecutable(emulator.program).isEmpty()) {
            return QString(emulator.program) + " " + emulator.arguments;
        }
    }
    // RetroArch needs a core to run an image, so it is offered only when one of the listed cores
    // is found too.
    if (QStandardPaths::findExecutable(kRetroArch).isEmpty()) return std::nullopt;
    if (const std::optional<QString> core = installed_retroarch_core()) {
        return QString(kRetroArch) + " -L " + quoted(*core) + " %f";
    }
    return std::nullopt;
}

EmulatorLauncher::EmulatorLauncher(std::filesystem::path state_folder, std::function<void(const Message&)> report)
    : state_folder_(std::move(state_folder)), report_(std::move(report)) {}

bool EmulatorLauncher::run(const QString& command_template, const std::string& image_name,
                           std::span<const std::uint8_t> bytes) {
    const std::filesystem::path file = run_folder() / image_name;
    QString problem;
    const std::optional<EmulatorCommand> command = emulator_command(command_template, file, problem);
    if (!command) {
        report_({{}, problem});
        return false;
    }
    // The error is not looked at here: without the folder the write below fails, and that failure
    // is the one reported.
    std::error_code error;
    std::filesystem::create_directories(run_folder(), error);
    if (const io::FileWriteResult written = io::replace_file(file, bytes); !written.written()) {
        report_({{}, QString::fromStdString(io::write_failure_text(file, written))});
        return false;
    }

    // Taken before the start, so that nothing the program writes early falls before the offset.
    // The folder must exist by now for the log to open.
    const qint64 log_start = begin_log_entry(log_file(), *command);
    QProcess process;
    process.setProgram(command->program);
    process.setArguments(command->arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QString::fromStdString(log_file().string()), QIODevice::Append);
    qint64 started = 0;
    // The program is detached and sends no signal when it ends, so its process id is kept to look
    // it up later.
    if (!process.startDetached(&started)) {
        report_({{},
                 "Could not start the emulator " + command->program + ": " + process.errorString() +
                     ".\nCheck the command under Emulator in Edit \u2192 Preferences\u2026"});
        return false;
    }
    const QString program = command->program;
    // With this as the context, Qt drops the call when the launcher is destroyed before the timer
    // fires. The lambda holds copies because the locals are gone by then.
    QTimer::singleShot(kQuickEndMilliseconds, this,
                       [this, started, program, log_start] { check_still_running(started, program, log_start); });
    return true;
}

// A program that ends at once without a word may have handed the image on (a launcher does);
// one that complains and ends did not run it.
void EmulatorLauncher::check_still_running(qint64 process, const QString& program, qint64 log_start) {
    if (!has_ended(process)) return;
    const QString lines = last_lines(log_file(), log_start);
    if (lines.isEmpty()) return;
    report_({{},
             "The emulator " + program + " ended at once. The last it wrote (kept in " +
                 QString::fromStdString(log_file().string()) + "):\n" + lines});
}

}  // namespace tessaloon::shell
