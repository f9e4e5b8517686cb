/*
 * Checks the global list that shaders join on construction and leave on destruction, along with
 * the state bits and class record of the shader base. The list is static and shared by the whole
 * program, so one test compares it with a snapshot taken at its start and another requires it to
 * be empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestShader.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using rendertest::TTestShader;

namespace {

std::vector<TShader*> ListedShaders()
{
  std::vector<TShader*> oShaders;
  for (TShader* p = TShader::sm_oShaderList.GetRoot(); p; p = p->GetNextShader()) oShaders.push_back(p);
  return oShaders;
}

}  // namespace

TEST(Shader, ListedInConstructionOrderAndUnlistedOnDestruction)
{
  const std::vector<TShader*> oBefore = ListedShaders();
  std::vector<std::string> oLog;
  auto pA = std::make_unique<TTestShader>(&oLog, "A");
  auto pB = std::make_unique<TTestShader>(&oLog, "B");
  auto pC = std::make_unique<TTestShader>(&oLog, "C");

  std::vector<TShader*> oExpected = oBefore;
  // New shaders go to the end, behind those already listed.
  oExpected.insert(oExpected.end(), {pA.get(), pB.get(), pC.get()});
  EXPECT_EQ(ListedShaders(), oExpected);

  TShader::sm_oShaderList.ForEachShader([](TShader* a_pShader) { a_pShader->Flush(); });
  EXPECT_EQ(oLog, (std::vector<std::string>{"flush A", "flush B", "flush C"}));

  // Taking out the middle shader has to join its two neighbours.
  pB.reset();
  EXPECT_EQ(pA->GetNextShader(), pC.get());
  EXPECT_EQ(pC->GetNextShader(), nullptr);

  // Removing a shader that is not listed changes nothing.
  testsupport::TAssertCounter oCounter;
  TTestShader oLoose;
  TShader::sm_oShaderList.RemoveShader(&oLoose);
  // The first call took it off the list, so this one finds nothing. The destructor later meets the
  // same case.
  TShader::sm_oShaderList.RemoveShader(&oLoose);
  EXPECT_EQ(oCounter.Count(), 0);

  pA.reset();
  pC.reset();
  EXPECT_EQ(ListedShaders(), oBefore);
}

TEST(Shader, DestroyingTheFirstMakesTheSecondTheRoot)
{
  ASSERT_EQ(TShader::sm_oShaderList.GetRoot(), nullptr);
  auto pFirst = std::make_unique<TTestShader>();
  TTestShader oSecond;
  EXPECT_EQ(TShader::sm_oShaderList.GetRoot(), pFirst.get());
  pFirst.reset();
  EXPECT_EQ(TShader::sm_oShaderList.GetRoot(), &oSecond);
}

TEST(Shader, StateBits)
{
  TTestShader oShader;
  EXPECT_FALSE(oShader.IsCreated());
  EXPECT_FALSE(oShader.IsValidated());
  EXPECT_TRUE(oShader.Create());
  EXPECT_TRUE(oShader.Validate());
  EXPECT_TRUE(oShader.IsCreated());
  EXPECT_TRUE(oShader.IsValidated());
  oShader.Invalidate();
  EXPECT_TRUE(oShader.IsCreated());
  EXPECT_FALSE(oShader.IsValidated());
  oShader.Validate();
  // Clears only the created bit. The validated bit stays until Invalidate is called.
  oShader.OnDestroy();
  EXPECT_FALSE(oShader.IsCreated());
  EXPECT_TRUE(oShader.IsValidated());
  EXPECT_TRUE(oShader.TryValidate());
  EXPECT_TRUE(oShader.TryInvalidate());
  // The qualified call goes past the test class's override to the base version.
  oShader.TShader::Flush();
}

TEST(Shader, ClassCannotBeCreatedAtRuntime)
{
  EXPECT_STREQ(TGetClass(TShader).GetName(), "TShader");
  EXPECT_EQ(TGetClass(TShader).GetParent(), &TGetClass(TObject));
  testsupport::TAssertCounter oCounter;
  // The class record exists for type checks, but asking it for an object gives null and an
  // assertion.
  EXPECT_EQ(TGetClass(TShader).CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
}
