// Participant categories, unit lists and masks, the candidate list's
// weighted choice and interaction sets, and the unit identity requirements
// read from an interaction file.
#include <string>
#include <vector>

#include "Game/Units/InteractionTestSupport.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AInteractionUnitMask.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Requirements/AUnitTypeRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Follows the choice of participants from its small parts up to loaded requirements. Role names
// become categories, unit lists hold who is available, masks say which unit may fill which role,
// and weighted candidates decide between interactions; the first tests use these parts alone,
// without creating a manager. The fixture further down writes an interaction file, creates the
// manager and evaluates a requirement against a list, giving unit bits and a weight. Masks are
// cached by list id, which is why a reused list must go through Init.
TEST(AInteractionCategoryTest, NamesGiveCategories)
{
  struct Case
  {
    const char* szName;
    // A name that matches no role gives 9, as do the empty name and auxiliary6. A numbered name
    // gives its number plus one, so auxiliary3 is 4. Case is only partly ignored: ACTIVE and
    // Primary match, AUXILIARY3 does not.
    TINT32 iCategory;
  } aCases[] = {{"Primary", 0}, {"player", 0}, {"second", 1}, {"auxiliary", 2}, {"Auxiliary3", 4}, {"AUXILIARY3", 9}, {"auxiliary5", 6},
                {"auxiliary6", 9}, {"ACTIVE", 7},  {"active", 7},  {"aux", 9},       {"target", 8},    {"all", 9},        {"", 9},
                {"other", 9}};
  for (const Case& rCase : aCases) EXPECT_EQ(AInteractionSequence::GetCategoryFromName(rCase.szName), rCase.iCategory) << rCase.szName;
}

TEST(AInteractionUnitMaskTest, AssignmentIsGreedyInUnitOrder)
{
  AInteractionUnitMask oMask;
  oMask.Clear();
  oMask.Set(0, 0, TTRUE);
  oMask.Set(0, 1, TTRUE);
  oMask.Set(1, 0, TTRUE);
  TINT32 aiUnits[5] = {};
  // Role 0 could take unit 0 or 1, role 1 only unit 0. Role 0 takes the first it may have, unit 0,
  // and role 1 is left empty, so the result is 1 although giving unit 1 to role 0 would fill both.
  EXPECT_EQ(oMask.AssignUnits(aiUnits, 2, 2), 1);
  EXPECT_EQ(aiUnits[0], 0);

  // Further slots all use mask 2.
  oMask.Clear();
  oMask.Set(0, 0, TTRUE);
  oMask.Set(1, 1, TTRUE);
  // Five slots but three masks: slots 2, 3 and 4 draw from mask 2 in turn and get units 4, 5 and
  // 6, since a unit taken by one slot is not given to another.
  for (TINT32 i : {4, 5, 6}) oMask.Set(2, i, TTRUE);
  EXPECT_EQ(oMask.AssignUnits(aiUnits, 8, 5), 5);
  EXPECT_EQ(std::vector<TINT32>(aiUnits, aiUnits + 5), (std::vector<TINT32>{0, 1, 4, 5, 6}));

  // The primary index leaves only its bit in mask 0.
  AInteractionUnitList oList;
  oList.m_iPrimaryIndex = 3;
  oMask.InitForList(oList);
  EXPECT_TRUE(oMask.IsSet(0, 3));
  EXPECT_FALSE(oMask.IsSet(0, 2));
  EXPECT_TRUE(oMask.IsSet(1, 127));
  oMask.ExcludeUnit(3);
  EXPECT_FALSE(oMask.IsSet(0, 3));
}

TEST(AInteractionUnitListTest, ListsTakeNewIdsAndRefuseThe129thUnit)
{
  AInteractionUnitList oFirst;
  AInteractionUnitList oSecond;
  EXPECT_NE(oFirst.m_iId, oSecond.m_iId);
  // The new id is what makes requirements evaluate a reused list afresh; with the old one they
  // would answer from their cached mask.
  const TINT32 iOld = oFirst.m_iId;
  oFirst.Init();
  EXPECT_NE(oFirst.m_iId, iOld);
  // Add needs only a pointer that is not null. This one does not point at a unit, so nothing may
  // read through it; repeating it also shows that the list accepts duplicates.
  AUnit* pFake = reinterpret_cast<AUnit*>(&oSecond);
  for (int i = 0; i < AInteractionUnitList::MAX_UNITS; i++) ASSERT_TRUE(oFirst.Add(pFake));
  EXPECT_FALSE(oFirst.Add(pFake));
  EXPECT_EQ(oFirst.m_iNumUnits, AInteractionUnitList::MAX_UNITS);
  EXPECT_FALSE(oFirst.Add(nullptr));
}

TEST(AInteractionCandidatesTest, PicksAreProportionalToTheWeights)
{
  AInteractionManager::Candidates oCandidates;
  oCandidates.Add(10, 1.0f);
  oCandidates.Add(20, 3.0f);
  const TFLOAT fTotal = oCandidates.GetTotalWeight();
  // The weights cover 0 to 1 and 1 to 4. Raw 0 maps to 0 and lands on the first candidate; the
  // largest raw value maps just below 4 and lands on the second.
  EXPECT_EQ(oCandidates.PickAt(AInteractionManager::Candidates::WeightFromRaw(0, fTotal))->m_iIndex, 10);
  EXPECT_EQ(oCandidates.PickAt(AInteractionManager::Candidates::WeightFromRaw(0xFFFFFFFFu, fTotal))->m_iIndex, 20);
  // A draw equal to the total would lie beyond the last candidate, so rounding must not reach it.
  EXPECT_LT(AInteractionManager::Candidates::WeightFromRaw(0xFFFFFFFFu, fTotal), fTotal);

  // Removing leaves the rest; a total below the epsilon is empty.
  oCandidates.Remove(oCandidates.GetCandidate(1));
  EXPECT_EQ(oCandidates.Pick()->m_iIndex, 10);
  oCandidates.Remove(oCandidates.GetCandidate(0));
  EXPECT_TRUE(oCandidates.IsEmpty());
  EXPECT_EQ(oCandidates.Pick(), nullptr);
  oCandidates.Add(1, 1e-8f);
  EXPECT_TRUE(oCandidates.IsEmpty());
  oCandidates.Clear();
  oCandidates.SetSize(3);
  EXPECT_EQ(oCandidates.GetNumCandidates(), 3);
  // Emptiness goes by the total weight and not by the count: three slots exist, but they weigh
  // nothing.
  EXPECT_TRUE(oCandidates.IsEmpty());
}

class AInteractionRequirementTest : public InteractionTest
{
protected:
  // The requirements of the entries, loaded in order, then the interaction
  // file's interactions.
  void Load(const Entries& a_rRequirements, const Entries& a_rInteractions = {})
  {
    Entries aFile = {{"r", PropertyNode::Block(a_rRequirements)}};
    aFile.insert(aFile.end(), a_rInteractions.begin(), a_rInteractions.end());
    WriteData({{"teststep", Step(0)}}, aFile);
    CreateManager();
  }

  // Whether unit i of the list may be participant 0 for requirement r, and its weight.
  std::vector<bool> Passes(TINT32 a_iRequirement, const std::vector<AUnit*>& a_rUnits, float* a_pWeight = nullptr)
  {
    AInteractionUnitList oList;
    for (AUnit* pUnit : a_rUnits) oList.Add(pUnit);
    // Refers to the mask kept inside the requirement, so the weight and bits are copied out here
    // before another evaluation can change them.
    const AInteractionUnitMask& rMask = m_pManager->GetRequirement(a_iRequirement)->EvaluateForList(oList);
    if (a_pWeight) *a_pWeight = rMask.m_fWeight;
    std::vector<bool> aPasses;
    for (size_t i = 0; i < a_rUnits.size(); i++) aPasses.push_back(rMask.IsSet(0, TINT32(i)));
    return aPasses;
  }
};

TEST_F(AInteractionRequirementTest, TwoOfOneSetKeepTheHigherChance)
{
  auto fnSet = [](float a_fChance) {
    return Interaction({{"preconditions", PropertyNode::Strings({"start"})},
                        {"interactionset", PropertyNode::String("greet")},
                        {"chance", PropertyNode::Float(a_fChance)}},
                       {0});
  };
  // Both orders are tried, so that neither keeping the first nor keeping the last of a set can
  // pass for keeping the higher chance.
  for (bool bHighFirst : {false, true})
  {
    Load({}, bHighFirst ? Entries{{"i1", fnSet(0.8f)}, {"i2", fnSet(0.5f)}} : Entries{{"i1", fnSet(0.5f)}, {"i2", fnSet(0.8f)}});
    AUnit* pCow = Spawn("cow");
    // Both would weigh the same: only the one-per-set rule keeps the 0.5
    // one from ever being picked.
    for (int iRun = 0; iRun < 16; iRun++)
    {
      // With equal weights, a fair pick between the two would miss the 0.5 one in all 16 runs only
      // once in 65536.
      AInteractionSequence* pSequence = m_pManager->AssignInteraction(pCow, TPString8(), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS);
      ASSERT_NE(pSequence, nullptr);
      EXPECT_FLOAT_EQ(pSequence->GetInteraction()->GetChance(), 0.8f) << bHighFirst << " " << iRun;
      m_pManager->FinishSequence(pSequence, TFALSE);
    }
    m_pManager.reset();
  }
}

TEST_F(AInteractionRequirementTest, UnitTypesAndNamedUnits)
{
  // Unnamed requirements would replace each other: each has a name.
  Load({{"unittype", PropertyNode::Block({{"name", PropertyNode::String("a")}, {"match", PropertyNode::String("cow")}})},
        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("b")}})},
        {"particularunit", PropertyNode::Block({{"name", PropertyNode::String("s")}, {"type", PropertyNode::String("chicken")}, {"category", PropertyNode::String("primary")}})},
        {"unitname", PropertyNode::Block({{"name", PropertyNode::String("n")}, {"match", PropertyNode::String("daisy")}})},
        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("c")}, {"match", PropertyNode::String("cow")}, {"model", PropertyNode::String("cow")}})},
        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("d")}, {"match", PropertyNode::String("nosuchtype")}, {"invert", PropertyNode::Bool(true)}})}});
  ASSERT_EQ(m_pManager->GetNumRequirements(), 6);
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  AUnit* pCow2 = Spawn("cow");
  EXPECT_EQ(Passes(0, {pCow, pChicken, pCow2}), (std::vector<bool>{true, false, true}));
  // Without "match": the type of the first unit; it names "lamb".
  EXPECT_EQ(Passes(1, {pChicken, pCow, pChicken}), (std::vector<bool>{true, false, true}));
  TPString8 aTypes[3];
  m_pManager->GetRequirement(1)->GetUnitTypes(aTypes);
  EXPECT_EQ(aTypes[2], TPString8("lamb"));
  EXPECT_EQ(Passes(2, {pCow, pChicken}), (std::vector<bool>{false, true}));
  // Nobody is registered as "daisy".
  EXPECT_EQ(Passes(3, {pCow, pChicken}), (std::vector<bool>{false, false}));
  // A model is needed: units without one fail.
  EXPECT_EQ(static_cast<AUnitTypeRequirement*>(m_pManager->GetRequirement(4))->GetModelName(), TPString8("data/models/cow.zmv"));
  EXPECT_EQ(Passes(4, {pCow, pChicken}), (std::vector<bool>{false, false}));
  // An unknown type is no type: the first unit's type, inverted.
  EXPECT_EQ(Passes(5, {pCow, pChicken}), (std::vector<bool>{false, true}));
}

TEST_F(AInteractionRequirementTest, PopulationBoundsWeighTheWholeInteraction)
{
  Load({{"unitexists", PropertyNode::Block({{"unittype", PropertyNode::String("chicken")}})},
        {"unitexists", PropertyNode::Block({{"name", PropertyNode::String("b")},
                                           {"unittype", PropertyNode::String("chicken")},
                                           {"minpopulation", PropertyNode::Int(0)},
                                           {"maxpopulation", PropertyNode::Int(0)}})},
        {"unitexists", PropertyNode::Block({{"name", PropertyNode::String("c")}, {"unittype", PropertyNode::String("ghost")}})},
        {"unitexists", PropertyNode::Block({{"name", PropertyNode::String("d")}, {"unittype", PropertyNode::String("ghost")}, {"invert", PropertyNode::Bool(true)}})}});
  ASSERT_EQ(m_pManager->GetNumRequirements(), 4);
  AUnit* pCow = Spawn("cow");
  // In order: at least one chicken by default, exactly none by the bounds 0 and 0, a type that
  // nobody here has, and the same inverted. The chicken spawned for the second pass swaps the
  // first two weights and leaves the ghost ones.
  const float afNone[] = {0.0f, 1.0f, 0.0f, 1.0f};
  const float afOne[] = {1.0f, 0.0f, 0.0f, 1.0f};
  for (int iPass = 0; iPass < 2; iPass++)
  {
    if (iPass == 1) Spawn("chicken");
    for (TINT32 r = 0; r < 4; r++)
    {
      float fWeight = -1.0f;
      // The unit bits stay as the caller set them.
      EXPECT_EQ(Passes(r, {pCow}, &fWeight), std::vector<bool>{true});
      EXPECT_EQ(fWeight, iPass == 0 ? afNone[r] : afOne[r]) << iPass << " " << r;
    }
  }
}

TEST_F(AInteractionRequirementTest, MasksAreCachedPerList)
{
  Load({{"unittype", PropertyNode::Block({{"match", PropertyNode::String("cow")}, {"category", PropertyNode::String("secondary")}})}});
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  AInteractionRequirement* pRequirement = m_pManager->GetRequirement(0);
  AInteractionUnitList oList;
  oList.Add(pChicken);
  oList.Add(pCow);
  const AInteractionUnitMask& rMask = pRequirement->EvaluateForList(oList);
  // Only the secondary role is spoken about.
  EXPECT_TRUE(rMask.IsSet(0, 0));
  EXPECT_FALSE(rMask.IsSet(1, 0));
  EXPECT_TRUE(rMask.IsSet(1, 1));
  // Sets by hand a bit that the evaluation had cleared. It survives the next call because the list
  // id is unchanged and the cached mask is returned.
  pRequirement->GetMask().Set(1, 0, TTRUE);
  EXPECT_TRUE(pRequirement->EvaluateForList(oList).IsSet(1, 0));
  // Init gives the list a new id, so the mask is computed again and the chicken loses the bit.
  oList.Init();
  oList.Add(pChicken);
  EXPECT_FALSE(pRequirement->EvaluateForList(oList).IsSet(1, 0));

}

}  // namespace
