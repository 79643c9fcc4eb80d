// vocabulary: the tag names that mean something to kivra, in one table:
// the page tags that route a text onto the main, library or module page,
// the kind tags the scanner gives declarations, and "_top_".
#pragma once

#include <span>
#include <string_view>
#include <vector>
#include <string>

/// What a reserved tag name does.
enum class TagRole {
  /// Routes a comment's text onto a page; gets no tag page of its own.
  kPage,
  /// The kind of a declaration; its page is listed among the fixed
  /// entries of the tag index, with its description.
  kKind,
};

struct TagWord {
  std::string_view name;
  TagRole role;
  /// Kind tags: the text after the tag in the tag index.
  std::string_view description;
};

/// The reserved tag names. Page tags come first and kind tags after them,
/// in the order the tag index lists the kinds; the lists of custom tags
/// leave out every reserved name and every beginning of one.
inline constexpr TagWord kTagWords[] = {
    {"mainpage", TagRole::kPage, {}},
    {"library", TagRole::kPage, {}},
    {"module", TagRole::kPage, {}},
    {"function", TagRole::kKind, "Functions"},
    {"type", TagRole::kKind, "Data types such as typedefs"},
    {"define", TagRole::kKind, "Preprocessor defines"},
    {"macro", TagRole::kKind, "Preprocessor macros"},
    {"global", TagRole::kKind, "Global variables"},
};

/// The tags that route texts: the main page, the library page and the
/// module page.
inline constexpr std::string_view kMainPageTag = "mainpage";
inline constexpr std::string_view kLibraryTag = "library";
inline constexpr std::string_view kModuleTag = "module";
/// An object with this tag stands with its whole text at the head of each
/// of its tag pages; a tag that begins with it is never listed and gets no
/// page.
inline constexpr std::string_view kTopTag = "_top_";

/// The kind tags, in table order.
std::vector<TagWord> kind_tags();

/// True when the tag with ".htm" names a file in the output directory.
bool tag_names_file(std::string_view tag);
/// True when the tag, by its name alone, would get a page: it begins no
/// page tag and does not begin with "_top_".
bool tag_has_page_by_name(std::string_view tag);
/// True when the tag gets a page of its own.
bool tag_has_page(std::string_view tag);
/// True when the tag gets an entry among the custom tags of a list.
bool tag_is_listed(std::string_view tag);

/// The kind tag of an item of the kind `kind` ("function", "struct",
/// "variable"...): structs, unions, enums and typedefs are types, variables
/// globals; "" for "doc" and no kind.
std::string_view kind_tag_of(std::string_view kind);

/// The first kind tag among `tags`, or "" when there is none.
std::string_view kind_of_tags(const std::vector<std::string>& tags);
