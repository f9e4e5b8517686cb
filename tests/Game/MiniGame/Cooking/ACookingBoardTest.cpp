// The cooking board's ingredient carousel without its GUI: where it starts,
// where it stops and wraps, a move reversed midway, a held arrow's repeat,
// and the three mix slots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Input/TInputDevice.h"
#include "MiniGame/Cooking/ACookingBoard.h"
#include "MiniGame/Cooking/ACookingIngredient.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

// A device that only records the repeats asked of it.
class TRepeatDevice : public TInputDevice
{
public:
  // The device stands in for real hardware, so these overrides return fixed answers and no event
  // ever comes from it.
  TBOOL Acquire() override { return TTRUE; }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(TFLOAT) override {}
  TINT32 ProcessEvents(t_Emitter&, TFLOAT) override { return 0; }
  TINT32 GetButtonCount() const override { return 1; }
  TINT32 GetAxisCount() const override { return 0; }
  TBOOL GetDoodadProperties(TINT32, DoodadProperties&) const override { return TFALSE; }
  // Keeps the delays of the latest request and sends no repeats; a test that wants one presses
  // with EVENT_TYPE_REPEAT itself.
  TBOOL StartRepeat(TINT32, TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay) override
  {
    m_fFirst = a_fFirstDelay;
    m_fEvery = a_fRepeatDelay;
    return TTRUE;
  }
  const char* GetButtonFromDoodad(TINT32) const override { return "UNKNOWN"; }
  TBOOL IsDown(TINT32) const override { return TTRUE; }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32, TINT32) const override { return 0.0f; }
  TBOOL IsEnabled() const override { return TTRUE; }

  // A negative delay means that no repeat has been asked for yet.
  TFLOAT m_fFirst = -1.0f;
  TFLOAT m_fEvery = -1.0f;
};

class ACookingBoardTest : public ::testing::Test
{
protected:
  // The vector gets its full size before any address is taken, because the board is given pointers
  // into it and a later resize could move the ingredients. Call it once per test, as a second call
  // would add to the same board.
  ACookingBoard& Board(int a_iCount)
  {
    m_aIngredients.resize(a_iCount);
    for (ACookingIngredient& rIngredient : m_aIngredients) m_oBoard.AddIngredient(&rIngredient);
    m_oBoard.OnLoaded();
    return m_oBoard;
  }
  // The event names the recording device, so a repeat the board asks for ends up in m_fFirst and
  // m_fEvery.
  TBOOL Press(AInputCommand a_eCommand, TInputInterface::EVENT_TYPE a_eType = TInputInterface::EVENT_TYPE_DOWN)
  {
    TInputInterface::InputEvent oEvent(&m_oDevice, 1, a_eType);
    return m_oBoard.ProcessCommand(a_eCommand, &oEvent);
  }
  // Runs at least one update, even if the carousel still reads idle right after a press. The limit
  // of 300 frames, 10 s, turns a carousel that never stops into a failed check and not a hang.
  int Settle()
  {
    for (int i = 0; i < 300 && (i == 0 || m_oBoard.GetCarouselState() != ACookingBoard::CAROUSEL_IDLE); i++) m_oBoard.Update(1.0f / 30.0f);
    return m_oBoard.GetIndex(ACookingBoard::PLACE_SELECTED);
  }

  testsupport::TStringPoolScope m_oStrings;
  TRepeatDevice m_oDevice;
  std::vector<ACookingIngredient> m_aIngredients;
  // Declared last and so destroyed first, while the ingredients it points to and the string pool
  // still exist.
  ACookingBoard m_oBoard;
};

}  // namespace

TEST_F(ACookingBoardTest, TwoIngredientsStartOnTheSecondAndOnlyTurnLeft)
{
  Board(2);
  EXPECT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_SELECTED), 1);
  EXPECT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_LEFT), 0);
  // The press is taken although nothing turns: with two ingredients there is no wrapping, and
  // index 1 is the right end just as 0 is the left.
  EXPECT_TRUE(Press(AInputCommand_Right));
  EXPECT_EQ(Settle(), 1);
  EXPECT_TRUE(Press(AInputCommand_Left));
  EXPECT_EQ(Settle(), 0);
  EXPECT_TRUE(Press(AInputCommand_Left));
  EXPECT_EQ(Settle(), 0);
  // Releases and other commands are not taken.
  EXPECT_FALSE(Press(AInputCommand_Right, TInputInterface::EVENT_TYPE_UP));
  EXPECT_FALSE(Press(AInputCommand_Shoot));
  ACookingBoard oEmpty;
  oEmpty.OnLoaded();
  EXPECT_EQ(oEmpty.GetSelectedIngredient(), nullptr);
}

TEST_F(ACookingBoardTest, FiveIngredientsWrapAndAMoveReversesMidway)
{
  Board(5);
  // From the start at index 1, three moves lead over 2 and 3 to 4, the last ingredient.
  for (int i = 0; i < 3; i++)
  {
    Press(AInputCommand_Right);
    Settle();
  }
  ASSERT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_SELECTED), 4);
  Press(AInputCommand_Right);
  m_oBoard.Update(1.0f / 30.0f);
  // The indices change early in the move, 4 wrapping to 0, while the positions are still on their
  // way.
  EXPECT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_SELECTED), 0);
  EXPECT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_RIGHT), 1);
  m_oBoard.Update(1.0f / 30.0f);
  ASSERT_EQ(m_oBoard.GetCarouselState(), ACookingBoard::CAROUSEL_MOVING_RIGHT);
  const float fX = m_oBoard.GetPosition(ACookingBoard::PLACE_SELECTED).x;
  Press(AInputCommand_Left);
  EXPECT_EQ(m_oBoard.GetCarouselState(), ACookingBoard::CAROUSEL_MOVING_LEFT);
  // Reversing makes 4 the selected one again. It had been sliding off to the left, so its x is
  // negative, while ingredient 0 was still coming in from the right at fX.
  EXPECT_EQ(m_oBoard.GetIndex(ACookingBoard::PLACE_SELECTED), 4);
  // The one that was going to the left side comes back from where it is.
  EXPECT_LT(m_oBoard.GetPosition(ACookingBoard::PLACE_SELECTED).x, 0.0f);
  EXPECT_GT(fX, 0.0f);
  EXPECT_EQ(Settle(), 4);
}

TEST_F(ACookingBoardTest, AHeldArrowRepeatsAfterHalfASecondThenEveryFifth)
{
  Board(3);
  Press(AInputCommand_Left);
  EXPECT_FLOAT_EQ(m_oDevice.m_fFirst, 0.5f);
  EXPECT_FLOAT_EQ(m_oDevice.m_fEvery, 0.2f);
  // The repeats themselves move it on.
  Settle();
  // The Left before this settled on 0, so a repeated Right that counts as a press brings the
  // selection back to 1.
  EXPECT_TRUE(Press(AInputCommand_Right, TInputInterface::EVENT_TYPE_REPEAT));
  EXPECT_EQ(Settle(), 1);
}

TEST_F(ACookingBoardTest, TheMixHasThreeSlots)
{
  Board(1);
  ACookingIngredient aCopies[4];
  for (int i = 0; i < 3; i++) EXPECT_TRUE(m_oBoard.AddToMix(&aCopies[i]));
  EXPECT_FALSE(m_oBoard.AddToMix(&aCopies[3]));
  EXPECT_EQ(m_oBoard.GetMixCount(), 3);
  m_oBoard.ClearMix();
  EXPECT_EQ(m_oBoard.GetMixCount(), 0);
  // Removing from an empty mix leaves the count at 0 and does not take it below.
  m_oBoard.RemoveLastFromMix();
  EXPECT_EQ(m_oBoard.GetMixCount(), 0);
}
