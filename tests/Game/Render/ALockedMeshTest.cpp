// The locked mesh record: seventeen zero words, made by class or in place.
#include <gtest/gtest.h>

#include <cstring>

#include "Render/ALockedMesh.h"

using namespace Vorlen;

namespace {

bool AllZero(const ALockedMesh* a_pMesh)
{
  for (TINT32 i = 0; i < ALockedMesh::NUM_WORDS; i++)
    if (a_pMesh->GetWord(i) != 0) return false;
  return true;
}

TEST(ALockedMeshTest, MadeByClassOrInPlaceItHoldsSeventeenZeroWords)
{
  TObject* pObject = TGetClass(ALockedMesh).CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsExactly(&TGetClass(ALockedMesh)));
  EXPECT_TRUE(AllZero(static_cast<ALockedMesh*>(pObject)));
  pObject->Delete();

  alignas(ALockedMesh) unsigned char aStorage[sizeof(ALockedMesh)];
  memset(aStorage, 0xAB, sizeof(aStorage));
  TObject* pInPlace = TGetClass(ALockedMesh).CreateObjectInPlace(aStorage);
  ASSERT_EQ(static_cast<void*>(pInPlace), static_cast<void*>(aStorage));
  EXPECT_TRUE(AllZero(static_cast<ALockedMesh*>(pInPlace)));
  static_cast<ALockedMesh*>(pInPlace)->~ALockedMesh();

  // Two inside another object, as the tree manager keeps them.
  struct TOwner
  {
    ALockedMesh aMeshes[2];
  } oOwner;
  EXPECT_TRUE(AllZero(&oOwner.aMeshes[0]) && AllZero(&oOwner.aMeshes[1]));
}

}  // namespace
