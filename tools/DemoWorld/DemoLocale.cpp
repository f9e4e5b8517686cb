// The string table of the default language: every id the game asks for
// holds a short text, a few of them real ones.
#include <map>
#include <string>

#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/KVZWriter.h"

namespace demoworld {

namespace locale_detail {

// Ids beyond the table are a fault of the caller: the table is long enough
// for every id the game uses.
constexpr int kNumStrings = 4000;

std::u16string Wide(const std::string& a_rText)
{
  return std::u16string(a_rText.begin(), a_rText.end());
}

// The texts with meaning; every other id reads "Text <id>".
const std::map<int, std::string>& KnownTexts()
{
  static const std::map<int, std::string> s_oTexts = {
      {1123, "Loading"},
      {1130, "%d"},
      {1135, "#"},
      {1138, "-$"},
      {1139, "$"},
      {1140, ","},
      // The farmhand's lines in his first talk.
      {3900, "Morning! The barn door has jammed again."},
      {3901, "Could you have a look at it, %player name?"},
      // The farmhand's name.
      {3902, "Farmhand"},
      // The answers of the farmhand's later talk, and the sleep question.
      {3903, "Time for bed, I think."},
      {3904, "I'll get on with it."},
      {1064, "Sleep"},
      {185, "Sleep until evening?"},
      // The carrot talk: the farmhand's line and the player's answer.
      {3940, "A carrot from the row? Take it to the cow, %player name."},
      {3941, "I will!"},
      // The first hint read from a note.
      {1791, "Milk bottles stand about the farm: walk through one to fill your launcher."},
      // The household things and the cookbook's recipes.
      {3950, "Mobile phone"},
      {3951, "Cookbook"},
      {3952, "Notebook"},
      {3953, "Bed"},
      {3954, "Save point"},
      {3955, "Carrot soup"},
      {3956, "Omelette"},
      {3957, "Custard"},
      // Cow tipping: its title, description, levels, instructions, result
      // lines, pop-up and result texts.
      {3960, "Cow Tipping"},
      {3961, "Squirt the cows over before they wake."},
      {3962, "Field"},
      {3963, "Night Field"},
      {3964, "Showdown"},
      {3965, "Squirt milk at the marked cow to tip it."},
      {3966, "Cows tipped"},
      {3967, "Shots"},
      {3968, "Points"},
      {3969, "Tip the cows!"},
      {3970, "All tipped!"},
      {3971, "The cows stood firm"},
  };
  return s_oTexts;
}

}  // namespace locale_detail

using namespace locale_detail;

void WriteLocaleFiles(DataSet& a_rData)
{
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rTable = oWriter.AddSection();
  fixtures::KVZWriter::Section& rTexts = oWriter.AddSection();
  rTable.Put<int32_t>(kNumStrings);
  rTable.PutPointer(rTable, 8);
  const uint32_t uiFields = rTable.PutZeros(4 * kNumStrings);
  // The menus' and the cheat messages' texts come first.
  std::map<int, std::u16string> oGUIStrings;
  for (const auto& rString : fixtures::DemoGUIStrings()) oGUIStrings.insert(rString);
  for (int i = 0; i < kNumStrings; i++)
  {
    const auto itGUI = oGUIStrings.find(i);
    const auto it = KnownTexts().find(i);
    const std::u16string oText = itGUI != oGUIStrings.end() ? itGUI->second
                                 : Wide(it != KnownTexts().end() ? it->second : "Text " + std::to_string(i));
    rTable.SetPointer(uiFields + 4 * uint32_t(i), rTexts, rTexts.PutBytes(oText.c_str(), (oText.size() + 1) * 2));
  }
  rTexts.Align(4);
  oWriter.AddSymbol("LocaleStrings", rTable, 0);
  a_rData.Add("Data/Locale/eng-uk.kvz", oWriter);
}

}  // namespace demoworld
