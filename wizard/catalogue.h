#pragma once
// The command catalogue of Talewright's editor: 11 categories and 69 entries,
// each a script command under a Chinese caption with the syntax line offered
// as the template and a help text. The tree shows the categories in order,
// each with its entries, and then the one entry without a category.
//
// Every text is GBK bytes. Nothing here checks what the author types: the
// answer of the template goes into the script text as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::wizard {

struct CatalogueCategory {
  std::string caption;  // GBK
  std::string key;      // node key, unique
};

enum class EntryAction {
  kTemplate,       // the input box with the syntax line
  kCaptionDialog,  // the caption dialog builds the SHOWGUT line
};

struct CatalogueEntry {
  std::string caption;   // GBK, unique in the tree
  std::string key;       // node key; empty for the children of "游戏角色"
  std::string category;  // the category's key; empty for the entry at the root
  std::string keyword;   // the command it stands for (informative only)
  std::string syntax;    // GBK; the input box's default answer; may be empty
  std::string help;      // GBK; may be empty
  EntryAction action = EntryAction::kTemplate;
};

inline constexpr int kCategoryCount = 11;
inline constexpr int kEntryCount = 69;

// The categories and the entries in the order the tree adds them.
const std::vector<CatalogueCategory>& catalogue_categories();
const std::vector<CatalogueEntry>& catalogue_entries();

// The entry whose caption equals `gbk_caption` byte for byte; null for a
// category caption or any other text.
const CatalogueEntry* find_entry(std::string_view gbk_caption);

// The three-line prompt of the template's input box: the caption and the
// parameter hint, CR LF, the syntax line, CR LF, the help text.
std::string template_prompt(const CatalogueEntry& entry);

}  // namespace zadkit::wizard
