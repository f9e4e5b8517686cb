// Named pooled-string constants: empty until the application interns them,
// one pool entry per name, released again at shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CVar/AVarType.h"
#include "support/TAssertCounter.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

AVarType s_oAnimations("Animations");
AVarType s_oAnimationsAgain("Animations");

TEST(AVarTypeTest, ConstantsOfOneNameShareTheirPoolEntry)
{
  ASSERT_FALSE(AVarType::IsInitialised());
  EXPECT_TRUE(s_oAnimations.GetPString() == TPString8());
  EXPECT_TRUE(AVarType::ms_oUnit.GetPString().IsEmpty());

  // The type names are listed together, in order.
  std::vector<std::string> aNames;
  for (const AVarType* pType = AVarType::GetFirst(); pType; pType = pType->GetNext()) aNames.push_back(pType->GetName());
  const std::vector<std::string> aTypeNames = {"bool", "int", "float", "string", "unit"};
  EXPECT_NE(std::search(aNames.begin(), aNames.end(), aTypeNames.begin(), aTypeNames.end()), aNames.end());

  testsupport::TStringPoolScope oScope;
  TPString8Pool& rPool = oScope.Pool();
  const TUINT32 uiEntriesBefore = rPool.GetNumEntries();
  AVarType::Initialise(&rPool);
  EXPECT_FALSE(s_oAnimations.GetPString().IsEmpty());
  EXPECT_EQ(s_oAnimations.GetPString().GetPooledString(), s_oAnimationsAgain.GetPString().GetPooledString());
  EXPECT_TRUE(AVarType::ms_oInt.GetPString() == TPString8(&rPool, "int"));
  EXPECT_STREQ(AVarType::ms_oFloat.GetPString().GetString(), "float");
  EXPECT_EQ(rPool.GetNumEntries(), uiEntriesBefore + 6);
  {
    testsupport::TAssertCounter oAsserts;
    AVarType::Initialise(&rPool);
    EXPECT_TRUE(oAsserts.Saw("s_bInitialised != 1"));
  }

  // Released: no reference is left behind in the pool.
  AVarType::Deinitialise();
  EXPECT_TRUE(s_oAnimations.GetPString().IsEmpty());
  EXPECT_EQ(rPool.GetNumEntries(), uiEntriesBefore);
  testsupport::TAssertCounter oAsserts;
  AVarType::Deinitialise();
  EXPECT_TRUE(oAsserts.Saw("s_bInitialised != 0"));
}

}  // namespace
