// The default language's string table, built from lists of (id, text) given
// by several writers: the demo's own texts and the GUI fixtures' texts. An
// id has one text: two lists (or one list twice) giving an id is refused, and
// so is a text with a '%' tag that the formatter the game hands it to does
// not fill.
//
//   for (const auto& rText : demoworld::MergeLocaleLists(demoworld::DemoLocaleLists())) ...
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demoworld {

// Ids beyond the table are a fault of the caller: the table is long enough
// for every id the game uses.
constexpr int kNumLocaleStrings = 4000;

// The formatter that fills a list's tags.
enum class LocaleTags
{
  // ALocale::FormatTags and FormatInputTags: "%%", "%1" to "%9",
  // "%{1:...}" and "%c_<map>[<command>]".
  VALUES,
  // A talk's speech line: input tags, then "%player name", "%a species",
  // "%s nbpc", "%p rank" and the like.
  SPEECH,
  // A text that takes one integer (the hash float's zero): "%%" and a single
  // "%d" or "%i".
  INTEGER,
};

struct LocaleList
{
  std::string oWriter;
  LocaleTags eTags;
  std::vector<std::pair<int, std::u16string>> aTexts;
};

// A writer's texts registered from its own file (a mini-game's beside its
// writer), in the default language's table with the others:
//   const LocaleListRegistration kWhackTexts{"DemoWhack", LocaleTags::VALUES, {{3800, "Whack-a-Raccoon"}}};
struct LocaleListRegistration
{
  LocaleListRegistration(const char* a_szWriter, LocaleTags a_eTags, const std::vector<std::pair<int, const char*>>& a_rTexts);
};

// The demo's lists: its own texts, its talks' lines, the hash float's zero,
// the GUI fixtures' lists and the registered lists.
std::vector<LocaleList> DemoLocaleLists();

// The texts by id. Throws std::runtime_error naming each id given twice (with
// its writers), each text with a tag its formatter does not fill and each id
// outside the table (with its writer).
std::map<int, std::u16string> MergeLocaleLists(const std::vector<LocaleList>& a_rLists);

}  // namespace demoworld
