// Tests of trimming and of the normal form of declarations.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "declaration.h"

namespace {

struct Case {
  const char* what;
  std::string in;
  std::string want;
};

TEST(TrimWhite, Cases) {
  const Case cases[] = {
      {"nothing to trim", "a b", "a b"},
      {"both ends", "  a b \n", "a b"},
      {"all six white bytes", "\t\n\v\f\r x \r\f\v\n\t", "x"},
      {"only white space", " \t\n ", ""},
      {"empty", "", ""},
      {"high bytes are not white", "\xa0\x85x\xff\x80", "\xa0\x85x\xff\x80"},
      {"high bytes inside white space", " \xa0 ", "\xa0"},
      {"a zero byte is not white", std::string("\0 x", 3), std::string("\0 x", 3)},
      {"other control bytes are not white", "\x08x\x0e", "\x08x\x0e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string s = c.in;
    trim_white(&s);
    EXPECT_EQ(s, c.want);
  }
}

// The normal form as repeated passes of three sweeps define it, one byte at
// a time: a blank before a comma, then before a star, changes place with
// it; of two blanks in a row the second goes. Quadratic, and plainly right.
std::string normal_form_by_sweeps(std::string d) {
  for (char& c : d)
    if (is_white(static_cast<unsigned char>(c))) c = ' ';
  while (d.size() > 1) {
    bool changed = false;
    for (char mark : {',', '*'}) {
      for (size_t i = 1; i < d.size(); ++i) {
        if (d[i - 1] == ' ' && d[i] == mark) {
          std::swap(d[i - 1], d[i]);
          changed = true;
        }
      }
    }
    for (size_t i = 1; i < d.size(); ++i) {
      if (d[i - 1] == ' ' && d[i] == ' ') {
        d.erase(i, 1);
        changed = true;
      }
    }
    if (!changed) break;
  }
  return d;
}

std::string normalised(const std::string& decl) {
  std::string d = decl;
  trim_white(&d);
  normalise_declaration(&d);
  return d;
}

TEST(NormaliseDeclaration, Cases) {
  const Case cases[] = {
      {"space before a comma moves behind it", "int a ,b", "int a, b"},
      {"spaces before stars", "char ** p", "char** p"},
      {"a run of blanks", "a   b", "a b"},
      {"tabs and newlines", "int\tfoo(\n\tint  a,\r\n  int b)", "int foo( int a, int b)"},
      {"vertical tab and form feed", "a\v\fb", "a b"},
      {"commas in a row", "f(int , ,x)", "f(int,, x)"},
      {"a trailing star keeps the space moved behind it", "char *", "char* "},
      {"leading and trailing white space is trimmed", " \n int  x ; \t", "int x ;"},
      {"star and comma mixed", "f(char * a , int ** b)", "f(char* a, int** b)"},
      {"stars and commas keep their order", "a * , * b", "a*,* b"},
      {"already normal", "FILE* io_open(const char* name)", "FILE* io_open(const char* name)"},
      {"one byte", "x", "x"},
      {"empty", "", ""},
      {"high bytes stay", "int \xe9t\xe9  *\xa0", "int \xe9t\xe9* \xa0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(normalised(c.in), c.want);
    std::string trimmed = c.in;
    trim_white(&trimmed);
    EXPECT_EQ(normal_form_by_sweeps(trimmed), c.want);
  }
}

TEST(NormaliseDeclaration, OnePassGivesWhatTheSweepsGive) {
  // Random declarations over the bytes that matter: white space, commas,
  // stars, and two others.
  const char alphabet[] = {' ', ' ', '\t', '\n', '\r', ',', '*', 'a', '\xe9'};
  std::mt19937 random(20261222);
  for (int n = 0; n < 20000; ++n) {
    std::string decl;
    size_t length = random() % 24;
    for (size_t i = 0; i < length; ++i) decl += alphabet[random() % sizeof alphabet];
    std::string trimmed = decl;
    trim_white(&trimmed);
    ASSERT_EQ(normalised(decl), normal_form_by_sweeps(trimmed)) << '"' << decl << '"';
  }
}

}  // namespace
