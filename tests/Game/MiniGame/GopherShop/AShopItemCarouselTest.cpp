// The shop's shelf carousel: where turns stop and wrap, a reversed turn that
// keeps the models where they stand, parking, and the 60-item shelf.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MiniGame/GopherShop/AGopherShopItem.h"
#include "MiniGame/GopherShop/AShopItemCarousel.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// Turns a shelf carousel by hand and checks where it stops, wraps, reverses and parks. The test
// keeps the items in unique_ptrs while the shelf gets only raw pointers, so the shelf is declared
// last and destroyed first, and the string pool scope comes before both. Fill adds items and then
// arranges them. TurnAndSettle makes each turn and runs frames until the shelf rests, so its index
// is read after the motion has ended.
class AShopItemCarouselTest : public ::testing::Test
{
protected:
  void Fill(int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      m_aItems.push_back(std::make_unique<AGopherShopItem>());
      m_aItems.back()->SetKey(TPString8("item"), 400 + i);
      m_oShelf.Add(m_aItems.back().get());
    }
    m_oShelf.Arrange();
  }
  // The current item's index after the turns (true: next).
  int TurnAndSettle(std::initializer_list<bool> a_aTurns)
  {
    for (bool bNext : a_aTurns)
    {
      m_oShelf.Turn(bNext);
      Settle();
    }
    return m_oShelf.GetCurrentIndex();
  }
  void Settle()
  {
    // The cap of 200 frames is about 6.7 s; the check after the loop tells a shelf that came to
    // rest from one that ran out of frames.
    for (int i = 0; i < 200 && m_oShelf.GetMode() != AShopItemCarousel::MODE_REST; i++) m_oShelf.Update(1.0f / 30.0f);
    EXPECT_EQ(m_oShelf.GetMode(), AShopItemCarousel::MODE_REST);
  }

  testsupport::TStringPoolScope m_oStrings;
  std::vector<std::unique_ptr<AGopherShopItem>> m_aItems;
  AShopItemCarousel m_oShelf;
};

}  // namespace

TEST_F(AShopItemCarouselTest, ThreeItemsStopAtTheirEndsAndFiveWrapAround)
{
  Fill(3);
  // The middle of three starts as current, so one turn either way reaches an end; a further turn
  // there leaves the index alone, and the missing neighbour reads as -1.
  EXPECT_EQ(m_oShelf.GetCurrentIndex(), 1);
  EXPECT_EQ(TurnAndSettle({false}), 0);
  EXPECT_EQ(TurnAndSettle({false}), 0);
  EXPECT_EQ(m_oShelf.GetLeftIndex(), -1);
  EXPECT_EQ(TurnAndSettle({true, true}), 2);
  EXPECT_EQ(TurnAndSettle({true}), 2);
  EXPECT_EQ(m_oShelf.GetRightIndex(), -1);
  EXPECT_EQ(m_oShelf.GetCurrent(), m_aItems[2].get());

  AShopItemCarousel oFive;
  std::vector<std::unique_ptr<AGopherShopItem>> aFive;
  for (int i = 0; i < 5; i++)
  {
    aFive.push_back(std::make_unique<AGopherShopItem>());
    oFive.Add(aFive.back().get());
  }
  oFive.Arrange();
  // No settling here: the index moves as soon as a turn begins, going 1, 0, 4 over two turns in
  // the same direction.
  oFive.Turn(false);
  EXPECT_EQ(oFive.GetCurrentIndex(), 0);
  EXPECT_EQ(oFive.GetLeftIndex(), 4);
  oFive.Turn(false);
  EXPECT_EQ(oFive.GetCurrentIndex(), 4);
  EXPECT_EQ(oFive.GetLeftIndex(), 3);
}

TEST_F(AShopItemCarouselTest, AReversedTurnGoesBackFromWhereTheModelsStand)
{
  Fill(5);
  m_oShelf.Turn(true);
  // The new current item comes in from the right.
  EXPECT_FLOAT_EQ(m_aItems[2]->m_fCarouselX, 6.0f);
  // Three frames, 0.1 s, catch the turn halfway, with the old item left of the centre and the new
  // one still right of it. Without that the reversal would prove nothing.
  for (int i = 0; i < 3; i++) m_oShelf.Update(1.0f / 30.0f);
  const float fOldX = m_aItems[1]->m_fCarouselX;
  const float fNewX = m_aItems[2]->m_fCarouselX;
  ASSERT_LT(fOldX, 0.0f);
  ASSERT_GT(fNewX, 0.0f);
  m_oShelf.Turn(false);
  EXPECT_EQ(m_oShelf.GetMode(), AShopItemCarousel::MODE_PREVIOUS);
  EXPECT_EQ(m_oShelf.GetCurrentIndex(), 1);
  // No snap: both stand where they stood.
  EXPECT_FLOAT_EQ(m_aItems[1]->m_fCarouselX, fOldX);
  EXPECT_FLOAT_EQ(m_aItems[2]->m_fCarouselX, fNewX);
  m_oShelf.Update(1.0f / 30.0f);
  // Going back moves both to the right: item 1 returns to 0 from the negative side and item 2
  // leaves the way it came.
  EXPECT_GT(m_aItems[1]->m_fCarouselX, fOldX);
  EXPECT_GT(m_aItems[2]->m_fCarouselX, fNewX);
  Settle();
  EXPECT_EQ(m_oShelf.GetCurrentIndex(), 1);
  EXPECT_FLOAT_EQ(m_aItems[1]->m_fCarouselX, 0.0f);
}

TEST_F(AShopItemCarouselTest, ParkingTheCurrentItemArrangesTheRestAndAShelfHoldsSixty)
{
  Fill(3);
  // With item 1 parked, items 0 and 2 close up to indices 0 and 1, so item 0 becomes current. A
  // parked item no longer counts as on the shelf, and Remove refuses it.
  m_oShelf.Park(m_aItems[1].get());
  EXPECT_EQ(m_oShelf.GetCount(), 2);
  EXPECT_EQ(m_oShelf.GetNumParked(), 1);
  EXPECT_EQ(m_oShelf.GetCurrent(), m_aItems[0].get());
  EXPECT_EQ(m_oShelf.GetRightIndex(), 1);
  EXPECT_FALSE(m_oShelf.Remove(m_aItems[1].get()));
  m_oShelf.Clear();

  Fill(60);
  AGopherShopItem oExtra;
  EXPECT_FALSE(m_oShelf.Add(&oExtra));
  EXPECT_EQ(m_oShelf.GetCount(), 60);
  m_oShelf.Clear();
}
