/*
 * Loads a font from a property block, writes it back, and finds its glyphs by character code.
 * Glyphs live in three structures that must agree: the list m_oGlyphs, which owns them, a hash map
 * from code to glyph that just points at them, and m_aTextures, the distinct textures in use.
 * AddGlyph updates all three and is the way in while loading; RemoveGlyph undoes the list and the
 * map but leaves the textures to RebuildTextureList. InitialiseClass must run before properties
 * are read or written, as it sets the names they are stored under.
 */
#include "TGUI/TGUIFont.h"

#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUITextureFactory.h"

namespace Vorlen {

TDEFINE_CLASS_CREATE(TGUIFont)
TDEFINE_CLASS_RECORD(TGUIFont, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIFont::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIFont::ms_pSortedPropertySpecs = TNULL;
TPString8 TGUIFont::ms_oName;
TPString8 TGUIFont::ms_oTexture;
TPString8 TGUIFont::ms_oGlyph;
TPString8 TGUIFont::ms_oXPos;
TPString8 TGUIFont::ms_oYPos;
TPString8 TGUIFont::ms_oWidth;
TPString8 TGUIFont::ms_oHeight;
TPString8 TGUIFont::ms_oKernLeft;
TPString8 TGUIFont::ms_oKernRight;
TPString8 TGUIFont::ms_oSpacing;

// Serialise and the Read methods share these names, so a changed string alters both what is
// written and what is accepted.
void TGUIFont::InitialiseClass()
{
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
  ms_oName = TPString8("name");
  ms_oTexture = TPString8("texture");
  ms_oGlyph = TPString8("glyph");
  ms_oXPos = TPString8("xpos");
  ms_oYPos = TPString8("ypos");
  ms_oWidth = TPString8("width");
  ms_oHeight = TPString8("height");
  ms_oKernLeft = TPString8("kernleft");
  ms_oKernRight = TPString8("kernright");
  ms_oSpacing = TPString8("spacing");
}

void TGUIFont::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  for (TPString8* pName : {&ms_oName, &ms_oTexture, &ms_oGlyph, &ms_oXPos, &ms_oYPos, &ms_oWidth, &ms_oHeight, &ms_oKernLeft, &ms_oKernRight,
                           &ms_oSpacing})
    *pName = TPString8();
}

TGUIFont::TGUIFont() : m_pManager(TNULL), m_iFontID(0), m_aTextures(10, 0), m_apBuckets{}, m_iNumMapped(0), m_iHeight(0), m_iSpacing(1) {}

// Makes a deep copy: each glyph is cloned and mapped anew, so the two fonts share no glyph. The
// list node starts fresh, which leaves the copy outside the list that holds the source, and the
// font ID goes back to 0.
TGUIFont::TGUIFont(const TGUIFont& a_rOther)
    : TGUIDeserialisable(a_rOther),
      TNodeList<TGUIFont>::TNode(),
      m_pManager(a_rOther.m_pManager),
      m_oName(a_rOther.m_oName),
      m_iFontID(0),
      m_aTextures(a_rOther.m_aTextures),
      m_apBuckets{},
      m_iNumMapped(0),
      m_iHeight(a_rOther.m_iHeight),
      m_iSpacing(a_rOther.m_iSpacing)
{
  for (TGUITextureSection* pGlyph = a_rOther.m_oGlyphs.Begin(); pGlyph != a_rOther.m_oGlyphs.End(); pGlyph = pGlyph->Next())
  {
    TGUIFontGlyph* pClone = static_cast<TGUIFontGlyph*>(pGlyph->Clone());
    if (!pClone) continue;
    // The texture list was copied whole above, so the clones skip AddGlyph and its texture search.
    // List order is kept, and a glyph that cannot be cloned is left out.
    MapGlyph(pClone);
    m_oGlyphs.InsertTail(pClone);
  }
}

TGUIFont::~TGUIFont()
{
  // Map entries point at glyphs without owning them. ClearMap frees the entries and DeleteAll the
  // glyphs.
  ClearMap();
  m_oGlyphs.DeleteAll();
}

TGUIFont* TGUIFont::Clone() const
{
  return new TGUIFont(*this);
}

TBOOL TGUIFont::Initialise(const TPString8& a_rName, TINT32 a_iHeight, TINT32 a_iSpacing)
{
  m_oName = a_rName;
  m_iHeight = a_iHeight;
  m_iSpacing = a_iSpacing;
  return TTRUE;
}

// Reading and writing

TUINT16 TGUIFont::TextureIDOf(const TPString8& a_rName)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // NO_TEXTURE also stands for a missing manager, so callers can test for one value.
  return pManager ? pManager->GetTextureID(a_rName) : TGUITextureFactory::NO_TEXTURE;
}

TBOOL TGUIFont::InstallProperties(const PProperties* a_pProperties)
{
  // The three required properties are checked before Initialise, so a failure leaves name, height
  // and spacing as they were.
  if (!TGUIDeserialisable::InstallProperties(a_pProperties)) return TFALSE;
  const PPropertyValue* pName = GetRequiredProperty(a_pProperties, ms_oName, &PPropertyValue::TYPE_TPSTRING8);
  if (!pName) return TFALSE;
  const PPropertyValue* pHeight = GetRequiredProperty(a_pProperties, ms_oHeight, &PPropertyValue::TYPE_INT);
  if (!pHeight) return TFALSE;
  const PPropertyValue* pSpacing = GetRequiredProperty(a_pProperties, ms_oSpacing, &PPropertyValue::TYPE_INT);
  if (!pSpacing) return TFALSE;
  Initialise(pName->GetTPString8(), pHeight->GetInteger(), pSpacing->GetInteger());
  // Textures come before glyphs so that the listed ones keep their places at the front; AddGlyph
  // then appends those named just by a glyph. Errors in either list are reported or skipped and do
  // not fail the install. Nothing is cleared first, so a second install adds to what is there.
  ReadTextures(a_pProperties);
  ReadGlyphs(a_pProperties);
  return TTRUE;
}

void TGUIFont::ReadTextures(const PProperties* a_pProperties)
{
  // Each texture has its own sub name, written by Serialise as 1, 2, 3. It is not read here: the
  // order of the list follows the order of iteration.
  PProperties::Iterator it = a_pProperties->Begin();
  while (const PProperties::PProperty* pProperty = a_pProperties->FindNextProperty(ms_oTexture, it))
  {
    const PPropertyValue* pValue = pProperty->GetValue();
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8)) TGUIManager::ReportRuntimeError(TString8("TGUIFont: Incorrect type of 'texture' property"));
    AddTexture(TextureIDOf(pValue->GetTPString8()));
  }
}

void TGUIFont::ReadGlyphs(const PProperties* a_pProperties)
{
  PProperties::Iterator it = a_pProperties->Begin();
  while (const PProperties::PProperty* pProperty = a_pProperties->FindNextProperty(ms_oGlyph, it))
  {
    // The character code is stored in the sub name of the property, not in its value. A bad key or
    // value skips this one glyph and the loop goes on.
    const TPString8& rKey = pProperty->GetName().GetSubName();
    TUINT16 uiCode = 0;
    if (!ParseGlyphKey(rKey.GetString(), uiCode))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIFont: Unknown format for UNICODE character '") + rKey.GetString() + "'");
      continue;
    }
    const PPropertyValue* pValue = pProperty->GetValue();
    if (!pValue->IsType(&PPropertyValue::TYPE_PROPARRAY) || !pValue->GetArray())
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIFont: Incorrect type of 'glyph' property"));
      continue;
    }
    TGUIFontGlyph* pGlyph = new (std::nothrow) TGUIFontGlyph(uiCode);
    if (!pGlyph) continue;
    // The glyph belongs to this loop until AddGlyph returns true, after which the list owns it. If
    // a code occurs twice, the first glyph stays and the second is deleted here.
    if (!FillGlyph(pGlyph, pValue->GetArray()) || !AddGlyph(pGlyph)) delete pGlyph;
  }
}

TBOOL TGUIFont::FillGlyph(TGUIFontGlyph* a_pGlyph, const PProperties::PPropertyValueArray* a_pValues) const
{
  // Values by position; a value that is missing or of another type leaves
  // its field at its default.
  const TINT32 iCount = a_pValues->GetSize();
  // Positions are 0 name, 1 texture, 2 width, 3 height, 4 x, 5 y, 6 vertical offset, 7 left
  // kerning, 8 right kerning. Serialise pushes its values in this same order, so the two must
  // change together.
  auto Value = [&](TINT32 a_iIndex) -> const PPropertyValue* { return a_iIndex < iCount ? a_pValues->GetValue(a_iIndex) : TNULL; };
  auto Integer = [&](TINT32 a_iIndex, TINT32 a_iDefault) {
    const PPropertyValue* pValue = Value(a_iIndex);
    return pValue && pValue->IsType(&PPropertyValue::TYPE_INT) ? pValue->GetInteger() : a_iDefault;
  };

  const PPropertyValue* pTexture = Value(1);
  if (pTexture && pTexture->IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    const TUINT16 uiID = TextureIDOf(pTexture->GetTPString8());
    // A texture that is named but unknown rejects the glyph, while an absent name leaves the
    // glyph's default ID. This test comes first, so a rejected glyph has had no field changed.
    if (uiID == TGUITextureFactory::NO_TEXTURE)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIFont: Couldn't find texture named '") + pTexture->GetTPString8().GetString() + "'");
      return TFALSE;
    }
    a_pGlyph->SetTextureID(uiID);
  }
  const PPropertyValue* pName = Value(0);
  if (pName && pName->IsType(&PPropertyValue::TYPE_TPSTRING8)) a_pGlyph->SetName(pName->GetTPString8());
  // The array holds the size before the position but SetRect takes the position first, hence the
  // indices 4, 5, 2, 3. Values are cut to 16 bits: 65536 would become 0.
  a_pGlyph->SetRect(TUINT16(Integer(4, a_pGlyph->GetX())), TUINT16(Integer(5, a_pGlyph->GetY())), TUINT16(Integer(2, a_pGlyph->GetWidth())),
                    TUINT16(Integer(3, a_pGlyph->GetHeight())));
  // Short arrays of up to six values leave the metrics alone. With seven values the vertical
  // offset is read and both kernings keep their defaults.
  if (iCount > 6)
    a_pGlyph->SetMetrics(TINT16(Integer(6, a_pGlyph->GetVerticalOffset())), TINT16(Integer(7, a_pGlyph->GetKernLeft())),
                         TINT16(Integer(8, a_pGlyph->GetKernRight())));
  return TTRUE;
}

TBOOL TGUIFont::Serialise(PProperties* a_pProperties)
{
  if (!TGUIDeserialisable::Serialise(a_pProperties)) return TFALSE;
  a_pProperties->SetProperty(ms_oName, PPropertyValue(m_oName));
  a_pProperties->SetProperty(ms_oHeight, PPropertyValue(int(m_iHeight)));
  a_pProperties->SetProperty(ms_oSpacing, PPropertyValue(int(m_iSpacing)));

  TGUIManager* pManager = TGUIManager::GetSingleton();
  TGUITextureFactory* pFactory = pManager ? pManager->GetTextureFactory() : TNULL;
  for (TINT32 i = 0; i < m_aTextures.Size(); i++)
  {
    TString8 oIndex;
    // Sub names count from 1, so the texture at index 0 is stored under "1". They keep entries
    // that share one property name apart.
    oIndex.Format("%d", i + 1);
    const TPString8 oTextureName = pFactory ? pFactory->GetTextureName(m_aTextures[i]) : TPString8();
    a_pProperties->SetProperty(ms_oTexture, TPString8(oIndex.GetString()), PPropertyValue(oTextureName));
  }

  for (TGUITextureSection* pSection = m_oGlyphs.Begin(); pSection != m_oGlyphs.End(); pSection = pSection->Next())
  {
    // The list is typed by the base section, but the inserts in AddGlyph and the copy constructor
    // add glyphs, which is what makes this cast valid.
    const TGUIFontGlyph* pGlyph = static_cast<const TGUIFontGlyph*>(pSection);
    TString8 oKey;
    FormatGlyphKey(pGlyph->GetCode(), oKey);
    PProperties::PPropertyValueArray* pList = new (std::nothrow) PProperties::PPropertyValueArray(9);
    // Stops midway, with the properties and glyphs handled so far already in the block, so a
    // caller should discard the block on false.
    if (!pList) return TFALSE;
    pList->PushBack(PPropertyValue(pGlyph->GetName()));
    pList->PushBack(PPropertyValue(pFactory ? pFactory->GetTextureName(pGlyph->GetTextureID()) : TPString8()));
    // Widened to one integer type so that a single loop can push unsigned sizes and signed
    // offsets. The order must match the positions read by FillGlyph.
    for (TINT32 iField : {TINT32(pGlyph->GetWidth()), TINT32(pGlyph->GetHeight()), TINT32(pGlyph->GetX()), TINT32(pGlyph->GetY()),
                          TINT32(pGlyph->GetVerticalOffset()), TINT32(pGlyph->GetKernLeft()), TINT32(pGlyph->GetKernRight())})
      pList->PushBack(PPropertyValue(int(iField)));
    a_pProperties->SetProperty(ms_oGlyph, TPString8(oKey.GetString()), PPropertyValue(pList));
  }
  return TTRUE;
}

// Glyphs and textures

TGUIFontGlyph* TGUIFont::GetGlyph(TUINT16 a_uiCode) const
{
  // Codes that share a remainder are chained in one bucket, so the full code is compared. Null
  // means the font has no such character.
  for (const MapEntry* pEntry = m_apBuckets[a_uiCode % NUM_BUCKETS]; pEntry; pEntry = pEntry->pNext)
    if (pEntry->uiCode == a_uiCode) return pEntry->pGlyph;
  return TNULL;
}

void TGUIFont::MapGlyph(TGUIFontGlyph* a_pGlyph)
{
  MapEntry* pEntry = new (std::nothrow) MapEntry{a_pGlyph->GetCode(), a_pGlyph, TNULL};
  if (!pEntry) return;
  // Walks the links rather than the entries, so an empty bucket needs no special case: ppTail is
  // then the bucket head itself. Duplicate codes are not checked here; AddGlyph does that before
  // calling.
  MapEntry** ppTail = &m_apBuckets[a_pGlyph->GetCode() % NUM_BUCKETS];
  while (*ppTail) ppTail = &(*ppTail)->pNext;
  *ppTail = pEntry;
  m_iNumMapped++;
}

void TGUIFont::UnmapGlyph(TUINT16 a_uiCode)
{
  // ppEntry is the link that leads to the entry, so removing the first of a bucket and one further
  // down is the same assignment. An unknown code changes nothing.
  for (MapEntry** ppEntry = &m_apBuckets[a_uiCode % NUM_BUCKETS]; *ppEntry; ppEntry = &(*ppEntry)->pNext)
  {
    if ((*ppEntry)->uiCode != a_uiCode) continue;
    MapEntry* pEntry = *ppEntry;
    *ppEntry = pEntry->pNext;
    delete pEntry;
    m_iNumMapped--;
    return;
  }
}

void TGUIFont::ClearMap()
{
  // Taken by reference so that the loop leaves each bucket null and the map can be filled again.
  for (MapEntry*& rpBucket : m_apBuckets)
  {
    while (rpBucket)
    {
      MapEntry* pNext = rpBucket->pNext;
      delete rpBucket;
      rpBucket = pNext;
    }
  }
  m_iNumMapped = 0;
}

TBOOL TGUIFont::AddGlyph(TGUIFontGlyph* a_pGlyph)
{
  // Refuses null, a code already mapped and a glyph that sits in a list, as one node can be in
  // just one list. On false nothing has changed and the caller still owns the glyph.
  if (!a_pGlyph || HasGlyph(a_pGlyph->GetCode()) || a_pGlyph->IsLinked()) return TFALSE;
  AddTexture(a_pGlyph->GetTextureID());
  MapGlyph(a_pGlyph);
  m_oGlyphs.InsertTail(a_pGlyph);
  return TTRUE;
}

void TGUIFont::RemoveGlyph(TGUIFontGlyph* a_pGlyph)
{
  // A glyph of another font or of no list is ignored. After removal the glyph is not deleted and
  // belongs to the caller.
  if (!a_pGlyph || a_pGlyph->GetList() != &m_oGlyphs) return;
  // The entry is dropped just when it points at this very glyph, so that another glyph mapped
  // under the same code stays reachable.
  if (GetGlyph(a_pGlyph->GetCode()) == a_pGlyph) UnmapGlyph(a_pGlyph->GetCode());
  m_oGlyphs.Remove(a_pGlyph);
}

void TGUIFont::AddTexture(TUINT16 a_uiTextureID)
{
  // Keeps the list free of duplicates, which lets RemoveTexture stop at the first match.
  for (TINT32 i = 0; i < m_aTextures.Size(); i++)
    if (m_aTextures[i] == a_uiTextureID) return;
  m_aTextures.Push(a_uiTextureID);
}

TINT32 TGUIFont::RemoveTexture(TUINT16 a_uiTextureID)
{
  // Each glyph leaves the map before it is deleted, so no entry is left
  // pointing at it.
  TGUITextureSection* pSection = m_oGlyphs.Begin();
  while (pSection != m_oGlyphs.End())
  {
    // Fetched before the glyph may be deleted, since its own link is gone afterwards.
    TGUITextureSection* pNext = pSection->Next();
    if (pSection->GetTextureID() == a_uiTextureID)
    {
      RemoveGlyph(static_cast<TGUIFontGlyph*>(pSection));
      delete pSection;
    }
    pSection = pNext;
  }
  TINT32 iIndex = -1;
  for (TINT32 i = 0; i < m_aTextures.Size() && iIndex < 0; i++)
    if (m_aTextures[i] == a_uiTextureID) iIndex = i;
  // Glyphs with this ID have been deleted by now even if the ID was not listed; -1 speaks of the
  // list alone.
  if (iIndex < 0) return -1;
  // Closes the gap and keeps the order. Removing 7 from 5, 7, 9 shifts to 5, 9, 9, then the last
  // is popped, leaving 5, 9 and returning 1. Later textures move down one index.
  for (TINT32 i = iIndex; i + 1 < m_aTextures.Size(); i++) m_aTextures[i] = m_aTextures[i + 1];
  m_aTextures.Pop();
  return iIndex;
}

void TGUIFont::RebuildTextureList()
{
  // Rebuilt in order of first use: glyphs with textures 4, 2, 4 give 4, 2. Textures that no glyph
  // uses drop out, including those listed in the properties.
  m_aTextures.Clear();
  for (TGUITextureSection* pSection = m_oGlyphs.Begin(); pSection != m_oGlyphs.End(); pSection = pSection->Next())
    AddTexture(pSection->GetTextureID());
}

TGUIFontGlyph* TGUIFont::FindGlyphByName(const TPString8& a_rName) const
{
  // A linear search, as the map is keyed by code. Names need not be unique, and the first in list
  // order is returned.
  for (TGUITextureSection* pSection = m_oGlyphs.Begin(); pSection != m_oGlyphs.End(); pSection = pSection->Next())
    if (pSection->GetName() == a_rName) return static_cast<TGUIFontGlyph*>(pSection);
  return TNULL;
}

TUINT16 TGUIFont::GetFirstCharCode() const
{
  // Starts at the highest code so that any glyph can lower it; the list is unsorted, so it is
  // scanned in full. Codes 65, 97 and 48 give 48. An empty font returns 0xFFFF.
  TUINT16 uiCode = 0xFFFF;
  for (TGUITextureSection* pSection = m_oGlyphs.Begin(); pSection != m_oGlyphs.End(); pSection = pSection->Next())
  {
    const TUINT16 uiGlyph = static_cast<TGUIFontGlyph*>(pSection)->GetCode();
    if (uiGlyph < uiCode) uiCode = uiGlyph;
  }
  return uiCode;
}

TUINT16 TGUIFont::GetLastCharCode() const
{
  // Mirrors GetFirstCharCode from the other end. An empty font returns 0 here and 0xFFFF there, so
  // a loop from first to last does not run.
  TUINT16 uiCode = 0;
  for (TGUITextureSection* pSection = m_oGlyphs.Begin(); pSection != m_oGlyphs.End(); pSection = pSection->Next())
  {
    const TUINT16 uiGlyph = static_cast<TGUIFontGlyph*>(pSection)->GetCode();
    if (uiGlyph > uiCode) uiCode = uiGlyph;
  }
  return uiCode;
}

}  // namespace Vorlen
