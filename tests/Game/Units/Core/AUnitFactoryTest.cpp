// Unit types from the unit-type file: names and their case, unit and steer
// classes, display names, static data, model names, unit counts, and damaged
// files.
#include <cstring>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Game/Units/UnitsTestSupport.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "support/TFakeLocale.h"

using namespace Vorlen;
using namespace unitstest;

namespace {

// Writes unit-type files, loads them through a new unit manager and checks which types the factory
// ends up with. A test first calls WriteUnitTypes or WriteFile and then MakeManager, because the
// file is read while the manager is made; lookups, spawns and counts follow. The later tests patch
// values in a correct file or cut it short, to see how much of it is kept. Results are read from
// the types and from the log and assert records.
class AUnitFactoryTest : public UnitsTest
{
protected:
  AUnitFactory& Factory() { return *m_pUnits->GetUnitFactory(); }
  const AUnitModelStaticData* Models(const char* a_szType)
  {
    // Null means either that the type is unknown or that it has no model record. A test that needs
    // to tell the two apart asks Type as well.
    AUnitType* pType = Type(a_szType);
    return pType ? static_cast<const AUnitModelStaticData*>(pType->GetStaticData(&TGetClass(AUnitModelStaticData))) : nullptr;
  }
};

TEST_F(AUnitFactoryTest, TypesAreFoundByTheirLowerCaseNameAndTheFirstKeyWins)
{
  // "Cow" and "cow" become the same lower-case name, so three entries give two types. The two
  // blocks differ in unit class, and only the first has a steer class and traits, which shows
  // below which one was kept.
  WriteUnitTypes({{"Cow", TypeNode("Cow", "ATestUnit", "ATestHashSteer", {{"ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(1.5f)}})}})},
                  {"cow", TypeNode("cow", "ATestVisibleUnit")},
                  {"Hen", TypeNode("hen", nullptr, nullptr)}},
                 true);
  MakeManager();
  EXPECT_EQ(Factory().GetNumUnitTypes(), 2);
  AUnitType* pCow = Type("Cow");
  ASSERT_NE(pCow, nullptr);
  EXPECT_EQ(Type("cow"), pCow);
  EXPECT_EQ(Factory().FindUnitType(TPString8("COW")), pCow);
  EXPECT_STREQ(pCow->GetName().GetString(), "cow");
  // The first block was kept: its class and its traits.
  EXPECT_EQ(pCow->GetUnitClass(), &TGetClass(ATestUnit));
  EXPECT_STREQ(pCow->GetSteerClassName().GetString(), "ATestHashSteer");
  ASSERT_NE(pCow->GetStaticData(&TGetClass(ASteerTraits)), nullptr);
  EXPECT_TRUE(TGetClass(ATestUnit).IsInitialized());

  // A type without a unit class makes no units; nothing is logged for it.
  AUnitType* pHen = Type("hen");
  ASSERT_NE(pHen, nullptr);
  EXPECT_EQ(pHen->GetUnitClass(), nullptr);
  EXPECT_EQ(m_pUnits->SpawnUnitAt(pHen, Point(0, 0, 0), Point(0, 0, 1)), nullptr);
  // Leaving the class out is quiet, unlike naming a class that cannot be found, which a later test
  // expects to be logged.
  EXPECT_EQ(m_oLog.Warnings(), 0);
}

TEST_F(AUnitFactoryTest, UnitCountsFollowCreationAndRetirement)
{
  WriteUnitTypes({{"cow", TypeNode("cow")}});
  MakeManager();
  AUnit* pFirst = Spawn("cow");
  AUnit* pSecond = Spawn("cow");
  EXPECT_EQ(Type("cow")->GetUnitCount(), 2);
  // This value goes from 2 to 1 when a unit is destroyed, so it follows the current count and is
  // no record of the highest one reached.
  EXPECT_EQ(pFirst->GetUnitCountMaximum(), 2u);
  m_pUnits->DestroyUnit(pFirst);
  EXPECT_EQ(Type("cow")->GetUnitCount(), 1);
  EXPECT_EQ(pSecond->GetUnitCountMaximum(), 1u);
  // DestroyUnit has already lowered the count. Deleting the marked unit must not lower it a second
  // time, which would give 0 with one cow still alive.
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(Type("cow")->GetUnitCount(), 1);
}

TEST_F(AUnitFactoryTest, ModelNamesComeFromModelsModelOrTheAnimationsBlock)
{
  const std::vector<std::pair<const char*, PropertyNode>> aCases = {
      {"two", PropertyNode::Block({{"Models", PropertyNode::Strings({"cow_a", "cow_b"})}})},
      {"one", PropertyNode::Block({{"Model", PropertyNode::String("hen")}})},
      {"empty", PropertyNode::Block({{"Models", PropertyNode::Array({})}})},
      {"none", PropertyNode::Block({{"Other", PropertyNode::Int(1)}})},
      {"number", PropertyNode::Block({{"Model", PropertyNode::Int(4)}})},
      {"mixed", PropertyNode::Block({{"Models", PropertyNode::Array({PropertyNode::String("a"), PropertyNode::Int(2)})}})},
  };
  Entries aTypes;
  // Each case becomes the "Animations" block of a type named after it.
  for (const auto& rCase : aCases) aTypes.push_back({rCase.first, TypeNode(rCase.first, "ATestUnit", nullptr, {{"Animations", rCase.second}})});
  // The block's key is matched without regard to case, and the next type shows that the class name
  // AUnitModelStaticData serves as a key too.
  aTypes.push_back({"lower", TypeNode("lower", "ATestUnit", nullptr, {{"aNiMaTiOnS", PropertyNode::Block({{"Model", PropertyNode::String("x")}})}})});
  aTypes.push_back({"byclass", TypeNode("byclass", "ATestUnit", nullptr, {{"AUnitModelStaticData", PropertyNode::Block({{"Model", PropertyNode::String("y")}})}})});
  aTypes.push_back({"bare", TypeNode("bare")});
  WriteUnitTypes(aTypes);
  MakeManager();

  ASSERT_NE(Models("two"), nullptr);
  EXPECT_EQ(Models("two")->GetNumModelNames(), 2);
  EXPECT_STREQ(Models("two")->GetModelName(1).GetString(), "cow_b");
  ASSERT_NE(Models("one"), nullptr);
  EXPECT_EQ(Models("one")->GetNumModelNames(), 1);
  EXPECT_STREQ(Models("one")->GetModelName(0).GetString(), "hen");
  // An empty "Models" array drops the record.
  EXPECT_EQ(Models("empty"), nullptr);
  // Only the model record is dropped; the type itself stays.
  EXPECT_NE(Type("empty"), nullptr);
  ASSERT_NE(Models("none"), nullptr);
  // A block without usable names keeps a record with a count of 0, whereas an empty "Models" array
  // leaves no record. Code that reads model names has to handle both null and zero.
  EXPECT_EQ(Models("none")->GetNumModelNames(), 0);
  EXPECT_EQ(Models("number")->GetNumModelNames(), 0);
  // A name that is no string stays empty, with a warning.
  EXPECT_EQ(Models("mixed")->GetNumModelNames(), 2);
  EXPECT_TRUE(Models("mixed")->GetModelName(1).IsEmpty());
  // The index in the message counts from 0, so 1 is the second element, the number 2. It keeps its
  // place, and the count stays at 2.
  EXPECT_EQ(m_oLog.Count("model name 1 is no string"), 1);
  EXPECT_STREQ(Models("lower")->GetModelName(0).GetString(), "x");
  EXPECT_STREQ(Models("byclass")->GetModelName(0).GetString(), "y");
  EXPECT_EQ(Models("bare"), nullptr);
}

TEST_F(AUnitFactoryTest, TheNameArrayKeepsItsFirstNamesAcrossACapacityChange)
{
  AUnitModelStaticData::ModelNameArray oNames;
  oNames.SetCapacity(3);
  oNames.SetCount(3);
  oNames[0] = "a";
  oNames[1] = "b";
  oNames[2] = "c";
  // Shrinking below the count cuts the count as well: 3 names in a capacity of 2 leave "a" and
  // "b". Growing to 5 afterwards adds room but no names, so the count remains 2.
  oNames.SetCapacity(2);
  EXPECT_EQ(oNames.GetCount(), 2);
  EXPECT_STREQ(oNames[1].GetString(), "b");
  oNames.SetCapacity(5);
  EXPECT_EQ(oNames.GetCount(), 2);
  EXPECT_EQ(oNames.GetCapacity(), 5);
  EXPECT_STREQ(oNames[0].GetString(), "a");
  oNames.SetCapacity(0);
  EXPECT_EQ(oNames.GetCount(), 0);
  EXPECT_EQ(oNames.GetCapacity(), 0);
  // Outside the storage: reported, an empty name.
  EXPECT_TRUE(oNames[0].IsEmpty());
  EXPECT_EQ(m_oAsserts.Count(), 1);
  // The one expected assert has been counted and is removed from the record.
  m_oAsserts.Clear();
}

TEST_F(AUnitFactoryTest, AUnitClassNamedByDataIsOnlyLookedUpAmongRegisteredUnitClasses)
{
  // Nothing named by data is ever loaded: a name that is no identifier, or
  // that no registered unit class has, leaves the type without a class.
  const char* aszNames[] = {"../../tmp/evil", "Data/Units/x", "NoSuchUnitClass", "ASteerTraits", "", "A B"};
  Entries aTypes;
  int i = 0;
  for (const char* szName : aszNames)
  {
    const std::string oKey = "t" + std::to_string(i++);
    aTypes.push_back({oKey, TypeNode(oKey.c_str(), szName)});
  }
  aTypes.push_back({"number", TypeNode("number", nullptr, nullptr, {})});
  // Reaches into the type's first property, its "Unit" block, and adds a class entry that is a
  // number. TypeNode was given no class name, so this is the one entry of that name.
  aTypes.back().second.aProperties[0].second.aProperties.push_back({"TClass", PropertyNode::Int(3)});
  aTypes.push_back({"anyCase", TypeNode("anycase", "atestunit")});
  WriteUnitTypes(aTypes);
  MakeManager();

  // i is 6 here, one for each name in the array, with the keys t0 to t5.
  for (int j = 0; j < i; j++)
  {
    const std::string oKey = "t" + std::to_string(j);
    AUnitType* pType = Type(oKey.c_str());
    ASSERT_NE(pType, nullptr) << oKey;
    EXPECT_EQ(pType->GetUnitClass(), nullptr) << oKey;
    EXPECT_EQ(m_pUnits->SpawnUnitAt(pType, Point(0, 0, 0), Point(0, 0, 1)), nullptr) << oKey;
  }
  EXPECT_EQ(Type("number")->GetUnitClass(), nullptr);
  // Seven lines: the six names and the type whose class is a number. "anyCase" adds none, since
  // "atestunit" finds ATestUnit whatever its case.
  EXPECT_EQ(m_oLog.Count("makes no units"), i + 1);
  EXPECT_EQ(Type("anycase")->GetUnitClass(), &TGetClass(ATestUnit));
}

TEST_F(AUnitFactoryTest, TheDisplayNameIsALocaleTextOrEmpty)
{
  // Display names in the "Unit" blocks.
  Entries aTypes = {{"cow", TypeNode("cow")}, {"hen", TypeNode("hen")}, {"pig", TypeNode("pig")}, {"dog", TypeNode("dog")}};
  // The number is an index into the locale's texts, so 1 picks "Daisy" from the two entries below.
  aTypes[0].second.aProperties[0].second.aProperties.push_back({"ScreenName", PropertyNode::LocaleString(1)});
  // A plain integer is not taken as a text id, even though 1 would be a valid index; the id stays
  // -1.
  aTypes[1].second.aProperties[0].second.aProperties.push_back({"ScreenName", PropertyNode::Int(1)});
  aTypes[2].second.aProperties[0].second.aProperties.push_back({"ScreenName", PropertyNode::LocaleString(40)});
  WriteUnitTypes(aTypes);
  testsupport::TFakeLocale oLocale({u"zero", u"Daisy"});
  MakeManager();
  EXPECT_EQ(Type("cow")->GetDisplayNameId(), 1);
  EXPECT_EQ(std::u16string(Type("cow")->GetDisplayName()), u"Daisy");
  EXPECT_EQ(Type("hen")->GetDisplayNameId(), -1);
  EXPECT_EQ(std::u16string(Type("hen")->GetDisplayName()), u"");
  // An id beyond the table: empty, not reported.
  EXPECT_EQ(std::u16string(Type("pig")->GetDisplayName()), u"");
  AUnit* pCow = Spawn("cow");
  EXPECT_EQ(std::u16string(pCow->GetDisplayName()), u"Daisy");
  // A type without a ScreenName gives an empty string, not null, so the result can be turned into
  // a string directly.
  EXPECT_EQ(std::u16string(Spawn("dog")->GetDisplayName()), u"");
}

TEST_F(AUnitFactoryTest, AMissingFileLeavesNoTypes)
{
  // No unit-type file has been written, and the manager still comes up, with an empty factory.
  MakeManager();
  EXPECT_EQ(Factory().GetNumUnitTypes(), 0);
  EXPECT_FALSE(Factory().LoadUnitTypes("Data/Units/none.kvc"));
  EXPECT_EQ(m_pUnits->SpawnUnitByNameAt("cow", Point(0, 0, 0), Point(0, 0, 1)), nullptr);
}

// ---------------------------------------------------------------------------
// Damaged files: every one is skipped with a log line, nothing is read
// outside the file, and what can be read of a good part is kept.

// The unit-type file as a writer, with the offsets of the values of named
// properties for patching.
struct TypeFile
{
  TypeFile()
  {
    Entries aTypes = {{"cow", TypeNode("cow", "ATestUnit", nullptr, {{"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"m1", "m2"})}})}})},
                      {"hen", TypeNode("hen")}};
    rSection = &oWriter.AddSection();
    uiMain = fixtures::PropertyTreeWriter::WriteBlock(*rSection, PropertyNode::Block(aTypes));
    oWriter.AddSymbol("Main", *rSection, uiMain);
  }

  // The value record of the first property named a_szName.
  uint32_t ValueOf(const char* a_szName) const
  {
    const std::vector<uint8_t>& rBytes = rSection->Bytes();
    // The terminating zero is part of the comparison, so a longer name that merely begins with the
    // text does not match.
    const size_t uiLength = strlen(a_szName) + 1;
    for (uint32_t uiText = 0; uiText + uiLength <= rBytes.size(); uiText++)
    {
      if (memcmp(rBytes.data() + uiText, a_szName, uiLength) != 0) continue;
      // The name's word follows its text at the next multiple of 4. "Models" takes 7 bytes; at
      // offset 40 its word is at (40 + 7 + 3) & ~3 = 48 and the value record at 52.
      const uint32_t uiName = (uiText + uint32_t(uiLength) + 3) & ~3u;
      // The same text can also occur as an ordinary string value. Only where this word points back
      // to the text is it the name of a property.
      if (rSection->Get<uint32_t>(uiName) == uiText) return uiName + 4;
    }
    // Throwing makes a misspelled name fail the test, where a made-up offset would damage some
    // other part of the file.
    throw std::runtime_error(std::string("no property ") + a_szName);
  }

  fixtures::KVZWriter oWriter;
  // Points at the section inside oWriter. A copy of the struct would still patch the section of
  // the original, so pass it by reference.
  fixtures::KVZWriter::Section* rSection;
  uint32_t uiMain;
};

TEST_F(AUnitFactoryTest, DamagedTypeFilesAreSkippedWithALogLine)
{
  struct Case
  {
    const char* m_szName;
    void (*m_fnDamage)(TypeFile&);
    // Types kept: -1 when the file is refused as a whole.
    int m_iTypes;
    // Rows that leave this out expect at least one log line.
    bool m_bLogged = true;
  };
  // Counts and pointers that lead outside the file refuse all of it. A value of the wrong kind
  // costs only the type or the value it belongs to.
  const Case aCases[] = {
      {"main count past the file", [](TypeFile& f) { f.rSection->Set<uint32_t>(f.uiMain + 8, 0x7FFFFFF0u); }, -1},
      {"type block count past the file", [](TypeFile& f) {
         // A value record holds its kind in the first word and the offset of its contents in the
         // second. For a block, the count is at byte 8 of those contents.
         const uint32_t uiBlock = f.rSection->Get<uint32_t>(f.ValueOf("hen") + 4);
         f.rSection->Set<uint32_t>(uiBlock + 8, 100000u);
       }, -1},
      {"models array size past the file", [](TypeFile& f) {
         // Arrays are reached the same way, but their size is at byte 4.
         const uint32_t uiArray = f.rSection->Get<uint32_t>(f.ValueOf("Models") + 4);
         f.rSection->Set<uint32_t>(uiArray + 4, 0x10000000u);
       }, -1},
      // Read as a value of another kind: the type keeps no model names.
      {"a value of an unknown type", [](TypeFile& f) { f.rSection->Set<uint32_t>(f.ValueOf("Models"), 99u); }, 2, false},
      {"a name pointing past the file", [](TypeFile& f) { f.rSection->SetPointer(f.ValueOf("TClass") - 4, *f.rSection, 0x00FFFFF0u); }, -1},
      {"a type that is no block", [](TypeFile& f) { f.rSection->Set<uint32_t>(f.ValueOf("cow"), 0u); }, 1},
      {"a unit block that is no block", [](TypeFile& f) { f.rSection->Set<uint32_t>(f.ValueOf("Unit"), 0u); }, 1},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szName);
    // A new file for each case, so that one case's damage does not carry over into the next.
    TypeFile oFile;
    rCase.m_fnDamage(oFile);
    WriteFile(AUnitManager::UNIT_TYPES_FILE, oFile.oWriter.Write());
    // Made before the manager, so that it catches the lines logged during loading.
    LogRecord oLog;
    MakeManager();
    const int iTypes = m_pUnits->GetUnitFactory()->GetNumUnitTypes();
    EXPECT_EQ(iTypes, rCase.m_iTypes < 0 ? 0 : rCase.m_iTypes);
    EXPECT_EQ(oLog.m_aLines.empty(), !rCase.m_bLogged);
    // Cow is the type with model names. Wherever it survives the damage, it must have none, so
    // neither m1 nor m2 may come through.
    if (AUnitType* pCow = m_pUnits->FindUnitType("cow"))
    {
      const AUnitModelStaticData* pModels = static_cast<const AUnitModelStaticData*>(pCow->GetStaticData(&TGetClass(AUnitModelStaticData)));
      EXPECT_EQ(pModels ? pModels->GetNumModelNames() : 0, 0);
    }
    // The next round needs a new manager to read the next file, and the cleared pointer keeps the
    // deleted one from being used again.
    delete m_pUnits;
    m_pUnits = nullptr;
  }
}

TEST_F(AUnitFactoryTest, TruncatedTypeFilesAreRefused)
{
  const std::vector<uint8_t> oWhole = TypeFile().oWriter.Write();
  // The lengths run from an empty file to one that lacks just its last 9 bytes, so a loss at the
  // very end has to be noticed too.
  for (size_t uiLength : {size_t(0), size_t(4), size_t(16), oWhole.size() / 3, oWhole.size() / 2, oWhole.size() - 9})
  {
    SCOPED_TRACE(uiLength);
    WriteFile(AUnitManager::UNIT_TYPES_FILE, std::vector<uint8_t>(oWhole.begin(), oWhole.begin() + long(uiLength)));
    LogRecord oLog;
    MakeManager();
    EXPECT_EQ(m_pUnits->GetUnitFactory()->GetNumUnitTypes(), 0);
    EXPECT_GE(int(oLog.m_aLines.size()), 1);
    delete m_pUnits;
    m_pUnits = nullptr;
  }
  // The whole file reads.
  WriteFile(AUnitManager::UNIT_TYPES_FILE, oWhole);
  // The counterpart to the loop: the same bytes uncut give both types, so the refusals above come
  // from the cutting alone.
  MakeManager();
  EXPECT_EQ(m_pUnits->GetUnitFactory()->GetNumUnitTypes(), 2);
}

}  // namespace
