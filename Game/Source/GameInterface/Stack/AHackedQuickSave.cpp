/*
 * Packs the state of the running world into seven fixed byte buffers and hands it back to the
 * managers that own it. A save rewinds a buffer, lets each manager present append its record, and
 * marks the buffer full; a load rewinds it, calls the managers in the same order, and clears the
 * mark. Records are found by position alone, so the save and load sequences have to match step for
 * step. The current buffer index is shared state: the player's unit is written to whichever buffer
 * it selects. Separately, all seven buffers can be copied to or from one flat slot image.
 */
#include "GameInterface/Stack/AHackedQuickSave.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/AReplayService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AHackedQuickSave, TObject, 0, 1)

// The values are stored in the machine's own order, which is little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

// SumOfBufferImages repeats these seven sizes, so a change here has to be made there and in
// SLOT_DATA_SIZE as well. It also moves each later buffer within the slot image, so images stored
// with the old sizes no longer line up.
const TUINT32 AHackedQuickSave::ms_auiBufferSizes[NUM_BUFFERS] = {25600, 1024, 14336, 1024, 512, 2560, 1536};

namespace {

constexpr TUINT32 kScratchSize = 1024;
constexpr TUINT32 kWideScratchSize = 512;

// Shared by every buffer: texts are read one at a time on the main thread.
char s_acScratch[kScratchSize];
TWCHAR s_awcWideScratch[kWideScratchSize];

// Each buffer takes its size plus 8 bytes for flags and cursor: 46,592 bytes of data and 7 * 8 =
// 56 of headers give 46,648. The assertion below compares only this total.
constexpr TUINT32 SumOfBufferImages()
{
  TUINT32 uiTotal = 0;
  const TUINT32 auiSizes[] = {25600, 1024, 14336, 1024, 512, 2560, 1536};
  for (TUINT32 uiSize : auiSizes) uiTotal += uiSize + 8;
  return uiTotal;
}
static_assert(SumOfBufferImages() == AHackedQuickSave::SLOT_DATA_SIZE);

// The human player's unit of the main game's set.
AUnit* HackedQuickSaveGetHumanPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  return pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
}

// Every stack of the category, from the last to the first, to its use
// category: a_iCount of it, or (-1) its whole count.
void MoveAllToUseGroup(AInventoryGroupComponent* a_pInventory, AInventoryComponent* a_pGroup, TINT32 a_iCount)
{
  if (!a_pGroup) return;
  // Counting down keeps the indices still to be visited valid if a moved stack leaves the group.
  for (TINT32 i = a_pGroup->GetItemCount() - 1; i >= 0; i--)
    if (AInventoryItem* pItem = a_pGroup->GetItem(i)) a_pInventory->MoveItemToUseGroup(pItem, a_iCount < 0 ? pItem->GetCount() : a_iCount);
}

AInventoryGroupComponent* GetPlayerInventory()
{
  AUnit* pUnit = HackedQuickSaveGetHumanPlayerUnit();
  return pUnit ? pUnit->GetComponent<AInventoryGroupComponent>() : TNULL;
}

// A component of the class of that name, when the class exists.
AUnitComponent* FindComponentByClassName(AUnit* a_pUnit, const char* a_szClassName)
{
  TClass* pClass = TClass::Find(a_szClassName);
  return pClass ? a_pUnit->GetComponent(pClass) : TNULL;
}

// Runs a sequence on one buffer as its current one, then restores the index.
class CurrentBufferScope
{
public:
  // The previous index is read in the initializer list, before the body selects the new one. The
  // destructor puts it back on each way out, including the early returns of LoadProfileState.
  CurrentBufferScope(AHackedQuickSave* a_pQuickSave, TINT32 a_iIndex) : m_pQuickSave(a_pQuickSave), m_iPrevious(a_pQuickSave->GetCurrentBufferIndex())
  {
    a_pQuickSave->SetCurrentBufferIndex(a_iIndex);
  }
  ~CurrentBufferScope() { m_pQuickSave->SetCurrentBufferIndex(m_iPrevious); }
  CurrentBufferScope(const CurrentBufferScope&) = delete;
  CurrentBufferScope& operator=(const CurrentBufferScope&) = delete;

private:
  AHackedQuickSave* m_pQuickSave;
  TINT32 m_iPrevious;
};

}  // namespace

// Buffer

AHackedQuickSave::Buffer::Buffer(TUINT32 a_uiSize)
    : m_pData(TNULL), m_uiSize(a_uiSize), m_uiFlags(0), m_uiCursor(0), m_bOwned(TTRUE), m_bOverrun(TFALSE)
{
  // A size of 0 allocates nothing. If the allocation fails the size becomes 0 too, so a later
  // write is refused as an overrun and never reaches the null pointer.
  if (a_uiSize != 0)
  {
    m_pData = static_cast<TUINT8*>(TMalloc(a_uiSize));
    if (m_pData)
      memset(m_pData, 0, a_uiSize);
    else
      m_uiSize = 0;
  }
}

// Null storage gets size 0 whatever the caller passed. The storage stays the caller's: m_bOwned is
// false, so the destructor does not free it.
AHackedQuickSave::Buffer::Buffer(TUINT8* a_pData, TUINT32 a_uiSize)
    : m_pData(a_pData), m_uiSize(a_pData ? a_uiSize : 0), m_uiFlags(0), m_uiCursor(0), m_bOwned(TFALSE), m_bOverrun(TFALSE)
{
}

AHackedQuickSave::Buffer::~Buffer()
{
  if (m_bOwned && m_pData) TFree(m_pData);
}

// Moving the cursor to the end makes the failure stick. Otherwise a smaller value after the one
// that failed could still fit, and would be read from or written to the wrong place.
void AHackedQuickSave::Buffer::MarkOverrun()
{
  m_bOverrun = TTRUE;
  m_uiCursor = m_uiSize;
}

TBOOL AHackedQuickSave::Buffer::Write(const void* a_pValue, TUINT32 a_uiSize)
{
  // The cursor never exceeds the size, so this subtraction cannot wrap, while cursor plus size
  // could. With size 1024 and cursor 1022, a 4-byte value is refused because 4 > 2; the cursor
  // goes to 1024, and even a single byte is refused after that.
  if (a_uiSize > m_uiSize - m_uiCursor)
  {
    MarkOverrun();
    return TFALSE;
  }
  if (a_uiSize) memcpy(m_pData + m_uiCursor, a_pValue, a_uiSize);
  m_uiCursor += a_uiSize;
  return TTRUE;
}

TBOOL AHackedQuickSave::Buffer::Read(void* a_pOut, TUINT32 a_uiSize)
{
  if (a_uiSize > m_uiSize - m_uiCursor)
  {
    MarkOverrun();
    // The typed readers pass uninitialized locals, so this fill is what makes a failed read return
    // 0.
    memset(a_pOut, 0, a_uiSize);
    return TFALSE;
  }
  if (a_uiSize) memcpy(a_pOut, m_pData + m_uiCursor, a_uiSize);
  m_uiCursor += a_uiSize;
  return TTRUE;
}

void AHackedQuickSave::Buffer::SetCursor(TUINT32 a_uiCursor)
{
  // Clamping here keeps the rule that Read and Write rely on, that the cursor is at most the size.
  // Since this also drops the overrun mark, HasOverrun has to be asked before the next rewind.
  m_uiCursor = a_uiCursor < m_uiSize ? a_uiCursor : m_uiSize;
  m_bOverrun = TFALSE;
}

void AHackedQuickSave::Buffer::SetFull(TBOOL a_bFull)
{
  if (a_bFull)
    m_uiFlags |= 1;
  else
    m_uiFlags &= ~1u;
}

// Only the full bit, the cursor and the overrun mark are reset. The old bytes stay in storage and
// still go into a slot image.
void AHackedQuickSave::Buffer::Clear()
{
  m_uiFlags &= ~1u;
  SetCursor(0);
}

// Returns the buffer so that writes can be chained. A refused write does not show in the result,
// only in HasOverrun.
AHackedQuickSave::Buffer& AHackedQuickSave::Buffer::WriteInt32(TINT32 a_iValue)
{
  Write(&a_iValue, 4);
  return *this;
}

AHackedQuickSave::Buffer& AHackedQuickSave::Buffer::WriteUInt32(TUINT32 a_uiValue)
{
  Write(&a_uiValue, 4);
  return *this;
}

void AHackedQuickSave::Buffer::WriteFloat(TFLOAT a_fValue)
{
  Write(&a_fValue, 4);
}

AHackedQuickSave::Buffer& AHackedQuickSave::Buffer::WriteUInt16(TUINT16 a_uiValue)
{
  Write(&a_uiValue, 2);
  return *this;
}

AHackedQuickSave::Buffer& AHackedQuickSave::Buffer::WriteUInt8(TUINT8 a_uiValue)
{
  Write(&a_uiValue, 1);
  return *this;
}

void AHackedQuickSave::Buffer::WriteBool(TBOOL a_bValue)
{
  // Stored as one byte of 0 or 1, whatever the width of TBOOL, to match ReadBool.
  const TUINT8 uiValue = a_bValue ? 1 : 0;
  Write(&uiValue, 1);
}

void AHackedQuickSave::Buffer::WriteVector3(const TVector3& a_rValue)
{
  // Copying to a plain array fixes the record at 12 bytes whatever the layout of TVector3, and the
  // single Write stores all three components or none.
  const TFLOAT afValues[3] = {a_rValue.x, a_rValue.y, a_rValue.z};
  Write(afValues, sizeof(afValues));
}

void AHackedQuickSave::Buffer::WriteVector4(const TVector4& a_rValue)
{
  const TFLOAT afValues[4] = {a_rValue.x, a_rValue.y, a_rValue.z, a_rValue.w};
  Write(afValues, sizeof(afValues));
}

AHackedQuickSave::Buffer& AHackedQuickSave::Buffer::WriteString(const char* a_szText)
{
  // Null is stored as the empty text, one zero byte, so a reader still finds a terminated string.
  // The text "Hand" takes 5 bytes.
  if (!a_szText) a_szText = "";
  Write(a_szText, TUINT32(strlen(a_szText)) + 1);
  return *this;
}

void AHackedQuickSave::Buffer::WritePString(const TPString8& a_rString)
{
  WriteString(a_rString.GetCString());
}

void AHackedQuickSave::Buffer::WriteWString(const TWCHAR* a_wszText)
{
  // The length is counted in characters, and the check below turns it into bytes with the
  // terminator: "ab" needs (2 + 1) * 2 = 6.
  TUINT32 uiLength = 0;
  if (a_wszText)
    while (a_wszText[uiLength]) uiLength++;
  // Whole or not at all: a text cut short would read back as another.
  if ((uiLength + 1) * 2 > m_uiSize - m_uiCursor)
  {
    MarkOverrun();
    return;
  }
  // The room was checked for the whole text, so none of these writes can fail halfway.
  for (TUINT32 i = 0; i < uiLength; i++) WriteUInt16(TUINT16(a_wszText[i]));
  WriteUInt16(0);
}

void AHackedQuickSave::Buffer::WriteTString16(const TString16& a_rText)
{
  WriteWString(a_rText.GetString());
}

// Writes a 4-byte type code and then the payload that ReadValue expects for that code. An integer
// takes 8 bytes, a bool 5. Types are told apart by the address of their class object, and a null
// type means an empty value.
void AHackedQuickSave::Buffer::WriteValue(const PPropertyValue& a_rValue)
{
  const TClass* pType = a_rValue.GetType();
  if (!pType)
  {
    WriteUInt32(VALUECODE_EMPTY);
  }
  else if (pType == &PPropertyValue::TYPE_INT)
  {
    WriteUInt32(VALUECODE_INT);
    WriteInt32(a_rValue.GetInteger());
  }
  else if (pType == &PPropertyValue::TYPE_UINT32)
  {
    WriteUInt32(VALUECODE_UINT32);
    WriteUInt32(a_rValue.GetUINT32());
  }
  else if (pType == &PPropertyValue::TYPE_FLOAT)
  {
    WriteUInt32(VALUECODE_FLOAT);
    WriteFloat(a_rValue.GetFloat());
  }
  else if (pType == &PPropertyValue::TYPE_BOOL)
  {
    WriteUInt32(VALUECODE_BOOL);
    WriteBool(a_rValue.GetBoolean());
  }
  else if (pType == &PPropertyValue::TYPE_TPSTRING8)
  {
    WriteUInt32(VALUECODE_TPSTRING8);
    WritePString(a_rValue.GetTPString8());
  }
  else
  {
    // A type without a code of its own stores the code alone. ReadValue consumes just those 4
    // bytes and leaves its target unchanged, so the records that follow stay aligned.
    WriteUInt32(VALUECODE_OTHER);
  }
}

TINT32 AHackedQuickSave::Buffer::ReadInt32()
{
  TINT32 iValue;
  Read(&iValue, 4);
  return iValue;
}

TUINT32 AHackedQuickSave::Buffer::ReadUInt32()
{
  TUINT32 uiValue;
  Read(&uiValue, 4);
  return uiValue;
}

TFLOAT AHackedQuickSave::Buffer::ReadFloat()
{
  TFLOAT fValue;
  Read(&fValue, 4);
  return fValue;
}

TUINT16 AHackedQuickSave::Buffer::ReadUInt16()
{
  TUINT16 uiValue;
  Read(&uiValue, 2);
  return uiValue;
}

// Reads the same two bytes that WriteUInt16 stores, taken as signed: 65535 comes back as -1.
TINT16 AHackedQuickSave::Buffer::ReadInt16()
{
  TINT16 iValue;
  Read(&iValue, 2);
  return iValue;
}

TUINT8 AHackedQuickSave::Buffer::ReadUInt8()
{
  TUINT8 uiValue;
  Read(&uiValue, 1);
  return uiValue;
}

TBOOL AHackedQuickSave::Buffer::ReadBool()
{
  return ReadUInt8() != 0;
}

void AHackedQuickSave::Buffer::ReadVector3(TVector3& a_rOut)
{
  TFLOAT afValues[3];
  Read(afValues, sizeof(afValues));
  a_rOut.Set(afValues[0], afValues[1], afValues[2]);
}

void AHackedQuickSave::Buffer::ReadVector4(TVector4& a_rOut)
{
  TFLOAT afValues[4];
  Read(afValues, sizeof(afValues));
  a_rOut.Set(afValues[0], afValues[1], afValues[2], afValues[3]);
}

// Scans to the zero byte even when the output is full or null, so that the next record starts in
// the right place. With capacity 4, "abcdef" stores "abc", moves the cursor 7 bytes and returns
// false, because its length of 6 is not below 4.
TBOOL AHackedQuickSave::Buffer::ReadString(char* a_szOut, TUINT32 a_uiCapacity)
{
  TUINT32 uiLength = 0;
  TBOOL bTerminated = TFALSE;
  while (m_uiCursor < m_uiSize)
  {
    const char c = char(m_pData[m_uiCursor++]);
    if (c == '\0')
    {
      bTerminated = TTRUE;
      break;
    }
    if (a_szOut && uiLength + 1 < a_uiCapacity) a_szOut[uiLength] = c;
    uiLength++;
  }
  if (!bTerminated)
  {
    // A text cut by the buffer's end is no text.
    MarkOverrun();
    uiLength = 0;
  }
  // A cut text ends at the last slot of the output, a shorter one right after its last character.
  // After an overrun the length is 0, which discards the characters already copied.
  if (a_szOut && a_uiCapacity > 0) a_szOut[uiLength < a_uiCapacity ? uiLength : a_uiCapacity - 1] = '\0';
  return bTerminated && uiLength < a_uiCapacity;
}

TBOOL AHackedQuickSave::Buffer::PeekString(char* a_szOut, TUINT32 a_uiMax) const
{
  // On a false result no zero byte has been added, so the output must not be used as a C string.
  for (TUINT32 i = 0; i < a_uiMax && m_uiCursor + i < m_uiSize; i++)
  {
    a_szOut[i] = char(m_pData[m_uiCursor + i]);
    if (a_szOut[i] == '\0') return TTRUE;
  }
  return TFALSE;
}

TBOOL AHackedQuickSave::Buffer::ReadScratchString()
{
  // The result of ReadString is not used, because it is also false for a text that was merely cut
  // to fit. Only running past the buffer's end counts as failure here.
  ReadString(s_acScratch, kScratchSize);
  return !m_bOverrun;
}

void AHackedQuickSave::Buffer::ReadPString(TPString8& a_rOut)
{
  ReadScratchString();
  a_rOut = TPString8(s_acScratch);
}

TBOOL AHackedQuickSave::Buffer::ReadTag(const char* a_szTag)
{
  // The text is consumed whether it matches or not; a caller that wants to try another tag has to
  // set the cursor back itself.
  return ReadScratchString() && a_szTag && strcmp(s_acScratch, a_szTag) == 0;
}

TBOOL AHackedQuickSave::Buffer::ReadPStringEquals(const TPString8& a_rString)
{
  TPString8 oRead;
  ReadPString(oRead);
  return !m_bOverrun && oRead == a_rString;
}

void AHackedQuickSave::Buffer::ReadTString16(TString16& a_rOut)
{
  TUINT32 uiCopied = 0;
  TBOOL bTerminated = TFALSE;
  while (uiCopied < kWideScratchSize)
  {
    if (m_uiSize - m_uiCursor < 2)
    {
      MarkOverrun();
      uiCopied = 0;
      break;
    }
    // Built from single bytes, low byte first, because the cursor may be at an odd address after
    // one-byte values. Bytes 0x41 0x00 give 0x0041.
    const TWCHAR c = TWCHAR(m_pData[m_uiCursor] | m_pData[m_uiCursor + 1] << 8);
    m_uiCursor += 2;
    s_awcWideScratch[uiCopied++] = c;
    if (c == 0)
    {
      bTerminated = TTRUE;
      break;
    }
  }
  // A full scratch area has 512 characters and no zero, so the one at index 511 is overwritten
  // with it. After an overrun the count is 0 and the text becomes empty.
  if (!bTerminated) s_awcWideScratch[uiCopied < kWideScratchSize ? uiCopied : kWideScratchSize - 1] = 0;
  a_rOut = s_awcWideScratch;
}

void AHackedQuickSave::Buffer::ReadValue(PPropertyValue& a_rOut)
{
  // In an overrun buffer the code itself reads as 0, which is VALUECODE_EMPTY, so the value is set
  // to null.
  switch (ReadUInt32())
  {
    case VALUECODE_EMPTY: a_rOut.SetNull(); break;
    case VALUECODE_INT: a_rOut.SetInteger(ReadInt32()); break;
    case VALUECODE_UINT32: a_rOut.SetUINT32(ReadUInt32()); break;
    case VALUECODE_FLOAT: a_rOut.SetFloat(ReadFloat()); break;
    case VALUECODE_BOOL: a_rOut.SetInteger(ReadBool() ? 1 : 0); break;
    case VALUECODE_TPSTRING8:
    {
      TPString8 oString;
      ReadPString(oString);
      a_rOut.SetTPString8(oString);
      break;
    }
    // An unknown code consumes no payload, since its length cannot be known.
    default: break;
  }
}

// The quick save

AHackedQuickSave::AHackedQuickSave() : m_iCurrentBuffer(0), m_iDayPhase(-1)
{
  // Each buffer is owned by this object and lives as long as it does. Saves and loads reuse the
  // storage and never reallocate it.
  for (TINT32 i = 0; i < NUM_BUFFERS; i++) m_apBuffers[i] = new Buffer(ms_auiBufferSizes[i]);
}

AHackedQuickSave::~AHackedQuickSave()
{
  for (Buffer*& rpBuffer : m_apBuffers)
  {
    delete rpBuffer;
    rpBuffer = TNULL;
  }
}

AHackedQuickSave::Buffer* AHackedQuickSave::GetBuffer(TINT32 a_iIndex) const
{
  TASSERT(a_iIndex >= 0 && a_iIndex < NUM_BUFFERS);
  // Repeats the asserted range so that a bad index still yields null where the assertion does not
  // stop execution.
  if (a_iIndex < 0 || a_iIndex >= NUM_BUFFERS) return TNULL;
  return m_apBuffers[a_iIndex];
}

void AHackedQuickSave::SetCurrentBufferIndex(TINT32 a_iIndex)
{
  TASSERT(a_iIndex >= 0 && a_iIndex < NUM_BUFFERS);
  if (a_iIndex >= 0 && a_iIndex < NUM_BUFFERS) m_iCurrentBuffer = a_iIndex;
}

TINT32 AHackedQuickSave::GetSlotDataOffset(TINT32 a_iIndex)
{
  // Starts at 8 to skip the buffer's own header, then adds each earlier buffer with its header.
  // Index 0 gives 8, index 1 gives 8 + 25600 + 8 = 25616, index 2 gives 26648.
  TINT32 iOffset = 8;
  for (TINT32 i = 0; i < a_iIndex && i < NUM_BUFFERS; i++) iOffset += TINT32(ms_auiBufferSizes[i]) + 8;
  return iOffset;
}

TBOOL AHackedQuickSave::SaveToSlotData(void* a_pDestination, TUINT32 a_uiLength) const
{
  if (!a_pDestination) return TFALSE;
  // Zeroing comes before the length check, so the destination must really have a_uiLength bytes
  // even when the call is going to be refused.
  memset(a_pDestination, 0, a_uiLength);
  if (a_uiLength != SLOT_DATA_SIZE) return TFALSE;
  TUINT8* pOut = static_cast<TUINT8*>(a_pDestination);
  for (const Buffer* pBuffer : m_apBuffers)
  {
    const TUINT32 uiFlags = pBuffer->GetFlags();
    const TUINT32 uiCursor = pBuffer->GetCursor();
    memcpy(pOut, &uiFlags, 4);
    memcpy(pOut + 4, &uiCursor, 4);
    // The whole storage is copied, not just the part up to the cursor, which keeps each buffer at
    // a fixed offset in the image.
    if (pBuffer->GetSize()) memcpy(pOut + 8, pBuffer->GetData(), pBuffer->GetSize());
    pOut += 8 + pBuffer->GetSize();
  }
  return TTRUE;
}

const char* AHackedQuickSave::CheckSlotData(const void* a_pSource, TUINT32 a_uiLength)
{
  if (!a_pSource || a_uiLength != SLOT_DATA_SIZE) return "the image has the wrong length";
  const TUINT8* pIn = static_cast<const TUINT8*>(a_pSource);
  for (TINT32 i = 0; i < NUM_BUFFERS; i++)
  {
    TUINT32 uiFlags, uiCursor;
    memcpy(&uiFlags, pIn, 4);
    memcpy(&uiCursor, pIn + 4, 4);
    if (uiFlags & ~1u) return "a buffer's flags are unknown";
    // A cursor equal to the size is valid: a buffer filled exactly, or one that overran, stops
    // there.
    if (uiCursor > ms_auiBufferSizes[i]) return "a buffer's cursor lies past its end";
    pIn += 8 + ms_auiBufferSizes[i];
  }
  return TNULL;
}

TBOOL AHackedQuickSave::LoadFromSlotData(const void* a_pSource, TUINT32 a_uiLength)
{
  if (a_uiLength != SLOT_DATA_SIZE) return TFALSE;
  // The whole image is checked before the first byte is copied, so a refused image leaves all
  // buffers as they were. A wrong length has already returned above without a log entry.
  if (const char* szProblem = CheckSlotData(a_pSource, a_uiLength))
  {
    TUtil::Log(TUtil::LogType_Warning, "AHackedQuickSave: the saved quick save is not taken: %s\n", szProblem);
    return TFALSE;
  }
  const TUINT8* pIn = static_cast<const TUINT8*>(a_pSource);
  for (Buffer* pBuffer : m_apBuffers)
  {
    TUINT32 uiFlags, uiCursor;
    memcpy(&uiFlags, pIn, 4);
    memcpy(&uiCursor, pIn + 4, 4);
    if (pBuffer->GetSize()) memcpy(pBuffer->GetData(), pIn + 8, pBuffer->GetSize());
    pBuffer->SetFlags(uiFlags);
    // Goes through SetCursor, which also clears an overrun mark left from earlier use of the
    // buffer.
    pBuffer->SetCursor(uiCursor);
    pIn += 8 + pBuffer->GetSize();
  }
  return TTRUE;
}

void AHackedQuickSave::ResetBuffers(TBOOL a_bAll)
{
  for (TINT32 i = 0; i < (a_bAll ? NUM_BUFFERS : 3); i++) m_apBuffers[i]->Clear();
  m_iCurrentBuffer = 0;
}

void AHackedQuickSave::WarnIfOverrun(Buffer* a_pBuffer, const char* a_szWhat)
{
  if (a_pBuffer->HasOverrun()) TUtil::Log(TUtil::LogType_Warning, "AHackedQuickSave: the %s did not fit its buffer\n", a_szWhat);
}

// Day

TBOOL AHackedQuickSave::SaveDayState()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Kept in a member besides the record, so that GetDayPhase can answer without reading the
  // buffer. Without a time manager the earlier phase stays.
  if (pTime) m_iDayPhase = pTime->GetCurrentDayPhase();

  CurrentBufferScope oScope(this, BUFFER_DAY);
  Buffer* pBuffer = m_apBuffers[BUFFER_DAY];
  pBuffer->SetCursor(0);
  if (pTime) pTime->OnSerialize(pBuffer);
  // Follows the time manager's record directly, with no marker written here between the two.
  // LoadDayState has to call both managers in this order.
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->SaveSpawnState(pBuffer);
  pBuffer->SetFull(TTRUE);
  WarnIfOverrun(pBuffer, "day's state");
  return TTRUE;
}

TBOOL AHackedQuickSave::LoadDayState()
{
  // This tests the buffer that is current on entry, before the scope selects the day's. With
  // buffer 0 current, the day has to be loaded before LoadWorld, which clears that buffer's full
  // mark.
  if (!GetCurrentBuffer()->IsFull()) return TTRUE;
  CurrentBufferScope oScope(this, BUFFER_DAY);
  Buffer* pBuffer = m_apBuffers[BUFFER_DAY];
  pBuffer->SetCursor(0);
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->OnDeserialize(pBuffer);
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->LoadSpawnState(pBuffer);
  pBuffer->SetFull(TFALSE);
  WarnIfOverrun(pBuffer, "saved day");
  return TTRUE;
}

// Profile

TBOOL AHackedQuickSave::SaveProfileState()
{
  CurrentBufferScope oScope(this, BUFFER_PROFILE);
  Buffer* pBuffer = m_apBuffers[BUFFER_PROFILE];
  pBuffer->SetCursor(0);
  // The six records from here on are read back in this order by LoadProfileState. A new one has to
  // be added at the same position in both methods.
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->SaveMainProfile(pBuffer);
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->Save(pBuffer);
  if (AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton()) pEvents->Save(pBuffer);
  if (AInventoryGroupComponent* pInventory = GetPlayerInventory()) pInventory->SaveState(pBuffer);
  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) pPersist->Save(pBuffer);
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->SavePersistentLatches(*pBuffer);
  pBuffer->SetFull(TTRUE);
  WarnIfOverrun(pBuffer, "profile's state");
  return TTRUE;
}

TBOOL AHackedQuickSave::LoadProfileState()
{
  if (!GetCurrentBuffer()->IsFull()) return TTRUE;
  CurrentBufferScope oScope(this, BUFFER_PROFILE);
  Buffer* pBuffer = m_apBuffers[BUFFER_PROFILE];
  pBuffer->SetCursor(0);

  // Honey carried now is kept over the load.
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
  TBOOL bRoyalJelly = TFALSE;
  TINT32 iHoneycombs = 0;
  if (pProfile)
  {
    // These values are taken before LoadMainProfile reads the saved profile, and are turned into
    // inventory items only after the saved inventory has been loaded.
    bRoyalJelly = pProfile->HasRoyalJelly();
    iHoneycombs = pProfile->GetNumHoneycombs();
    pProfile->SetNumHoneycombs(0);
    pProfile->SetRoyalJelly(TFALSE);
  }

  if (pProfiles) pProfiles->LoadMainProfile(pBuffer);
  // What follows a damaged quest record cannot be found: the rest of the
  // profile's record is left.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (pQuests && !pQuests->Load(pBuffer))
  {
    TUtil::Log(TUtil::LogType_Warning, "AHackedQuickSave: the saved quests are damaged; the rest of the profile's record is not read\n");
    // Clearing the mark on this early return too means that the damaged record no longer counts as
    // waiting to be loaded.
    pBuffer->SetFull(TFALSE);
    return TFALSE;
  }
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  if (pEvents && !pEvents->Load(pBuffer))
  {
    TUtil::Log(TUtil::LogType_Warning, "AHackedQuickSave: the saved interaction events are damaged; the rest of the profile's record is not read\n");
    pBuffer->SetFull(TFALSE);
    return TFALSE;
  }
  AInventoryGroupComponent* pInventory = GetPlayerInventory();
  if (pInventory) pInventory->LoadState(pBuffer);

  if (pInventory)
  {
    static const TPString8 s_oHand("Hand");
    static const TPString8 s_oEquip("Equip");
    static const TPString8 s_oHoneycomb("honeycomb");
    static const TPString8 s_oRoyalJelly("royaljelly");
    AInventoryComponent* pHand = pInventory->GetGroup(s_oHand);
    AInventoryComponent* pEquip = pInventory->GetGroup(s_oEquip);
    if (iHoneycombs > 0)
    {
      // The hand is emptied before the honeycombs arrive, and then one of them is put there. With
      // 3 carried, 3 are added and 1 is transferred to the hand.
      MoveAllToUseGroup(pInventory, pHand, -1);
      pInventory->AddItemByName(s_oHoneycomb, iHoneycombs);
      pInventory->TransferByName(s_oHoneycomb, pHand, 1);
      if (bRoyalJelly) pInventory->AddItemByName(s_oRoyalJelly, 1);
    }
    // This runs with or without honeycombs. From each equipped stack one item moves to its use
    // category, from each stack in the hand the whole count.
    MoveAllToUseGroup(pInventory, pEquip, 1);
    MoveAllToUseGroup(pInventory, pHand, -1);
  }

  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) pPersist->Load(pBuffer);
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->LoadPersistentLatches(*pBuffer);
  pBuffer->SetFull(TFALSE);
  WarnIfOverrun(pBuffer, "saved profile");
  return TTRUE;
}

// The player's unit

TBOOL AHackedQuickSave::SavePlayerUnit()
{
  // Without a player unit nothing is written and the save still counts as done.
  AUnit* pUnit = HackedQuickSaveGetHumanPlayerUnit();
  if (!pUnit) return TTRUE;
  Buffer* pBuffer = GetCurrentBuffer();
  // The type name goes first so that LoadPlayerUnit can compare it before any steering or
  // component state is applied. A unit without a type writes a default TPString8, and the load
  // compares against the same.
  pBuffer->WritePString(pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName() : TPString8());
  ASteer* pSteer = pUnit->GetSteer();
  if (pSteer) pSteer->SaveState(pBuffer);
  // LoadPlayerUnit repeats this list of names. Both must keep the same classes in the same order,
  // since a component's state carries no name of its own here.
  for (const char* szClass : {"AUnitProfileComponent", "AUnitGameEventComponent", "AInteractionComponent"})
    if (AUnitComponent* pComponent = FindComponentByClassName(pUnit, szClass)) pComponent->SaveState(pBuffer);

  if (AGameMode::IsMainGameLoaded() && pSteer)
  {
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    ASimPersistData* pPersist = ASimPersistData::GetSingleton();
    // The section index is handed to the ASimPersistData object and not written to the current
    // buffer.
    if (pTerrain && pPersist) pPersist->SetPlayerSectionIndex(pTerrain->GetSectionIndexAtPoint(pSteer->GetPositionRef(), TTRUE));
  }
  return TTRUE;
}

TBOOL AHackedQuickSave::LoadPlayerUnit()
{
  AUnit* pUnit = HackedQuickSaveGetHumanPlayerUnit();
  if (!pUnit) return TTRUE;
  Buffer* pBuffer = GetCurrentBuffer();
  const TPString8 oTypeName = pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName() : TPString8();
  // Also false when the name runs past the buffer's end. The unit has not been changed at this
  // point, and the caller has to stop reading the record.
  if (!pBuffer->ReadPStringEquals(oTypeName)) return TFALSE;
  if (ASteer* pSteer = pUnit->GetSteer()) pSteer->LoadState(pBuffer);
  for (const char* szClass : {"AUnitProfileComponent", "AUnitGameEventComponent", "AInteractionComponent"})
    if (AUnitComponent* pComponent = FindComponentByClassName(pUnit, szClass)) pComponent->LoadState(pBuffer);
  return TTRUE;
}

// The world

TBOOL AHackedQuickSave::SaveWorld()
{
  for (TINT32 i = 0; i < 3; i++) m_apBuffers[i]->Clear();
  SaveDayState();
  // SavePlayerUnit writes to the current buffer, so buffer 0 has to be selected before it runs.
  // SaveProfileState switches to its own buffer and returns to this one.
  m_iCurrentBuffer = BUFFER_WORLD;
  SaveProfileState();

  Buffer* pBuffer = m_apBuffers[BUFFER_WORLD];
  pBuffer->SetCursor(0);
  // LoadWorld reads in this same order: treasure, regrowth, player, animals, replay, gates.
  if (ATreasureManager* pTreasure = ATreasureManager::GetSingleton()) pTreasure->Save(pBuffer);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->Save(pBuffer);
  SavePlayerUnit();
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->SaveUnits(pBuffer);
  AReplayService::Get().Save(*this, BUFFER_WORLD);
  if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->Save(pBuffer);
  pBuffer->SetFull(TTRUE);
  WarnIfOverrun(pBuffer, "world's state");
  m_iCurrentBuffer = BUFFER_WORLD;
  return TTRUE;
}

TBOOL AHackedQuickSave::LoadWorld()
{
  // One full buffer among the three is enough to go on; with none there is nothing to restore,
  // which counts as success.
  if (!m_apBuffers[0]->IsFull() && !m_apBuffers[1]->IsFull() && !m_apBuffers[2]->IsFull()) return TTRUE;
  // A save leaves each cursor at the end of its record, so reading has to start with a rewind. The
  // day's buffer is only rewound here; LoadDayState is what reads it.
  for (TINT32 i = 0; i < 3; i++) m_apBuffers[i]->SetCursor(0);
  m_iCurrentBuffer = BUFFER_WORLD;
  // The result is ignored: a damaged profile record is in another buffer and does not keep the
  // world's record from being read.
  LoadProfileState();

  Buffer* pBuffer = m_apBuffers[BUFFER_WORLD];
  if (ATreasureManager* pTreasure = ATreasureManager::GetSingleton()) pTreasure->Load(pBuffer);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->Load(pBuffer);
  // What follows a player of another type is not the player's record: the
  // rest of the world's record is left.
  if (LoadPlayerUnit())
  {
    if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->LoadUnits(pBuffer);
    AReplayService::Get().Load(*this, BUFFER_WORLD);
    if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->Load(pBuffer);
  }
  else
  {
    TUtil::Log(TUtil::LogType_Warning, "AHackedQuickSave: the saved player is of another unit type; the rest of the world is not loaded\n");
  }
  // Cleared even when the player's type did not match, so the part that was skipped is not tried
  // again.
  pBuffer->SetFull(TFALSE);
  WarnIfOverrun(pBuffer, "saved world");
  return TTRUE;
}

// Barn regrowth

TBOOL AHackedQuickSave::SaveRegrowth(TBOOL a_bVariant)
{
  // The buffer is addressed directly, so the current index stays as it is and the world's buffers
  // are not touched.
  Buffer* pBuffer = m_apBuffers[a_bVariant ? BUFFER_REGROWTH_VARIANT : BUFFER_REGROWTH];
  pBuffer->SetCursor(0);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->Save(pBuffer);
  pBuffer->SetFull(TTRUE);
  return TFALSE;
}

TBOOL AHackedQuickSave::LoadRegrowth(TBOOL a_bVariant)
{
  Buffer* pBuffer = m_apBuffers[a_bVariant ? BUFFER_REGROWTH_VARIANT : BUFFER_REGROWTH];
  // The mark is cleared after a load, so a second call without a new save in between reads
  // nothing.
  if (!pBuffer->IsFull()) return TFALSE;
  pBuffer->SetCursor(0);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->Load(pBuffer);
  pBuffer->SetFull(TFALSE);
  return TFALSE;
}
