// driver: the command line, the checks before anything is written, then the
// phases of the run in their order: collect, tag pages, module pages,
// library pages, main page.
#include "driver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "c_form.h"
#include "collect.h"
#include "json_out.h"
#include "options.h"
#include "product.h"
#include "site.h"
#include "source_links.h"
#include "warnings.h"

namespace {

void print_banner() {
  std::string banner;
  banner += "KIVRA ";
  banner += kBannerVersion;
  banner += "\nCopyright (C) 2026 the KIVRA developers\n"
            "Writes cross-linked HTML pages from the documentation comments of a C source tree.\n"
            "usage: kivra [directory]\n"
            "Pages are written into the current directory.\n";
  banner += kHomePageUrl;
  banner += "\n";
  std::puts(banner.c_str());
  // Shown before anything else, also when standard output is a pipe.
  std::fflush(stdout);
}

RunError system_error(const std::string& what, int error) {
  return {"kivra: " + what + ": " + std::strerror(error) + "\n", 1};
}

// The root path of the walk: "." without a directory, the directory itself
// when it is absolute, "./" and the directory otherwise.
std::optional<RunError> root_path(const Options& options, std::string* root) {
  if (!options.directory) {
    root->assign(1, '.');
  } else if (options.directory->size() > kMaxArgument) {
    return RunError{"kivra: directory argument too long: at most " +
                        std::to_string(kMaxArgument) + " characters\n",
                    1};
  } else if (options.directory->starts_with('/')) {
    *root = *options.directory;
  } else {
    root->assign("./");
    root->append(*options.directory);
  }
  // The tree must be a directory that can be listed.
  const std::string shown = options.directory.value_or(".");
  DIR* listing = opendir(root->c_str());
  if (!listing) return system_error(shown, errno);
  closedir(listing);
  return std::nullopt;
}

// The footer time that SOURCE_DATE_EPOCH fixes, if it is set.
std::optional<RunError> fixed_time(std::optional<std::time_t>* when) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (!value) return std::nullopt;
  bool digits = *value != 0 && std::strspn(value, "0123456789") == std::strlen(value);
  errno = 0;
  unsigned long long seconds = digits ? std::strtoull(value, nullptr, 10) : 0;
  std::time_t t = std::time_t(seconds);
  std::tm parts;
  if (!digits || errno != 0 || std::time_t(seconds) < 0 ||
      static_cast<unsigned long long>(t) != seconds || !gmtime_r(&t, &parts) ||
      parts.tm_year + 1900 > 9999)
    return RunError{"kivra: SOURCE_DATE_EPOCH: not a count of seconds since 1970: '" +
                        std::string(value) + "'\n",
                    1};
  *when = t;
  return std::nullopt;
}

// Makes the output directory with its parents when it is missing.
std::optional<RunError> make_output_dir(const std::string& dir) {
  if (dir.empty()) return system_error(dir, ENOENT);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return RunError{"kivra: " + dir + ": " + error.message() + "\n", 1};
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return system_error(dir, errno);
  if (!S_ISDIR(st.st_mode)) return system_error(dir, ENOTDIR);
  return std::nullopt;
}

// What the run prints of its warnings: the classes of the chosen forms
// and the -W switches, the layout, the baseline.
std::optional<RunError> warning_setup(const Options& options,
                                      const std::vector<const CommentForm*>& chosen,
                                      bool only_default, WarningSettings* settings) {
  std::vector<std::string> forms;
  for (const CommentForm* form : chosen) forms.emplace_back(form->name);
  settings->enabled = enabled_warning_classes(forms, options.warning_switches);
  settings->classed = !only_default || !options.warning_switches.empty() || options.baseline;
  settings->as_errors = options.warnings_as_errors;
  if (options.baseline) {
    settings->baseline.emplace();
    if (auto error = Baseline::read(*options.baseline, &*settings->baseline)) return error;
  }
  return std::nullopt;
}

// The name of the documented directory, for the pages that show the
// project's name: the last component of its real path.
std::string project_name(const std::string& root) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(root, error);
  if (error) real = std::filesystem::path(root).lexically_normal();
  std::string name = real.filename().string();
  if (name.empty() || name == ".") name = real.parent_path().filename().string();
  return name.empty() ? "kivra" : name;
}

// Where the model of a finished run stays until the process ends.
RunModel* kept_model = nullptr;

// The most bytes of JSON made beside the pages, and the most pieces it is
// made in.
constexpr size_t kJsonBesidePages = size_t(4) << 20;
constexpr size_t kJsonPieces = 4;

int fail(const RunError& error) {
  std::fputs(error.message.c_str(), stderr);
  return error.status;
}

}  // namespace

int kivra_main(int argc, char** argv, const FormTable& table) {
  Options options;
  if (auto wrong = parse_options(argc, argv, &options)) {
    std::fprintf(stderr, "kivra: %s\nTry 'kivra --help'.\n", wrong->c_str());
    return 2;
  }
  if (options.action == Options::Action::kHelp) {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  if (options.action == Options::Action::kVersion) {
    std::printf("kivra %s\nCopyright (C) 2026 the KIVRA developers\n", kFooterVersion);
    return 0;
  }
  std::unique_ptr<Theme> theme = make_theme(options.theme.value_or("classic"));
  if (!theme) {
    std::fprintf(stderr, "kivra: unknown theme '%s' (classic or modern)\nTry 'kivra --help'.\n",
                 options.theme->c_str());
    return 2;
  }

  // The chosen forms, each once, in the order given.
  std::vector<const CommentForm*> chosen;
  if (options.comments.empty()) chosen.push_back(&table.forms.front());
  for (const std::string& name : options.comments) {
    const CommentForm* form = find_form(table.forms, name);
    if (!form) {
      std::string known;
      for (const CommentForm& f : table.forms) known += (known.empty() ? "" : ", ") + std::string(f.name);
      std::fprintf(stderr, "kivra: invalid comment form: '%s' (%s)\nTry 'kivra --help'.\n",
                   name.c_str(), known.c_str());
      return 2;
    }
    if (std::find(chosen.begin(), chosen.end(), form) == chosen.end()) chosen.push_back(form);
  }

  // The default form alone has a scanner of its own and prints warnings as
  // it always did; any other choice is read by the scanner of several
  // forms, with the chosen forms' readers.
  const bool only_default = chosen.size() == 1 && chosen.front() == &table.forms.front();

  // Nothing is written before these checks pass.
  WarningSettings warning_settings;
  if (auto error = warning_setup(options, chosen, only_default, &warning_settings)) return fail(*error);
  std::string root;
  if (auto error = root_path(options, &root)) return fail(*error);
  std::optional<std::time_t> when;
  if (auto error = fixed_time(&when)) return fail(*error);
  if (options.output)
    if (auto error = make_output_dir(*options.output)) return fail(*error);

  // The banner is progress too; the model as JSON on standard output
  // takes its place.
  const bool json_to_stdout = options.json && *options.json == "-";
  if (!options.quiet && !json_to_stdout) print_banner();

  SourceLinks links;
  if (options.output && !root.starts_with('/')) links = SourceLinks(root, *options.output);
  CollectOptions collecting;
  collecting.jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // The listings come from a few readers ahead of the walk: more would
  // only take cores from the scans.
  collecting.readers = std::min(collecting.jobs, 4u);
  collecting.progress = options.quiet ? nullptr : stderr;
  CReaders readers;
  if (only_default) {
    collecting.rules = chosen.front()->rules;
  } else {
    collecting.rules = table.several;
    for (const CommentForm* form : chosen) {
      readers.readers.push_back(form->reader);
      collecting.every_file = collecting.every_file || form->every_file;
    }
    collecting.form_readers = &readers;
  }
  WarningReport report(std::move(warning_settings), stderr);
  collecting.warnings = &report;

  // The threads of the walk and the scan write the pages after it.
  ThreadPool pool;
  collecting.pool = &pool;
  auto owned_model = std::make_unique<RunModel>();
  RunModel& model = *owned_model;
  if (auto error = collect(root, collecting, &model)) return fail(*error);

  // With threads to spare, a JSON model of a few megabytes is made while
  // the pages are written, up to the warnings that writing them can add,
  // and written after them as before; a larger one is given up and made
  // after them, as it is with one job. It is made in a few pieces side by
  // side, on threads of the pool idle since the scan, at once.
  std::vector<std::optional<std::string>> json_pieces;
  // However the run ends, the tasks of the pool, the JSON model's among
  // them, are done before what they use goes.
  struct PoolWaited {
    ThreadPool& pool;
    ~PoolWaited() { pool.wait(); }
  } pool_waited{pool};
  if (options.json && collecting.jobs > 1) {
    json_pieces.resize(std::min<size_t>(collecting.jobs, kJsonPieces));
    for (size_t k = 0; k < json_pieces.size(); ++k)
      pool.start([&, k] {
        const size_t pieces = json_pieces.size();
        try {
          json_pieces[k] = model_json_body_piece(model, k, pieces, kJsonBesidePages / pieces);
        } catch (const std::bad_alloc&) {
          // Made after the pages instead, where memory allows.
          json_pieces[k].reset();
        }
      });
  }

  SiteOptions site;
  site.store.dir = options.output.value_or("");
  site.store.progress = options.quiet ? nullptr : stderr;
  site.store.mode = new_file_mode();
  site.store.report = &report;
  site.jobs = collecting.jobs;
  site.pool = &pool;
  // Where every file counts, no page replaces another.
  site.plan.unique_pages = collecting.every_file;
  site.info.source_href = [&links](const std::string& path) { return links.href(path); };
  site.info.fixed_time = when;
  site.info.title = options.title ? *options.title : project_name(root);
  {
    // A page being stored when a signal ends the run leaves no temporary
    // file behind.
    PendingPageCleanup cleanup;
    if (auto error = write_site(model, *theme, site)) return fail(*error);
  }
  // The threads end beside the rest of the run, where joining them took a
  // part of a small one; the JSON model's task has ended by then.
  pool.let_go();
  if (options.json) {
    // The plain layout's model keeps the shape it always had.
    const auto* warnings = report.classed() ? &report.reported() : nullptr;
    std::vector<std::string> body;
    for (std::optional<std::string>& piece : json_pieces) {
      if (!piece) break;
      body.push_back(std::move(*piece));
    }
    const bool made = !json_pieces.empty() && body.size() == json_pieces.size();
    if (auto error = write_json(model, *options.json, warnings, made ? &body : nullptr))
      return fail(*error);
  }
  // The model outlives the run: the exit frees its hundreds of thousands
  // of values at once, where their destructors took a tenth of a run.
  kept_model = owned_model.release();
  return report.finish();
}
