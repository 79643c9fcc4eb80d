// options: parsing the command line with getopt_long.
#include "options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "warnings.h"

// Turns the command line into an Options value, or into a one-line message about the first mistake
// met. parse_options loops over getopt_long: the option table maps each long spelling to a code,
// the switch stores that option's value, and the operand is read once the loop ends. Values go
// straight into the caller's Options, so those stored before a mistake stay there when a message
// comes back. The help text sits apart as one constant, which has to be kept in step with the
// option table by hand.
const char* const kUsageText =
    "Usage: kivra [OPTION]... [DIRECTORY]\n"
    "Writes cross-linked HTML pages from the documentation comments of the C\n"
    "source tree in DIRECTORY (by default the current directory).\n"
    "\n"
    "  -o, --output=DIR  write the pages into DIR, made if missing (by default\n"
    "                    the current directory)\n"
    "  -q, --quiet       print no banner and no progress lines, only warnings and\n"
    "                    errors\n"
    "  -j, --jobs=N      scan with N threads (by default one per hardware thread)\n"
    "      --comments=FORM[,FORM]...  read comments of these forms, each comment\n"
    "                    by the first form whose shape it has: kivra (the\n"
    "                    default), kernel-doc, doxygen; with kernel-doc or\n"
    "                    doxygen every .c and .h file is read\n"
    "      --json=FILE   also write every documented object and page text as\n"
    "                    JSON into FILE (- for standard output, instead of the\n"
    "                    banner)\n"
    "  -t, --theme=NAME  write the pages in the theme NAME: classic (the default,\n"
    "                    HTML 4.01 pages) or modern (HTML5 pages with light and\n"
    "                    dark colours, an A-Z index and a search page; its own\n"
    "                    files go into _kivra/)\n"
    "      --title=TEXT  the project's name that the modern pages show (by\n"
    "                    default the name of the documented directory)\n"
    "  -W CLASS, -Wno-CLASS  print, or don't print, the warnings of CLASS; -Wall\n"
    "                    every class, -Wnone none (classes: kivra(1))\n"
    "  -Werror           fail the run (status 1) when it printed a warning\n"
    "      --baseline=FILE  don't print the warnings that FILE lists (a standard\n"
    "                    error of an earlier run), whatever their line numbers\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "Layout: X.h is the header of module X; X.c beside it and the .c files of a\n"
    "directory X/ beside it belong to module X too. A directory D that holds D/D.h\n"
    "is library D. Names that begin with \".\" are ignored.\n"
    "Comments: /** text */ documents the declaration after it (a function, a\n"
    "typedef, a #define or an extern global); a text that begins with \"!\" has a\n"
    "summary line; /**tag1,tag2 text */ adds tags. The tags mainpage, library and\n"
    "module put the text on that page; _top_ lifts an object to the head of its\n"
    "tag pages.\n"
    "Environment: SOURCE_DATE_EPOCH, a count of seconds, is the time every page\n"
    "footer shows, in UTC.\n"
    "\n"
    "Exit status: 0 done; 1 an error, with a message (a module file that can't\n"
    "be opened among them); 2 a usage error, or a module file that opens but\n"
    "can't be scanned.\n"
    "Manual page: kivra(1).\n";

namespace {

// Codes start at 256, above any char value, so that an option with no short letter can't collide
// with one such as 'h' in the switch.
enum LongOnly { kVersion = 256, kJson, kComments, kTitle, kBaseline };

// An option with a short letter gives that letter as its code, so both spellings reach the same
// case. getopt_long finds the end of the table by the all-zero entry, which must stay last.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, kVersion},
    {"output", required_argument, nullptr, 'o'}, {"quiet", no_argument, nullptr, 'q'},
    {"jobs", required_argument, nullptr, 'j'},   {"json", required_argument, nullptr, kJson},
    {"theme", required_argument, nullptr, 't'},  {"title", required_argument, nullptr, kTitle},
    {"comments", required_argument, nullptr, kComments},
    {"baseline", required_argument, nullptr, kBaseline},
    {nullptr, 0, nullptr, 0},
};

// The long option that `arg` ("--name" or "--name=value") names.
std::string long_name(const char* arg) {
  std::string name(arg);
  // Without a "=", find gives npos and substr keeps the whole text; "--jobs=4" becomes "--jobs".
  return name.substr(0, name.find('='));
}

std::string short_name(int opt) { return std::string(1, char(opt)); }

}  // namespace

// Returns nullopt on success and the message otherwise. A repeated option overrides its earlier
// value, except -W, whose switches pile up in order.
std::optional<std::string> parse_options(int argc, char** argv, Options* options) {
  optind = 0;  // a fresh scan of the arguments
  opterr = 0;  // the messages are ours
  for (;;) {
    // The leading ":" in the short options makes a missing argument come back as ':' instead of
    // '?', which gives it a message of its own.
    int opt = getopt_long(argc, argv, ":ho:qj:t:W:", kLongOptions, nullptr);
    if (opt == -1) break;
    const char* arg = argv[optind - 1];
    bool is_long = std::strncmp(arg, "--", 2) == 0;
    switch (opt) {
      case 'h':
        // Parsing goes on after this, so a later mistake is still reported, and the last of --help
        // and --version wins.
        options->action = Options::Action::kHelp;
        break;
      case kVersion:
        options->action = Options::Action::kVersion;
        break;
      case 'o':
        options->output = optarg;
        break;
      case 'q':
        options->quiet = true;
        break;
      case kJson:
        options->json = optarg;
        break;
      case 't':
        options->theme = optarg;
        break;
      case kTitle:
        options->title = optarg;
        break;
      case kComments: {
        // A later --comments replaces the whole earlier list instead of adding to it.
        options->comments.clear();
        std::string_view list = optarg;
        for (;;) {
          size_t comma = list.find(',');
          // The piece is stored before the test for a comma, so the last one isn't lost:
          // "kernel-doc,kivra" gives two names in that order. Names aren't checked here, and an
          // empty piece is stored as an empty name.
          options->comments.emplace_back(list.substr(0, comma));
          if (comma == std::string_view::npos) break;
          list.remove_prefix(comma + 1);
        }
        break;
      }
      case 'W': {
        std::string name = optarg;
        if (!is_warning_switch(name)) return "invalid warning option: '-W" + name + "'";
        // Only these two names touch the flag, the later one winning; they join the list of
        // switches as well.
        if (name == "error" || name == "no-error") options->warnings_as_errors = name == "error";
        options->warning_switches.push_back(std::move(name));
        break;
      }
      case kBaseline:
        options->baseline = optarg;
        break;
      case 'j': {
        char* end = nullptr;
        // strtoul sets errno on overflow but never clears it, so an old value would look like a
        // failure.
        errno = 0;
        unsigned long n = std::strtoul(optarg, &end, 10);
        // The first character must be a digit because strtoul also takes blanks and a sign, and
        // would wrap "-1" to a huge number. The test of *end turns down "4x".
        if (optarg[0] < '0' || optarg[0] > '9' || *end != 0 || errno != 0 || n == 0 ||
            n > kMaxJobs)
          return "invalid number of jobs: '" + std::string(optarg) + "' (1 to " +
                 std::to_string(kMaxJobs) + ")";
        options->jobs = unsigned(n);
        break;
      }
      case ':':
        if (is_long) return "option '" + long_name(arg) + "' requires an argument";
        return "option requires an argument -- '" + short_name(optopt) + "'";
      default:
        // optopt is 0 for a long name that getopt_long can't resolve; otherwise it holds the code
        // of the option at fault.
        if (optopt == 0) return "unrecognized option '" + std::string(arg) + "'";
        if (is_long) return "option '" + long_name(arg) + "' doesn't allow an argument";
        return "invalid option -- '" + short_name(optopt) + "'";
    }
  }
  // GNU getopt_long moves operands behind the options, so "src -q" works like "-q src". With no
  // operand, directory keeps the caller's value.
  if (optind < argc) options->directory = argv[optind++];
  if (optind < argc) return "extra operand '" + std::string(argv[optind]) + "'";
  return std::nullopt;
}
