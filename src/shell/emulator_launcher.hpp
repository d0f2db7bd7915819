#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include <QObject>
#include <QString>
#include <QStringList>

#include "shell/dialogs.hpp"

namespace tessaloon::shell {

// The program and arguments of an emulator command, %f put in for the file; nothing with the
// reason when the command cannot be split into words.
struct EmulatorCommand {
    QString program;
    QStringList arguments;
};
std::optional<EmulatorCommand> emulator_command(const QString& command_template, const std::filesystem::path& file,
                                                QString& problem);

// The command of the first emulator Debian packages that is found on PATH, such as
// "mednafen %f" or "retroarch -L <core> %f"; nothing when none is.
std::optional<QString> find_installed_emulator();

// Run → "Run in Emulator": the image goes to run/<image name> in the state folder, a file that
// stays from run to run so that the emulator's battery save, which it keeps by the file's name,
// survives; the emulator starts on its own, outliving the editor, its output appended to
// run/emulator.log. A program that cannot start, or that ends within a moment, is reported
// with the last lines it wrote.
class EmulatorLauncher : public QObject {
public:
    EmulatorLauncher(std::filesystem::path state_folder, std::function<void(const Message&)> report);

    // Writes the bytes and starts the command. False, after reporting why, when nothing started.
    bool run(const QString& command_template, const std::string& image_name, std::span<const std::uint8_t> bytes);

    std::filesystem::path run_folder() const { return state_folder_ / "run"; }
    std::filesystem::path log_file() const { return run_folder() / "emulator.log"; }

private:
    // After a moment: a program already gone did not run the image.
    void check_still_running(qint64 process, const QString& program, qint64 log_start);

    std::filesystem::path state_folder_;
    std::function<void(const Message&)> report_;
};

}  // namespace tessaloon::shell
