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

/// The text of one file: snippets and noise from `random`.
inline std::string random_source(std::mt19937_64& random) {
  std::string text;
  size_t pieces = 20 + random() % 120;
  for (size_t i = 0; i < pieces; ++i) {
    if (random() % 3 == 0) {
      text += snippets()[random() % snippets().size()];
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
  return tree;
}

}  // namespace random_tree
