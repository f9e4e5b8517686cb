// Members that class headers define and that native mods call: what each
// reads, writes or answers, compiler-made copies and destruction included.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "Assets/AAssetLoader.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIElement.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/TInputDevice.h"
#include "Input/TInputDeviceMouse.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Terrain/ATerrainInterface.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// The development button mask, which the mouse keeps for its class.
struct ExportedMembersMouseMask : TInputDeviceMouse
{
  // Returns a reference, so a test can both read the mask and overwrite it. The member is static,
  // so a write reaches every mouse and has to be undone.
  static TUINT32& Mask() { return ms_uiDevButtons; }
};

// A mouse whose button 1 is down while the test says so.
struct ExportedMembersHeldMouse : TInputDXDeviceMouse
{
  // Stands in for the real button state: the repeat test releases the button by clearing bHeld,
  // with no hardware involved.
  TBOOL IsDown(TINT32 a_iDoodad) const override { return bHeld && a_iDoodad == TInputDeviceMouse::BUTTON_1; }
  TBOOL bHeld = TTRUE;
};

TEST(AExportedMembersTest, GUIElementChildrenFlagsAndTransform)
{
  T2GUIElement oParent, oFirst, oSecond;
  EXPECT_EQ(oParent.ChildBegin(), nullptr);
  EXPECT_EQ(oParent.GetNextChild(&oFirst), nullptr) << "a child that is not linked";
  oParent.AddChildTail(oFirst);
  oParent.AddChildTail(oSecond);
  T2GUIElement* pBegin = oParent.ChildBegin();
  ASSERT_NE(pBegin, nullptr);
  T2GUIElement* pNext = oParent.GetNextChild(pBegin);
  ASSERT_NE(pNext, nullptr);
  EXPECT_EQ(oParent.GetNextChild(pNext), nullptr) << "the last child";

  T2GUIElementNode oNode;
  // A fresh node is linked to itself, so its next pointer is not null even when it is in no list.
  EXPECT_EQ(oNode.GetNext(), &oNode);

  // Each row sets one value on a new element: 8 is the bit for rendering before the children, 16
  // the bit for being in front, and 0 must change neither.
  const struct
  {
    TUINT32 flags;
    bool inFront, beforeChildren;
  } aFlags[] = {{0, false, false}, {8, false, true}, {16, true, false}};
  for (const auto& rCase : aFlags)
  {
    T2GUIElement oElement;
    // Read before SetFlags because a new element may already answer true. SetFlags only adds bits,
    // so the expected answer is the old one or the row's.
    const bool bWasInFront = oElement.IsInFront(), bWasBefore = oElement.ShouldRenderBeforeChildren();
    oElement.SetFlags(rCase.flags);
    EXPECT_EQ(oElement.IsInFront(), rCase.inFront || bWasInFront) << rCase.flags;
    EXPECT_EQ(oElement.ShouldRenderBeforeChildren(), rCase.beforeChildren || bWasBefore) << rCase.flags;
  }
  T2GUIElement oElement;
  oElement.SetFlags(16);
  oElement.SetFlags(8);
  EXPECT_TRUE(oElement.IsInFront()) << "SetFlags clears nothing";

  T2GUITransform oTransform;
  oTransform.GetTranslation() = TVector2(3.0f, -4.0f);
  oElement.SetTransform(oTransform);
  EXPECT_EQ(oElement.GetTransform().GetTranslation().x, 3.0f);
  EXPECT_EQ(oElement.GetTransform().GetTranslation().y, -4.0f);
  // Locals are destroyed in reverse order, children before the parent, so both are unlinked first
  // and neither goes while still in the parent's list.
  oFirst.RemoveSelf();
  oSecond.RemoveSelf();
}

TEST(AExportedMembersTest, InputDevicesAndTheDevelopmentMouseMask)
{
  EXPECT_EQ(TInputDevice::GetClassStatic(), &TGetClass(TInputDevice));
  EXPECT_EQ(TInputDeviceMouse::GetClassStatic(), &TGetClass(TInputDeviceMouse));
  EXPECT_NE(TInputDevice::GetRegisteredDevices(), nullptr);
  EXPECT_GE(TInputDevice::GetNumRegisteredDevices(), 0);

  TInputDXDeviceMouse oMouse;
  oMouse.SetAcquired(TTRUE);
  EXPECT_TRUE(oMouse.IsAcquired());
  // Only a distinct non-null address to store and compare. The test never calls through it, and it
  // is set back to null below before the mouse is destroyed.
  TInputInterface* pInterface = reinterpret_cast<TInputInterface*>(&oMouse);
  oMouse.SetInputInterface(pInterface);
  EXPECT_EQ(oMouse.GetInputInterface(), pInterface);
  oMouse.SetInputInterface(nullptr);

  // The mask is shared by the class, so it is saved here and restored at the end. The checks in
  // between are EXPECTs, which carry on after a failure, so the restore is still reached.
  const TUINT32 uiSaved = ExportedMembersMouseMask::Mask();
  // With every bit set, a false answer can only come from the code being out of range: 0x30001 to
  // 0x30008 are accepted, their neighbours on both sides are not.
  ExportedMembersMouseMask::Mask() = 0xFFFFFFFF;
  const struct
  {
    TINT32 code;
    bool down;
  } aCodes[] = {{0x30000, false}, {0x30001, true}, {0x30008, true}, {0x30009, false}};
  for (const auto& rCode : aCodes) EXPECT_EQ(TInputDeviceMouse::Dev_IsButtonDown(rCode.code), rCode.down) << std::hex << rCode.code;
  // The bit is the code minus 0x30001: 0x30003 gives bit 2, which is 0x4, while 0x30001 gives bit
  // 0, which is clear here.
  ExportedMembersMouseMask::Mask() = 0x4;
  EXPECT_TRUE(TInputDeviceMouse::Dev_IsButtonDown(0x30003));
  EXPECT_FALSE(TInputDeviceMouse::Dev_IsButtonDown(0x30001));
  EXPECT_TRUE(TInputDeviceMouse::Dev_HasButtonsDown());
  ExportedMembersMouseMask::Mask() = 0;
  EXPECT_FALSE(TInputDeviceMouse::Dev_HasButtonsDown());
  ExportedMembersMouseMask::Mask() = uiSaved;
}

TEST(AExportedMembersTest, TheMouseRunsItsRepeatsForTheDeveloper)
{
  ExportedMembersHeldMouse oMouse;
  TInputInterface::t_InputEventEmitter oEmitter;
  // No initial delay, then an interval of 0.5 s. The first call fires; the next two add 0.1 and
  // 0.4 s, which completes the interval and fires once more.
  ASSERT_TRUE(oMouse.StartRepeat(TInputDeviceMouse::BUTTON_1, 0.0f, 0.5f));
  EXPECT_EQ(oMouse.Dev_ProcessRepeats(oEmitter, 0.1f), 1) << "the first repeat at once";
  EXPECT_EQ(oMouse.Dev_ProcessRepeats(oEmitter, 0.1f), 0) << "the next one half a second later";
  EXPECT_EQ(oMouse.Dev_ProcessRepeats(oEmitter, 0.4f), 1);
  oMouse.bHeld = TFALSE;
  // A full second would cover two intervals, yet nothing fires, because the button is checked as
  // released and the repeat is dropped.
  EXPECT_EQ(oMouse.Dev_ProcessRepeats(oEmitter, 1.0f), 0);
  EXPECT_EQ(oMouse.GetNumRepeats(), 0) << "a released button's repeat goes";
}

TEST(AExportedMembersTest, TheControllerAwaitsATransitionByOneFlag)
{
  AGameStateController oController;
  const TUINT16 uiBefore = oController.GetFlags();
  oController.SetAwaitTransition(TTRUE);
  EXPECT_EQ(oController.GetFlags(), TUINT16(uiBefore | 2));
  // Sets a second flag before the first is cleared, so the last check can tell clearing one bit
  // from resetting the whole word.
  oController.SetIgnoreInput(TTRUE);
  oController.SetAwaitTransition(TFALSE);
  EXPECT_EQ(oController.GetFlags() & 2, 0);
  EXPECT_NE(oController.GetFlags(), uiBefore) << "the other flags stay";
}

TEST(AExportedMembersTest, TerrainLightMagnitudesAndCompilerMadeMembers)
{
  ATerrainInterface oTerrain(4, 5242880, 7340032, 0);
  oTerrain.SetLightMag(2, 0.75f);
  EXPECT_EQ(oTerrain.GetLightMag(2), 0.75f);

  // Classes without instance data copy nothing; the deleting destructors
  // are there for heap objects.
  static_assert(std::is_copy_assignable_v<T2GUI> && std::is_move_assignable_v<T2GUI>);
  static_assert(std::is_copy_assignable_v<AAssetLoader> && std::is_copy_assignable_v<AGameLoader>);
  // Their copy and move assignments return the target.
  T2GUI oGUI, oOtherGUI;
  EXPECT_EQ(&(oGUI = oOtherGUI), &oGUI);
  EXPECT_EQ(&(oGUI = std::move(oOtherGUI)), &oGUI);
  AAssetLoader oAssets, oOtherAssets;
  EXPECT_EQ(&(oAssets = oOtherAssets), &oAssets);
  EXPECT_EQ(&(oAssets = std::move(oOtherAssets)), &oAssets);
  // The game loader makes no instances of its own: its assignments' type.
  static_assert(std::is_same_v<decltype(std::declval<AGameLoader&>() = std::declval<const AGameLoader&>()), AGameLoader&>);
  // declval and decltype are never evaluated, so the assignment's type is checked without
  // constructing a loader.
  static_assert(std::is_same_v<decltype(std::declval<AGameLoader&>() = std::declval<AGameLoader&&>()), AGameLoader&>);
  static_assert(std::has_virtual_destructor_v<TInputDevice> && std::has_virtual_destructor_v<T2GUIElementNode>);
  // Held by its base type, so the delete below depends on the virtual destructor asserted above.
  TInputDevice* pDevice = new TInputDXDeviceMouse;
  delete pDevice;
  T2GUIElementNode* pNode = new T2GUIElementNode;
  delete pNode;
}

}  // namespace
