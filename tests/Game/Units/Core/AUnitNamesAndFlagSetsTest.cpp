// Unit names (registration, lookups both ways, their script functions) and
// the social flag sets read from their files (groups, masks, limits, damaged
// files).
#include <string>
#include <vector>

#include "FSM/ATaggedObjectRef.h"
#include "Fixtures/KVZWriter.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Units/Core/AUnitFlagSet.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Core/AUnitNameManager.h"

using namespace Vorlen;
using namespace unitstest;

namespace {

// Exercises a table that maps names to unit ids, and sets of named bits loaded from property-tree
// files. The first fixture writes a cow and a hen type before the managers are made, so its tests
// can spawn units and register names for their ids. A lookup goes from name to id to unit, which
// is why a name can outlive its unit. The flag-set tests write a file, load it through the manager
// or directly, and then query bit indices, groups and masks. Expected asserts and warnings are
// counted as part of the result.
class AUnitNameManagerTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    WriteUnitTypes({{"cow", TypeNode("cow")}, {"hen", TypeNode("hen")}});
    MakeManager();
  }
};

TEST_F(AUnitNameManagerTest, NamesMapToIdsAndOutliveTheirUnits)
{
  AUnit* pCow = Spawn("cow");
  const TPString8 oDaisy("daisy"), oBella("bella"), oNone("nobody");
  m_pNames->SetUnitName(oDaisy, pCow->GetId());
  m_pNames->SetUnitName(oBella, pCow->GetId());
  // The count is of names, not of named units: both entries hold the cow's id.
  EXPECT_EQ(m_pNames->GetNumNames(), 2);
  EXPECT_EQ(m_pNames->FindUnit(oDaisy), pCow);
  EXPECT_EQ(m_pNames->FindUnit(oNone), nullptr);
  EXPECT_EQ(m_pNames->GetUnitId(oNone), -1);
  EXPECT_TRUE(m_pNames->GetUnitName(99).IsEmpty());
  // Two names of one id: the first in bucket order.
  const TPString8 oFirst = AUnitNameManager::GetBucketIndex(oDaisy) <= AUnitNameManager::GetBucketIndex(oBella) ? oDaisy : oBella;
  EXPECT_EQ(m_pNames->GetUnitName(pCow->GetId()), oFirst);

  // A registered name moves to the new id.
  AUnit* pHen = Spawn("hen");
  m_pNames->SetUnitName(oBella, pHen->GetId());
  // Still two, because bella's existing entry was given the hen's id and no second entry was
  // added. Daisy keeps pointing at the cow.
  EXPECT_EQ(m_pNames->GetNumNames(), 2);
  EXPECT_EQ(m_pNames->FindUnit(oBella), pHen);

  // Destroyed: the name stays and finds the unit until it is freed.
  m_pUnits->DestroyUnit(pCow);
  EXPECT_EQ(m_pNames->GetUnitId(oDaisy), pCow->GetId());
  EXPECT_EQ(m_pNames->FindUnit(oDaisy), pCow);
  // This frees the cow, so pCow must not be dereferenced from here on. Daisy's entry still holds
  // the id, but that id no longer leads to a unit.
  m_pUnits->DeleteMarkedUnits();
  EXPECT_EQ(m_pNames->FindUnit(oDaisy), nullptr);

  // Removing a name that was never registered changes nothing; the count of 1 below comes from
  // taking daisy out of two.
  m_pNames->RemoveUnitName(oNone);
  m_pNames->RemoveUnitName(oDaisy);
  EXPECT_EQ(m_pNames->GetUnitId(oDaisy), -1);
  EXPECT_EQ(m_pNames->GetNumNames(), 1);
  m_pNames->Clear();
  EXPECT_EQ(m_pNames->GetNumNames(), 0);
  EXPECT_EQ(m_pNames->FindUnit(oBella), nullptr);
}

TEST_F(AUnitNameManagerTest, TheBucketIsTheSignedCharacterHashModuloSeventeen)
{
  // h = h * 5 + c: "ab" = 97 * 5 + 98 = 583 = 17 * 34 + 5.
  EXPECT_EQ(AUnitNameManager::GetBucketIndex(TPString8("ab")), 5);
  // A character above 127 counts negative: 0 * 5 - 1 wraps to 2^32 - 1.
  EXPECT_EQ(AUnitNameManager::GetBucketIndex(TPString8("\xff")), int(0xFFFFFFFFu % 17u));
  EXPECT_EQ(AUnitNameManager::GetBucketIndex(TPString8("")), 0);
}

TEST_F(AUnitNameManagerTest, ScriptsRetrieveUnitsByNameAndByType)
{
  // The class is initialised before its function table is used; the two script functions are
  // expected in the table right after.
  TGetClass(AUnitNameManager).Initialize();
  AUnit* pCow = Spawn("cow");
  AUnit* pHen = Spawn("hen");
  m_pNames->SetUnitName(TPString8("daisy"), pCow->GetId());
  AFunctionTable* pTable = m_pNames->GetFunctionTable();
  ASSERT_EQ(pTable->GetNumFunctions(), 2);
  ATaggedObjectRef oContext;
  // A context without a tag is enough, because this table answers with the name manager itself and
  // not with an object taken from the context.
  void* pInstance = pTable->GetInstance(&oContext);
  EXPECT_EQ(pInstance, static_cast<void*>(m_pNames.get()));

  // Calls a script function with one string argument and returns its result as an object pointer.
  // The result of FindFunction is used unchecked, so the function name has to exist in the table.
  auto fCall = [&](const char* a_szFunction, const char* a_szArgument) {
    PPropertyValue aArgs[1] = {PPropertyValue(TPString8(a_szArgument))};
    PProperties::PPropertyValueArray oArgs(aArgs, 1);
    PPropertyValue oResult;
    pTable->FindFunction(TPString8(a_szFunction))->Call(pInstance, &oResult, oArgs);
    return static_cast<TObject*>(oResult.GetPointer());
  };
  EXPECT_EQ(fCall("retrievebyname", "daisy"), pCow);
  EXPECT_EQ(fCall("retrievebyname", "nobody"), nullptr);
  EXPECT_EQ(fCall("retrievebytype", "hen"), pHen);
  // A retired unit is skipped by type.
  m_pUnits->DestroyUnit(pHen);
  // DestroyUnit only marks the hen and its memory stays until DeleteMarkedUnits, so the null here
  // comes from the mark and not from a unit that is gone.
  EXPECT_EQ(fCall("retrievebytype", "hen"), nullptr);
}

// ---------------------------------------------------------------------------
// Flag sets

class AUnitFlagSetTest : public UnitsTest
{
protected:
  // The entries become the root block of the file. They are a list and not a map, so a key such as
  // maskgroup can occur several times.
  static void Write(const char* a_szPath, const Entries& a_rMain) { WriteFile(a_szPath, fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(a_rMain))); }
  static PropertyNode Mask(const char* a_szName, const std::vector<std::string>& a_rFlags)
  {
    return PropertyNode::Block({{"name", PropertyNode::String(a_szName)}, {"flags", PropertyNode::Strings(a_rFlags)}});
  }
  static constexpr const char* kFile = "Data/SocialGroups/Relationships.kvz";
};

TEST_F(AUnitFlagSetTest, GroupsAreExclusiveAndMasksResolveWhereverTheyStand)
{
  // The first mask uses b and e before any group has defined them, so masks can only be resolved
  // once all groups are numbered. Groups take bits in file order: a, b, c are 0 to 2, d and e are
  // 3 and 4, f is 5.
  Write(kFile, {{"maskgroup", Mask("early", {"b", "e"})},
                {"first", PropertyNode::Strings({"a", "b", "c"})},
                {"second", PropertyNode::Strings({"d", "e"})},
                {"empty", PropertyNode::Array({})},
                {"maskgroup", Mask("late", {"a"})},
                {"MaskGroup", PropertyNode::Strings({"f"})}});
  AUnitFlagSetsManager oManager;
  AUnitFlagSet* pSet = oManager.GetFlagSet(AUnitFlagSetsManager::FLAGSET_RELATIONSHIPS);
  ASSERT_NE(pSet, nullptr);
  // a..e are bits 0..4; the name "MaskGroup" (another case) is a group.
  EXPECT_EQ(pSet->GetNumFlags(), 6);
  // The three are first, second and MaskGroup; the empty array takes no group.
  EXPECT_EQ(pSet->GetNumGroups(), 3);
  EXPECT_EQ(pSet->GetFlagIndex(TPString8("d")), 3);
  EXPECT_EQ(pSet->GetFlagIndex(TPString8("f")), 5);
  EXPECT_EQ(pSet->GetFlagIndex(TPString8("z")), -1);

  // d looks at bit 4 only; a flag of no group can always be set.
  EXPECT_TRUE(pSet->CanSetFlag(0x7, 3));
  EXPECT_FALSE(pSet->CanSetFlag(0x10, 3));
  // A flag does not block itself. The group of d and e is 0x18, and without d's own bit 0x8 only
  // 0x10 is left to conflict.
  EXPECT_TRUE(pSet->CanSetFlag(0x8, 3));
  EXPECT_TRUE(pSet->CanSetFlag(0xFFFFFFFF, 9));
  TUINT32 uiFlags = 0x1;
  // The whole group is added to what is already set: 0x1 | 0x18 = 0x19. Flag 9 belongs to no
  // group, so the later call adds nothing.
  pSet->AddGroupMask(uiFlags, 3);
  EXPECT_EQ(uiFlags, 0x19u);
  pSet->AddGroupMask(uiFlags, 9);
  EXPECT_EQ(uiFlags, 0x19u);

  TUINT32 uiMask = 0;
  ASSERT_TRUE(pSet->GetMaskGroup(uiMask, TPString8("early")));
  EXPECT_EQ(uiMask, 0x12u);
  // The result is overwritten, not merged: uiMask still held 0x12 from the first query and becomes
  // 0x1.
  ASSERT_TRUE(pSet->GetMaskGroup(uiMask, TPString8("late")));
  EXPECT_EQ(uiMask, 0x1u);
  EXPECT_FALSE(pSet->GetMaskGroup(uiMask, TPString8("none")));

  // The other two sets have no file: empty.
  EXPECT_EQ(oManager.GetFlagSet(AUnitFlagSetsManager::FLAGSET_INTERESTS)->GetNumFlags(), 0);
  EXPECT_EQ(oManager.GetFlagSet(AUnitFlagSetsManager::FLAGSET_REPUTATIONS)->GetFlagIndex(TPString8("a")), -1);
  // An index past the last set gives null and raises one assert, which is expected here and
  // cleared afterwards.
  EXPECT_EQ(oManager.GetFlagSet(3), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 1);
  m_oAsserts.Clear();
}

TEST_F(AUnitFlagSetTest, FlagsGroupsAndMaskNamesBeyondTheSetAreLeftOutWithAWarning)
{
  Entries aMain;
  // Five groups of six, a sixth of four of which two fit (flags 30 and 31),
  // and a seventh group that is left out.
  int iFlag = 0;
  // The sizes add up to 35 flags, f0 to f34. The list index names each group, so group5 is the one
  // cut short and group6 the one refused.
  for (int iSize : {6, 6, 6, 6, 6, 4, 1})
  {
    std::vector<std::string> aFlags;
    for (int i = 0; i < iSize; i++) aFlags.push_back("f" + std::to_string(iFlag++));
    aMain.push_back({"group" + std::to_string(aMain.size()), PropertyNode::Strings(aFlags)});
  }
  aMain.push_back({"notanarray", PropertyNode::Int(3)});
  aMain.push_back({"maskgroup", Mask("unknown", {"f1", "nosuchflag"})});
  aMain.push_back({"maskgroup", Mask("known", {"f1", "f31"})});
  aMain.push_back({"maskgroup", PropertyNode::Int(1)});
  Write(kFile, aMain);

  AUnitFlagSet oSet;
  // Loading succeeds although parts are left out; each of them only produces a warning.
  ASSERT_TRUE(oSet.Load(kFile));
  EXPECT_EQ(oSet.GetNumFlags(), 32);
  EXPECT_EQ(oSet.GetNumGroups(), 6);
  EXPECT_EQ(oSet.GetGroup(5).m_iFirst, 30);
  // The end is exclusive: the group covers bits 30 and 31, and so its mask is 0xC0000000.
  EXPECT_EQ(oSet.GetGroup(5).m_iEnd, 32);
  EXPECT_EQ(oSet.GetGroup(5).m_uiMask, 0xC0000000u);
  EXPECT_EQ(oSet.GetFlagIndex(TPString8("f31")), 31);
  EXPECT_EQ(oSet.GetFlagIndex(TPString8("f32")), -1);
  // The two are f32 and f33 from the sixth group. f34 is not counted here, since its whole group
  // is refused with the next warning.
  EXPECT_EQ(m_oLog.Count("more than 32 flags; 2 left out"), 1);
  EXPECT_EQ(m_oLog.Count("more than 6 groups"), 1);
  EXPECT_EQ(m_oLog.Count("is no array"), 1);
  EXPECT_EQ(m_oLog.Count("mask group is no block"), 1);
  // A mask naming an unknown flag is left out as a whole.
  TUINT32 uiMask = 0;
  EXPECT_FALSE(oSet.GetMaskGroup(uiMask, TPString8("unknown")));
  EXPECT_EQ(m_oLog.Count("unknown flag 'nosuchflag'"), 1);
  ASSERT_TRUE(oSet.GetMaskGroup(uiMask, TPString8("known")));
  // f1 gives 0x2 and f31 gives 0x80000000.
  EXPECT_EQ(uiMask, 0x80000002u);
}

TEST_F(AUnitFlagSetTest, DamagedFlagFilesLeaveTheSetEmpty)
{
  const std::vector<uint8_t> oWhole = fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"g", PropertyNode::Strings({"a", "b"})}}));
  // The cuts run from an empty file to one that lacks only its last nine bytes; each must make
  // Load fail without leaving flags behind.
  for (size_t uiLength : {size_t(0), size_t(20), oWhole.size() / 2, oWhole.size() - 9})
  {
    SCOPED_TRACE(uiLength);
    WriteFile(kFile, std::vector<uint8_t>(oWhole.begin(), oWhole.begin() + long(uiLength)));
    AUnitFlagSet oSet;
    EXPECT_FALSE(oSet.Load(kFile));
    EXPECT_EQ(oSet.GetNumFlags(), 0);
  }
  // A group array whose size runs past the file: the tree is refused.
  {
    fixtures::KVZWriter oWriter;
    fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
    const uint32_t uiMain = fixtures::PropertyTreeWriter::WriteBlock(rSection, PropertyNode::Block({{"g", PropertyNode::Strings({"a", "b"})}}));
    oWriter.AddSymbol("Main", rSection, uiMain);
    // The only property's value record, then its array record.
    const uint32_t uiValue = rSection.Get<uint32_t>(rSection.Get<uint32_t>(uiMain + 4) + 4);
    const uint32_t uiArray = rSection.Get<uint32_t>(uiValue + 4);
    // Only the size field is changed and the rest of the tree stays valid, so the refusal can come
    // from nothing else.
    rSection.Set<uint32_t>(uiArray + 4, 0x40000000u);
    WriteFile(kFile, oWriter.Write());
    AUnitFlagSet oSet;
    EXPECT_FALSE(oSet.Load(kFile));
    EXPECT_EQ(oSet.GetNumFlags(), 0);
  }
  WriteFile(kFile, oWhole);
  AUnitFlagSet oGood;
  // The uncut bytes load from the same path, which shows that the failures above come from the
  // damage and not from the content.
  EXPECT_TRUE(oGood.Load(kFile));
  EXPECT_EQ(oGood.GetNumFlags(), 2);
}

}  // namespace
