/*
 * Keeps a float value inside a range, turns it into rectangles for the slider's elements, and
 * turns button and pointer input into new values. ComputeTrack works out the track and the knob's
 * centre; Layout places the elements from that, while UpdateKnob moves just the parts that depend
 * on the value. The input handlers store a value first and call ThrowValueChanged after it. The
 * step and drag flags and m_iHeldDoodad tie a press to its later repeats, moves and release.
 */
#include "Plugins/PGUI/PGUISliderBar.h"

#include "Input/TInputDevice.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIElementSizing.h"
#include "TGUI/TGUIComponent.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUISliderBar)
TDEFINE_CLASS_RECORD(PGUISliderBar, TGUIWidget, 0, 1)

PGUIClassRecord PGUISliderBar::ms_oRecord;

namespace {

const char* const s_apSliderOrientationNames[2] = {"horizontal", "vertical"};

// The knob's offset along the track for the value; 0 for an empty range or
// a track no longer than the knob.
TINT32 SliderKnobOffset(TINT32 a_iTravel, TFLOAT a_fMin, TFLOAT a_fMax, TFLOAT a_fValue)
{
  // Equal bounds end here, so the division below never sees a range of zero.
  if (a_iTravel <= 0 || !(a_fMax > a_fMin)) return 0;
  // The range is taken in double because the difference of two large floats can overflow a float.
  // A travel of 150, a range of 0 to 10 and a value of 5 give 150 / 10 * 5 = 75.
  return TINT32(double(a_iTravel) / (double(a_fMax) - double(a_fMin)) * (double(a_fValue) - double(a_fMin)));
}

}  // namespace

// The drag offsets and m_iHeldDoodad keep their in-class 0. A new member that should survive Clone
// has to be added to this list by hand.
PGUISliderBar::PGUISliderBar(const PGUISliderBar& a_rOther)
    : TGUIWidget(a_rOther),
      m_oValueChangedEmitter(this),
      m_fValueMin(a_rOther.m_fValueMin),
      m_fValueMax(a_rOther.m_fValueMax),
      m_fValue(a_rOther.m_fValue),
      m_fValueStep(a_rOther.m_fValueStep),
      m_eOrientation(a_rOther.m_eOrientation)
{
}

void PGUISliderBar::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "Slider Bar", TGUIWidget::GetClassInfo());
  ms_oRecord.AddProperty("valuemin", &PPropertyValue::TYPE_FLOAT, &SetValueAndLayoutOf<&PGUISliderBar::SetValueMin>, &PGUIGetField<PGUISliderBar, TFLOAT, &PGUISliderBar::m_fValueMin>);
  ms_oRecord.AddProperty("valuemax", &PPropertyValue::TYPE_FLOAT, &SetValueAndLayoutOf<&PGUISliderBar::SetValueMax>, &PGUIGetField<PGUISliderBar, TFLOAT, &PGUISliderBar::m_fValueMax>);
  ms_oRecord.AddProperty("valuecurr", &PPropertyValue::TYPE_FLOAT, &SetValueAndLayoutOf<&PGUISliderBar::SetValue>, &PGUIGetField<PGUISliderBar, TFLOAT, &PGUISliderBar::m_fValue>);
  ms_oRecord.AddProperty("valuestep", &PPropertyValue::TYPE_FLOAT, &SetValueStepOf, &PGUIGetField<PGUISliderBar, TFLOAT, &PGUISliderBar::m_fValueStep>);
  ms_oRecord.AddEnumProperty("orientation", &SetOrientationOf, &PGUIGetField<PGUISliderBar, TINT32, &PGUISliderBar::m_eOrientation>, 2,
                             s_apSliderOrientationNames);
  const struct
  {
    const char* szName;
    TUINT32 uiBit;
  } aStates[] = {{"Dragging", STATE_DRAGGING},
                 {"Incrementing", STATE_INCREMENTING},
                 {"Decrementing", STATE_DECREMENTING},
                 {"CanIncrement", STATE_CAN_INCREMENT},
                 {"CanDecrement", STATE_CAN_DECREMENT}};
  for (const auto& rState : aStates) ms_oRecord.AddStateVar(rState.szName, rState.uiBit);
  // Named in the order of the Element enum, 0 to 11; the rectangles are set by those numbers, so
  // both lists have to change together.
  ms_oRecord.AddElements({"background", "track", "pretrack", "posttrack", "preicon", "posticon", "knob", "knoblabel", "tracklabel", "prelabel",
                          "postlabel", "foreground"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUISliderBar::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

// Properties

template <void (PGUISliderBar::*SETTER)(TFLOAT)>
TBOOL PGUISliderBar::SetValueAndLayoutOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  PGUISliderBar* pSlider = static_cast<PGUISliderBar*>(a_pObject);
  (pSlider->*SETTER)(a_rValue.GetFloat());
  // The setter's UpdateKnob shifts the knob and the two track parts along the track; the full
  // layout places the remaining elements too.
  pSlider->Layout();
  return TTRUE;
}

TBOOL PGUISliderBar::SetValueStepOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUISliderBar*>(a_pObject)->SetValueStep(a_rValue.GetFloat());
  return TTRUE;
}

TBOOL PGUISliderBar::SetOrientationOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUISliderBar*>(a_pObject)->SetOrientation(TUINT32(a_rValue.GetInteger()));
  return TTRUE;
}

// Values

void PGUISliderBar::SetValue(TFLOAT a_fValue)
{
  m_fValue = a_fValue;
  if (a_fValue >= m_fValueMax) m_fValue = m_fValueMax;
  if (a_fValue <= m_fValueMin) m_fValue = m_fValueMin;
  UpdateKnob();
}

// A minimum above the maximum stops at the maximum: with 0 to 10 set, asking for 20 stores 10. To
// move the range upwards past its old bounds, raise the maximum first or use SetRange.
void PGUISliderBar::SetValueMin(TFLOAT a_fValue)
{
  m_fValueMin = a_fValue > m_fValueMax ? m_fValueMax : a_fValue;
  if (m_fValue < m_fValueMin) m_fValue = m_fValueMin;
  UpdateKnob();
}

void PGUISliderBar::SetValueMax(TFLOAT a_fValue)
{
  m_fValueMax = a_fValue < m_fValueMin ? m_fValueMin : a_fValue;
  if (m_fValue > m_fValueMax) m_fValue = m_fValueMax;
  UpdateKnob();
}

void PGUISliderBar::SetRange(TFLOAT a_fMin, TFLOAT a_fMax)
{
  m_fValueMin = a_fMin;
  // The new minimum wins over an upside-down range: 8 and 3 become 8 to 8, and the value becomes 8
  // too.
  m_fValueMax = a_fMin >= a_fMax ? a_fMin : a_fMax;
  if (m_fValue > m_fValueMax) m_fValue = m_fValueMax;
  if (m_fValue < m_fValueMin) m_fValue = m_fValueMin;
  UpdateKnob();
}

void PGUISliderBar::ThrowValueChanged()
{
  // Listeners get a pointer to this local, which is gone once the method returns, so a listener
  // that needs the number later must copy it.
  PPropertyValue oValue;
  oValue.SetFloat(m_fValue);
  m_oValueChangedEmitter.Throw(&oValue);
}

// Geometry

PGUISliderBar::Track PGUISliderBar::ComputeTrack() const
{
  Track oTrack{};
  TINT32 iPreWidth, iPreHeight, iPostWidth, iPostHeight;
  PGUIElementMinSize(this, ELEMENT_KNOB, oTrack.iKnobWidth, oTrack.iKnobHeight);
  PGUIElementMinSize(this, ELEMENT_PREICON, iPreWidth, iPreHeight);
  PGUIElementMinSize(this, ELEMENT_POSTICON, iPostWidth, iPostHeight);
  if (IsVertical())
  {
    // Higher values sit higher: the track runs up from its end.
    oTrack.iStart = iPostHeight;
    oTrack.iEnd = GetHeight() - iPreHeight;
    oTrack.iTravel = oTrack.iEnd - oTrack.iKnobHeight - oTrack.iStart;
    // Subtracting the offset makes y fall as the value grows. With an end of 180, a travel of 150
    // and a knob 10 high, the minimum puts the centre at 175 and the maximum at 25.
    oTrack.iCentre = oTrack.iEnd - oTrack.iKnobHeight / 2 - SliderKnobOffset(oTrack.iTravel, m_fValueMin, m_fValueMax, m_fValue);
  }
  else
  {
    oTrack.iStart = iPreWidth;
    oTrack.iEnd = GetWidth() - iPostWidth;
    // A width of 200, icons 20 wide and a knob 10 wide give a track from 20 to 180 and a travel of
    // 150; halfway through the range the centre is 75 + 20 + 5 = 100.
    oTrack.iTravel = oTrack.iEnd - oTrack.iKnobWidth - oTrack.iStart;
    oTrack.iCentre = SliderKnobOffset(oTrack.iTravel, m_fValueMin, m_fValueMax, m_fValue) + oTrack.iStart + oTrack.iKnobWidth / 2;
  }
  return oTrack;
}

void PGUISliderBar::Layout()
{
  if (!GetStyle()) return;
  const TINT32 iWidth = GetWidth(), iHeight = GetHeight();
  const Track oTrack = ComputeTrack();
  TINT32 iPreWidth, iPreHeight, iPostWidth, iPostHeight;
  PGUIElementMinSize(this, ELEMENT_PREICON, iPreWidth, iPreHeight);
  PGUIElementMinSize(this, ELEMENT_POSTICON, iPostWidth, iPostHeight);
  const TINT32 iS = oTrack.iStart, iE = oTrack.iEnd, iC = oTrack.iCentre, iKW = oTrack.iKnobWidth, iKH = oTrack.iKnobHeight;
  SetComponentRect(ELEMENT_BACKGROUND, 0, 0, iWidth, iHeight);
  SetComponentRect(ELEMENT_FOREGROUND, 0, 0, iWidth, iHeight);
  if (IsVertical())
  {
    SetComponentRect(ELEMENT_PREICON, (iWidth - iPreWidth) / 2, iHeight - iPreHeight, iWidth, iPreHeight);
    SetComponentRect(ELEMENT_POSTICON, (iWidth - iPostWidth) / 2, 0, iWidth, iPostHeight);
    SetComponentRect(ELEMENT_TRACK, 0, iS, iWidth, iE - iS);
    SetComponentRect(ELEMENT_KNOB, (iWidth - iKW) / 2, iC - iKH / 2, iKW, iKH);
    // The two parts meet at the knob's centre and together cover the track: with the centre at 100
    // in a track from 20 to 180, both are 80 high. The pretrack lies on the minimum's side, here
    // the bottom.
    SetComponentRect(ELEMENT_PRETRACK, 0, iC, iWidth, iE - iC);
    SetComponentRect(ELEMENT_POSTTRACK, 0, iS, iWidth, iC - iS);
  }
  else
  {
    SetComponentRect(ELEMENT_PREICON, 0, 0, iPreWidth, iHeight);
    SetComponentRect(ELEMENT_POSTICON, iWidth - iPostWidth, 0, iPostWidth, iHeight);
    SetComponentRect(ELEMENT_TRACK, iS, 0, iE - iS, iHeight);
    SetComponentRect(ELEMENT_KNOB, iC - iKW / 2, (iHeight - iKH) / 2, iKW, iKH);
    SetComponentRect(ELEMENT_PRETRACK, iS, 0, iC - iS, iHeight);
    SetComponentRect(ELEMENT_POSTTRACK, iC, 0, iE - iC, iHeight);
  }
}

void PGUISliderBar::UpdateKnob()
{
  if (!GetStyle()) return;
  // Layout doesn't touch these two flags, so code that assigns m_fValue directly has to call
  // UpdateKnob to keep them right.
  SetFlag(STATE_CAN_DECREMENT, m_fValue > m_fValueMin);
  SetFlag(STATE_CAN_INCREMENT, m_fValueMax > m_fValue);
  const Track oTrack = ComputeTrack();
  const TINT32 iS = oTrack.iStart, iE = oTrack.iEnd, iC = oTrack.iCentre;
  TINT32 iX, iY, iWidth, iHeight;
  // The current rectangles supply the place and extent across the track and the edges that don't
  // move with the value, so a Layout must have filled them before.
  GetComponentRect(ELEMENT_KNOB, iX, iY, iWidth, iHeight);
  if (IsVertical())
    SetComponentRect(ELEMENT_KNOB, iX, iC - oTrack.iKnobHeight / 2, iWidth, iHeight);
  else
    SetComponentRect(ELEMENT_KNOB, iC - oTrack.iKnobWidth / 2, iY, iWidth, iHeight);
  GetComponentRect(ELEMENT_PRETRACK, iX, iY, iWidth, iHeight);
  if (IsVertical())
    SetComponentRect(ELEMENT_PRETRACK, iX, iC, iWidth, iE - iC);
  else
    SetComponentRect(ELEMENT_PRETRACK, iX, iY, iC - iS, iHeight);
  GetComponentRect(ELEMENT_POSTTRACK, iX, iY, iWidth, iHeight);
  if (IsVertical())
    SetComponentRect(ELEMENT_POSTTRACK, iX, iY, iWidth, iC - iS);
  else
    SetComponentRect(ELEMENT_POSTTRACK, iC, iY, iE - iC, iHeight);
}

void PGUISliderBar::UpdateSize(TINT32, TINT32)
{
  // Comes before the early returns, so the size is marked valid on every way out.
  SetSizeValid(TTRUE);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  if (!GetStyle())
  {
    SetWidthIfAuto(0);
    SetHeightIfAuto(0);
    return;
  }
  // Indexed by element number, but just the six elements of the next loop are filled; reading
  // another entry would give an uninitialised number.
  TINT32 aWidths[ELEMENT_FOREGROUND + 1], aHeights[ELEMENT_FOREGROUND + 1];
  for (TINT32 iElement : {ELEMENT_BACKGROUND, ELEMENT_TRACK, ELEMENT_PREICON, ELEMENT_POSTICON, ELEMENT_KNOB, ELEMENT_FOREGROUND})
    PGUIElementMinSize(this, iElement, aWidths[iElement], aHeights[iElement]);
  // "Along" runs with the track, "across" over it.
  const TINT32* pAlong = IsVertical() ? aHeights : aWidths;
  const TINT32* pAcross = IsVertical() ? aWidths : aHeights;
  TINT32 iAcross = 0;
  for (TINT32 iElement : {ELEMENT_TRACK, ELEMENT_PREICON, ELEMENT_POSTICON, ELEMENT_BACKGROUND, ELEMENT_FOREGROUND, ELEMENT_KNOB})
    if (pAcross[iElement] > iAcross) iAcross = pAcross[iElement];
  TINT32 iAlong = (pAlong[ELEMENT_TRACK] > 0 ? pAlong[ELEMENT_TRACK] : 0) + pAlong[ELEMENT_PREICON] + pAlong[ELEMENT_POSTICON];
  // These are lower limits. With no track minimum, icons of 20 and a knob of 16, the sum is 40 and
  // three knob lengths raise it to 48.
  for (TINT32 iFloor : {pAlong[ELEMENT_BACKGROUND], pAlong[ELEMENT_FOREGROUND], 3 * pAlong[ELEMENT_KNOB]})
    if (iFloor > iAlong) iAlong = iFloor;
  SetWidthIfAuto(IsVertical() ? iAcross : iAlong);
  SetHeightIfAuto(IsVertical() ? iAlong : iAcross);
}

// Input

void PGUISliderBar::PlaySound(const char* a_szSound)
{
  PGUIPlayWidgetSound(GetScreen(), "PGUISliderBar", a_szSound);
}

TBOOL PGUISliderBar::KnobHasComponents() const
{
  const TGUIStyle::SlotStyle* pSlot = GetStyle() ? GetStyle()->GetSlotStyle(ELEMENT_KNOB) : TNULL;
  if (!pSlot) return TFALSE;
  for (const TGUIStyle::StateEntry* pEntry = pSlot->GetEntries().Begin(); pEntry != pSlot->GetEntries().End(); pEntry = pEntry->Next())
    if (!pEntry->GetComponents().IsEmpty()) return TTRUE;
  return TFALSE;
}

// The sound is chosen before the step and SetValue clamps after it. With a maximum of 10 and a
// step of 1, a press at 9.5 plays "increment" and lands on 10; the next plays "increment_fail" and
// stays there. The caller starts the repeat and throws the change.
void PGUISliderBar::StartStep(const InputEvent* a_pEvent, TINT32 a_iDirection)
{
  if (a_iDirection > 0)
    PlaySound(m_fValue >= m_fValueMax ? "increment_fail" : "increment");
  else
    PlaySound(m_fValueMin >= m_fValue ? "decrement_fail" : "decrement");
  m_iHeldDoodad = a_pEvent->GetDoodad();
  const TUINT32 uiState = a_iDirection > 0 ? STATE_INCREMENTING : STATE_DECREMENTING;
  SetFlags(uiState, uiState);
  SetValue(m_fValue + TFLOAT(a_iDirection) * m_fValueStep);
}

TBOOL PGUISliderBar::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions)) return TTRUE;
  const TUINT32 uiUp = IsVertical() ? TGUIScreen::ACTION_UP : TGUIScreen::ACTION_RIGHT;
  const TUINT32 uiDown = IsVertical() ? TGUIScreen::ACTION_DOWN : TGUIScreen::ACTION_LEFT;
  // While a step in one direction is held, a direction command for the other is ignored. If both
  // arrive in one event, up is tried first.
  const TBOOL bUp = (a_uiActions & uiUp) && !(GetFlags() & STATE_DECREMENTING);
  const TBOOL bDown = !bUp && (a_uiActions & uiDown) && !(GetFlags() & STATE_INCREMENTING);
  if (bUp || bDown)
  {
    // A second press of the same kind while one is held takes no second lock.
    const TBOOL bHeld = (GetFlags() & (bUp ? STATE_INCREMENTING : STATE_DECREMENTING)) != 0;
    // bHeld has to be read before this call, because StartStep sets the very flag it tests.
    StartStep(a_pEvent, bUp ? 1 : -1);
    if (TGUIScreen* pScreen = GetScreen(); pScreen && !bHeld) pScreen->PushModal(this);
    a_pEvent->StartRepeat(0.5f, 0.2f);
    ThrowValueChanged();
    return TTRUE;
  }
  if (!(a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)) return TFALSE;
  return OnPointerPress(a_pEvent);
}

TBOOL PGUISliderBar::OnPointerPress(const InputEvent* a_pEvent)
{
  TGUIScreen* pScreen = GetScreen();
  if (!pScreen) return TTRUE;
  TINT32 iX, iY;
  ScreenToLocal(pScreen->GetPointerX(), pScreen->GetPointerY(), iX, iY);
  // The knob is tested before the track because it lies over it; the other way round, a grab would
  // count as a press on the track and change the value.
  if (PGUIElementContains(this, ELEMENT_KNOB, iX, iY))
  {
    PlaySound("knobdown");
    m_iHeldDoodad = a_pEvent->GetDoodad();
    SetFlags(STATE_DRAGGING, STATE_DRAGGING);
    TINT32 iKnobX, iKnobY, iKnobWidth, iKnobHeight;
    GetComponentRect(ELEMENT_KNOB, iKnobX, iKnobY, iKnobWidth, iKnobHeight);
    // Remembers how far from the knob's centre it was grabbed, so the knob doesn't jump on the
    // first move. A press at x 103 on a knob at 95 with a width of 10 gives 103 - 95 - 5 = 3.
    m_iDragOffsetX = iX - iKnobX - iKnobWidth / 2;
    m_iDragOffsetY = iY - iKnobY - iKnobHeight / 2;
    pScreen->SetCapture(this);
    return TTRUE;
  }
  const TBOOL bPost = PGUIElementContains(this, ELEMENT_POSTICON, iX, iY);
  if (bPost || PGUIElementContains(this, ELEMENT_PREICON, iX, iY))
  {
    StartStep(a_pEvent, bPost ? 1 : -1);
    pScreen->SetCapture(this);
    a_pEvent->StartRepeat(0.5f, 0.2f);
    ThrowValueChanged();
    return TTRUE;
  }
  if (!KnobHasComponents()) return TTRUE;
  if (!PGUIElementContains(this, ELEMENT_TRACK, iX, iY)) return TTRUE;
  TINT32 iTrackX, iTrackY, iTrackWidth, iTrackHeight;
  GetComponentRect(ELEMENT_TRACK, iTrackX, iTrackY, iTrackWidth, iTrackHeight);
  // Measured over the whole track, from the bottom if vertical. A press at x 60 on a track at 20
  // with a width of 160 gives 40 / 160 = 0.25, or 2.5 in a range of 0 to 10; the value isn't
  // rounded to the step.
  const TFLOAT fFraction = IsVertical() ? TFLOAT(double(iTrackY + iTrackHeight - iY) / double(iTrackHeight))
                                        : TFLOAT(double(iX - iTrackX) / double(iTrackWidth));
  const TFLOAT fValue = (m_fValueMax - m_fValueMin) * fFraction + m_fValueMin;
  if (fValue != m_fValue)
  {
    PlaySound(fValue >= m_fValue ? "increment" : "decrement");
    SetValue(fValue);
  }
  ThrowValueChanged();
  return TTRUE;
}

TBOOL PGUISliderBar::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonRepeat(a_pEvent, a_uiActions)) return TTRUE;
  if (a_pEvent->GetDoodad() != m_iHeldDoodad || !(GetFlags() & (STATE_INCREMENTING | STATE_DECREMENTING))) return TFALSE;
  const TBOOL bUp = (GetFlags() & STATE_INCREMENTING) != 0;
  if (a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)
  {
    // Steps by the pointer wait while it is off their step button.
    TGUIScreen* pScreen = GetScreen();
    TINT32 iX = 0, iY = 0;
    if (pScreen) ScreenToLocal(pScreen->GetPointerX(), pScreen->GetPointerY(), iX, iY);
    if (!pScreen || !PGUIElementContains(this, bUp ? ELEMENT_POSTICON : ELEMENT_PREICON, iX, iY)) return TTRUE;
  }
  // Tested before the step, so the repeat that reaches the limit still sounds normal. At 9 with a
  // step of 1 and a maximum of 10, one repeat goes to 10; the next plays the failure sound and
  // stops the repeating.
  const TBOOL bFail = bUp ? m_fValue >= m_fValueMax : m_fValueMin >= m_fValue;
  if (bFail)
  {
    PlaySound(bUp ? "increment_fail" : "decrement_fail");
    if (TInputDevice* pSource = a_pEvent->GetSource()) pSource->StopRepeat(a_pEvent->GetDoodad());
  }
  else
    PlaySound(bUp ? "increment" : "decrement");
  SetValue(m_fValue + (bUp ? m_fValueStep : -m_fValueStep));
  ThrowValueChanged();
  return TTRUE;
}

TBOOL PGUISliderBar::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonUp(a_pEvent, a_uiActions)) return TTRUE;
  TGUIScreen* pScreen = GetScreen();
  if (a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)
  {
    // A held step by a direction command also ends here: its focus lock goes too.
    if (pScreen && (GetFlags() & (STATE_INCREMENTING | STATE_DECREMENTING))) pScreen->RemoveModal(this);
    SetFlags(STATE_DRAGGING | STATE_INCREMENTING | STATE_DECREMENTING, 0);
    if (pScreen) pScreen->ReleaseCapture(this);
    PlaySound("knobup");
    return TTRUE;
  }
  // The doodad must be the one StartStep recorded last; letting go of another button leaves the
  // step running.
  if (a_pEvent->GetDoodad() != m_iHeldDoodad) return TFALSE;
  const TUINT32 uiHeld = GetFlags() & (STATE_INCREMENTING | STATE_DECREMENTING);
  if (!uiHeld) return TFALSE;
  if (pScreen) pScreen->RemoveModal(this);
  SetFlags(uiHeld & STATE_INCREMENTING ? STATE_INCREMENTING : STATE_DECREMENTING, 0);
  return TTRUE;
}

TBOOL PGUISliderBar::OnPointerMoved(TINT32 a_iX, TINT32 a_iY)
{
  if (!(GetFlags() & STATE_DRAGGING)) return TTRUE;
  TINT32 iTrackX, iTrackY, iTrackWidth, iTrackHeight, iKnobX, iKnobY, iKnobWidth, iKnobHeight;
  GetComponentRect(ELEMENT_TRACK, iTrackX, iTrackY, iTrackWidth, iTrackHeight);
  GetComponentRect(ELEMENT_KNOB, iKnobX, iKnobY, iKnobWidth, iKnobHeight);
  const TINT32 iTravel = IsVertical() ? iTrackHeight - iKnobHeight : iTrackWidth - iKnobWidth;
  // A track no longer than the knob leaves the value as it is.
  if (iTravel > 0)
  {
    // The distance from the knob's first possible centre, without the grab offset. For a track at
    // 20 with a width of 160, a knob 10 wide, an offset of 3 and the pointer at 103, this is 103 -
    // 3 - 25 = 75, half the travel of 150.
    TINT32 iPosition = IsVertical() ? a_iY - m_iDragOffsetY - (iTrackY + iKnobHeight / 2) : a_iX - m_iDragOffsetX - (iTrackX + iKnobWidth / 2);
    if (iPosition < 0) iPosition = 0;
    if (iPosition > iTravel) iPosition = iTravel;
    const double dRange = double(m_fValueMax) - double(m_fValueMin);
    const double dShare = double(iPosition) / double(iTravel) * dRange;
    // The vertical position counts from the top, where the maximum sits, so its share is taken off
    // the maximum. The position is already limited to the travel, so the value is stored without
    // SetValue, and UpdateKnob has to be called separately.
    m_fValue = TFLOAT(IsVertical() ? double(m_fValueMax) - dShare : double(m_fValueMin) + dShare);
  }
  UpdateKnob();
  ThrowValueChanged();
  return TTRUE;
}

void PGUISliderBar::OnFocusLost(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus)
{
  // Without these flags, OnButtonRepeat and OnPointerMoved change nothing more for a press that is
  // still held down.
  SetFlags(STATE_INCREMENTING | STATE_DECREMENTING | STATE_DRAGGING, 0);
  TGUIWidget::OnFocusLost(a_pNewFocus, a_pOldFocus);
}
