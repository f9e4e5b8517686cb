// The HUD manager: elements shown, updated and hidden by the current
// state's HUD mask, the exclamation view by bit 0x80, and who deletes what.
#include "support/TScreenTest.h"

#include "GUI/AGUI2ModelRenderer.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/AInteractionPrompt.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Units/Population/AAnimalPopulationManager.h"

using namespace Vorlen;
using testsupport::TRecordingHudElement;

namespace {

// The mask lives in the HUD params of the current state, so SetUp pushes a state for SetMask to
// write to. A new mask takes effect at the next Frame.
class AHudManagerTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  void SetMask(TUINT32 a_uiMask) { Current()->GetHUDParams().SetFlags(a_uiMask); }
};

}  // namespace

TEST_F(AHudManagerTest, StartsWithItsThreeElementsAndMask0x40ShowsOnlyTheMenuPrompts)
{
  // The expected elements stand in list order, because the loop below compares them by position.
  const AHudElement* apExpected[] = {m_pHud->FindInteractionElement(), m_pHud->FindElement(&TGetClass(ATerrainSectionHudElement)),
                                     m_pHud->FindMenuNavElement()};
  int i = 0;
  for (auto it = m_pHud->GetElements().Begin(); it != m_pHud->GetElements().End(); it++, i++)
  {
    // Stops the test before a fourth element could index past the end of apExpected.
    ASSERT_LT(i, 3);
    EXPECT_EQ(&*it, apExpected[i]);
    EXPECT_TRUE((*it).IsOwned());
  }
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(m_pHud->FindMenuNavElement()->IsShown()) << "its first matching frame shows it";

  SetMask(0x40);
  Frame();
  EXPECT_TRUE(m_pHud->FindMenuNavElement()->IsShown());
  EXPECT_TRUE(m_pHud->FindMenuNavElement()->GetBar().IsVisible());
  EXPECT_EQ(m_pHud->FindMenuNavElement()->GetBar().GetParent(), m_pGUI->GetRootElement());
  // The other two were not asked for by 0x40, so the same frame that shows the prompts has to
  // leave these hidden.
  EXPECT_FALSE(m_pHud->FindInteractionElement()->IsShown());
  EXPECT_FALSE(m_pHud->FindElement(&TGetClass(ATerrainSectionHudElement))->IsShown());

  // A mask of 0 hides everything, the prompts' bar included.
  SetMask(0);
  Frame();
  EXPECT_FALSE(m_pHud->FindMenuNavElement()->GetBar().IsVisible());
}

TEST_F(AHudManagerTest, ShowsUpdatesAndHidesByTheMasks)
{
  // The constructor's number is the element's display mask. An element is wanted when its mask
  // shares at least one bit with the state's: 0x3 & 0x2 is not zero, while 0x100 & 0x2 is.
  TRecordingHudElement oShown(0x3), oHidden(0x1), oOther(0x100), oNever(0);
  // The three flags of AddElement are, in order: owned by the HUD, appended at the tail, and shown
  // at once. These elements are locals, so they must not be owned.
  ASSERT_TRUE(m_pHud->AddElement(&oShown, false, true, false));
  ASSERT_TRUE(m_pHud->AddElement(&oHidden, false, false, false));
  ASSERT_TRUE(m_pHud->AddElement(&oOther, false, true, false));
  ASSERT_TRUE(m_pHud->AddElement(&oNever, false, true, false));
  EXPECT_EQ(m_pHud->GetElements().Head(), &oHidden) << "not appended: at the front";
  // SetHidden is a hold that outranks the mask; the frames below must not lift it.
  oHidden.SetHidden(TTRUE);

  SetMask(0x2);
  Frame();
  // Added with show false, its shown flag was still set: no Show, an Update.
  EXPECT_EQ(oShown.m_iShows, 0);
  EXPECT_EQ(oShown.m_iUpdates, 1);
  // Held hidden: hidden although its mask matches, and never updated.
  EXPECT_EQ(oHidden.m_iHides, 1);
  EXPECT_EQ(oHidden.m_iUpdates, 0);
  EXPECT_EQ(oOther.m_iHides, 1);
  EXPECT_EQ(oNever.m_iHides, 1);

  // With all bits set, each element with a nonzero mask matches, so oOther gets its first Show and
  // an Update in the same frame. oHidden matches as well and still gets no update.
  SetMask(0xFFFFFFFF);
  Frame();
  EXPECT_EQ(oOther.m_iShows, 1);
  EXPECT_EQ(oOther.m_iUpdates, 1);
  EXPECT_EQ(oHidden.m_iUpdates, 0);
  EXPECT_EQ(oNever.m_iShows, 0) << "a display mask of 0 is never shown";

  // Deactivation hides the shown matching elements; activation shows them.
  m_pHud->OnDeactivate();
  EXPECT_FALSE(oShown.IsShown());
  m_pHud->OnActivate();
  EXPECT_TRUE(oShown.IsShown());
  // Activation respects the hold too and leaves this element out.
  EXPECT_FALSE(oHidden.IsShown());

  // The elements are locals the HUD does not own, so they must leave the list before the test
  // returns. Removal deinitialises an element once; a second call returns false and does not
  // repeat it.
  for (TRecordingHudElement* pElement : {&oShown, &oHidden, &oOther, &oNever})
  {
    EXPECT_TRUE(pElement->RemoveFromHud());
    EXPECT_EQ(pElement->m_iDeinitialises, 1);
    EXPECT_FALSE(pElement->RemoveFromHud()) << "unlinked: left alone";
    EXPECT_EQ(pElement->m_iDeinitialises, 1);
  }
}

TEST_F(AHudManagerTest, RefusesElementsThatCannotBeAdded)
{
  // Built with false as its second argument, this element gets turned down by AddElement. It must
  // come back unlinked, or the list would keep a pointer to a local.
  TRecordingHudElement oFailing(0x1, false);
  EXPECT_FALSE(m_pHud->AddElement(&oFailing, false, true, true));
  EXPECT_FALSE(oFailing.IsLinked());
  TRecordingHudElement oTwice(0x1);
  EXPECT_TRUE(m_pHud->AddElement(&oTwice, false, true, true));
  EXPECT_FALSE(m_pHud->AddElement(&oTwice, false, true, true)) << "already linked";
  EXPECT_TRUE(oTwice.RemoveFromHud());
  // A null element is reported and refused, not followed.
  testsupport::TAssertCounter oNull;
  EXPECT_FALSE(m_pHud->AddElement(nullptr, false, true, true));
  // The assertion is recognised by the text of its expression, spaces included, so renaming the
  // parameter in AddElement means changing this string as well.
  EXPECT_TRUE(oNull.Saw("TDebug_IsValidAddress( a_pElement )"));
}

TEST_F(AHudManagerTest, FindsByClassInListOrder)
{
  // The interaction element was added first at start-up, so a search for the common base class
  // meets it before the others.
  EXPECT_EQ(m_pHud->FindElement(&TGetClass(AHudElement)), m_pHud->FindInteractionElement()) << "a base class finds the first derived";
  // A class with no element in the list gives null, which callers have to expect.
  EXPECT_EQ(m_pHud->FindPickUpElement(), nullptr);
  EXPECT_EQ(m_pHud->FindMiniMapElement(), nullptr);
}

TEST_F(AHudManagerTest, TheExclamationViewDrawsOnlyWithBit0x80)
{
  AAnimalPopulationManager oPopulation;
  AGUI2ModelRenderer oView;
  oPopulation.SetExclamationView(&oView);
  // The masks alternate between bit set and bit clear, so each frame after the first has to change
  // the flag. 0xE8080D90 counts as set because its low byte, 0x90, is 0x80 + 0x10.
  for (TUINT32 uiMask : {0x80u, 0x40u, 0xE8080D90u, 0u})
  {
    SetMask(uiMask);
    Frame();
    EXPECT_EQ(oView.IsRenderEnabled(), (uiMask & 0x80) != 0) << std::hex << uiMask;
  }
  // oView is declared after oPopulation and is destroyed first, so the manager has to let go of it
  // before the scope ends.
  oPopulation.SetExclamationView(nullptr);
}

TEST_F(AHudManagerTest, DestroyingDeletesOnlyOwnedElements)
{
  // A local class cannot use the function's automatic variables, so the counter is static. It is
  // set back to 0 below because a static keeps its value when the test is repeated in one process.
  static int s_iDeleted = 0;
  struct Counted : TRecordingHudElement
  {
    Counted() : TRecordingHudElement(0x1) {}
    ~Counted() override { s_iDeleted++; }
  };
  s_iDeleted = 0;
  Counted* pOwned = new Counted;
  Counted oKept;
  ASSERT_TRUE(m_pHud->AddElement(pOwned, true, true, true));
  ASSERT_TRUE(m_pHud->AddElement(&oKept, false, true, true));
  DestroyHud();
  // oKept is still alive here, so the count of 1 can come only from pOwned. The element that was
  // not owned is unlinked and deinitialised, but not deleted.
  EXPECT_EQ(s_iDeleted, 1);
  EXPECT_FALSE(oKept.IsLinked());
  EXPECT_EQ(oKept.m_iDeinitialises, 1);
}

// A game's own prompt: hidden, it stays hidden through the HUD's updates
// while its mask matches, until it is shown again.
TEST_F(AHudManagerTest, AHiddenInteractionPromptStaysHiddenUntilShown)
{
  AInteractionPrompt oPrompt;
  ASSERT_TRUE(oPrompt.Add());
  AGUI2TextBox& rLine = oPrompt.GetElement().GetLineBox(0);
  // With all bits set the mask matches in the frames below, so the mask cannot be what hides the
  // prompt.
  SetMask(0xFFFFFFFF);
  oPrompt.Show(u"Throw the chick", nullptr, 53);
  Frame();
  EXPECT_TRUE(rLine.IsVisible());
  oPrompt.Hide();
  // Two frames, since a HUD that went by the mask alone would bring the prompt back during one of
  // these updates.
  Frame();
  Frame();
  EXPECT_FALSE(oPrompt.GetElement().IsShown());
  EXPECT_FALSE(rLine.IsVisible());
  // The same text and arguments as before must still lift the hiding.
  oPrompt.Show(u"Throw the chick", nullptr, 53);
  Frame();
  EXPECT_TRUE(rLine.IsVisible());
  oPrompt.Remove();
}
