// The mouse cursor: accelerated moves, the clamps to the GUI root and to a
// circle, its pictures and its screen position.
#include "Game/GUI/GameGUISupport.h"

#include "DInput8/DInput8Layer.h"
#include "GUI/AGUI2MouseCursor.h"
#include "GUI/T2GUITextureSectionManager.h"

using namespace guigame;

namespace {

class AGUI2MouseCursorTest : public GameGUITest
{
protected:
  AGUI2MouseCursor& Cursor() { return m_pGUI->GetMouseCursor(); }
};

}  // namespace

TEST_F(AGUI2MouseCursorTest, AFastMoveGoesFartherOnEachAxisAlone)
{
  struct Case
  {
    float fMove, fMoved;
  };
  for (const Case& rCase : {Case{10.0f, 10.0f}, Case{10.5f, 21.0f}, Case{20.0f, 40.0f}, Case{20.5f, 82.0f}, Case{-20.5f, -82.0f}})
  {
    Cursor().SetPosition(TVector2(0.0f, 0.0f));
    Cursor().MoveCursor(rCase.fMove, 1.0f);
    EXPECT_EQ(Cursor().GetPosition().x, rCase.fMoved) << rCase.fMove;
    EXPECT_EQ(Cursor().GetPosition().y, 1.0f) << "the other axis keeps factor 1";
  }
}

TEST_F(AGUI2MouseCursorTest, ItStaysInTheRootAndInItsCircle)
{
  // The root is 800 x 600 about its centre.
  Cursor().MoveCursor(-1000.0f, 1000.0f);
  EXPECT_EQ(Cursor().GetPosition().x, -400.0f);
  EXPECT_EQ(Cursor().GetPosition().y, 300.0f);

  // Radius 70 about (100, 0): held on the circle, sliding along it.
  Cursor().SetRadialLimit(100.0f, 0.0f, 70.0f);
  Cursor().SetPosition(TVector2(100.0f, 0.0f));
  Cursor().MoveCursor(0.0f, 100.0f);
  EXPECT_NEAR(Cursor().GetPosition().x, 100.0f, 1e-4f);
  EXPECT_NEAR(Cursor().GetPosition().y, 70.0f, 1e-4f);
  Cursor().MoveCursor(10.0f, 0.0f);
  const TVector2 vOffset(Cursor().GetPosition().x - 100.0f, Cursor().GetPosition().y);
  EXPECT_NEAR(vOffset.Magnitude(), 70.0f, 1e-3f);
  EXPECT_GT(vOffset.x, 0.0f);

  // Radius 0 holds it on the centre.
  Cursor().SetRadialLimit(-50.0f, 20.0f, 0.0f);
  Cursor().MoveCursor(3.0f, 0.0f);
  EXPECT_EQ(Cursor().GetPosition().x, -50.0f);
  EXPECT_EQ(Cursor().GetPosition().y, 20.0f);
  Cursor().ClearRadialLimit();
  Cursor().MoveCursor(-1000.0f, -1000.0f);
  EXPECT_EQ(Cursor().GetPosition().x, -400.0f);
  EXPECT_EQ(Cursor().GetPosition().y, -300.0f);
}

TEST_F(AGUI2MouseCursorTest, UpdatePlacesTheClampedPointerAndItsPicture)
{
  Cursor().SetPosition(TVector2(900.0f, -20.0f));
  EXPECT_EQ(Cursor().GetPosition().x, 900.0f) << "until the next update";
  m_pGUI->OnUpdate(0.0f);
  EXPECT_EQ(Cursor().GetPosition().x, 400.0f);
  EXPECT_EQ(Cursor().GetTransform().GetTranslation().x, 400.0f) << "the element follows in the same update";
  EXPECT_EQ(Cursor().GetTransform().GetScaleX(), 0.5f);
  // The hot spot is the picture's top-left corner, at the position: here
  // the root fills a display of its own size.
  EXPECT_NEAR(Cursor().GetCursorPos().x, 800.0f, 1e-3f);
  EXPECT_NEAR(Cursor().GetCursorPos().y, 280.0f, 1e-3f);

  // The left button shows the down picture, while it is held.
  const T2GUITextureSection* pDown = T2GUITextureSectionManager::GetTextureSection("Pointer_Down");
  DInput8Layer::MouseButton(m_oWorld.m_iMouse, 0, true);
  m_oWorld.Frame();
  m_pGUI->OnUpdate(0.0f);
  EXPECT_TRUE(Cursor().IsButtonDown());
  EXPECT_EQ(Cursor().GetMaterial(), pDown->GetMaterial());
  DInput8Layer::MouseButton(m_oWorld.m_iMouse, 0, false);
  m_oWorld.Frame();
  m_pGUI->OnUpdate(0.0f);
  EXPECT_FALSE(Cursor().IsButtonDown());
}

TEST_F(AGUI2MouseCursorTest, WithoutItsPicturesOrAMouse)
{
  AGUI2MouseCursor oCursor;
  EXPECT_FALSE(oCursor.Create("No_Such_Section", "Pointer_Down", 0.5f)) << "its size comes from the up picture";
  EXPECT_EQ(oCursor.GetMouse(), nullptr);
  EXPECT_EQ(oCursor.GetParent(), nullptr);
  oCursor.Update();
  EXPECT_EQ(oCursor.GetCursorPos().x, 0.0f);

  // A down picture not found leaves the up one, also with the button held.
  ASSERT_TRUE(oCursor.Create("Pointer_Up", "No_Such_Section", 1.0f));
  DInput8Layer::MouseButton(m_oWorld.m_iMouse, 0, true);
  m_oWorld.Frame();
  oCursor.Update();
  EXPECT_FALSE(oCursor.IsButtonDown());
  EXPECT_EQ(oCursor.GetMaterial(), T2GUITextureSectionManager::GetTextureSection("Pointer_Up")->GetMaterial());
  DInput8Layer::MouseButton(m_oWorld.m_iMouse, 0, false);
  m_oWorld.Frame();
  oCursor.RemoveSelf();
}
