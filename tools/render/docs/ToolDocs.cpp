// SPDX-License-Identifier: ISC
#include "ToolDocs.h"

#include <vector>

#include "Commands.h"
#include "OptionTable.h"

#ifdef VODRIN_HAVE_VALIDATE
#include "ValidateCommand.h"
#endif

namespace vodrin::render {

namespace {

// Text as roff shows it: backslashes and minus signs escaped, and no line
// starting with a control character.
std::string roff(const std::string& text) {
    std::string out;
    // The first character counts as the start of a line, because callers also place this text
    // right after a newline.
    bool lineStart = true;
    for (char c : text) {
        // A dot or apostrophe there would be read as a roff request. "\&" prints nothing and makes
        // it ordinary text, so it does no harm when the text lands in the middle of a line.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\\\";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// An option's help as one paragraph: its continuation lines joined.
std::string paragraph(const char* help) {
    // The help must not be null, as a std::string cannot be built from it; addOptionEntries skips
    // such entries first.
    std::string text = help;
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

std::string version() {
    std::string text = versionText();
    // "vodrin-render unknown" becomes "unknown". Without a space, find returns npos, and npos + 1
    // wraps to 0, so the whole text is kept.
    text = text.substr(text.find(' ') + 1);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Empty in a build without the validator; the manual page then leaves out its sentence on groups,
// and the completion of --only offers nothing.
std::vector<std::string> groupNames() {
#ifdef VODRIN_HAVE_VALIDATE
    return vodrin::validate::checkGroupNames();
#else
    return {};
#endif
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// Appends one tagged paragraph per option: .TP makes the next line the tag and the text after it
// the indented body.
void addOptionEntries(std::string& page, const OptionTable& table) {
    for (const OptionEntry& option : table) {
        // An entry without help is known to the scanner but kept out of the documentation, like
        // bench's --save-chunk, which is listed only to be refused.
        if (option.help == nullptr) continue;
        page += ".TP\n";
        if (option.shortName != nullptr) page += "\\fB" + roff(option.shortName) + "\\fR, ";
        // Unlike the short name, the long one is used without a null test, so every entry with
        // help needs one. For bench's rate the tag reads "-r, --rate HZ", names in bold and the
        // value in italics.
        page += "\\fB" + roff(option.longName) + "\\fR";
        if (option.valueName != nullptr) page += " \\fI" + roff(option.valueName) + "\\fR";
        page += "\n" + roff(paragraph(option.help)) + "\n";
    }
}

}  // namespace

// Only text from the tables goes through roff(). The literals here are already roff, with their
// own requests, font changes and escaped hyphens, and escaping them again would print those as
// plain text.
std::string manPage() {
    std::string page = ".TH VODRIN\\-RENDER 1 \"\" \"vodrin-render " + roff(version()) +
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "vodrin\\-render \\- render audio through, inspect, picture and validate "
                       "VST 2.4 plug-ins\n"
                       ".SH SYNOPSIS\n";
    // The first pass over the table gives each command a synopsis: its name in bold on one line,
    // its arguments on the next, and .br to keep the following command from being filled into the
    // same line.
    for (const Subcommand& command : subcommands())
        page +=
            ".B vodrin\\-render " + roff(command.name) + "\n" + roff(command.synopsis) + "\n.br\n";
    page += ".SH DESCRIPTION\n"
            "\\fBvodrin\\-render\\fR is a command-line host for Linux: it loads a VST 2.4 "
            "plug-in (.so) and renders audio files through it, prints what it says about "
            "itself, draws its editor and its frequency response, times it and checks it "
            "against the plug-in interface.\n"
            ".PP\n"
            "Run bare, it prints its usage and does nothing. Options may come before or "
            "after the command word; each takes \\fB\\-\\-opt value\\fR and "
            "\\fB\\-\\-opt=value\\fR, short ones \\fB\\-o value\\fR and \\fB\\-ovalue\\fR. An "
            "option that takes one value may be given once. Status lines go to standard "
            "error, what a command produces (info, params, chunk, bench, validate) to "
            "standard output. When no command is named, \\fBrender\\fR runs.\n"
            ".SH COMMANDS\n";
    for (const Subcommand& command : subcommands()) {
        // The heading is quoted, so a double quote inside a synopsis would end it early.
        page += ".SS \"" + roff(command.name) + " " + roff(command.synopsis) + "\"\n" +
                roff(command.summary) + ".\n";
        // The name is a C string; wrapping it in std::string compares the characters and not the
        // pointers.
        if (std::string(command.name) == "validate" && !groupNames().empty())
            page += "The groups of checks: " + roff(joined(groupNames())) + ".\n";
        if (command.options != nullptr) addOptionEntries(page, command.options());
    }
    // Between .nf and .fi roff keeps line breaks, so each example stays on its own line.
    page += ".SH EXIT STATUS\n"
            "0 done (for validate: nothing failed), 1 failed (a file, the plug-in, or a "
            "check), 2 wrong command line (unknown command, option or parameter, a bad "
            "value, a file clash).\n"
            ".SH EXAMPLES\n"
            ".nf\n"
            "vodrin\\-render demo ~/.vst/vodrin\\-filter.so\n"
            "vodrin\\-render render plugin.so in.wav \\-o out.flac \\-\\-bits 24 "
            "\\-\\-param \"EQ Gain=3 dB\"\n"
            "vodrin\\-render response plugin.so \\-o response.svg\n"
            "vodrin\\-render validate plugin.so \\-\\-only state,threads\n"
            ".fi\n";
    return page;
}

// Collects three lists from the command tables and splices them into an otherwise fixed bash
// script: the command names, the options that take a value, and one case branch per command with
// its options.
std::string bashCompletion() {
    std::string commands, valued, perCommand;
    for (const Subcommand& command : subcommands()) {
        commands += (commands.empty() ? "" : " ") + std::string(command.name);
        std::string options;
        if (command.options != nullptr)
            for (const OptionEntry& option : command.options()) {
                // Options without help are not offered, though the tool may still recognise them.
                if (option.help == nullptr) continue;
                if (option.shortName != nullptr) options += std::string(option.shortName) + " ";
                options += std::string(option.longName) + " ";
                if (option.valueName == nullptr) continue;
                // Each name is stored with a space on both sides, so a search for " -p " cannot
                // hit the inside of "--param". The search also keeps an option shared by several
                // commands from being added twice. The null test comes first because not every
                // option has a short name.
                for (const char* name : {option.shortName, option.longName})
                    if (name != nullptr &&
                        valued.find(std::string(" ") + name + " ") == std::string::npos)
                        valued += std::string(" ") + name + " ";
            }
        // Drops the trailing space. A command without a table leaves the string empty, where
        // pop_back would be undefined.
        if (!options.empty()) options.pop_back();
        // The names end up between double quotes in the script, so an option name must hold no
        // quote, dollar sign or backquote.
        perCommand += "    " + std::string(command.name) + ") options=\"" + options + "\" ;;\n";
    }
    // The script finds the command as commandWordIndex does: it skips options, and the word after
    // those in `valued`, then looks at the first other word only. Without a command it offers
    // render's options, as render is what the tool would run. Parameter names come from running
    // "vodrin-render params", and the sed pattern relies on lines of the form param N: name="..."
    // label=, so a change to that output must be made here too. For --only, "state,th" keeps
    // "state," as a prefix and completes "th".
    return "# SPDX-License-Identifier: ISC\n"
           "# bash completion for vodrin-render, made from its option tables.\n"
           "\n"
           "_vodrin_render_words() {\n"
           "    local IFS=$'\\n'\n"
           "    COMPREPLY=($(compgen -W \"$1\" -- \"$2\"))\n"
           "}\n"
           "\n"
           "# The parameter names of the plug-in named so far (-p or a plug-in word),\n"
           "# asked of the tool itself; nothing when none is named or it takes too long.\n"
           "_vodrin_render_parameters() {\n"
           "    local plugin=\"\" i word\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case $word in\n"
           "        -p | --plugin) plugin=${COMP_WORDS[i + 1]} ;;\n"
           "        --plugin=*) plugin=${word#--plugin=} ;;\n"
           "        -p?*) plugin=${word#-p} ;;\n"
           "        *.so | *.vst3 | *.vst3/ | *.lv2 | *.lv2/ | *.clap) [[ -z $plugin ]] && "
           "plugin=$word ;;\n"
           "        esac\n"
           "    done\n"
           "    plugin=${plugin/#\\~/$HOME}\n"
           "    [[ -n $plugin && -e $plugin ]] || return\n"
           "    timeout 5 vodrin-render params -- \"$plugin\" 2>/dev/null |\n"
           "        sed -n 's/^param [0-9]*: name=\"\\(.*\\)\" label=.*/\\1/p'\n"
           "}\n"
           "\n"
           "_vodrin_render() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    local commands=\"" +
           commands +
           "\"\n"
           "    local valued=\"" +
           valued +
           "\"\n"
           "    local command=\"\" i word\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        if [[ $word == -* ]]; then\n"
           "            [[ $valued == *\" $word \"* ]] && ((i++))\n"
           "            continue\n"
           "        fi\n"
           "        [[ \" $commands \" == *\" $word \"* ]] && command=$word\n"
           "        break\n"
           "    done\n"
           "    case $prev in\n"
           "    --only)\n"
           "        local groups=\"" +
           joined(groupNames()) +
           "\" head=\"\"\n"
           "        [[ $cur == *,* ]] && head=${cur%,*},\n"
           "        local IFS=' '\n"
           "        COMPREPLY=($(compgen -P \"$head\" -W \"$groups\" -- \"${cur##*,}\"))\n"
           "        return ;;\n"
           "    --param | --setting)\n"
           "        local names name\n"
           "        names=$(_vodrin_render_parameters)\n"
           "        COMPREPLY=()\n"
           "        while IFS= read -r name; do\n"
           "            [[ -n $name && \"$name=\" == \"${cur//\\\\/}\"* ]] && "
           "COMPREPLY+=(\"$(printf '%q' \"$name\")=\")\n"
           "        done <<<\"$names\"\n"
           "        compopt -o nospace 2>/dev/null\n"
           "        return ;;\n"
           "    help)\n"
           "        _vodrin_render_words \"${commands// /$'\\n'}\" \"$cur\"\n"
           "        return ;;\n"
           "    esac\n"
           "    if [[ $valued == *\" $prev \"* ]]; then\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        return\n"
           "    fi\n"
           "    local options=\"\"\n"
           "    case ${command:-render} in\n" +
           perCommand +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        _vodrin_render_words \"${options// /$'\\n'}\" \"$cur\"\n"
           "    elif [[ -z $command ]]; then\n"
           "        _vodrin_render_words \"${commands// /$'\\n'}\" \"$cur\"\n"
           "        COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
           "        compopt -o filenames 2>/dev/null\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "        compopt -o filenames 2>/dev/null\n"
           "    fi\n"
           "}\n"
           "complete -F _vodrin_render vodrin-render\n";
}

}  // namespace vodrin::render
