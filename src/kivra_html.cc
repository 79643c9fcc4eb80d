// kivra_html: joining the pieces of the kivra form's texts.
#include "kivra_html.h"

#include "declaration.h"

namespace {

// Builds HTML for objects and pages by joining the texts of a node's entries, each made from its
// parts with a source link after every one; objects and pages differ only in the separator.
std::string join_entries(const DocNode& node, const SiteInfo& site, std::string_view between) {
  std::string text;
  for (const auto& entry : node.entries) {
    // The separator depends on the text so far, not the entry's position, so leading entries
    // without parts leave no stray separator.
    if (!text.empty()) text += between;
    text += kivra_entry_html(*entry, site);
  }
  return text;
}

}  // namespace

std::string kivra_source_link(const std::string& href, const std::string& path) {
  return " \n(<a href=\"" + href + "\">" + path + "</a>)\n";
}

std::string kivra_entry_html(const DocEntry& entry, const SiteInfo& site) {
  const std::string& path = entry.pos.file;
  // Without a source_href function the path itself serves as the link target.
  const std::string link = kivra_source_link(site.source_href ? site.source_href(path) : path, path);
  std::string text;
  for (const DocPart& part : entry.parts) {
    switch (part.kind) {
      case DocPart::Kind::kComment:
        // The first part gets no paragraph mark, as nothing precedes it.
        if (!text.empty()) text += "\n<p>";
        break;
      case DocPart::Kind::kMember:
        if (!text.empty()) text += "<p>";
        text += "member: <b>";
        text += part.member;
        text += "</b> ";
        break;
      case DocPart::Kind::kTagged:
        if (!text.empty()) text += "<p>";
        break;
    }
    text += part.text;
    text += link;
  }
  // Each link ends in a newline; this drops the last one, while those between parts stay.
  trim_white(&text);
  return text;
}

std::string kivra_object_html(const DocNode& object, const SiteInfo& site) {
  return join_entries(object, site, "<br>\n");
}

std::string kivra_page_html(const DocNode& node, const SiteInfo& site) {
  return join_entries(node, site, "\n<p>\n");
}
