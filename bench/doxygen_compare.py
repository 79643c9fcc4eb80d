#!/usr/bin/env python3
"""Compares `kivra --comments doxygen` with Doxygen, the peer, on the
headers of libgit2 and SDL2: which items each documents, which parameters
each function documents, and the time each takes, side by side in one run.

usage: doxygen_compare.py --kivra PATH [--jobs N] [--runs N] [--cache DIR] [--show N]
  (--jobs 8 by default)
  kivra runs with no configuration: `kivra -q -j N --comments doxygen
  -o DIR --json FILE LIBDIR`, pages and JSON written as in any run. Doxygen
  runs with XML output only, one thread, the export macros of both
  libraries predefined (see PREDEFINED).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

# git2.h, beside git2/, only includes the headers of git2/. With each, the
# platform macros that Doxygen is given: kivra reads every branch of an
# "#if", Doxygen only those its macros select, and SDL2 declares a part of
# its API for one platform each (SDL_system.h, SDL_main.h) in "#ifdef"
# blocks of their own, which these macros all select.
LIBRARIES = {
    "libgit2": ("/usr/include/git2", []),
    "SDL2": ("/usr/include/SDL2", ["__WIN32__=1", "__WINGDK__=1", "__GDK__=1", "__WINRT__=1",
                                   "__LINUX__=1", "__IPHONEOS__=1", "__ANDROID__=1"]),
}

# The export and attribute macros of both libraries, expanded the way their
# own builds expand them, so that Doxygen sees plain declarations.
PREDEFINED = [
    "GIT_EXTERN(x)=x", "GIT_CALLBACK(x)=(*x)", "GIT_DEPRECATED(x)=x", "GIT_BEGIN_DECL=", "GIT_END_DECL=",
    "GIT_FORMAT_PRINTF(a,b)=", "DECLSPEC=", "SDLCALL=", "SDL_DEPRECATED=", "SDL_UNUSED=",
    "SDL_FORCE_INLINE=static inline", "SDL_INLINE=inline", "SDL_NORETURN=", "SDL_ANALYZER_NORETURN=",
    "SDL_PRINTF_FORMAT_STRING=", "SDL_SCANF_FORMAT_STRING=", "SDL_PRINTF_VARARG_FUNC(x)=",
    "SDL_SCANF_VARARG_FUNC(x)=", "SDL_IN_BYTECAP(x)=", "SDL_INOUT_Z_CAP(x)=", "SDL_OUT_Z_CAP(x)=",
    "SDL_OUT_CAP(x)=", "SDL_OUT_BYTECAP(x)=", "SDL_OUT_Z_BYTECAP(x)=", "SDL_MALLOC=", "SDL_ALLOC_SIZE(x)=",
    "SDL_ALLOC_SIZE2(x,y)=", "SDL_WPRINTF_VARARG_FUNC(x)=",
]

# Item kinds compared, Doxygen's and kivra's under one name. A type is
# compared by its name whatever its kind: "typedef struct {...} T" is a
# struct to one and a typedef to the other.
KINDS = {"function": "function", "define": "define", "macro": "define", "typedef": "type",
         "enum": "type", "struct": "type", "union": "type"}


def headers(path):
    files = []
    for root, _, names in os.walk(path):
        files += [os.path.join(root, n) for n in names if n.endswith(".h")]
    return sorted(files)


DOXYGEN_SETTINGS = "preprocessing on, the export macros predefined, MACRO_EXPANSION and EXPAND_ONLY_PREDEF"


def doxyfile(path, platform, out):
    return "\n".join([
        "INPUT = " + path,
        "RECURSIVE = YES", "FILE_PATTERNS = *.h", "OUTPUT_DIRECTORY = " + out,
        "GENERATE_XML = YES", "GENERATE_HTML = NO", "GENERATE_LATEX = NO", "XML_PROGRAMLISTING = NO",
        "EXTRACT_ALL = NO", "OPTIMIZE_OUTPUT_FOR_C = YES", "ENABLE_PREPROCESSING = YES",
        "MACRO_EXPANSION = YES", "EXPAND_ONLY_PREDEF = YES", "SEARCH_INCLUDES = NO",
        "PREDEFINED = " + " ".join('"%s"' % p for p in PREDEFINED + platform),
        "NUM_PROC_THREADS = 1", "QUIET = YES", "WARNINGS = NO", "WARN_IF_UNDOCUMENTED = NO", "",
    ])


def text_of(node):
    return "".join(node.itertext()).strip() if node is not None else ""


def documented(node):
    return bool(text_of(node.find("briefdescription")) or text_of(node.find("detaileddescription")))


def read_doxygen(xml_dir):
    """Doxygen's documented items: {(kind, name): set of documented params}.

    Doxygen makes two items of "typedef struct X {...} Y;", struct X and
    typedef Y; both are the one declaration, counted once by the name Y."""
    items = {}
    bodies = {}  # struct, union and enum: (file, first, last line) -> name
    typedefs = []  # (file, line, name)
    for name in os.listdir(xml_dir):
        if not name.endswith(".xml") or name in ("index.xml", "Doxyfile.xml"):
            continue
        root = ET.parse(os.path.join(xml_dir, name)).getroot()
        for cd in root.iter("compounddef"):
            kind = cd.get("kind")
            if kind in ("struct", "union"):
                if documented(cd):
                    compound = text_of(cd.find("compoundname"))
                    items.setdefault(("type", compound), set())
                    loc = cd.find("location")
                    if loc is not None and loc.get("bodystart"):
                        bodies[(loc.get("file"), int(loc.get("bodystart")), int(loc.get("bodyend")))] = compound
                continue
            if kind not in ("file", "group"):
                continue
            for md in cd.iter("memberdef"):
                k = KINDS.get(md.get("kind"))
                if k is None or not documented(md):
                    continue
                params = set()
                for pl in md.iter("parameterlist"):
                    if pl.get("kind") == "param":
                        params.update(text_of(pn) for pn in pl.iter("parametername"))
                member = text_of(md.find("name"))
                items.setdefault((k, member), set()).update(params)
                loc = md.find("location")
                if loc is None:
                    continue
                if md.get("kind") == "typedef":
                    typedefs.append((loc.get("file"), int(loc.get("line", 0)), member))
                elif md.get("kind") == "enum" and loc.get("bodystart"):
                    bodies[(loc.get("file"), int(loc.get("bodystart")), int(loc.get("bodyend")))] = member
    for file, line, name in typedefs:
        for (bfile, first, last), body in bodies.items():
            if bfile == file and first <= line <= last and body != name:
                items.pop(("type", body), None)
    return items


def read_kivra(text):
    items = {}
    for o in json.loads(text)["objects"]:
        k = KINDS.get(o["kind"])
        if k is None:
            continue
        items.setdefault((k, o["name"]), set()).update(p["name"] for p in o.get("params", []))
    return items


def timed(cmd, **kw):
    start = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        sys.exit("doxygen_compare: %s failed: %s" % (cmd[0], r.stderr.decode(errors="replace")[-500:]))
    return time.perf_counter() - start


def pct(n, d):
    return 100.0 * n / d if d else 100.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kivra", required=True)
    # A small tree's run is over in tens of milliseconds: a few more
    # threads than the four that once were the default still shorten it,
    # all of a machine's hardware threads no longer.
    ap.add_argument("--jobs", type=int, default=8, help="kivra's threads (default 8)")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cache", default=os.path.expanduser("~/.cache/kivra-doxygen-compare"))
    ap.add_argument("--show", type=int, default=0, help="list up to N differences of each kind")
    args = ap.parse_args()
    kivra = os.path.abspath(args.kivra)
    version = subprocess.run(["doxygen", "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()
    print("Doxygen %s (XML, threads 1) against kivra --comments doxygen (threads %d); "
          "%d runs each, median wall time" % (version, args.jobs, args.runs))
    print("Doxygen: %s" % DOXYGEN_SETTINGS)
    for lib, (path, platform) in LIBRARIES.items():
        out = os.path.join(args.cache, lib)
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, "Doxyfile"), "w") as f:
            f.write(doxyfile(path, platform, out))
        pages = os.path.join(out, "kivra-pages")
        model = os.path.join(out, "kivra.json")
        kivra_cmd = [kivra, "-q", "-j", str(args.jobs), "--comments", "doxygen", "-o", pages,
                     "--json", model, path]
        # Each tool is timed twice a round: writing over its output of the
        # run before (as a rerun does), and into an output directory
        # emptied beforehand, outside the timing (what the tool itself
        # costs, without the file system's work of replacing the files of
        # a run a moment ago).
        dox_times, kivra_times, dox_fresh, kivra_fresh = [], [], [], []
        for _ in range(args.runs):
            dox_times.append(timed(["doxygen", "Doxyfile"], cwd=out))
            kivra_times.append(timed(kivra_cmd))
            shutil.rmtree(os.path.join(out, "xml"), ignore_errors=True)
            dox_fresh.append(timed(["doxygen", "Doxyfile"], cwd=out))
            shutil.rmtree(pages, ignore_errors=True)
            os.remove(model)
            kivra_fresh.append(timed(kivra_cmd))
        dox = read_doxygen(os.path.join(out, "xml"))
        with open(model) as f:
            ours = read_kivra(f.read())
        common = set(dox) & set(ours)
        fns = [k for k in common if k[0] == "function"]
        same = [k for k in fns if dox[k] == ours[k]]
        counts = {}
        for k in dox:
            counts[k[0]] = counts.get(k[0], 0) + 1
        for k in ours:
            counts.setdefault("kivra " + k[0], 0)
            counts["kivra " + k[0]] += 1
        print("\n%s (%s): %d headers; Doxygen's platform macros: %s" % (
            lib, path, len(headers(path)), " ".join(platform) or "none"))
        print("  Doxygen documents %d items (%s); kivra %d (%s)" % (
            len(dox), ", ".join("%s %d" % kv for kv in sorted(counts.items()) if "kivra" not in kv[0]),
            len(ours), ", ".join("%s %d" % (kv[0][6:], kv[1]) for kv in sorted(counts.items()) if "kivra" in kv[0])))
        print("  Doxygen's items kivra has: %.1f%% (%d of %d)" % (pct(len(common), len(dox)), len(common), len(dox)))
        print("  kivra's items Doxygen has: %.1f%% (%d of %d)" % (pct(len(common), len(ours)), len(common), len(ours)))
        print("  same documented params, common functions: %.1f%% (%d of %d)" % (
            pct(len(same), len(fns)), len(same), len(fns)))
        for what, dt, kt in (("over the last run's output", dox_times, kivra_times),
                             ("into an emptied output directory", dox_fresh, kivra_fresh)):
            dm, km = statistics.median(dt), statistics.median(kt)
            print("  time, %s: Doxygen XML %.3f s (threads 1), kivra %.3f s (threads %d); Doxygen/kivra %.1fx" % (
                what, dm, km, args.jobs, dm / km if km else float("inf")))
        if args.show:
            for title, keys in (("only Doxygen", set(dox) - set(ours)), ("only kivra", set(ours) - set(dox))):
                for k in sorted(keys)[: args.show]:
                    print("    %s: %s %s" % (title, k[0], k[1]))
            for k in sorted(set(fns) - set(same))[: args.show]:
                print("    params differ: %s Doxygen %s kivra %s" % (k[1], sorted(dox[k]), sorted(ours[k])))


if __name__ == "__main__":
    main()
