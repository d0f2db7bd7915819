/*
 * Builds a bash script from command declarations: three associative arrays of words, followed by a
 * fixed completion function that looks them up. A walk over the command tree fills the arrays,
 * with add_group and add_command calling each other and appending lines to one shared Tables. The
 * function rebuilds a command's key from the words typed so far, so both sides must spell keys
 * alike, with single spaces between the words.
 */
#include "cli/completion_script.hpp"

#include <string_view>

#include "cli/command_help.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"

namespace tessaloon::cli {

namespace {

// What the script offers after an option that takes a file name.
constexpr std::string_view kFileValue = "@file";

// Reads the tables written before it: _tessaloon_tiles_subcommands maps a command to the words
// of its subcommands, _tessaloon_tiles_options a command to its options,
// _tessaloon_tiles_values "COMMAND OPTION" to the words that may follow the option.
constexpr std::string_view kCompletionFunction = R"(
_tessaloon_tiles_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_tessaloon_tiles_words() {
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_tessaloon_tiles() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command=$_tessaloon_tiles_program helping="" word i
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $command == "$_tessaloon_tiles_program" && -z $helping && $word == "$_tessaloon_tiles_help" ]]; then
            helping=1
        elif [[ -v "_tessaloon_tiles_subcommands[$command]" &&
                " ${_tessaloon_tiles_subcommands[$command]} " == *" $word "* ]]; then
            command="$command $word"
        else
            break
        fi
    done
    if [[ -n $helping ]]; then
        _tessaloon_tiles_words "${_tessaloon_tiles_subcommands[$command]}" "$cur"
        return
    fi
    # "--to=" is split at the '=' where '=' breaks words, and stays one word where it does not.
    local prefix=""
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    fi
    if [[ -v "_tessaloon_tiles_values[$command $prev]" ]]; then
        local values=${_tessaloon_tiles_values[$command $prev]}
        if [[ $values == "$_tessaloon_tiles_file" ]]; then
            _tessaloon_tiles_files "$cur"
        else
            _tessaloon_tiles_words "$values" "$cur"
        fi
        [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
        return
    fi
    if [[ $cur == -* ]]; then
        _tessaloon_tiles_words "${_tessaloon_tiles_options[$command]}" "$cur"
    elif [[ -v "_tessaloon_tiles_subcommands[$command]" ]]; then
        _tessaloon_tiles_words "${_tessaloon_tiles_subcommands[$command]}" "$cur"
    else
        _tessaloon_tiles_files "$cur"
    fi
}

complete -F _tessaloon_tiles tessaloon-tiles
)";

// The space goes only between words, so a list never starts with one. The bash function finds a
// subcommand by searching the list for the word with a space on either side, which relies on this
// form.
std::string joined(const std::string& words, std::string_view word) {
    return words.empty() ? std::string(word) : words + " " + std::string(word);
}

// One line of a bash array literal. Nothing is escaped, so neither key nor value may hold a
// character that is special inside double quotes, such as a quote, a dollar sign or a backtick.
std::string entry(std::string_view key, const std::string& value) {
    return "    [\"" + std::string(key) + "\"]=\"" + value + "\"\n";
}

// The words that may follow an option: choices a and b give "a b". A number gives an empty string,
// which still matters to the caller.
std::string option_values(const Option& option) {
    switch (option.kind) {
    case ValueKind::choice: {
        std::string words;
        for (const std::string_view choice : option.choices) words = joined(words, choice);
        return words;
    }
    // A marker rather than a word to offer: the bash function compares the whole value with it and
    // lists file names on a match.
    case ValueKind::file: return std::string(kFileValue);
    case ValueKind::number:
    case ValueKind::none: break;
    }
    return {};
}

// Each string gathers the lines of one array literal. Bash finds them by key, so the order in
// which they are appended does not matter.
struct Tables {
    std::string subcommands;
    std::string options;
    std::string values;
};

// Each table's keys are command lines as typed: "tessaloon-tiles patch make".
std::string command_key(const Command& command) { return std::string(kProgramName) + " " + std::string(command.name); }

// Declared ahead because the two functions are mutually recursive: a command with subcommands is
// itself a group.
void add_group(Tables& tables, const std::string& key, std::span<const Command* const> commands);

// The key comes from the command's own name, not from the group that led here, so a subcommand's
// name must include its parent's word, as "patch make" does.
void add_command(Tables& tables, const Command& command) {
    const std::string key = command_key(command);
    if (!command.subcommands.empty()) {
        add_group(tables, key, command.subcommands);
        // For a group only the help option is offered; the return leaves its declared options out
        // of the tables.
        tables.options += entry(key, std::string(kHelpOption.name));
        return;
    }
    std::string names;
    for (const Option& option : command.options) {
        names = joined(names, option.name);
        // A switch gets no entry, so the word after it completes as usual. A number gets one with
        // an empty value: the key then exists, and the function offers nothing instead of falling
        // through to file names.
        if (option.kind != ValueKind::none)
            tables.values += entry(key + " " + std::string(option.name), option_values(option));
    }
    tables.options += entry(key, joined(names, kHelpOption.name));
}

// Members are listed by the word typed at this level, while their own entries are keyed by the
// full command line. The bash walk needs both: it finds the word in this list, then appends it to
// the key.
void add_group(Tables& tables, const std::string& key, std::span<const Command* const> commands) {
    std::string words;
    for (const Command* command : commands) {
        words = joined(words, command_word(*command));
        add_command(tables, *command);
    }
    tables.subcommands += entry(key, words);
}

}  // namespace

// The program is handled as the outermost group, under its bare name, which is the key the bash
// function starts from before it reads any word.
std::string bash_completion_script(std::span<const Command* const> commands) {
    Tables tables;
    const std::string program(kProgramName);
    add_group(tables, program, commands);
    std::string names;
    for (const Option& option : program_options()) names = joined(names, option.name);
    tables.options += entry(program, joined(names, kHelpOption.name));
    // The program name, help word and file marker go out as shell variables, so the function
    // compares with the same values the tables were built from. The -g keeps the arrays global
    // when the script is sourced inside a shell function, where a plain declare would make them
    // local and lose them on return.
    return "# bash completion for tessaloon-tiles, as 'tessaloon-tiles completion' writes it\n\n"
           "_tessaloon_tiles_program=" +
           program + "\n_tessaloon_tiles_help=" + std::string(kHelpCommand.name) +
           "\n_tessaloon_tiles_file=" + std::string(kFileValue) +
           "\n"
           "declare -gA _tessaloon_tiles_subcommands=(\n" +
           tables.subcommands + ")\ndeclare -gA _tessaloon_tiles_options=(\n" + tables.options +
           ")\ndeclare -gA _tessaloon_tiles_values=(\n" + tables.values + ")\n" + std::string(kCompletionFunction);
}

}  // namespace tessaloon::cli
