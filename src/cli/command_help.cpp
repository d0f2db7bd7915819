/*
 * Builds usage lines and help texts from command and option declarations. command_help picks the
 * layout for a single command or a group, and both end in the same option table. Options and
 * subcommands become rows, and two_columns sets the rows side by side.
 */
#include "cli/command_help.hpp"

#include <algorithm>
#include <vector>

#include "cli/diagnostics.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kIndent = "  ";
constexpr std::string_view kColumnGap = "   ";

std::string option_label(const Option& option) {
    // Only the help option has a short form, so it alone gets one in front of its name.
    std::string label = option.name == kHelpOption.name ? std::string(kShortHelp) + ", " : std::string();
    label += option.name;
    if (!option.value_name.empty()) label += " " + std::string(option.value_name);
    return label;
}

// Two columns: each label, and its description whose further lines keep to the column.
struct Row {
    std::string label;
    std::string_view text;
};

// Measures the widest label first, then pads every label to it. With a widest label of 10, each
// description starts after 2 + 10 + 3 = 15 characters.
std::string two_columns(const std::vector<Row>& rows) {
    std::size_t width = 0;
    for (const Row& row : rows) width = std::max(width, row.label.size());
    const std::string continuation = std::string(kIndent) + std::string(width, ' ') + std::string(kColumnGap);
    std::string text;
    for (const Row& row : rows) {
        text += std::string(kIndent) + row.label + std::string(width - row.label.size(), ' ') + std::string(kColumnGap);
        // A line break inside a description is followed by the blank prefix, so the next line
        // starts under the description and not under the label.
        for (const char c : row.text) text += c == '\n' ? "\n" + continuation : std::string(1, c);
        text += '\n';
    }
    return text;
}

// Options without a group get brackets of their own; those sharing a group are joined in one pair,
// as in " [--a | --b]".
std::string usage_options(std::span<const Option> options) {
    std::string text;
    for (const Option& option : options) {
        if (!option.group.empty()) {
            const auto first = std::ranges::find(options, option.group, &Option::group);
            // The whole group is written at its first member and skipped at the others. Comparing
            // addresses works because both refer to elements of the same span.
            if (&*first != &option) continue;
            std::string alternatives;
            for (const Option& member : options) {
                if (member.group == option.group)
                    alternatives += (alternatives.empty() ? "" : " | ") + option_label(member);
            }
            text += " [" + alternatives + "]";
        } else {
            text += " [" + option_label(option) + "]";
        }
    }
    return text;
}

// The line break in front makes the blank line before the notes; empty notes must not leave one
// behind.
std::string paragraph(std::string_view text) { return text.empty() ? std::string() : "\n" + std::string(text); }

std::string group_help(const Command& group) {
    std::string text;
    // The seven spaces are as wide as "Usage: ", so the subcommands' usage lines stand under each
    // other.
    for (const Command* subcommand : group.subcommands)
        text += (text.empty() ? "Usage: " : "       ") + usage_line(*subcommand) + "\n";
    // No line break is added after the description, so it must end with its own for a blank line
    // to precede the next heading.
    return text + "\n" + std::string(group.description) + "\nCommands:\n" + commands_text(group.subcommands) +
           "\nOptions:\n" + options_text(group.options) + paragraph(group.notes);
}

}  // namespace

// Cuts after the last space; a name without one is returned whole.
std::string_view command_word(const Command& command) {
    const std::size_t space = command.name.rfind(' ');
    return space == std::string_view::npos ? command.name : command.name.substr(space + 1);
}

std::string usage_line(const Command& command) {
    std::string line = std::string(kProgramName) + " " + std::string(command.name);
    if (!command.operands.empty()) line += " " + std::string(command.operands);
    return line + usage_options(command.options);
}

std::string options_text(std::span<const Option> options) {
    std::vector<Row> rows;
    for (const Option& option : options) rows.push_back({option_label(option), option.help});
    // Help is appended here because commands do not declare it among their options.
    rows.push_back({option_label(kHelpOption), kHelpOption.help});
    return two_columns(rows);
}

std::string commands_text(std::span<const Command* const> commands) {
    std::vector<Row> rows;
    for (const Command* command : commands) rows.push_back({std::string(command_word(*command)), command->summary});
    return two_columns(rows);
}

std::string command_help(const Command& command) {
    if (!command.subcommands.empty()) return group_help(command);
    return "Usage: " + usage_line(command) + "\n\n" + std::string(command.description) + "\nOptions:\n" +
           options_text(command.options) + paragraph(command.notes);
}

}  // namespace tessaloon::cli
