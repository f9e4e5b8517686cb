// The drawing primitive of a style: a fixed pattern of elements drawn into
// a component slot's rectangle, with margins, an option that rounds its
// size to whole repeats of its edge pieces, and up to two animation
// functions ("alpha" pulses its opacity, "size" grows it). The concrete
// classes give the pattern and the element slots.
#pragma once

#include <new>

#include "Plugins/PPropertyParser/PProperties.h"
#include "TGUI/TGUIComponentClassInfo.h"
#include "TGUI/TGUIElement.h"
#include "TGUI/TGUIRect.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

class PPropertyValue;

namespace Vorlen {

class TGUIComponentClassInfo;
class TGUIComponentData;
class TGUIDisplayContext;
class TGUIFont;
class TGUIFunction;
class TGUIStyle;
class TGUITextureSection;

class TGUIComponent : public TObject, public TNodeList<TGUIComponent>::TNode
{
  TDECLARE_CLASS(TGUIComponent, TObject)

public:
  static constexpr TINT32 FUNCTION_ALPHA = 0;
  static constexpr TINT32 FUNCTION_SIZE = 1;
  static constexpr TINT32 NUM_FUNCTIONS = 2;

  TGUIComponent();
  ~TGUIComponent() override;
  TGUIComponent(const TGUIComponent&) = delete;
  TGUIComponent& operator=(const TGUIComponent&) = delete;

  virtual TGUIComponent* Clone() const = 0;
  // Margins, the option, the elements (declaring the style parameters they
  // name) and the functions; false at the first error.
  virtual TBOOL Load(const PProperties* a_pBlock, TGUIStyle* a_pStyle);
  virtual TBOOL Serialise(PProperties* a_pBlock, const TGUIStyle* a_pStyle) const;
  // The width and height come in as the size to fit; limits of -1 are none.
  virtual TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                        TINT16 a_iHeightLimit) const = 0;
  virtual TGUIComponentClassInfo* GetComponentClassInfo() const = 0;
  virtual TGUIElement* GetElements() = 0;
  virtual const TGUIElement* GetElements() const = 0;
  virtual void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                    TGUIComponentData& a_rData) const = 0;
  virtual void Reserved10() {}
  // Frees data this component stored in a component data's cache.
  virtual void FreeCachedData(void* a_pData) const;

  TINT32 GetNumElements() const;
  TINT32 FindElementSlot(const TPString8& a_rName) const;
  TGUIElement* GetElement(TINT32 a_iIndex) { return &GetElements()[a_iIndex]; }
  const TGUIElement* GetElement(TINT32 a_iIndex) const { return &GetElements()[a_iIndex]; }
  TGUIElement* FindElement(const TPString8& a_rName);
  TBOOL UsesTextureSection(const TGUITextureSection* a_pSection) const;
  TBOOL UsesFont(const TGUIFont* a_pFont) const;

  // The alpha function at the time, * 255, truncated and clamped to 0..255.
  TINT32 GetAlpha(TFLOAT a_fTime) const;
  // n = the size function at the time, truncated; (-n/2, -n/2, n, n).
  TINT32 GetSizeAdjustment(TFLOAT a_fTime, TGUIRect& a_rAdjust) const;

  TINT32 GetMarginLeft() const { return m_iMarginLeft; }
  TINT32 GetMarginRight() const { return m_iMarginRight; }
  TINT32 GetMarginTop() const { return m_iMarginTop; }
  TINT32 GetMarginBottom() const { return m_iMarginBottom; }
  void SetMargins(TINT32 a_iLeft, TINT32 a_iRight, TINT32 a_iTop, TINT32 a_iBottom);
  TBOOL IsOptimiseSize() const { return m_uiOptimiseSize != 0; }
  void SetOptimiseSize(TBOOL a_bOptimise) { m_uiOptimiseSize = a_bOptimise ? 1 : 0; }
  TGUIFunction* GetFunction(TINT32 a_iSlot) const { return m_apFunctions[a_iSlot]; }
  // The component owns the function from now on.
  void SetFunction(TINT32 a_iSlot, TGUIFunction* a_pFunction);
  TBOOL HasFunctions() const { return m_apFunctions[0] || m_apFunctions[1]; }

protected:
  friend class TGUIComponentStripDrawer;

  // Margins, option, function clones and elements of the other.
  void CopyFrom(const TGUIComponent& a_rOther);
  // Each element drawn in its rectangle: plainly, or with the functions'
  // effect when there are functions.
  struct Effect
  {
    TBOOL bOn = TFALSE;
    TGUIRect oAdjust;
    TColor oColour = TColor(0xFFFFFFFFu);
  };
  Effect MakeEffect(const TGUIDisplayContext& a_rContext) const;
  void DrawElement(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, TINT32 a_iSlot, const TGUIRect& a_rRect,
                   const Effect& a_rEffect) const;
  void ElementSize(const PPropertyValue* a_pParameters, TINT32 a_iSlot, TINT32& a_rWidth, TINT32& a_rHeight) const
  {
    GetElement(a_iSlot)->GetSize(a_pParameters, a_rWidth, a_rHeight);
  }

private:
  TBOOL LoadElements(const PProperties* a_pBlock, TGUIStyle* a_pStyle);
  TBOOL LoadFunctions(const PProperties* a_pBlock);

  static TPString8 ms_aFunctionNames[NUM_FUNCTIONS];
  static TPString8 ms_oElement;
  static TPString8 ms_oParam;
  static TPString8 ms_oType;
  static TPString8 ms_oMarginLeft;
  static TPString8 ms_oMarginRight;
  static TPString8 ms_oMarginTop;
  static TPString8 ms_oMarginBottom;
  static TPString8 ms_oFunction;
  static TPString8 ms_oOptimiseSize;

  TINT8 m_iMarginLeft;
  TINT8 m_iMarginRight;
  TINT8 m_iMarginTop;
  TINT8 m_iMarginBottom;
  TUINT8 m_uiOptimiseSize;
  TGUIFunction* m_apFunctions[NUM_FUNCTIONS];
};

// The concrete components: N elements after the base, their class record,
// and a clone that copies everything.
template <class DERIVED, TINT32 NUM_ELEMENTS>
class TGUIComponentOf : public TGUIComponent
{
public:
  static constexpr TINT32 NUM_SLOTS = NUM_ELEMENTS;

  TGUIComponent* Clone() const override
  {
    DERIVED* pCopy = new DERIVED;
    pCopy->CopyFrom(*this);
    return pCopy;
  }
  TGUIComponentClassInfo* GetComponentClassInfo() const override { return &GetClassInfo(); }
  TGUIElement* GetElements() override { return m_aElements; }
  const TGUIElement* GetElements() const override { return m_aElements; }

  // Never destroyed: its pooled names may outlive the string pool when the
  // class is not deinitialised before the program ends.
  static TGUIComponentClassInfo& GetClassInfo()
  {
    alignas(TGUIComponentClassInfo) static unsigned char s_aStorage[sizeof(TGUIComponentClassInfo)];
    static TGUIComponentClassInfo* const s_pInfo = new (s_aStorage) TGUIComponentClassInfo();
    return *s_pInfo;
  }

protected:
  TGUIElement m_aElements[NUM_ELEMENTS];
};

}  // namespace Vorlen
