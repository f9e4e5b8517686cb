// Copies and assignments that the rendering classes export.
#include <gtest/gtest.h>

#include "Render/TOrderTable.h"
#include "TestRenderer.h"
#include "TestShader.h"

using namespace Vorlen;

// The copy lives in an inner scope so that it is destroyed before the source's modes are counted.
// The final count of 2 therefore covers both the copying and the copy's destructor: neither may
// take modes away from the source. The adapter index, 3, does carry over.
TEST(ExportedRenderMembers, AdapterCopiesStartWithoutModes)
{
  rendertest::TTestAdapter oAdapter(3);
  oAdapter.AddMode(640, 480, 32);
  oAdapter.AddMode(800, 600, 16);
  {
    rendertest::TTestAdapter oCopy(oAdapter);
    EXPECT_TRUE(oCopy.GetModeList()->IsEmpty());
    EXPECT_EQ(oCopy.GetAdapterIndex(), 3u);
  }
  EXPECT_EQ(oAdapter.GetModeList()->Count(), 2);
}

TEST(ExportedRenderMembers, OrderTableAssignmentKeepsARegisteredTableInPlace)
{
  rendertest::TTestShader oShader;
  TOrderTable oSource;
  oSource.Create(&oShader, 5);

  TOrderTable oLoose;
  oLoose = oSource;
  EXPECT_EQ(oLoose.GetShader(), &oShader);
  EXPECT_EQ(oLoose.GetPriority(), 5);
  EXPECT_FALSE(oLoose.IsLinked());

  TPriList<TOrderTable> oList;
  TOrderTable oFirst, oSecond;
  oList.Insert(&oFirst, 1);
  oList.Insert(&oSecond, 2);
  // oFirst is linked at priority 1 and the source has priority 5. Taking over the 5, or the
  // source's links, would break the list, so only the shader may change here. The unlinked oLoose
  // above does take the 5.
  oFirst = oSource;
  EXPECT_EQ(oFirst.GetShader(), &oShader);
  EXPECT_EQ(oFirst.GetPriority(), 1);
  EXPECT_EQ(oList.Head(), &oFirst);
  EXPECT_EQ(TPriList<TOrderTable>::Next(&oFirst), &oSecond);
  oFirst.Remove();
  oSecond.Remove();
}

TEST(ExportedRenderMembers, RegisteredMaterialEntries)
{
  TRegMaterial oEntry;
  EXPECT_FALSE(oEntry.IsLinked());
  EXPECT_EQ(oEntry.GetFlags(), 0u);
  EXPECT_EQ(oEntry.GetOrderTable(), nullptr);
  EXPECT_EQ(oEntry.GetMaterial(), nullptr);
  EXPECT_EQ(oEntry.GetNextRegMat(), nullptr);

  rendertest::TTestMaterial oMaterial;
  TOrderTable oTable;
  oEntry.SetFlags(3);
  oEntry.SetMaterial(&oMaterial);
  oEntry.SetOrderTable(&oTable);
  // Chaining the entry to itself gives a pointer that is easy to tell apart: the copy must hold
  // oEntry's address, not its own.
  oEntry.SetNextRegMat(&oEntry);
  const TRegMaterial oCopy(oEntry);
  EXPECT_EQ(oCopy.GetFlags(), 3u);
  EXPECT_EQ(oCopy.GetMaterial(), &oMaterial);
  EXPECT_EQ(oCopy.GetOrderTable(), &oTable);
  EXPECT_EQ(oCopy.GetNextRegMat(), &oEntry);
}
