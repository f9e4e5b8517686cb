/*
 * Implements the common part of GUI components and the per-instance data that caches their work. A
 * component has margins, a set of element slots whose number and names come from its class info,
 * and optional functions of time for alpha and size. Load fills these from a property block,
 * registering element parameters with the style, and Serialise writes the same layout back. For
 * drawing, MakeEffect evaluates the functions and DrawElement passes the result to an element.
 * Cached data is stored per component and dropped when the rectangle's size changes.
 */
#include "TGUI/TGUIComponent.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIFunction.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIComponent)
TDEFINE_CLASS_RECORD(TGUIComponent, TObject, 0, 1)

TPString8 TGUIComponent::ms_aFunctionNames[NUM_FUNCTIONS];
TPString8 TGUIComponent::ms_oElement;
TPString8 TGUIComponent::ms_oParam;
TPString8 TGUIComponent::ms_oType;
TPString8 TGUIComponent::ms_oMarginLeft;
TPString8 TGUIComponent::ms_oMarginRight;
TPString8 TGUIComponent::ms_oMarginTop;
TPString8 TGUIComponent::ms_oMarginBottom;
TPString8 TGUIComponent::ms_oFunction;
TPString8 TGUIComponent::ms_oOptimiseSize;

// Load and Serialise look properties up by these names, so this must run before either is used.
void TGUIComponent::InitialiseClass()
{
  ms_aFunctionNames[FUNCTION_ALPHA] = TPString8("alpha");
  ms_aFunctionNames[FUNCTION_SIZE] = TPString8("size");
  ms_oElement = TPString8("element");
  ms_oParam = TPString8("param");
  ms_oType = TPString8("type");
  ms_oMarginLeft = TPString8("marginleft");
  ms_oMarginRight = TPString8("marginright");
  ms_oMarginTop = TPString8("margintop");
  ms_oMarginBottom = TPString8("marginbottom");
  ms_oFunction = TPString8("function");
  ms_oOptimiseSize = TPString8("optimise_size");
  TGUIElement::InitialiseNames();
}

// Undoes InitialiseClass in reverse order: the element names go first, then the names held here
// are reset to empty strings.
void TGUIComponent::DeinitialiseClass()
{
  TGUIElement::DeinitialiseNames();
  for (TPString8& rName : ms_aFunctionNames) rName = TPString8();
  for (TPString8* pName : {&ms_oElement, &ms_oParam, &ms_oType, &ms_oMarginLeft, &ms_oMarginRight, &ms_oMarginTop, &ms_oMarginBottom,
                           &ms_oFunction, &ms_oOptimiseSize})
    *pName = TPString8();
}

TGUIComponent::TGUIComponent()
    : m_iMarginLeft(0), m_iMarginRight(0), m_iMarginTop(0), m_iMarginBottom(0), m_uiOptimiseSize(0), m_apFunctions{TNULL, TNULL}
{
}

TGUIComponent::~TGUIComponent()
{
  // The slots own their functions, whether they came from Load, SetFunction or CopyFrom.
  for (TGUIFunction*& rpFunction : m_apFunctions)
  {
    delete rpFunction;
    rpFunction = TNULL;
  }
}

// TGUIComponentData calls this when it replaces or drops a cached pointer; the base has nothing to
// release.
void TGUIComponent::FreeCachedData(void*) const {}

void TGUIComponent::SetMargins(TINT32 a_iLeft, TINT32 a_iRight, TINT32 a_iTop, TINT32 a_iBottom)
{
  // Margins are kept in 8 bits, so values must lie between -128 and 127; 200 would be stored as
  // -56.
  m_iMarginLeft = TINT8(a_iLeft);
  m_iMarginRight = TINT8(a_iRight);
  m_iMarginTop = TINT8(a_iTop);
  m_iMarginBottom = TINT8(a_iBottom);
}

void TGUIComponent::SetFunction(TINT32 a_iSlot, TGUIFunction* a_pFunction)
{
  // A slot out of range is ignored and the function is not taken over: it stays the caller's.
  if (a_iSlot < 0 || a_iSlot >= NUM_FUNCTIONS) return;
  // Takes ownership of the new function and frees the old one. Setting the pointer already held
  // must not delete it, and null empties the slot.
  if (m_apFunctions[a_iSlot] != a_pFunction) delete m_apFunctions[a_iSlot];
  m_apFunctions[a_iSlot] = a_pFunction;
}

void TGUIComponent::CopyFrom(const TGUIComponent& a_rOther)
{
  SetMargins(a_rOther.m_iMarginLeft, a_rOther.m_iMarginRight, a_rOther.m_iMarginTop, a_rOther.m_iMarginBottom);
  m_uiOptimiseSize = a_rOther.m_uiOptimiseSize;
  // Functions are cloned because each component deletes its own; a slot empty in the source is
  // emptied here too.
  for (TINT32 i = 0; i < NUM_FUNCTIONS; i++) SetFunction(i, a_rOther.m_apFunctions[i] ? a_rOther.m_apFunctions[i]->Clone() : TNULL);
  // The count comes from this component's class, so the source must have at least as many slots;
  // in practice both should be of the same class.
  const TINT32 iCount = GetNumElements();
  for (TINT32 i = 0; i < iCount; i++) GetElements()[i] = a_rOther.GetElements()[i];
}

TINT32 TGUIComponent::GetNumElements() const
{
  // Slots are described per class, not per object, so the count and the names are the same for all
  // components sharing the class info.
  return GetComponentClassInfo()->GetNumElementSlots();
}

TINT32 TGUIComponent::FindElementSlot(const TPString8& a_rName) const
{
  return GetComponentClassInfo()->FindElementSlot(a_rName);
}

TGUIElement* TGUIComponent::FindElement(const TPString8& a_rName)
{
  const TINT32 iSlot = FindElementSlot(a_rName);
  return iSlot < 0 ? TNULL : GetElement(iSlot);
}

TBOOL TGUIComponent::UsesTextureSection(const TGUITextureSection* a_pSection) const
{
  // The kind is tested first, so GetSection is asked of texture elements alone.
  for (TINT32 i = 0; i < GetNumElements(); i++)
    if (GetElement(i)->GetKind() == TGUIElement::KIND_TEXTURE && GetElement(i)->GetSection() == a_pSection) return TTRUE;
  return TFALSE;
}

TBOOL TGUIComponent::UsesFont(const TGUIFont* a_pFont) const
{
  // As with texture sections, the kind guards the call: only a label is asked for its font.
  for (TINT32 i = 0; i < GetNumElements(); i++)
    if (GetElement(i)->GetKind() == TGUIElement::KIND_LABEL && GetElement(i)->GetFont() == a_pFont) return TTRUE;
  return TFALSE;
}

TINT32 TGUIComponent::GetAlpha(TFLOAT a_fTime) const
{
  // Without an alpha function the component is fully opaque.
  if (!m_apFunctions[FUNCTION_ALPHA]) return 255;
  // A function value of 0.5 gives 127.5, cut to 127. The result is held to 0 to 255, and a value
  // that is not a number fails the comparison below and gives 0.
  const TFLOAT fAlpha = m_apFunctions[FUNCTION_ALPHA]->Evaluate(a_fTime) * 255.0f;
  // Compared as floats first, so that huge values do not overflow the cast.
  if (!(fAlpha > 0.0f)) return 0;
  if (fAlpha >= 255.0f) return 255;
  return TINT32(fAlpha);
}

TINT32 TGUIComponent::GetSizeAdjustment(TFLOAT a_fTime, TGUIRect& a_rAdjust) const
{
  TINT32 iSize = 0;
  if (m_apFunctions[FUNCTION_SIZE])
  {
    const TFLOAT fSize = m_apFunctions[FUNCTION_SIZE]->Evaluate(a_fTime);
    // Outside the 32-bit range (or not a number) the growth is 0.
    if (fSize > -2147483648.0f && fSize < 2147483648.0f) iSize = TINT32(fSize);
  }
  // Grows the rectangle around its centre: a size of 10 gives the offsets -5, -5 and the growth
  // 10, 10. An odd size of 5 gives -2, so the extra pixel goes to the right and bottom. The lower
  // bound above is exclusive, which keeps out the one integer whose negation would overflow.
  a_rAdjust = TGUIRect(-iSize / 2, -iSize / 2, iSize, iSize);
  return iSize;
}

TGUIComponent::Effect TGUIComponent::MakeEffect(const TGUIDisplayContext& a_rContext) const
{
  Effect oEffect;
  // Without functions the effect stays off and DrawElement takes the plain path.
  if (!HasFunctions()) return oEffect;
  oEffect.bOn = TTRUE;
  // White with the evaluated alpha. Effects are evaluated once here, so elements drawn with the
  // same effect agree on the time.
  if (m_apFunctions[FUNCTION_ALPHA]) oEffect.oColour = TColor(255, 255, 255, TUINT8(GetAlpha(a_rContext.GetTime())));
  if (m_apFunctions[FUNCTION_SIZE]) GetSizeAdjustment(a_rContext.GetTime(), oEffect.oAdjust);
  return oEffect;
}

void TGUIComponent::DrawElement(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, TINT32 a_iSlot, const TGUIRect& a_rRect,
                                const Effect& a_rEffect) const
{
  // The slot must be valid for this class, as the element is used without a test.
  if (a_rEffect.bOn)
    GetElement(a_iSlot)->DrawWithEffect(a_rContext, a_pParameters, a_rRect, a_rEffect.oAdjust, a_rEffect.oColour);
  else
    GetElement(a_iSlot)->Draw(a_rContext, a_pParameters, a_rRect);
}

TBOOL TGUIComponent::Load(const PProperties* a_pBlock, TGUIStyle* a_pStyle)
{
  if (!a_pBlock) return TFALSE;
  // The two arrays run in parallel: a margin and its name share an index, so their order must
  // match.
  TINT8* apMargins[] = {&m_iMarginLeft, &m_iMarginRight, &m_iMarginTop, &m_iMarginBottom};
  const TPString8* apNames[] = {&ms_oMarginLeft, &ms_oMarginRight, &ms_oMarginTop, &ms_oMarginBottom};
  // A margin that is missing or not an integer keeps its present value; one that is found is
  // narrowed to 8 bits as in SetMargins.
  for (TINT32 i = 0; i < 4; i++)
    if (const PPropertyValue* pMargin = a_pBlock->FindPropertyOfType(*apNames[i], &PPropertyValue::TYPE_INT))
      *apMargins[i] = TINT8(pMargin->GetInteger());
  if (const PPropertyValue* pOptimise = a_pBlock->FindPropertyOfType(ms_oOptimiseSize, &PPropertyValue::TYPE_BOOL))
    m_uiOptimiseSize = pOptimise->GetBoolean() ? 1 : 0;
  // Functions are not read once the elements have failed. What was loaded up to then stays in the
  // component, so a caller should discard it on failure.
  return LoadElements(a_pBlock, a_pStyle) && LoadFunctions(a_pBlock);
}

TBOOL TGUIComponent::LoadElements(const PProperties* a_pBlock, TGUIStyle* a_pStyle)
{
  const TGUIComponentClassInfo* pInfo = GetComponentClassInfo();
  for (TINT32 i = 0; i < pInfo->GetNumElementSlots(); i++)
  {
    // Element blocks share the name "element" and are told apart by the slot's name as the second
    // key.
    const PPropertyValue* pBlock = a_pBlock->FindPropertyOfType(ms_oElement, pInfo->GetElementSlot(i), PPropertyValue::TYPE_PROPS());
    if (!pBlock || !pBlock->GetProperties()) continue;
    TGUIElement* pElement = GetElement(i);
    // An absent or unreadable element is skipped and does not fail the component; a parameter
    // conflict further down does.
    if (!pElement->Deserialise(pBlock->GetProperties())) continue;
    const PPropertyValue* pParam = pBlock->GetProperties()->FindPropertyOfType(ms_oParam, &PPropertyValue::TYPE_TPSTRING8);
    if (!pParam || !a_pStyle) continue;
    const TPString8& rName = pParam->GetTPString8();
    TClass* pType = pElement->GetParameterType();
    TINT32 iIndex = a_pStyle->FindParameter(rName);
    // A name the style does not know, or knows without a type, is added with this element's type.
    // If it already has a type, the two must agree, since elements naming the same parameter share
    // one value.
    if (iIndex < 0 || !a_pStyle->GetParameter(iIndex)->GetType())
      iIndex = a_pStyle->AddParameter(rName, pType);
    else if (a_pStyle->GetParameter(iIndex)->GetType() != pType)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIComponent: Element parameter '") + rName.GetString() +
                                      "' for element already declared in style with different type");
      return TFALSE;
    }
    pElement->SetParameter(iIndex);
  }
  return TTRUE;
}

TBOOL TGUIComponent::LoadFunctions(const PProperties* a_pBlock)
{
  for (TINT32 i = 0; i < NUM_FUNCTIONS; i++)
  {
    const PPropertyValue* pBlock = a_pBlock->FindPropertyOfType(ms_oFunction, ms_aFunctionNames[i], PPropertyValue::TYPE_PROPS());
    // Functions are optional: a missing block leaves the slot as it was. A block that is present
    // must be complete, or the load fails.
    if (!pBlock || !pBlock->GetProperties()) continue;
    const PPropertyValue* pType = pBlock->GetProperties()->FindPropertyOfType(ms_oType, &PPropertyValue::TYPE_TPSTRING8);
    if (!pType)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIComponent: Unspecified type for function '") + ms_aFunctionNames[i].GetString() + "'");
      return TFALSE;
    }
    TClass* pClass = TClass::Find(pType->GetTPString8().GetString(), &TGetClass(TGUIFunction));
    // The abstract base makes no function.
    if (!pClass || pClass == &TGetClass(TGUIFunction))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIComponent: Unknown function type '") + pType->GetTPString8().GetString() + "'");
      return TFALSE;
    }
    // The cast relies on the class found being a kind of TGUIFunction, the base passed to Find.
    TGUIFunction* pFunction = static_cast<TGUIFunction*>(pClass->CreateObject());
    if (!pFunction) return TFALSE;
    if (!pFunction->Load(pBlock->GetProperties()))
    {
      // The function is not in a slot yet, so nothing else would free it.
      delete pFunction;
      return TFALSE;
    }
    // Hands the function over and frees the one the slot held before, so loading again does not
    // leak.
    SetFunction(i, pFunction);
  }
  return TTRUE;
}

TBOOL TGUIComponent::Serialise(PProperties* a_pBlock, const TGUIStyle* a_pStyle) const
{
  if (!a_pBlock) return TFALSE;
  const TGUIComponentClassInfo* pInfo = GetComponentClassInfo();
  a_pBlock->SetProperty(ms_oType, PPropertyValue(pInfo->GetTypeName()));
  const TINT8 aMargins[] = {m_iMarginLeft, m_iMarginRight, m_iMarginTop, m_iMarginBottom};
  const TPString8* apNames[] = {&ms_oMarginLeft, &ms_oMarginRight, &ms_oMarginTop, &ms_oMarginBottom};
  // Zero margins are left out, and so is the size flag when off; both match what a newly made
  // component holds, so reading the block back into one restores them.
  for (TINT32 i = 0; i < 4; i++)
    if (aMargins[i] != 0) a_pBlock->SetProperty(*apNames[i], PPropertyValue(TINT32(aMargins[i])));
  if (m_uiOptimiseSize == 1) a_pBlock->SetProperty(ms_oOptimiseSize, PPropertyValue(true));
  for (TINT32 i = 0; i < pInfo->GetNumElementSlots(); i++)
  {
    const TGUIElement* pElement = GetElement(i);
    // An element of undefined kind has nothing to store, and its missing block is skipped again by
    // LoadElements.
    if (pElement->GetKind() == TGUIElement::KIND_UNDEFINED) continue;
    PProperties* pBlock = new PProperties(a_pBlock);
    if (!pBlock) return TFALSE;
    // Attached before it is filled, so if the element fails the block is already part of the tree
    // and is not deleted here.
    a_pBlock->SetProperty(ms_oElement, pInfo->GetElementSlot(i), PPropertyValue(pBlock));
    if (!pElement->Serialise(pBlock)) return TFALSE;
    // The element's number is one above the style's index: 1 names parameter 0, while 0 gives -1
    // and writes no name.
    const TINT32 iParameter = pElement->GetParameter() - 1;
    if (iParameter >= 0 && a_pStyle && iParameter < a_pStyle->GetNumParameters())
      pBlock->SetProperty(ms_oParam, PPropertyValue(a_pStyle->GetParameter(iParameter)->GetName()));
  }
  for (TINT32 i = 0; i < NUM_FUNCTIONS; i++)
  {
    if (!m_apFunctions[i]) continue;
    PProperties* pBlock = new PProperties(a_pBlock);
    if (!pBlock) return TFALSE;
    a_pBlock->SetProperty(ms_oFunction, ms_aFunctionNames[i], PPropertyValue(pBlock));
    // The class name is what LoadFunctions looks up to create the function again.
    pBlock->SetProperty(ms_oType, PPropertyValue(TPString8(m_apFunctions[i]->GetClass()->GetName())));
    if (!m_apFunctions[i]->Serialise(pBlock)) return TFALSE;
  }
  return TTRUE;
}

// Component data

TGUIComponentData& TGUIComponentData::operator=(const TGUIComponentData& a_rOther)
{
  if (this == &a_rOther) return *this;
  m_oRect = a_rOther.m_oRect;
  // The source's cached pointers are not copied: both objects would free them. This one drops its
  // own and starts with an empty cache.
  ClearCachedData();
  return *this;
}

void TGUIComponentData::AssignKeepingCache(const TGUIComponentData& a_rOther)
{
  // Drops the cache only if the new rectangle has another size, unlike the assignment operator,
  // which drops it in any case.
  SetRect(a_rOther.m_oRect);
}

void TGUIComponentData::SetRect(const TGUIRect& a_rRect)
{
  // Compared before the rectangle is overwritten. Moving (0, 0, 100, 20) to (5, 5, 100, 20) keeps
  // the cache, while a width of 101 clears it, so cached data may depend on the size but not on
  // the position.
  if (a_rRect.width != m_oRect.width || a_rRect.height != m_oRect.height) ClearCachedData();
  m_oRect = a_rRect;
}

TGUIComponentData::Entry* TGUIComponentData::FindEntry(const TGUIComponent* a_pComponent) const
{
  for (Entry* pEntry = m_oCache.Begin(); pEntry != m_oCache.End(); pEntry = pEntry->Next())
    if (pEntry->pComponent == a_pComponent) return pEntry;
  return TNULL;
}

void* TGUIComponentData::FindCachedData(const TGUIComponent* a_pComponent) const
{
  const Entry* pEntry = FindEntry(a_pComponent);
  // Null means either no entry or an entry that holds null; callers cannot tell them apart.
  return pEntry ? pEntry->pData : TNULL;
}

void TGUIComponentData::SetCachedData(const TGUIComponent* a_pComponent, void* a_pData)
{
  if (Entry* pEntry = FindEntry(a_pComponent))
  {
    // The old data is freed by the component that owns the entry, unless the same pointer is being
    // stored again, which would then be left dangling.
    if (pEntry->pData != a_pData) a_pComponent->FreeCachedData(pEntry->pData);
    pEntry->pData = a_pData;
    return;
  }
  // Reached when no entry exists, so a component has at most one. The cache takes over the data
  // from here.
  m_oCache.InsertHead(new Entry(a_pComponent, a_pData));
}

void TGUIComponentData::ClearCachedData()
{
  while (!m_oCache.IsEmpty())
  {
    Entry* pEntry = m_oCache.Begin();
    m_oCache.Remove(pEntry);
    // The component is called to free its data, so it must still exist: clear the cache before
    // destroying a component that has an entry here.
    pEntry->pComponent->FreeCachedData(pEntry->pData);
    delete pEntry;
  }
}

}  // namespace Vorlen
