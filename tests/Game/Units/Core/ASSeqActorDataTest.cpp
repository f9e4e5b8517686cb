// The actor kinds: the 265 names looked up without regard to case, and the
// unit static data that names a unit's kind.
#include <gtest/gtest.h>

#include "Game/Units/UnitTestSupport.h"
#include "Units/Core/ASSeqActorData.h"

using namespace Vorlen;

// Checks the mapping between actor names and kind numbers in both directions, then the same
// mapping reached through a parsed property block. Kinds run from 0 to 264; -1 means no kind, and
// a number past the end has no name.
TEST(SSeqActorKinds, NamesAreLookedUpWithoutRegardToCase)
{
  EXPECT_EQ(ASSeqActorData::GetActorKind("SS_MAREK"), 8);
  EXPECT_EQ(ASSeqActorData::GetActorKind("mastertrack"), 0);
  EXPECT_EQ(ASSeqActorData::GetActorKind("ss_vegskel"), 264);
  EXPECT_EQ(ASSeqActorData::GetActorKind("ss_nobody"), -1);
  EXPECT_EQ(ASSeqActorData::GetActorKind(nullptr), -1);
  EXPECT_STREQ(ASSeqActorData::GetActorKindName(16), "ss_farmer");
  EXPECT_EQ(ASSeqActorData::GetActorKindName(265), nullptr);
}

TEST(SSeqActorKinds, TheStaticDataReadsActorName)
{
  testsupport::TStringPoolScope oStrings;
  struct Case
  {
    const char* m_szName;
    TINT32 m_iKind;
  };
  // Mixed case still gives 8. An unknown name and a block without ActorName both leave -1, and
  // Parse returns true for them too.
  const Case aCases[] = {{"Ss_Marek", 8}, {"ss_farmer", 16}, {"stranger", -1}, {nullptr, -1}};
  for (const Case& rCase : aCases)
  {
    unittest::BlockBuilder oBlock;
    if (rCase.m_szName) oBlock.String("ActorName", rCase.m_szName);
    std::unique_ptr<PBProperties> pBlock(oBlock.Build());
    ASSeqActorData oData;
    EXPECT_TRUE(oData.Parse(pBlock.get()));
    EXPECT_EQ(oData.GetActorKind(), rCase.m_iKind) << (rCase.m_szName ? rCase.m_szName : "none");
  }
}
