#!/usr/bin/env python3
"""kerneldoc_compare: kivra's kernel-doc reading of a tree beside the kernel's
own scripts/kernel-doc.

usage: kerneldoc_compare.py [--tree DIR] [--cache DIR] [--jobs N] [--batch N]
                            [--show N] [--log FILE] KIVRA_JSON

KIVRA_JSON is kivra's --json output for the tree (run inside the tree with no
argument, so that its file names are relative to the tree's root):
  {"objects": [{"file", "line", "kind", "name", "params": [{"name"}],
                "members": [{"name"}]}, ...],
   "warnings": [{"file", "line", "class", "text"}, ...]}
--log FILE is what kivra printed on standard error in that run: its
"FILE:LINE: warning: TEXT [-WCLASS]" lines are its warnings (used when the
JSON has none), and its "file: PATH" progress lines the files it read; only
those files of kernel-doc's are compared then.

scripts/kernel-doc runs over every .c and .h file of the tree that holds a
"/**", a batch of files to a process, several processes side by side: once
as "-rst -enable-lineno" (the items, their lines, the warnings kernel-doc
always gives) and once as "-man -v" (the parameter and member names it
read, and the warnings of its verbose mode; this kernel-doc has no -Wall,
-v is what turns on its further checks). Its results are cached in the
--cache directory, one file a batch, so that a rerun reads them back.

Printed: items (file, kind, name) of kernel-doc that kivra found and of
kivra that kernel-doc confirms, in %; for the common items, how many have
the same described parameters or members; for each warning class both
give, the agreement each way by (file, line, class, name); the same with
the warnings set apart that come of source kernel-doc misreads (a comment
right after another, a tag declared without a body, a typedef of a named
type, a preprocessor line before a declaration or inside an enum, a
tracepoint's comment that names trace_NAME) or that kivra reads more
strictly (a field named with no text), each such class with its count;
and the counts of each remaining class of difference. --threads N names
the thread count of kivra's run.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

MARK = "KIVRAFILEMARK"
# kernel-doc counts the lines of every file after the first of its command
# line one too many (it sets the line counter of the file it read last
# before reading the next one); each file here comes after a marker.
LINE_SHIFT = 1
MARK_TEXT = "/**\n * DOC: %s\n */\n" % MARK


def source_files(tree):
    """The .c and .h files of the tree that hold a "/**", sorted."""
    found = []
    for top, dirs, files in os.walk(tree):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if not (name.endswith(".c") or name.endswith(".h")):
                continue
            path = os.path.join(top, name)
            if not os.path.isfile(path) or os.path.islink(path):
                continue
            try:
                with open(path, "rb") as f:
                    if b"/**" not in f.read():
                        continue
            except OSError:
                continue
            found.append(os.path.relpath(path, tree))
    return found


# --- reading kernel-doc's output -------------------------------------------

WARNING_RE = re.compile(r"^(.*?):(\d+): (warning|error): (.*)$")
KIVRA_WARNING_RE = re.compile(r"^(.*?):(\d+): warning: (.*) \[-W([a-z-]+)\]$")


def kivra_log(path):
    """The files kivra read and its warnings, from its standard error."""
    files = set()
    warnings = []
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("file: "):
                files.add(os.path.normpath(line[6:]))
                continue
            m = KIVRA_WARNING_RE.match(line)
            if m:
                warnings.append({"file": m.group(1), "line": int(m.group(2)),
                                 "class": m.group(4), "text": m.group(3)})
    return files, warnings


def split_by_marks(text, mark_re, count):
    """The text between the marker items, one piece per file; None when the
    markers do not come out as many as there are files."""
    pieces = mark_re.split(text)
    # One marker before each file and one after the last.
    if len(pieces) != count + 2:
        return None
    return pieces[1:-1]


RST_MARK = re.compile(r"^\.\. _%s:\n\n\*\*%s\*\*\n\n(?:\.\. LINENO \d+\n)?\n?" % (MARK, MARK), re.M)
RST_ITEM = re.compile(r"^\.\. c:(function|macro|struct|union|enum|type):: (.*)$")
RST_DOC = re.compile(r"^\.\. _(.*):$")


def rst_items(text):
    """(kind, name, line) of each item of kernel-doc's -rst output of one
    file; line is that of the comment's "/**"."""
    items = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        m = RST_ITEM.match(line)
        lineno = 0
        if m:
            kind, rest = m.group(1), m.group(2)
            # The LINENO after the directive is the line after the "/**".
            for j in range(i + 1, min(i + 6, len(lines))):
                n = re.match(r"^\.\. LINENO (\d+)$", lines[j])
                if n:
                    lineno = int(n.group(1)) - 1
                    break
            if kind == "function":
                n = re.search(r"(\w+) \(", rest)
                name = n.group(1) if n else rest
            else:
                name = rest.strip()
            if kind == "macro":
                # A typedef of a function type comes out as a macro.
                following = "\n".join(lines[i + 1:i + 6])
                kind = "typedef" if "**Typedef**" in following else "function"
            elif kind == "type":
                kind = "typedef"
            items.append((kind, name, lineno))
        else:
            m = RST_DOC.match(line)
            if m and i + 2 < len(lines) and lines[i + 2] == "**%s**" % m.group(1):
                for j in range(i + 3, min(i + 6, len(lines))):
                    n = re.match(r"^\.\. LINENO (\d+)$", lines[j])
                    if n:
                        lineno = int(n.group(1)) - 1
                        break
                items.append(("doc", m.group(1), lineno))
        i += 1
    return items


MAN_MARK = re.compile(r'^\.TH "Kernel API" 9 "Kernel API" .*\n\.SH "%s"\n(?:\n)*' % MARK, re.M)


def man_fields(text):
    """For each item of kernel-doc's -man output of one file, the names of
    the parameters or members it shows with a description."""
    items = []
    current = None
    name = None
    described = True
    for line in text.split("\n"):
        if line.startswith(".TH "):
            if current is not None and name is not None and described:
                current.append(name)
            current = []
            items.append(current)
            name = None
        elif line.startswith(".IP \"") and current is not None:
            if name is not None and described:
                current.append(name)
            name = line[5:line.rfind('"')]
            described = True
        elif line.startswith(".SH"):
            if current is not None and name is not None and described:
                current.append(name)
            name = None
        elif name is not None and line.strip() in ("-- undescribed --", "no arguments"):
            described = False
    if current is not None and name is not None and described:
        current.append(name)
    return items


def warning_records(stderr):
    """(file, line, message) of each warning or error kernel-doc printed."""
    out = []
    for line in stderr.split("\n"):
        m = WARNING_RE.match(line)
        if m:
            out.append((os.path.normpath(m.group(1)), int(m.group(2)), m.group(4)))
    return out


def run_kerneldoc(tree, args, files, mark):
    cmd = ["perl", "scripts/kernel-doc"] + args + [mark]
    for f in files:
        cmd += [f, mark]
    p = subprocess.run(cmd, cwd=tree, capture_output=True, text=True, errors="replace")
    return p.stdout, p.stderr


def kerneldoc_batch(tree, files, mark):
    """kernel-doc's items, fields and warnings of each file of a batch."""
    rst_out, rst_err = run_kerneldoc(tree, ["-rst", "-sphinx-version", "3.0", "-enable-lineno"], files, mark)
    man_out, man_err = run_kerneldoc(tree, ["-man", "-v"], files, mark)
    rst_pieces = split_by_marks(rst_out, RST_MARK, len(files))
    man_pieces = split_by_marks(man_out, MAN_MARK, len(files))
    if rst_pieces is None or man_pieces is None:
        # A file that left kernel-doc inside a comment swallowed a marker:
        # each file on its own then.
        if len(files) == 1:
            rst_pieces, man_pieces = [rst_out], [man_out]
        else:
            result = {}
            for f in files:
                result.update(kerneldoc_batch(tree, [f], mark))
            return result
    result = {}
    for f, rst, man in zip(files, rst_pieces, man_pieces):
        items = [i for i in rst_items(rst) if i[1] != MARK]
        fields = man_fields(man)
        if len(fields) != len(items):
            fields = [None] * len(items)
        result[f] = {"items": [[k, n, l - LINE_SHIFT, fl] for (k, n, l), fl in zip(items, fields)],
                     "warnings": [], "warnings_v": []}
    for key, err in (("warnings", rst_err), ("warnings_v", man_err)):
        for f, line, msg in warning_records(err):
            # Given for every file without an item, and only by -rst.
            if f in result and not msg.startswith("no structured comments found"):
                result[f][key].append([line - LINE_SHIFT, msg])
    return result


def kerneldoc_results(tree, cache, jobs, batch):
    files = source_files(tree)
    os.makedirs(cache, exist_ok=True)
    mark = os.path.join(os.path.abspath(cache), "mark.c")
    with open(mark, "w") as f:
        f.write(MARK_TEXT)
    with open(os.path.join(tree, "scripts/kernel-doc"), "rb") as f:
        script_sum = hashlib.sha1(f.read()).hexdigest()
    batches = [files[i:i + batch] for i in range(0, len(files), batch)]
    results = {}
    todo = []
    for b in batches:
        key = hashlib.sha1((script_sum + "\n" + "\n".join(b)).encode()).hexdigest()
        path = os.path.join(cache, "batch-%s.json" % key)
        if os.path.exists(path):
            with open(path) as f:
                results.update(json.load(f))
        else:
            todo.append((b, path))
    if todo:
        print("kernel-doc: %d of %d batches to run, %d processes" % (len(todo), len(batches), jobs),
              file=sys.stderr)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(kerneldoc_batch, tree, b, mark): path for b, path in todo}
            for done in concurrent.futures.as_completed(futures):
                r = done.result()
                with open(futures[done] + ".tmp", "w") as f:
                    json.dump(r, f)
                os.replace(futures[done] + ".tmp", futures[done])
                results.update(r)
    return results


# --- warning classes ---------------------------------------------------------

QUOTED = re.compile(r"'([^']*)'")


def kerneldoc_class(msg, kinds):
    """(class, name) of a kernel-doc message; kinds maps an item's name in
    the file to its kind."""
    m = re.match(r"Function parameter or member '(.*)' not described in '(.*)'", msg)
    if m:
        kind = kinds.get(m.group(2), "function")
        return ("param-missing" if kind == "function" else "member-missing"), m.group(1)
    m = re.match(r"Enum value '(.*)' not described in enum '(.*)'", msg)
    if m:
        return "member-missing", m.group(1)
    m = re.match(r"Excess function parameter '(.*)' description in '(.*)'", msg)
    if m:
        return "param-excess", m.group(1)
    m = re.match(r"Excess enum value '(.*)' description in '(.*)'", msg)
    if m:
        return "member-excess", m.group(1)
    m = re.match(r"expecting prototype for (?:(?:struct|union|enum|typedef) )?(.*?)(?:\(\))?\. Prototype was for ", msg)
    if m:
        return "name-mismatch", m.group(1)
    if (msg.startswith("This comment starts with '/**', but isn't a kernel-doc comment")
            or msg.startswith("Cannot understand ") or msg.startswith("wrong kernel-doc identifier")):
        return "not-kernel-doc", ""
    if msg.startswith("cannot understand function prototype") or re.match(r"Cannot parse (struct or union|enum|typedef)!", msg):
        return "declaration-missing", ""
    m = re.match(r"No description found for return value of '(.*)'", msg)
    if m:
        return "return-missing", m.group(1)
    # Classes kivra does not give.
    for head in OTHER_MESSAGES:
        if msg.startswith(head):
            return "kernel-doc only: " + head, ""
    return "kernel-doc only: other", ""


OTHER_MESSAGES = ("Incorrect use of kernel-doc format", "bad line", "duplicate section name",
                  "contents before sections", "missing initial short description",
                  "suspicious ending line", "Variable macro arguments", "Unrecognized tracepoint format")


NAMELESS = ("not-kernel-doc", "declaration-missing")


def kivra_name(cls, text):
    if cls in NAMELESS:
        return ""
    m = QUOTED.search(text)
    return m.group(1) if m else ""


# --- differences where kernel-doc misreads the source -----------------------
#
# Each is a shape of source that kernel-doc's line-by-line reading gets
# wrong and kivra reads structurally; a warning of one of them is counted
# apart, with its class, rather than as a disagreement.

BACK_TO_BACK = "a comment followed by another kernel-doc comment before any declaration"
BODILESS = "a comment over a tag declared without a body (struct foo;)"
TYPEDEF_OTHER = "a struct or enum comment over a typedef of a named type"
PREPROC_BEFORE = "a preprocessor line between the comment and its declaration"
PREPROC_ENUM = "a preprocessor line inside an enum body"
TRACE_TWICE = "a tracepoint's comment naming its function trace_NAME"
EMPTY_FIELD = "a field named with no text (@name: alone), which kivra counts as undescribed"


class Source:
    """The lines of the tree's files, read once each."""

    def __init__(self, tree):
        self.tree = tree
        self.files = {}

    def lines(self, f):
        if f not in self.files:
            try:
                with open(os.path.join(self.tree, f), errors="replace") as fh:
                    self.files[f] = fh.read().split("\n")
            except OSError:
                self.files[f] = []
        return self.files[f]

    def line(self, f, n):
        lines = self.lines(f)
        return lines[n - 1] if 0 < n <= len(lines) else ""


def filler(text):
    """A line between a comment and its declaration that declares nothing:
    blank, a preprocessor line, a plain one-line comment."""
    t = text.strip()
    return (not t or t.startswith("#") or
            (t.startswith("/*") and not t.startswith("/**") and t.endswith("*/")))


def opens_comment_next(src, f, n):
    """Whether the first line from n on that is not filler opens a "/**"."""
    lines = src.lines(f)
    while 0 < n <= len(lines) and filler(lines[n - 1]):
        n += 1
    return 0 < n <= len(lines) and lines[n - 1].startswith("/**")


def after_another_comment(src, f, n):
    """Whether the last kernel-doc comment opened before line n follows
    another one with only filler between them."""
    lines = src.lines(f)
    k = min(n, len(lines)) - 1
    while k > 0 and not lines[k - 1].startswith("/**"):
        k -= 1
    if k <= 0:
        return False
    k -= 1
    while k > 0 and filler(lines[k - 1]):
        k -= 1
    if k <= 0 or not lines[k - 1].rstrip().endswith("*/"):
        return False
    # The comment that ends there opens with "/**".
    while k > 0 and "/*" not in lines[k - 1]:
        k -= 1
    return k > 0 and lines[k - 1].lstrip().startswith("/**")


BODILESS_RE = re.compile(r"^\s*(struct|union|enum)\s+\w+\s*;")
TYPEDEF_RE = re.compile(r"^\s*typedef\s+[\w\s]+\b\w+\s*;")


def kerneldoc_misreads(w, src, kd_names):
    """The class of source kernel-doc misreads that explains warning w
    (file, line, class, name) of kernel-doc's, or None. kd_names maps
    (file, line, class) to the names kernel-doc gave there."""
    f, n, cls, name = w
    text = src.line(f, n)
    if cls in ("declaration-missing", "name-mismatch", "param-missing", "param-excess", "member-missing") \
            and after_another_comment(src, f, n):
        return BACK_TO_BACK
    if cls == "declaration-missing":
        if BODILESS_RE.match(text):
            return BODILESS
        if TYPEDEF_RE.match(text):
            return TYPEDEF_OTHER
        if text.lstrip().startswith("#"):
            return PREPROC_BEFORE
    if cls == "member-missing" and "#" in name:
        return PREPROC_ENUM
    if cls == "member-excess" and any(re.search(r"#.*;\s*%s\b" % re.escape(name), other)
                                      for other in kd_names.get((f, n, "member-missing"), ())):
        return PREPROC_ENUM
    if cls == "name-mismatch" and name.startswith("trace_trace_"):
        return TRACE_TWICE
    return None


def empty_field(src, f, n, name):
    """Whether the last kernel-doc comment opened before line n names
    @name with no text."""
    lines = src.lines(f)
    k = min(n, len(lines)) - 1
    while k > 0 and not lines[k - 1].startswith("/**"):
        k -= 1
    if k <= 0:
        return False
    head = re.compile(r"^\s*\*\s*@%s\s*:\s*$" % re.escape(name))
    next_field = re.compile(r"^\s*\*\s*(@[\w.]+\s*:|\*/|$)")
    for i in range(k, min(n, len(lines))):
        if "*/" in lines[i - 1]:
            break
        if head.match(lines[i - 1]):
            return i < len(lines) and bool(next_field.match(lines[i]))
    return False


def kivra_sound(w, src):
    """The class of source kernel-doc misreads, or that kivra reads more
    strictly, that explains warning w of kivra's, or None."""
    f, n, cls, name = w
    if cls == "declaration-missing" and opens_comment_next(src, f, n):
        return BACK_TO_BACK
    # kernel-doc drops the second comment of two in a row, and with it
    # the warnings of its item.
    if cls in ("param-missing", "param-excess", "member-missing", "member-excess") and \
            after_another_comment(src, f, n):
        return BACK_TO_BACK
    if cls in ("param-missing", "member-missing") and empty_field(src, f, n, name):
        return EMPTY_FIELD
    if cls == "name-mismatch" and BODILESS_RE.match(src.line(f, n)):
        return BODILESS
    if cls == "name-mismatch" and TYPEDEF_RE.match(src.line(f, n)):
        return TYPEDEF_OTHER
    return None


# --- comparing ----------------------------------------------------------------

def norm_kind(kind):
    # Function-like items: kernel-doc shows a macro and a function whose
    # return type it could not read alike.
    return "function" if kind in ("function", "macro", "define") else kind


def pct(part, whole):
    return "%.2f%%" % (100.0 * part / whole) if whole else "n/a"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tree", default="/work/trees/linux-source-6.1")
    ap.add_argument("--cache", default="kerneldoc-cache")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--batch", type=int, default=200)
    ap.add_argument("--show", type=int, default=5, help="examples shown of each class of difference")
    ap.add_argument("--log", help="kivra's standard error of the same run")
    ap.add_argument("--threads", type=int, default=os.cpu_count(),
                    help="kivra's thread count in that run (its default: the hardware threads)")
    ap.add_argument("json")
    a = ap.parse_args()

    kd = kerneldoc_results(a.tree, a.cache, a.jobs, a.batch)
    if a.json == "-":
        kv = {"objects": [], "warnings": []}
    else:
        with open(a.json) as f:
            kv = json.load(f)
    # kernel-doc reads no symbolic link (scripts/dtc/include-prefixes/ links
    # to include/), kivra reads through them: only the files kernel-doc
    # read are compared.
    kd_files = set(kd)
    outside = [o for o in kv.get("objects", []) if os.path.normpath(o["file"]) not in kd_files]
    kv["objects"] = [o for o in kv.get("objects", []) if os.path.normpath(o["file"]) in kd_files]
    if a.log:
        read, logged = kivra_log(a.log)
        if not kv.get("warnings"):
            kv["warnings"] = logged
        total = len(kd)
        kd = {f: r for f, r in kd.items() if f in read}
        print("kivra read %d files; %d of kernel-doc's %d files are among them" % (len(read), len(kd), total))
    unread = [w for w in kv.get("warnings", []) if os.path.normpath(w["file"]) not in kd_files]
    kv["warnings"] = [w for w in kv.get("warnings", []) if os.path.normpath(w["file"]) in kd_files]
    print("kivra's items and warnings in files kernel-doc does not read (links), left out: %d, %d" %
          (len(outside), len(unread)))

    # Items.
    kd_items = {}
    kd_counts = collections.Counter()
    for f, r in kd.items():
        for kind, name, line, fields in r["items"]:
            kd_counts[kind] += 1
            kd_items.setdefault((f, norm_kind(kind), name), (line, fields))
    kv_items = {}
    kv_counts = collections.Counter()
    for o in kv.get("objects", []):
        f = os.path.normpath(o["file"])
        kv_counts[o["kind"]] += 1
        fields = [p["name"] for p in o.get("params", []) + o.get("members", [])
                  if p.get("text", True) not in ("", [], None)]
        # A DOC: text is named by its title.
        name = o["name"] or o.get("title", "")
        if not name and o["kind"] == "enum":
            name = "(anonymous)"  # as kernel-doc names it
        kv_items.setdefault((f, norm_kind(o["kind"]), name), (o.get("line", 0), fields))

    print("kernel-doc over %d files, %d processes, batches of %d files; kivra with %d threads" %
          (len(kd), a.jobs, a.batch, a.threads))
    print("kernel-doc items: %d (%s)" % (sum(kd_counts.values()),
          ", ".join("%s %d" % kv_ for kv_ in sorted(kd_counts.items()))))
    print("kivra items:      %d (%s)" % (sum(kv_counts.values()),
          ", ".join("%s %d" % kv_ for kv_ in sorted(kv_counts.items()))))
    common = set(kd_items) & set(kv_items)
    print("kernel-doc items found by kivra:     %s (%d of %d)" % (pct(len(common), len(kd_items)), len(common), len(kd_items)))
    print("kivra items confirmed by kernel-doc: %s (%d of %d)" % (pct(len(common), len(kv_items)), len(common), len(kv_items)))

    same = 0
    compared = 0
    diff_fields = []
    for key in sorted(common):
        kd_fields = kd_items[key][1]
        if kd_fields is None:
            continue
        compared += 1
        a_set, b_set = set(kd_fields), set(kv_items[key][1])
        if a_set == b_set:
            same += 1
        else:
            diff_fields.append((key, sorted(a_set - b_set), sorted(b_set - a_set)))
    print("common items with the same described params/members: %s (%d of %d)" % (pct(same, compared), same, compared))

    print("items of kernel-doc only, by kind:")
    # kivra files the objects of one name in modules of one name (arch/*/
    # include/asm/X.h are all module X) as one object, under the file
    # that documents it first.
    # X.h and X.c are module X as well; and in one module, one name is one
    # object whatever its kind (a function and a struct of one name).
    def stem(f):
        return os.path.splitext(os.path.basename(f))[0]
    kv_by_stem = set((stem(f), n) for f, k, n in kv_items)
    def kd_only_class(key):
        f, kind, name = key
        if (stem(f), name) in kv_by_stem:
            return kind + ", one object with an item of that name in a module of the same name"
        return kind
    rows = [(kd_only_class(k), "%s:%d %s" % (k[0], kd_items[k][0], k[2])) for k in sorted(set(kd_items) - common)]
    print_classes(rows, a.show)
    print("items of kivra only, by kind:")
    # kivra keeps the item of a comment whose declaration has another name
    # or can't be read, under the comment's name, with its warning;
    # kernel-doc warns and drops the item.
    kept = {}
    for w in kv.get("warnings", []):
        m = re.match(r"kernel-doc comment for '(.*)' is followed by", w.get("text", ""))
        if not m:
            m = re.match(r"no declaration of the \w+ '(?:(?:struct|union|enum|typedef) )?(.*)' follows", w.get("text", ""))
        if m:
            kept[(os.path.normpath(w["file"]), m.group(1))] = w["class"]
    def kv_only_class(key):
        f, kind, name = key
        if (f, name) in kept:
            return kind + ", kept after kivra's " + kept[(f, name)] + " warning"
        return kind
    rows = [(kv_only_class(k), "%s:%d %s" % (k[0], kv_items[k][0], k[2])) for k in sorted(set(kv_items) - common)]
    print_classes(rows, a.show)
    print("items with other params/members (kernel-doc only / kivra only):")
    rows = [("differ", "%s %s %s: -%s +%s" % (k[0], k[1], k[2], a_, b_)) for k, a_, b_ in diff_fields]
    print_classes(rows, a.show)

    # Warnings.
    for key, title in (("warnings", "kernel-doc"), ("warnings_v", "kernel-doc -v")):
        kd_w = set()
        kd_w_counts = collections.Counter()
        for f, r in kd.items():
            kinds = {name: norm_kind(kind) for kind, name, _, _ in r["items"]}
            for line, msg in r[key]:
                cls, name = kerneldoc_class(msg, kinds)
                kd_w_counts[cls] += 1
                kd_w.add((f, line, cls, name))
        print("%s warnings by class:" % title)
        for cls, n in sorted(kd_w_counts.items()):
            print("  %-60s %d" % (cls, n))
    kv_w = set()
    kv_w_counts = collections.Counter()
    for w in kv.get("warnings", []):
        cls = w["class"]
        kv_w_counts[cls] += 1
        kv_w.add((os.path.normpath(w["file"]), int(w["line"]), cls, kivra_name(cls, w.get("text", ""))))
    print("kivra warnings by class:")
    for cls, n in sorted(kv_w_counts.items()):
        print("  %-60s %d" % (cls, n))

    # Agreement against the kernel-doc run that gives the same classes:
    # return-missing comes only with -v; kivra gives it only when asked.
    kd_all = set()
    for f, r in kd.items():
        kinds = {name: norm_kind(kind) for kind, name, _, _ in r["items"]}
        use = r["warnings_v"] if "return-missing" in kv_w_counts else r["warnings"]
        for line, msg in use:
            kd_all.add((f, line) + kerneldoc_class(msg, kinds))
    print("warning agreement by (file, line, class, name), against kernel-doc%s:" %
          (" -v" if "return-missing" in kv_w_counts else ""))
    shared = sorted({w[2] for w in kd_all} & {w[2] for w in kv_w})
    for cls in shared:
        a_set = {w for w in kd_all if w[2] == cls}
        b_set = {w for w in kv_w if w[2] == cls}
        both = a_set & b_set
        print("  %-16s kernel-doc's given by kivra %s (%d of %d); kivra's given by kernel-doc %s (%d of %d)" %
              (cls, pct(len(both), len(a_set)), len(both), len(a_set),
               pct(len(both), len(b_set)), len(both), len(b_set)))

    # The differences of source kernel-doc misreads, or kivra reads more
    # strictly, set apart.
    src = Source(a.tree)
    kd_names = collections.defaultdict(list)
    for w in kd_all:
        kd_names[w[:3]].append(w[3])
    apart_kd = {w: kerneldoc_misreads(w, src, kd_names) for w in kd_all - kv_w}
    apart_kv = {w: kivra_sound(w, src) for w in kv_w - kd_all}
    apart_kd = {w: c for w, c in apart_kd.items() if c}
    apart_kv = {w: c for w, c in apart_kv.items() if c}
    print("warning agreement with the differences below set apart:")
    for cls in shared:
        a_set = {w for w in kd_all if w[2] == cls and w not in apart_kd}
        b_set = {w for w in kv_w if w[2] == cls and w not in apart_kv}
        both = a_set & b_set
        print("  %-16s kernel-doc's given by kivra %s (%d of %d); kivra's given by kernel-doc %s (%d of %d)" %
              (cls, pct(len(both), len(a_set)), len(both), len(a_set),
               pct(len(both), len(b_set)), len(both), len(b_set)))
    print("differences set apart, where kernel-doc misreads the source or kivra reads it more strictly"
          " (by side, class, warning class):")
    rows = [("kernel-doc only: %s: %s" % (c, w[2]), "%s:%d %s" % (w[0], w[1], w[3]))
            for w, c in sorted(apart_kd.items())]
    rows += [("kivra only: %s: %s" % (c, w[2]), "%s:%d %s" % (w[0], w[1], w[3]))
             for w, c in sorted(apart_kv.items())]
    print_classes(rows, a.show)
    print("warnings of kernel-doc only, by class:")
    print_classes([(w[2], "%s:%d %s" % (w[0], w[1], w[3])) for w in sorted(kd_all - kv_w) if w not in apart_kd],
                  a.show)
    print("warnings of kivra only, by class:")
    print_classes([(w[2], "%s:%d %s" % (w[0], w[1], w[3])) for w in sorted(kv_w - kd_all) if w not in apart_kv],
                  a.show)


def print_classes(rows, show):
    counts = collections.Counter(k for k, _ in rows)
    for k, n in counts.most_common():
        print("  %-60s %d" % (k, n))
        shown = 0
        for kk, ex in rows:
            if kk == k and shown < show:
                print("      " + ex)
                shown += 1


if __name__ == "__main__":
    main()
