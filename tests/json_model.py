#!/usr/bin/env python3
"""kivra --json against its schema and against the pages of the same run.

usage: json_model.py KIVRA SCHEMA TREE WORKDIR [OPTION]...

Documents TREE into WORKDIR/pages with --json, validates the JSON against
SCHEMA, and checks that it lists the objects the pages show: each module
page holds one entry per named object of that module, and each tag page one
per object carrying the tag. Then the same run with --json - must put the
same JSON on standard output, and nothing else there. With OPTIONs (a
warning option among them), kivra runs with them, and the JSON's warnings
must be the warning lines of standard error, in their order.
"""
import json
import os
import shutil
import subprocess
import sys

import jsonschema


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    kivra, schema_path, tree, work = sys.argv[1:5]
    options = sys.argv[5:]
    shutil.rmtree(work, ignore_errors=True)
    pages = os.path.join(work, "pages")
    os.makedirs(pages)
    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    model_path = os.path.join(work, "model.json")
    run = subprocess.run([kivra, "-q", "-o", pages, "--json", model_path] + options + [tree],
                         env=env, capture_output=True)
    if run.returncode != 0:
        fail("kivra exited %d: %s" % (run.returncode, run.stderr.decode(errors="replace")))
    if run.stdout:
        fail("-q with --json FILE printed on standard output: %r" % run.stdout[:200])
    with open(model_path, "rb") as f:
        raw = f.read()
    model = json.loads(raw)
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(model))
    if errors:
        fail("%d schema errors, the first: %s" % (len(errors), errors[0]))

    def page_text(name):
        with open(os.path.join(pages, name), "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    checked = 0
    # A tag page that a module or library page of the same file replaced
    # shows that page instead.
    later_pages = {(m["library"] + "_" if m["library"] else "") + m["name"] + ".htm"
                   for m in model["pages"]["modules"]}
    later_pages |= {lib["name"] + ".htm" for lib in model["pages"]["libraries"]}
    # With other comment forms every file counts and pages whose name is
    # taken get names of their own, which the JSON does not give: the pages
    # are compared in a run of the kivra form alone.
    compare_pages = not any(o.startswith("--comments") for o in options)
    for mod in model["pages"]["modules"] if compare_pages else []:
        file = (mod["library"] + "_" if mod["library"] else "") + mod["name"] + ".htm"
        named = [o for o in model["objects"]
                 if o["library"] == mod["library"] and o["module"] == mod["name"] and o["name"]]
        shown = page_text(file).count("<li>\n<a name=\"")
        if shown != len(named):
            fail("%s shows %d entries, the JSON lists %d named objects" % (file, shown, len(named)))
        checked += 1
    for tag in set(model["tags"]) if compare_pages else []:
        path = os.path.join(pages, tag + ".htm")
        if ("/" in tag or not os.path.exists(path) or tag in ("tags", "kivra")
                or tag + ".htm" in later_pages):
            continue
        carrying = [o for o in model["objects"] if tag in o["tags"]]
        text = page_text(tag + ".htm")
        # Each object on a tag page ends with its back reference line.
        shown = text.count("<p>(library <a href=")
        if shown != len(carrying):
            fail("%s shows %d objects, the JSON lists %d carrying the tag"
                 % (tag + ".htm", shown, len(carrying)))
        checked += 1
    if checked == 0 and compare_pages:
        fail("no page was compared with the JSON")

    printed = [line for line in run.stderr.decode(errors="replace").splitlines()
               if ": warning: " in line]
    if options:
        if "warnings" not in model:
            fail("a run with %s wrote no warnings into the JSON" % " ".join(options))
        listed = []
        for w in model["warnings"]:
            if w["known"]:
                continue
            where = "%s:%d" % (w["file"], w["line"]) if "file" in w else "kivra"
            listed.append("%s: warning: %s [-W%s]" % (where, w["text"], w["class"]))
        if not listed:
            fail("the run with %s printed no warning to compare" % " ".join(options))
        if listed != printed:
            fail("the JSON lists %d warnings, standard error has %d; the first that differ: %r"
                 % (len(listed), len(printed),
                    next((a, b) for a, b in zip(listed + [""], printed + [""]) if a != b)))
    elif "warnings" in model:
        fail("a run without a warning option wrote warnings into the JSON")

    again = subprocess.run([kivra, "-o", os.path.join(work, "again"), "--json", "-"] + options + [tree],
                           env=env, capture_output=True)
    if again.returncode != 0 or again.stdout != raw:
        fail("--json - did not write the same JSON alone on standard output")
    print("%d objects valid and listed as on %d pages, %d warnings as printed"
          % (len(model["objects"]), checked, len(printed)))


main()
