// random_tree: source trees of random C-like text from a fixed generator,
// for the tests that compare two scanners: realistic documented code
// mixed with the bytes and forms that the rules treat apart (zero bytes,
// bytes from 0x80 up, CR LF, unterminated comments and bodies, openers and
// keywords inside words).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "e2e.h"

namespace random_tree {

// Whole fragments of documented code, as real headers and sources hold them.
inline const std::vector<std::string>& snippets() {
  static const std::vector<std::string> s = {
      "\n/** !Adds two numbers.\n    Returns the sum. */\nint add(int a, int b);\n",
      "\n/**function,_top_ Opens. */\nFILE *open_it(const char *name);\n",
      "\n/** Body. */\nint f(void)\n{\n  if (x) {\n    /** Inside. */\n    y = \"{\";\n  }\n  return 0;\n}\n",
      "\n/** The point. */\ntypedef struct {\n  int x; /** x coordinate */\n  /** y coordinate */\n  int y;\n} Point;\n",
      "\n/** !Colours. */\ntypedef enum {\n  /** red */\n  RED,\n  GREEN, /** green */\n  BLUE\n  /** last */\n  LAST\n} Color;\n",
      "\ntypedef enum {\n  A = 1,\n  B,\n  /* plain */\n  C\n} E;\n",
      "\n/** Max */\n#define MAX 100 /** on the line */\n",
      "\n/** Square */\n#define SQR(x) ((x) * \\\n  (x))\n",
      "\n/** The counter */\nextern int counter;\n",
      "\n/**mainpage Welcome to the tree. */\n",
      "\n/**module !This module. */\n\n",
      "\n/**library The library. */\n",
      "\n/** One *//** Two */\nint two(void);\n",
      "\n/** Fp */\ntypedef int (*fp)(int);\n",
      "\n/** S */\ntypedef struct { /** first */ int a; struct { int b; } inner; } S;\n",
      "\n/*\n * Licence text.\n * More of it.\n */\n",
      "\nstatic const char *names[] = {\n  \"alpha\", \"beta\",\n};\n",
      "\nstruct plain {\n  int a;\n  /**tagged,x member */\n  int b;\n};\n",
      "\n/** Head over lines */\nint\nlong_head(int a,\n          int b)\n{\n}\n",
      "\nvoid mytypedef_user(void) { typedef int t; }\n",
  };
  return s;
}

// Pieces that are no code at all, each a form some rule takes apart.
inline const std::vector<std::string>& noise() {
  static const std::vector<std::string> s = {
      "/** ", "/**", "/**!", " */", "*/", "/*", "/**tag,x ", "/**_top_ ", "/**x*/", "\n", "\r\n",
      "\r", " ", "  ", "\t", "typedef", "typedef ", "struct", "enum", "{", "}", ";", ",", "(", ")",
      "#define", "\n#define X", "\n# define Y(a,b)", "\\\n", "\\", "extern ", "int", "x", "word",
      "123", "<", ">", "%", "#", "!", "*", "**", "/", std::string(1, '\0'), "\x80", "\xff",
      "\xe9t\xe9", "\"{\"", "'}'", "mytypedef", "\n\n", "\n  ", "_top_",
      // Stretches longer than the blocks that the skip routines search at
      // once, with blanks and "t"s in them.
      std::string(37, ' '), "\t \t  \t \t   \t\t \t  ", "that_total_tt_count_at_the_start_of_it",
      "a b c d e f g h i j k l m n o p q r s t u", "static_unsigned_int_type_t   typedef",
  };
  return s;
}

// Lines of a register header: runs of #define lines with line comments,
// #if lines and blank lines between them, which the scan reads past as a
// whole, and the lines that end such a run or must not be read past.
inline const std::vector<std::string>& define_lines() {
  static const std::vector<std::string> s = {
      "#define REG_CNTL__FIELD__SHIFT                                        0x0",
      "#define REG_CNTL__FIELD_MASK                                          0x0000007FL",
      "#define mmREG_CNTL\t0x0064", "#define mmREG_CNTL_BASE_IDX 1", "#define EMPTY",
      "#  define SPACED 2", "  #define INDENTED 3", "\t#define TABBED 4", "#define TRAILING 5   ",
      "#define mixed_t_names_total 6", "//REG_CNTL", "// addressBlock: dc_dccg", "//", "/",
      "#ifndef _HEADER", "#endif", "#if X", "", "", "   ", "\t",
      // What ends a run.
      "#define MACRO(x) ((x) + 1)", "#define SPACE_MACRO (1 << 2)", "#define MORE(a,\nb) a",
      "#define CONTINUED 1 \\", "#define BACKSLASH '\\\\'", "#define COMMENTED 2 /* plain */",
      "#define DOCUMENTED 3 /** after it */", "/** Documented. */", "/**define Tagged. */",
      "/* plain\n   comment */", "#define SLASH 4 / 2", "#define LAST_SLASH 5 /",
      "#define BRACED { 1 }", "#define HALF {", "{", "}", "typedef int t;",
      "#define NAMES_typedef 7", "#define T typedef", "typedef", "#definex 8", "#define",
      "#define  ", "#define 9", "#define WITH_ZERO " + std::string(1, '\0') + " 10",
      std::string(1, '\0'), "#define HIGH \xe9\xff 11", "int f(void);", "extern int x;",
      "int\nhead(void)\n{", "t", "#define T 1\r", "#\tdefine TAB_AFTER_HASH 12",
  };
  return s;
}

/// A run of define lines from `random`, of about `lines` lines.
inline std::string random_define_run(std::mt19937_64& random, size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i) {
    text += random() % 16 == 0 ? "\r\n" : "\n";
    // Mostly plain defines and line comments, as register headers hold.
    text += define_lines()[random() % (random() % 4 == 0 ? define_lines().size() : 20)];
  }
  return text;
}

/// The text of one file: snippets and noise from `random`.
inline std::string random_source(std::mt19937_64& random) {
  std::string text;
  size_t pieces = 20 + random() % 120;
  for (size_t i = 0; i < pieces; ++i) {
    if (random() % 3 == 0) {
      text += snippets()[random() % snippets().size()];
    } else if (random() % 8 == 0) {
      text += random_define_run(random, 2 + random() % 40);
    } else {
      text += noise()[random() % noise().size()];
    }
  }
  // Some files end inside a comment or a body.
  switch (random() % 6) {
    case 0: text += "\n/** never closed"; break;
    case 1: text += "\nint open_body(void)\n{\n  x = 1;"; break;
    case 2: text += "\ntypedef struct {\n  int a; /** m */"; break;
    default: break;
  }
  return text;
}

/// A tree of modules, module directories and a library, each file random.
inline std::vector<e2e::Entry> random_tree(uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<e2e::Entry> tree;
  for (const char* path : {"top.h", "top.c", "top/part.c", "lib/lib.h", "lib/mod.h", "lib/mod.c",
                           "plain/other.h"})
    tree.push_back({path, random_source(random)});
  // Now and then a header larger than the scanner's first buffer, so that
  // runs of defines meet its end.
  if (seed % 8 == 0) {
    std::string big = random_source(random);
    while (big.size() < (size_t(640) << 10)) big += random_define_run(random, 4000);
    tree.push_back({"lib/regs.h", big});
  }
  return tree;
}

}  // namespace random_tree
