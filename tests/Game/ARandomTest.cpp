/*
 * Checks that ARandom and ALoadTimeProfiler set their singleton pointer when constructed and clear
 * it when destroyed, and that the game's classes can be found by name. The pointers are shared by
 * the whole process, so each test has to destroy what it makes.
 */
#include <gtest/gtest.h>

#include "ALoadTimeProfiler.h"
#include "ARandom.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

TEST(ARandom, SingletonWrapsOneGenerator)
{
  EXPECT_EQ(ARandom::GetSingleton(), nullptr);
  {
    ARandom oRandom;
    ASSERT_EQ(ARandom::GetSingleton(), &oRandom);
    // The member is the engine's generator: the same seed gives the same stream.
    TRandom oReference;
    oReference.SetSeed(1234);
    oRandom.m_oRandom.SetSeed(1234);
    for (int i = 0; i < 40; i++) EXPECT_EQ(ARandom::GetSingleton()->m_oRandom.RandRaw(), oReference.RandRaw());
    TFLOAT fValue = oRandom.m_oRandom.GetFloatMinMax(-2.0f, 3.0f);
    EXPECT_GE(fValue, -2.0f);
    EXPECT_LE(fValue, 3.0f);

    testsupport::TAssertCounter oCounter;
    {
      // Made while the first instance is alive, which must raise the assertion. The null check
      // waits until both are gone.
      ARandom oSecond;
      EXPECT_TRUE(oCounter.Saw("ms_pSingleton == TNULL"));
    }
  }
  EXPECT_EQ(ARandom::GetSingleton(), nullptr);
}

TEST(ARandom, ClassesAreRegisteredUnderTObject)
{
  for (const char* szName : {"ARandom", "ALoadTimeProfiler", "AOptions"})
  {
    SCOPED_TRACE(szName);
    TClass* pClass = TClass::Find(szName);
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->GetParent(), &TObject::ms_oClass);
    EXPECT_EQ(pClass->GetVersionMajor(), 0);
    EXPECT_EQ(pClass->GetVersionMinor(), 1);
  }
  // The object is made from its class name alone and belongs to the test: without the Delete
  // below, the singleton would stay set for later tests.
  TObject* pObject = TClass::Find("ARandom")->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsA(&ARandom::ms_oClass));
  EXPECT_EQ(ARandom::GetSingleton(), pObject);
  pObject->Delete();
  EXPECT_EQ(ARandom::GetSingleton(), nullptr);
}

TEST(ALoadTimeProfiler, ConstructionSetsTheSingletonAndDestructionClearsIt)
{
  TObject* pObject = ALoadTimeProfiler::ms_oClass.CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(ALoadTimeProfiler::GetSingleton(), pObject);
  pObject->Delete();
  EXPECT_EQ(ALoadTimeProfiler::GetSingleton(), nullptr);
}
