#!/usr/bin/env python3
"""Compares the Doxygen comment form with Doxygen, the peer, on the headers
of libgit2 and SDL2: which items each documents, which parameters each
function documents, and the time each takes, side by side in one run.

usage: doxygen_compare.py --json-cmd CMD [--runs N] [--cache DIR] [--show N]
  CMD   a command that prints the documentation of the files it is given
        as JSON ({"objects": [{"kind", "name", "params": [{"name"}]}]});
        the file paths are appended to it.
"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

LIBRARIES = {
    "libgit2": ["/usr/include/git2", "/usr/include/git2.h"],
    "SDL2": ["/usr/include/SDL2"],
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

# Item kinds compared, Doxygen's and the form's under one name.
KINDS = {"function": "function", "define": "define", "macro": "define", "typedef": "typedef",
         "enum": "enum", "struct": "struct", "union": "union"}


def headers(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files += [os.path.join(root, n) for n in names if n.endswith(".h")]
        else:
            files.append(p)
    return sorted(files)


def doxyfile(paths, out):
    return "\n".join([
        "INPUT = " + " ".join(paths),
        "RECURSIVE = YES", "FILE_PATTERNS = *.h", "OUTPUT_DIRECTORY = " + out,
        "GENERATE_XML = YES", "GENERATE_HTML = NO", "GENERATE_LATEX = NO", "XML_PROGRAMLISTING = NO",
        "EXTRACT_ALL = NO", "OPTIMIZE_OUTPUT_FOR_C = YES", "ENABLE_PREPROCESSING = YES",
        "MACRO_EXPANSION = YES", "EXPAND_ONLY_PREDEF = YES", "SEARCH_INCLUDES = NO",
        "PREDEFINED = " + " ".join('"%s"' % p for p in PREDEFINED),
        "NUM_PROC_THREADS = 1", "QUIET = YES", "WARNINGS = NO", "WARN_IF_UNDOCUMENTED = NO", "",
    ])


def text_of(node):
    return "".join(node.itertext()).strip() if node is not None else ""


def documented(node):
    return bool(text_of(node.find("briefdescription")) or text_of(node.find("detaileddescription")))


def read_doxygen(xml_dir):
    """Doxygen's documented items: {(kind, name): set of documented params}."""
    items = {}
    for name in os.listdir(xml_dir):
        if not name.endswith(".xml") or name in ("index.xml", "Doxyfile.xml"):
            continue
        root = ET.parse(os.path.join(xml_dir, name)).getroot()
        for cd in root.iter("compounddef"):
            kind = cd.get("kind")
            if kind in ("struct", "union"):
                if documented(cd):
                    items.setdefault((kind, text_of(cd.find("compoundname"))), set())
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
                items.setdefault((k, text_of(md.find("name"))), set()).update(params)
    return items


def read_form(text):
    items = {}
    for o in json.loads(text)["objects"]:
        k = KINDS.get(o["kind"])
        if k is None:
            continue
        items.setdefault((k, o["name"]), set()).update(p["name"] for p in o.get("params", []))
    return items


def timed(cmd, **kw):
    start = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        sys.exit("doxygen_compare: %s failed: %s" % (cmd[0], r.stderr.decode(errors="replace")[-500:]))
    return time.perf_counter() - start, r.stdout


def pct(n, d):
    return 100.0 * n / d if d else 100.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--json-cmd", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cache", default=os.path.expanduser("~/.cache/kivra-doxygen-compare"))
    ap.add_argument("--show", type=int, default=0, help="list up to N differences of each kind")
    args = ap.parse_args()
    version = subprocess.run(["doxygen", "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()
    print("Doxygen %s against the Doxygen comment form; %d runs each, median wall time" % (version, args.runs))
    for lib, paths in LIBRARIES.items():
        out = os.path.join(args.cache, lib)
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, "Doxyfile"), "w") as f:
            f.write(doxyfile(paths, out))
        files = headers(paths)
        dox_times, form_times = [], []
        for _ in range(args.runs):
            dox_times.append(timed(["doxygen", "Doxyfile"], cwd=out)[0])
            t, form_out = timed(shlex.split(args.json_cmd) + files)
            form_times.append(t)
        dox = read_doxygen(os.path.join(out, "xml"))
        form = read_form(form_out)
        common = set(dox) & set(form)
        fns = [k for k in common if k[0] == "function"]
        same = [k for k in fns if dox[k] == form[k]]
        counts = {}
        for k in dox:
            counts[k[0]] = counts.get(k[0], 0) + 1
        print("\n%s: %d headers" % (lib, len(files)))
        print("  Doxygen documents %d items (%s); the form %d" % (
            len(dox), ", ".join("%s %d" % kv for kv in sorted(counts.items())), len(form)))
        print("  Doxygen's items the form has: %.1f%% (%d of %d)" % (pct(len(common), len(dox)), len(common), len(dox)))
        print("  the form's items Doxygen has: %.1f%% (%d of %d)" % (pct(len(common), len(form)), len(common), len(form)))
        print("  same documented params, common functions: %.1f%% (%d of %d)" % (
            pct(len(same), len(fns)), len(same), len(fns)))
        dm, fm = statistics.median(dox_times), statistics.median(form_times)
        print("  time: Doxygen XML %.3f s (threads 1), the form %.3f s (threads 1); Doxygen/form %.1fx" % (
            dm, fm, dm / fm if fm else float("inf")))
        if args.show:
            for title, keys in (("only Doxygen", set(dox) - set(form)), ("only the form", set(form) - set(dox))):
                for k in sorted(keys)[: args.show]:
                    print("    %s: %s %s" % (title, k[0], k[1]))
            for k in sorted(set(fns) - set(same))[: args.show]:
                print("    params differ: %s Doxygen %s form %s" % (k[1], sorted(dox[k]), sorted(form[k])))


if __name__ == "__main__":
    main()
