// The string table of the default language: the texts the demo's screens,
// HUD and talks show; every other id has no text (a null entry), which the
// game reports when it is asked for.
#include "DemoWorld/DemoLocale.h"

#include <algorithm>

#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/KVZWriter.h"

namespace demoworld {

namespace locale_detail {

using TextList = std::vector<std::pair<int, const char*>>;

std::vector<std::pair<int, std::u16string>> Wide(const TextList& a_rTexts)
{
  std::vector<std::pair<int, std::u16string>> aTexts;
  for (const auto& rText : a_rTexts)
  {
    const std::string oText = rText.second;
    aTexts.push_back({rText.first, std::u16string(oText.begin(), oText.end())});
  }
  return aTexts;
}

// The lists as their writers' files register them (before main).
std::vector<LocaleList>& RegisteredLists()
{
  static std::vector<LocaleList> s_aLists;
  return s_aLists;
}

// The farmhand's talks: his lines, the player's answers.
const TextList& TalkTexts()
{
  static const TextList s_aTexts = {
      // The farmhand's lines in his first talk.
      {3900, "Morning! The barn door has jammed again."},
      {3901, "Could you have a look at it, %player name?"},
      // The answers of the farmhand's later talk.
      {3903, "Time for bed, I think."},
      {3904, "I'll get on with it."},
      // The carrot talk: the farmhand's line and the player's answer.
      {3940, "A carrot from the row? Take it to the cow, %player name."},
      {3941, "I will!"},
  };
  return s_aTexts;
}

// The demo's own texts (the GUI's shared ones come from the fixtures).
const TextList& DemoTexts()
{
  static const TextList s_aTexts = {
      {1123, "Loading"},
      {1135, "#"},
      {1138, "-$"},
      {1139, "$"},
      {1140, ","},
      // The farmhand's name and the sleep question.
      {3902, "Farmhand"},
      {185, "Sleep until evening?"},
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
      // The cookbook's ingredients.
      {3945, "Carrot"},
      {3946, "Milk"},
      {3947, "Egg"},
      {3948, "Apple"},
      // The kitchen's own dishes, the shop's door and the kitchen's stove.
      {3942, "Apple pie"},
      {3943, "Apple fizz"},
      // The goods the Items cheat tops up; the kitchen's and the bar's
      // failed dishes.
      {3920, "Pumpkin"},
      {3921, "Melon"},
      {3922, "Lemon"},
      {3923, "Walnut"},
      {3924, "Berries"},
      {3925, "Honeycomb"},
      {3926, "Strawberry"},
      {3927, "Cabbage"},
      {3928, "Flour"},
      {3929, "Chocolate"},
      {3930, "Ice"},
      {3931, "Snowdrops"},
      {3932, "Bluebells"},
      {3933, "Foxgloves"},
      {3934, "Cownip"},
      {3935, "Ox-eye daisy"},
      {3936, "Treasure bells"},
      {3937, "Slop"},
      {3938, "Swill"},
      {3958, "Shop door"},
      {3959, "Stove"},
      // The barn's door on the farm; the coin rush's stump.
      {3939, "Barn door"},
      {3972, "Tree stump"},
      // The farm's animals; the finds, the urn's yield, the sunglasses and
      // the gold-rush token in the backpack.
      {3973, "Cow"},
      {3974, "Chicken"},
      {3976, "Tin"},
      {3977, "Trap"},
      {3978, "Milk carton"},
      {3979, "Cream"},
      {3980, "Butter"},
      {3981, "Sunglasses"},
      {3982, "Gold rush token"},
      // The night barn's pool table.
      {3949, "Pool table"},
      // The night barn's blender (the cocktail bar).
      {3975, "Blender"},
      // The cooking scene: the failure, the prompts and the leave question
      // (its headlines and the question's title are the GUI's).
      {852, "Ruined"},
      {854, "Drink"},
      {855, "Cook"},
      {856, "Take out"},
      {857, "Eat"},
      {858, "Leave"},
      {859, "Kitchen"},
      {860, "Bar"},
      {861, "Leave the kitchen?"},
      {878, "Leave the bar?"},
      // The interaction prompt: talking to someone, using a thing, a leak.
      {193, "Talk to %1"},
      {194, "Use %1"},
      {197, "Fix the leak"},
      // The free-roaming scenes: the detector's dig prompt, the milk can's
      // prompts and results, the high-squirt instruction, the farmer train.
      {198, "Dig here"},
      {159, "Interact: shake into cream"},
      {160, "Interact: shake into butter"},
      {162, "Interact: shake!"},
      {163, "Jump: keep the milk"},
      {164, "Jump: keep the cream"},
      {315, "The butter would not come."},
      {316, "The cream would not come."},
      {317, "Butter!"},
      {318, "A can of fresh milk."},
      {319, "Cream!"},
      {180, "Squirt as far as you can!"},
      {181, "You need your sunglasses for this."},
      {920, "Farmer train!"},
      {921, "Quad: get down"},
      {1182, "m"},
      // The speech box's prompt.
      {1049, "%c_DialogInputMap[Interact]  Next"},
      // The demo quest: its text, the banner as it starts, ends or fails,
      // the farmhand's reminders when it runs late, and his message when it
      // has failed.
      {2000, "The barn door has jammed: have a look at it."},
      // The gophers' treasure quest the treasure hunt asks after.
      {2001, "The gophers buried their savings in the field: find them with the detector."},
      {3362, "New job!"},
      {3364, "Out of time!"},
      {3366, "Job failed"},
      {3367, "Job failed"},
      {3368, "Job failed"},
      {3369, "Job done!"},
      {3209, "The barn door, remember?"},
      {3210, "Have you looked at the barn door yet?"},
      {3211, "The barn door still sticks."},
      {3212, "Any luck with that door?"},
      {3213, "I'm still waiting on the barn door."},
      {3214, "Don't forget the barn door!"},
      {3215, "That door won't mend itself."},
      {3216, "The cows keep leaning on the barn door."},
      {3217, "Is the barn door done?"},
      {3218, "Soon it's dark, and the door's still stuck."},
      {235, "Never mind the barn door, I've fixed it myself."},
      // The cut-scenes' title cards: the widest title (it sizes the card),
      // the headings and the titles.
      {463, "A Day at the County Fair"},
      {474, "Episode One"},
      {475, "Episode Two"},
      {476, "Episode Three"},
      {477, "Episode Four"},
      {478, "Episode Five"},
      {479, "Episode Six"},
      {480, "Episode Seven"},
      {481, "Episode Eight"},
      {482, "Episode Nine"},
      {483, "The Barn Door"},
      {484, "Raccoons"},
      {485, "The Storm"},
      {486, "Party Night"},
      {487, "A Day at the County Fair"},
      {488, "Lost and Found"},
      {489, "The Long Road"},
      {490, "Home Again"},
      {491, "Harvest"},
      // The loading and saving messages.
      {1463, "Loading..."},
      {1464, "Loaded"},
      {1465, "No saved game"},
      {1466, "Saving..."},
      {1467, "Saved"},
      {1468, "Save failed"},
      // The main menu's notice after a load refused the save file.
      {1469, "Your saved games could not be read, so the slots start empty. The old file is kept when you next save."},
      // The carousel's line under a game that left for missing data.
      {1470, "This game could not start."},
      // The names of the keys the prompts show (the others are the menus').
      {1300, "Backspace"},
      {1301, "Tab"},
      {1302, "Q"},
      {1303, "W"},
      {1304, "E"},
      {1305, "R"},
      {1309, "I"},
      {1315, "Ctrl"},
      {1316, "A"},
      {1317, "S"},
      {1318, "D"},
      {1328, "Shift"},
      {1330, "Z"},
      {1331, "X"},
      {1334, "B"},
      {1336, "M"},
      {1343, "Space"},
      {1345, "F1"},
      {1396, "Up"},
      {1397, "PgUp"},
      {1398, "Left"},
      {1399, "Right"},
      {1401, "Down"},
      {1402, "PgDn"},
      // The names of commands the prompts show.
      {1210, "Cancel"},
      {1212, "Back"},
      {1235, "Zoom in"},
      {1236, "Zoom out"},
      // The reward screen's subtitle and prompt.
      {354, "For you:"},
      {279, "Continue"},
      // The inventory shelf's groups.
      {356, "Backpack"},
      {359, "Flower pouch"},
      {360, "Knapsack"},
      // The world map's places.
      {265, "North Path"},
      {1757, "Farmhouse"},
      // The phone: its title, the close prompt, the text without messages.
      {1078, "Messages"},
      {1081, "Close"},
      {1076, "No messages yet."},
      // The hint pages and the recipe book: titles, the page labels, the
      // cover's caption and the help line.
      {452, "Notebook"},
      {1789, "Hint"},
      {1775, "Cookbook"},
      {1782, "Cocktail Book"},
      {1780, "Recipe"},
      {1781, "Cocktail"},
      {1778, "Collected so far"},
      {1776, "%c_DialogInputMap[Left] %c_DialogInputMap[Right]  Turn the page    %c_DialogInputMap[OK]  Close"},
      // The mini-games' start countdown: one player, a team, the start.
      {987, "Get ready!"},
      {991, "Get ready, team!"},
      {989, "Go!"},
      // The yard games' prompts: the coop's and the patch's thief picked up,
      // a chick thrown from a spot; the fence climbed.
      {196, "Pick up or throw"},
      {1018, "Climb over"},
      // The gopher shop: the title and money boards, the main page's
      // buttons, the shelves' titles, the item page's lines and prompts.
      {897, "How many?"},
      {898, "Gopher Shop"},
      {899, "Buy this?"},
      {900, "Money"},
      {905, "Price"},
      {906, "Leave"},
      {907, "Sell"},
      {908, "Buy"},
      {909, "Not available"},
      {911, "Sold out"},
      {912, "Your things"},
      {913, "Owned: %1"},
      {916, "Buy"},
      {917, "Back"},
      {918, "Choose"},
      {919, "Sell"},
      {966, "Booths"},
      {977, "Decorations"},
      {978, "Items"},
      {979, "Bike upgrades"},
      {980, "Specials"},
      {981, "Goods"},
      {982, "Extras"},
      {983, "%1"},
      // The shop's items by their keys.
      {947, "Lamp"},
      {948, "Sign"},
      {380, "Seeds"},
      {381, "Honey"},
      {309, "Tyres"},
      {310, "Engine"},
      {311, "Horn"},
      {312, "Paint"},
      {313, "Gold frame"},
      {896, "Discount card"},
      {401, "Carrots"},
      // Pool, golf and the precision squirt show it on their result lines.
      {636, "Shot points"},
      // The squirt's hint when the milk runs out; the longer line sizes its box.
      {348, "Out of milk!"},
      {349, "Out of milk! Fill up at a bottle."},
      // The coin rush: the pop-up's title, the start, the result, no token.
      {342, "Gold Rush"},
      {343, "Grab the coins!"},
      {344, "You grabbed %1 %{1:coin:coins}!"},
      {345, "You need a gold rush token."},
      // The magic beans: a plot without a seed to plant, a full-grown
      // stalk's pop-up (its title is the GUI's); the seed and the sack by
      // the bean bed.
      {347, "You need a milkweed seed to plant here."},
      {204, "A new party game is open."},
      {3983, "Milkweed seed"},
      {3991, "Seed sack"},
  };
  return s_aTexts;
}

}  // namespace locale_detail

using namespace locale_detail;

std::vector<LocaleList> DemoLocaleLists()
{
  std::vector<LocaleList> aLists = {{"DemoLocale", LocaleTags::VALUES, Wide(DemoTexts())},
                                    {"DemoLocale talks", LocaleTags::SPEECH, Wide(TalkTexts())},
                                    // The hash float's zero shows the number itself.
                                    {"DemoLocale hash float", LocaleTags::INTEGER, {{1130, u"%d"}}}};
  // The menus' and the cheat messages' texts.
  for (fixtures::DemoStringList& rList : fixtures::DemoGUIStringLists())
    aLists.push_back({rList.szName, LocaleTags::VALUES, std::move(rList.aStrings)});
  std::vector<LocaleList> aRegistered = RegisteredLists();
  std::sort(aRegistered.begin(), aRegistered.end(), [](const LocaleList& a, const LocaleList& b) { return a.oWriter < b.oWriter; });
  aLists.insert(aLists.end(), aRegistered.begin(), aRegistered.end());
  return aLists;
}

LocaleListRegistration::LocaleListRegistration(const char* a_szWriter, LocaleTags a_eTags, const std::vector<std::pair<int, const char*>>& a_rTexts)
{
  RegisteredLists().push_back({a_szWriter, a_eTags, Wide(a_rTexts)});
}

void WriteLocaleFiles(DataSet& a_rData)
{
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rTable = oWriter.AddSection();
  fixtures::KVZWriter::Section& rTexts = oWriter.AddSection();
  rTable.Put<int32_t>(kNumLocaleStrings);
  rTable.PutPointer(rTable, 8);
  const uint32_t uiFields = rTable.PutZeros(4 * kNumLocaleStrings);
  for (const auto& rText : MergeLocaleLists(DemoLocaleLists()))
    rTable.SetPointer(uiFields + 4 * uint32_t(rText.first), rTexts, rTexts.PutBytes(rText.second.c_str(), (rText.second.size() + 1) * 2));
  rTexts.Align(4);
  oWriter.AddSymbol("LocaleStrings", rTable, 0);
  a_rData.Add("Data/Locale/eng-uk.kvz", oWriter);
}

const FamilyRegistration kLocaleFamily{"locale", 10, WriteLocaleFiles};

}  // namespace demoworld
