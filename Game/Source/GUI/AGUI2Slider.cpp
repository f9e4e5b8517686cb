/*
 * Draws a setting as a lit row of notches between two arrows and turns clicks on the arrows into
 * keyboard events. Create lays the parts out from left to right and Destroy undoes it. SetValue
 * just stores the value; each Tick moves the notch colours towards it. ProcessInput notes pointer
 * motion in a flag, the next Tick finds the arrow under the cursor, and a later click uses that
 * stored result.
 */
#include "GUI/AGUI2Slider.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2Sections.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"

using namespace Vorlen;

namespace {

// A square of the section's width showing it, middle-left on the slider.
void SliderSquare(T2GUIRectangle& a_rSquare, T2GUITextureSection* a_pSection, TFLOAT a_fX)
{
  const TFLOAT fSide = AGUI2Sections::Width(a_pSection);
  a_rSquare.SetDimensions(fSide, fSide);
  a_rSquare.SetTextureSection(a_pSection);
  a_rSquare.SetTransform(a_fX, 0.0f, 0.0f);
  a_rSquare.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
}

}  // namespace

// With no hovered arrow (-1) at the start, clicks are ignored until a pointer move has been
// tested.
AGUI2Slider::AGUI2Slider()
    : m_fValue(0.0f),
      m_iNumNotches(0),
      m_pNotches(TNULL),
      m_pfnHoverCallback(TNULL),
      m_pHoverOwner(TNULL),
      m_iHoverTag(0),
      m_bPointerMoved(TFALSE),
      m_iHoveredArrow(-1)
{
}

AGUI2Slider::~AGUI2Slider()
{
  delete[] m_pNotches;
}

TBOOL AGUI2Slider::Create(const char* a_szLeft, const char* a_szRight, const char* a_szNotch, TINT32 a_iCount)
{
  T2GUITextureSection* pLeft = AGUI2Sections::Find(a_szLeft);
  T2GUITextureSection* pNotch = AGUI2Sections::Find(a_szNotch);
  T2GUITextureSection* pRight = AGUI2Sections::Find(a_szRight);
  SliderSquare(m_aArrows[0], pLeft, 0.0f);
  AddChildTail(m_aArrows[0]);
  // A negative count becomes 0, which leaves the two arrows side by side.
  m_iNumNotches = a_iCount > 0 ? a_iCount : 0;
  delete[] m_pNotches;
  m_pNotches = new T2GUIRectangle[size_t(m_iNumNotches)];
  const TFLOAT fLeftWidth = AGUI2Sections::Width(pLeft);
  const TFLOAT fNotchWidth = AGUI2Sections::Width(pNotch);
  TFLOAT fX = fLeftWidth;
  for (TINT32 i = 0; i < m_iNumNotches; i++)
  {
    SliderSquare(m_pNotches[i], pNotch, fX);
    m_pNotches[i].GetTransform().Scale(NOTCH_SCALE, NOTCH_SCALE);
    AddChildTail(m_pNotches[i]);
    // Steps by the drawn width. With arrows 64 wide and ten notches 32 wide, the notches start at
    // 64, 80 and so on up to 208, the right arrow at 224, and the slider is 288 wide and 32 high.
    fX += NOTCH_SCALE * fNotchWidth;
  }
  SliderSquare(m_aArrows[1], pRight, fX);
  AddChildTail(m_aArrows[1]);
  SetDimensions(fX + AGUI2Sections::Width(pRight), fLeftWidth > 0.0f ? 0.5f * fLeftWidth : 0.0f);
  return TTRUE;
}

void AGUI2Slider::Destroy()
{
  m_aArrows[0].RemoveSelf();
  m_aArrows[1].RemoveSelf();
  // The notches leave the child list before their array is freed, so the list keeps no pointer to
  // freed memory. The arrows are members and are just unlinked.
  for (TINT32 i = 0; m_pNotches && i < m_iNumNotches; i++) m_pNotches[i].RemoveSelf();
  delete[] m_pNotches;
  m_pNotches = TNULL;
  m_iNumNotches = 0;
}

void AGUI2Slider::LightNotches(TFLOAT a_fDeltaTime)
{
  // The value measured in notches, used up from left to right: 4 notches at 0.375 give 1.5, so the
  // first aims at 255, the second at 127.5 and the rest at 0.
  TFLOAT fRest = TFLOAT(m_iNumNotches) * m_fValue;
  const TFLOAT fFactor = LIGHTING_SPEED * a_fDeltaTime;
  for (TINT32 i = 0; m_pNotches && i < m_iNumNotches; i++)
  {
    TFLOAT fTarget = 0.0f;
    if (fRest > 1.0f)
    {
      fTarget = 255.0f;
      fRest -= 1.0f;
    }
    else if (fRest > 0.0f)
    {
      fTarget = fRest * 255.0f;
      fRest = 0.0f;
    }
    const TUINT32 uiColour = m_pNotches[i].GetColour();
    // The top byte is kept as it is; the loop fades the three lower channels.
    TUINT32 uiNew = uiColour & 0xFF000000;
    for (TINT32 iShift = 0; iShift <= 16; iShift += 8)
    {
      const TFLOAT fChannel = TFLOAT((uiColour >> iShift) & 0xFF);
      // Covers a share of the remaining distance: a frame of 0.02 s gives a factor of 0.1, taking
      // a channel from 0 to 25 when the target is 255. A frame longer than 0.2 s overshoots, and
      // the clamp below keeps the result from spilling into the neighbouring byte.
      const TINT32 iChannel = TINT32(fChannel + (fTarget - fChannel) * fFactor);
      uiNew |= TUINT32(iChannel < 0 ? 0 : iChannel > 255 ? 255 : iChannel) << iShift;
    }
    m_pNotches[i].SetColour(uiNew);
  }
}

void AGUI2Slider::TestPointer()
{
  m_iHoveredArrow = -1;
  AGUI2* pGUI = AGUI2::GetSingleton();
  for (TINT32 i = 0; pGUI && i < 2; i++)
  {
    if (!AGUI2Menu::ContainsPoint(m_aArrows[i], pGUI->GetMouseCursor().GetCursorPos())) continue;
    // Called on each test that finds the cursor over an arrow, not just on entry. The new index is
    // stored after the call, so the callback does not yet see it in GetHoveredArrow.
    if (m_pfnHoverCallback) m_pfnHoverCallback(m_pHoverOwner, m_iHoverTag);
    m_iHoveredArrow = i;
  }
  m_bPointerMoved = TFALSE;
}

void AGUI2Slider::Tick(TFLOAT a_fDeltaTime)
{
  LightNotches(a_fDeltaTime);
  // Several motion events within one frame cost a single hover test.
  if (m_bPointerMoved) TestPointer();
}

TBOOL AGUI2Slider::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return ProcessArrowInput(a_pEvent, m_iHoveredArrow, m_bPointerMoved);
}

// Static, with the hover state passed in, so it works without a slider object.
TBOOL AGUI2Slider::ProcessArrowInput(const TInputInterface::InputEvent* a_pEvent, TINT32 a_iHoveredArrow, TBOOL& a_rbPointerMoved)
{
  if (!a_pEvent) return TFALSE;
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    a_rbPointerMoved = TTRUE;
    // Motion is noted but not consumed, so the caller can pass it on.
    return TFALSE;
  }
  if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN || a_pEvent->GetDoodad() != TInputDeviceMouse::BUTTON_1 || a_iHoveredArrow == -1)
    return TFALSE;
  const TINT32 iKey = a_iHoveredArrow == 0 ? TInputDeviceKeyboard::KEY_LEFT : TInputDeviceKeyboard::KEY_RIGHT;
  TInputInterface* pInput = TInputInterface::GetSingleton();
  AInputHandler* pHandler = AInputHandler::GetSingleton();
  if (pInput && pHandler)
  {
    pInput->SendEvent(pHandler->GetKeyboardDevice(), iKey, TInputInterface::EVENT_TYPE_DOWN);
    // The release follows at once, so the key is not left held down.
    pInput->SendEvent(pHandler->GetKeyboardDevice(), iKey, TInputInterface::EVENT_TYPE_UP);
  }
  return TTRUE;
}

// Named with its class, the base call sets the slider's own alpha instead of calling this override
// again.
void AGUI2Slider::SetAlpha(TFLOAT a_fAlpha)
{
  for (T2GUIElement* pChild = ChildBegin(); pChild; pChild = GetNextChild(pChild)) pChild->SetAlpha(a_fAlpha);
  T2GUIElement::SetAlpha(a_fAlpha);
}
