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

// The program's constants of the name, in list order.
std::vector<const AVarType*> Named(const char* a_szName)
{
  std::vector<const AVarType*> aFound;
  for (const AVarType* pType = AVarType::GetFirst(); pType; pType = pType->GetNext())
    if (std::string(pType->GetName()) == a_szName) aFound.push_back(pType);
  return aFound;
}

TEST(AVarTypeTest, ConstantsOfOneNameShareTheirPoolEntry)
{
  const std::vector<const AVarType*> aAnimations = Named("Animations");
  ASSERT_EQ(aAnimations.size(), 2u);
  const AVarType& rAnimations = *aAnimations[0];
  const AVarType& rAnimationsAgain = *aAnimations[1];
  ASSERT_FALSE(AVarType::IsInitialised());
  EXPECT_TRUE(rAnimations.GetPString() == TPString8());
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
  EXPECT_FALSE(rAnimations.GetPString().IsEmpty());
  EXPECT_EQ(rAnimations.GetPString().GetPooledString(), rAnimationsAgain.GetPString().GetPooledString());
  EXPECT_TRUE(AVarType::ms_oInt.GetPString() == TPString8(&rPool, "int"));
  EXPECT_STREQ(AVarType::ms_oFloat.GetPString().GetString(), "float");
  EXPECT_GT(rPool.GetNumEntries(), uiEntriesBefore);
  {
    testsupport::TAssertCounter oAsserts;
    AVarType::Initialise(&rPool);
    EXPECT_TRUE(oAsserts.Saw("s_bInitialised != 1"));
  }

  // Released: no reference is left behind in the pool.
  AVarType::Deinitialise();
  EXPECT_TRUE(rAnimations.GetPString().IsEmpty());
  EXPECT_EQ(rPool.GetNumEntries(), uiEntriesBefore);
  testsupport::TAssertCounter oAsserts;
  AVarType::Deinitialise();
  EXPECT_TRUE(oAsserts.Saw("s_bInitialised != 0"));
}

}  // namespace
