/*
 * Loads a resource file into memory from a replaceable allocator and looks up its sections and
 * symbols. Load opens the container and ProcessForm hands each hunk to its reader: the header
 * allocates the sections, SECT or SECC fills them, RELC turns stored offsets into addresses, and
 * SYMB brings the names. The header has to precede section data and relocations, but the symbol
 * table may come anywhere, so CheckSymbols compares it with the sections at the end. The file is
 * closed when Load returns; the memory stays until Close.
 */
#include "File/TKVZ.h"

#include <cstring>

#include "Core/TMemory.h"
#include "File/TCompress.h"
#include "File/TFile.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

// Each TKVZ takes this value over when it is constructed, so a later change does not reach
// existing objects.
void* TKVZ::s_pDefAllocatorUserData = TNULL;

namespace {

constexpr TUINT32 kTagKVZF = TFourCC("KVZF");
constexpr TUINT32 kTagHEAD = TFourCC("HEAD");
constexpr TUINT32 kTagHDRX = TFourCC("HDRX");
constexpr TUINT32 kTagSECT = TFourCC("SECT");
constexpr TUINT32 kTagSECC = TFourCC("SECC");
constexpr TUINT32 kTagRELC = TFourCC("RELC");
constexpr TUINT32 kTagSYMB = TFourCC("SYMB");

// An entry of the older "HEAD" header: the first 12 bytes of a SecInfo.
constexpr TUINT32 kHeadEntrySize = 12;

// The requested alignment is not looked at: TMemalign gets 128 for every block.
void* DefaultAllocate(TUINT8, TUINT32 a_uiSize, TINT16, TUINT32, void*)
{
  return TMemalign(a_uiSize, 128);
}

void DefaultFree(TUINT8, void* a_pBlock, TINT16, TUINT32, void*)
{
  TFree(a_pBlock);
}

}  // namespace

TKVZ::TKVZ()
    : m_uiLoadFlags(0), m_pHeader(TNULL), m_pSymbolTable(TNULL), m_pfnAllocator(DefaultAllocate), m_pfnDeallocator(DefaultFree),
      m_pAllocatorUserData(s_pDefAllocatorUserData)
{
}

// Blocks are released through whichever deallocator is set at that moment, so change the functions
// only while nothing is loaded.
void TKVZ::SetMemoryFunctions(t_MemAllocator a_pfnAllocator, t_MemDeallocator a_pfnDeallocator, void* a_pUserData)
{
  m_pfnAllocator = a_pfnAllocator;
  m_pfnDeallocator = a_pfnDeallocator;
  m_pAllocatorUserData = a_pUserData;
}

TUINT8 TKVZ::Load(const TString8& a_rFileName, TUINT32 a_uiFlags)
{
  if (m_pHeader || m_pSymbolTable) Close();
  const char* szFileName = a_rFileName.GetString();

  const TUINT32 uiOpen = TJWFI::Open(a_rFileName);
  if (uiOpen != RESULT_OK)
  {
    // Open can fail after it has taken the file, so the file is destroyed here too.
    TJWFI::Close(TTRUE);
    TUtil::Log(TUtil::LogType_Error, "TKVZ::Load - %s: cannot be opened as a container (%u)\n", szFileName, uiOpen);
    return LOAD_OPENFAILED;
  }
  if (GetFormType() != kTagKVZF)
  {
    TJWFI::Close(TTRUE);
    TUtil::Log(TUtil::LogType_Error, "TKVZ::Load - %s: not a resource file\n", szFileName);
    return LOAD_NOTKVZ;
  }

  m_uiLoadFlags = a_uiFlags;
  // Cleared for each load, because ProcessForm relies on it to tell whether this file brought
  // section data.
  m_bSectionsFilled = TFALSE;
  const TBOOL bLoaded = ProcessForm(szFileName);
  TJWFI::Close(TTRUE);
  if (!bLoaded)
  {
    // Only the symbol table is released here. The header and the sections allocated so far stay
    // until Close, which the next Load calls when it finds a header.
    DeleteSymbolTable();
    return LOAD_FAILED;
  }
  return LOAD_OK;
}

TBOOL TKVZ::Fail(const char* a_szFileName, const char* a_szReason)
{
  TUtil::Log(TUtil::LogType_Error, "TKVZ::Load - %s: %s\n", a_szFileName, a_szReason);
  return TFALSE;
}

TBOOL TKVZ::ProcessForm(const char* a_szFileName)
{
  // Counted in 64 bits: a corrupt form size must not wrap.
  TINT64 iRemaining = TINT64(m_CurrentHunk.m_uiSize) - 4;
  // Open has already entered the top-level form. Neither the current hunk nor the position has
  // changed since, so this adds a second entry with the same span, which the PopForm below
  // removes.
  PushForm();
  while (iRemaining >= 1)
  {
    if (ReadHunk() != RESULT_OK) return Fail(a_szFileName, "a hunk header could not be read");
    const TUINT64 uiSize = m_CurrentHunk.m_uiSize;
    // The test uses the bare size because the last hunk may lack its padding, while the
    // subtraction uses the padded one. With 21 bytes left and a size of 13, the hunk passes and
    // iRemaining becomes -3, which ends the loop.
    if (uiSize + 8 > TUINT64(iRemaining)) return Fail(a_szFileName, "a hunk passes the end of the form");
    iRemaining -= TINT64(((uiSize + 3) & ~TUINT64(3)) + 8);

    TBOOL bOk;
    // On success each case leaves the file at the next hunk header, either through SkipHunk or by
    // reading the hunk whole with its padding.
    switch (m_CurrentHunk.m_uiTag)
    {
    case kTagHEAD: bOk = ReadHEAD(a_szFileName); break;
    case kTagHDRX: bOk = ReadHDRX(a_szFileName); break;
    case kTagSECT: bOk = ReadSECT(a_szFileName); break;
    case kTagSECC: bOk = ReadSECC(a_szFileName); break;
    case kTagRELC: bOk = ReadRELC(a_szFileName); break;
    case kTagSYMB: bOk = ReadSYMB(a_szFileName); break;
    default:
      // Unknown hunks, nested forms included, are passed over.
      bOk = SkipHunk() == RESULT_OK || Fail(a_szFileName, "the file ends inside a hunk");
      break;
    }
    if (!bOk) return TFALSE;
  }
  PopForm();

  // Tested before CheckSymbols, which uses the header without a test of its own.
  if (!m_pHeader) return Fail(a_szFileName, "the file has no header");
  if (!m_bSectionsFilled)
  {
    // Sections never filled would hand out whatever their memory held.
    const SecInfo* pInfos = GetSectionInfoList();
    // A file without section data is accepted when every section is empty.
    for (TINT32 i = 0; i < m_pHeader->m_i32SectionCount; i++)
      if (pInfos[i].m_uiSize != 0) return Fail(a_szFileName, "the file holds no section data");
  }
  return CheckSymbols(a_szFileName);
}

TBOOL TKVZ::AllocateSection(TINT32 a_iIndex, TINT16 a_iAlignment, TUINT32 a_uiUserValue, const char* a_szFileName)
{
  SecInfo& rInfo = GetSectionInfoList()[a_iIndex];
  void* pMemory = m_pfnAllocator(MEMORY_SECTION, rInfo.m_uiSize, a_iAlignment, a_uiUserValue, m_pAllocatorUserData);
  // m_pData keeps only 32 bits of the address. A block beyond that is given back at once, and the
  // entry's pointer stays null, so Close does not free it again.
  if (reinterpret_cast<uintptr_t>(pMemory) > 0xFFFFFFFFu)
  {
    m_pfnDeallocator(MEMORY_SECTION, pMemory, 0, a_uiUserValue, m_pAllocatorUserData);
    return Fail(a_szFileName, "section memory lies above 4 GiB");
  }
  rInfo.m_pData = static_cast<TUINT8*>(pMemory);
  // An allocator may return null for an empty section; such a section simply has no memory.
  if (!pMemory && rInfo.m_uiSize != 0) return Fail(a_szFileName, "no memory for a section");
  return TTRUE;
}

TBOOL TKVZ::ReadHEAD(const char* a_szFileName)
{
  if (m_pHeader) return Fail(a_szFileName, "a second header");
  const TUINT32 uiHunkSize = m_CurrentHunk.m_uiSize;
  if (uiHunkSize < 4) return Fail(a_szFileName, "the header is too short");
  // The hunk holds a 4-byte count and 12 bytes per section, so 40 bytes give (40 - 4) / 12 = 3
  // sections.
  const TINT32 numsections = TINT32((uiHunkSize - 4) / kHeadEntrySize);
  // In memory the entries take the 16-byte form that HDRX stores, so the rest of the class handles
  // one layout: 3 sections need 8 + 48 = 56 bytes.
  const TUINT64 uiHeaderSize = 8 + 16 * TUINT64(numsections);
  if (uiHeaderSize > 0xFFFFFFFFu) return Fail(a_szFileName, "the header is too large");

  m_pHeader = static_cast<Header*>(m_pfnAllocator(MEMORY_HEADER, TUINT32(uiHeaderSize), 0, 0, m_pAllocatorUserData));
  if (!m_pHeader) return Fail(a_szFileName, "no memory for the header");
  // Close may run after a failure halfway through the entries; zeroed memory gives those not yet
  // read a null pointer.
  memset(m_pHeader, 0, size_t(uiHeaderSize));

  TUINT32 uiStored = 0;
  if (ReadRaw(&uiStored, 4) != 4) return Fail(a_szFileName, "the header is cut off");
  m_pHeader->m_i32SectionCount = TINT32(uiStored);
  TASSERT_MSG(m_pHeader->m_i32SectionCount == numsections, "HEAD section has wrong num of sections");
  // Compared unsigned, so a negative count is refused as a very large one.
  if (uiStored > TUINT32(numsections))
  {
    // Only the entries that fit are ever kept.
    m_pHeader->m_i32SectionCount = 0;
    return Fail(a_szFileName, "the header counts more sections than it holds");
  }

  SecInfo* pInfos = GetSectionInfoList();
  for (TUINT32 i = 0; i < uiStored; i++)
  {
    SecInfo& rInfo = pInfos[i];
    if (ReadRaw(&rInfo, kHeadEntrySize) != kHeadEntrySize)
    {
      // Bytes from the file may have landed in the pointer, and Close would pass them to the
      // deallocator.
      rInfo.m_pData.SetRaw(0);
      return Fail(a_szFileName, "the header is cut off");
    }
    rInfo.m_pData.SetRaw(0);
    rInfo.m_uiUserValue = 0;
    // This header passes alignment 0 and user value 0 to the allocator, whereas ReadHDRX passes
    // the entry's own values.
    if (!AllocateSection(TINT32(i), 0, 0, a_szFileName)) return TFALSE;
    if (rInfo.m_iAlignment == 0) rInfo.m_iAlignment = 16;
  }
  return SkipHunk() == RESULT_OK || Fail(a_szFileName, "the file ends inside the header");
}

TBOOL TKVZ::ReadHDRX(const char* a_szFileName)
{
  if (m_pHeader) return Fail(a_szFileName, "a second header");
  const TUINT32 uiHunkSize = m_CurrentHunk.m_uiSize;
  if (uiHunkSize < sizeof(Header)) return Fail(a_szFileName, "the header is too short");

  // The hunk is kept in memory exactly as stored, so its size is also the size of the block.
  m_pHeader = static_cast<Header*>(m_pfnAllocator(MEMORY_HEADER, uiHunkSize, 0, 0, m_pAllocatorUserData));
  if (!m_pHeader) return Fail(a_szFileName, "no memory for the header");
  if (ReadHunkData(m_pHeader) != RESULT_OK)
  {
    // Close walks as many entries as the count says; 0 keeps it away from entries that were never
    // read properly.
    m_pHeader->m_i32SectionCount = 0;
    return Fail(a_szFileName, "the header is cut off");
  }
  const TINT32 iCount = m_pHeader->m_i32SectionCount;
  // The sign is tested first, since a negative count turned into 64 unsigned bits would break the
  // size sum.
  if (iCount < 0 || GetHeaderSize(0) + 16 * TUINT64(iCount) > uiHunkSize)
  {
    m_pHeader->m_i32SectionCount = 0;
    return Fail(a_szFileName, "the header counts more sections than it holds");
  }

  SecInfo* pInfos = GetSectionInfoList();
  // All stored pointers are cleared before the first allocation. If one fails, Close then finds
  // null in the entries behind it instead of values from the file.
  for (TINT32 i = 0; i < iCount; i++) pInfos[i].m_pData.SetRaw(0);
  for (TINT32 i = 0; i < iCount; i++)
  {
    SecInfo& rInfo = pInfos[i];
    if (rInfo.m_iAlignment == 0) rInfo.m_iAlignment = 16;
    if (!AllocateSection(i, rInfo.m_iAlignment, rInfo.m_uiUserValue, a_szFileName)) return TFALSE;
  }
  return TTRUE;
}

// The sections lie back to back in index order, with no padding between them; only the hunk as a
// whole is padded.
TBOOL TKVZ::ReadSECT(const char* a_szFileName)
{
  if (!m_pHeader) return Fail(a_szFileName, "section data before the header");
  const TINT32 iCount = m_pHeader->m_i32SectionCount;
  SecInfo* pInfos = GetSectionInfoList();

  // Summed in 64 bits: two sections of 0x80000000 bytes would add up to 0 in 32 and pass the test.
  TUINT64 uiTotal = 0;
  for (TINT32 i = 0; i < iCount; i++) uiTotal += pInfos[i].m_uiSize;
  if (uiTotal > m_CurrentHunk.m_uiSize) return Fail(a_szFileName, "the sections do not fit their hunk");

  for (TINT32 i = 0; i < iCount; i++)
  {
    const TUINT32 uiSize = pInfos[i].m_uiSize;
    if (uiSize == 0) continue;
    // The pointer cannot be null here, because AllocateSection refuses a section that has a size
    // but no memory.
    if (ReadRaw(pInfos[i].m_pData.Get(), uiSize) != uiSize) return Fail(a_szFileName, "the section data is cut off");
  }
  m_bSectionsFilled = TTRUE;
  return SkipHunk() == RESULT_OK || Fail(a_szFileName, "the file ends inside the section data");
}

// Each section that has memory takes one compressed stream from the hunk, in index order. The
// section's size is the capacity given to ReadCompressed, so a stream cannot unpack past its
// section unnoticed.
TBOOL TKVZ::ReadSECC(const char* a_szFileName)
{
  if (!m_pHeader) return Fail(a_szFileName, "section data before the header");
  // The flag is a static of TCompress, shared by all loads, so it is set before the first stream
  // header is read.
  TCompress::ms_bIsBigEndian.store(TFALSE, std::memory_order_relaxed);
  const TINT32 iCount = m_pHeader->m_i32SectionCount;
  SecInfo* pInfos = GetSectionInfoList();
  for (TINT32 i = 0; i < iCount; i++)
  {
    TUINT8* pMemory = pInfos[i].m_pData.Get();
    if (!pMemory) continue;
    const TINT32 iResult = ReadCompressed(pMemory, pInfos[i].m_uiSize);
    if (iResult < 0)
    {
      TUtil::Log(TUtil::LogType_Error, "TKVZ::Load - %s: section %d does not decompress (%d)\n", a_szFileName, i, iResult);
      return TFALSE;
    }
    // A stream shorter than its section leaves the rest zero, not stale.
    if (TUINT32(iResult) < pInfos[i].m_uiSize) memset(pMemory + iResult, 0, pInfos[i].m_uiSize - TUINT32(iResult));
  }
  m_bSectionsFilled = TTRUE;
  return SkipHunk() == RESULT_OK || Fail(a_szFileName, "the file ends inside the section data");
}

// Adds section addresses to values already lying in the sections, so in the file this hunk has to
// come after the section data. Each entry adds its base once; a field listed twice would receive
// it twice.
TBOOL TKVZ::ReadRELC(const char* a_szFileName)
{
  if (!m_pHeader) return Fail(a_szFileName, "relocations before the header");
  TUINT32 uiCount = 0;
  if (ReadRaw(&uiCount, 4) != 4) return Fail(a_szFileName, "the relocations are cut off");
  if (4 + 8 * TUINT64(uiCount) > m_CurrentHunk.m_uiSize) return Fail(a_szFileName, "the relocations do not fit their hunk");

  const TINT32 iNumSections = m_pHeader->m_i32SectionCount;
  const SecInfo* pInfos = GetSectionInfoList();
  const TBOOL bTargeted = m_pHeader->m_uiVersion >= VERSION_TARGETED;
  Relocation aBatch[RELOCATION_BATCH];
  static_assert(sizeof(aBatch) == 4096);

  for (TUINT32 uiDone = 0; uiDone < uiCount;)
  {
    // The entries pass through a fixed buffer instead of an allocation. At 8 bytes each it holds
    // 512, so 1300 relocations are read as 512, 512 and 276.
    const TUINT32 uiBatch = uiCount - uiDone < RELOCATION_BATCH ? uiCount - uiDone : RELOCATION_BATCH;
    if (ReadRaw(aBatch, uiBatch * sizeof(Relocation)) != uiBatch * sizeof(Relocation))
      return Fail(a_szFileName, "the relocations are cut off");
    for (TUINT32 i = 0; i < uiBatch; i++)
    {
      const Relocation& rEntry = aBatch[i];
      if (rEntry.m_iSection < 0 || rEntry.m_iSection >= iNumSections) return Fail(a_szFileName, "a relocation names a missing section");
      const SecInfo& rHolder = pInfos[rEntry.m_iSection];
      // The size is tested first so that the subtraction cannot wrap. In a section of 100 bytes
      // the last offset accepted is 96, which leaves room for the 4-byte field.
      if (rHolder.m_uiSize < 4 || rEntry.m_uiOffset > rHolder.m_uiSize - 4) return Fail(a_szFileName, "a relocation lies outside its section");
      const SecInfo* pBase = &rHolder;
      // From VERSION_TARGETED on, the entry names the section its value points into; in earlier
      // versions the value points into the section that holds it.
      if (bTargeted)
      {
        if (rEntry.m_iTarget < 0 || rEntry.m_iTarget >= iNumSections) return Fail(a_szFileName, "a relocation points into a missing section");
        pBase = &pInfos[rEntry.m_iTarget];
      }
      if (!pBase->m_pData) return Fail(a_szFileName, "a relocation points into a section without memory");

      TUINT8* pField = rHolder.m_pData.Get() + rEntry.m_uiOffset;
      TUINT32 uiValue;
      // Copied bytewise because the offset need not be a multiple of 4. The stored value is an
      // offset into the base section: 0x20 with a base at 0x10000000 becomes 0x10000020.
      memcpy(&uiValue, pField, 4);
      uiValue += pBase->m_pData.GetRaw();
      memcpy(pField, &uiValue, 4);
    }
    uiDone += uiBatch;
  }
  return SkipHunk() == RESULT_OK || Fail(a_szFileName, "the file ends inside the relocations");
}

// The table is a 4-byte count, 12 bytes per symbol and then the names. Sections and offsets are
// not checked here because the header may not have been read yet; CheckSymbols does that.
TBOOL TKVZ::ReadSYMB(const char* a_szFileName)
{
  if (m_pSymbolTable) return Fail(a_szFileName, "a second symbol table");
  const TUINT32 uiHunkSize = m_CurrentHunk.m_uiSize;
  if (uiHunkSize < sizeof(SYMB)) return Fail(a_szFileName, "the symbol table is too short");

  m_pSymbolTable = static_cast<SYMB*>(m_pfnAllocator(MEMORY_SYMBOLTABLE, uiHunkSize, 0, 0, m_pAllocatorUserData));
  if (!m_pSymbolTable) return Fail(a_szFileName, "no memory for the symbol table");
  if (ReadHunkData(m_pSymbolTable) != RESULT_OK) return Fail(a_szFileName, "the symbol table is cut off");

  const TUINT32 uiCount = m_pSymbolTable->m_uiCount;
  // With 2 symbols the names start at 4 + 24 = 28. The 64-bit sum keeps a huge count from wrapping
  // past the test below.
  const TUINT64 uiNamesStart = 4 + 12 * TUINT64(uiCount);
  if (uiNamesStart > uiHunkSize) return Fail(a_szFileName, "the symbol table counts more symbols than it holds");

  // Every name must end inside the table.
  const char* pNames = reinterpret_cast<const char*>(m_pSymbolTable) + uiNamesStart;
  const TUINT32 uiNamesSize = TUINT32(uiHunkSize - uiNamesStart);
  const TKVZSymbol* pSymbols = reinterpret_cast<const TKVZSymbol*>(m_pSymbolTable + 1);
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    const TUINT32 uiOffset = pSymbols[i].m_uiNameOffset;
    // The search is limited to the bytes left in the table, so a name without a terminator is
    // refused instead of being read past the block.
    if (uiOffset >= uiNamesSize || !memchr(pNames + uiOffset, 0, uiNamesSize - uiOffset))
      return Fail(a_szFileName, "a symbol name lies outside the symbol table");
  }
  return TTRUE;
}

TBOOL TKVZ::CheckSymbols(const char* a_szFileName)
{
  if (!m_pSymbolTable) return TTRUE;
  const TKVZSymbol* pSymbols = reinterpret_cast<const TKVZSymbol*>(m_pSymbolTable + 1);
  for (TUINT32 i = 0; i < m_pSymbolTable->m_uiCount; i++)
  {
    if (pSymbols[i].m_uiSection >= TUINT32(m_pHeader->m_i32SectionCount)) return Fail(a_szFileName, "a symbol names a missing section");
    // An offset equal to the section's size is accepted: it marks the section's end and has no
    // data behind it.
    if (pSymbols[i].m_uiOffset > GetSectionInfoList()[pSymbols[i].m_uiSection].m_uiSize)
      return Fail(a_szFileName, "a symbol lies outside its section");
  }
  return TTRUE;
}

// Releases the loaded memory, not the file, which Load has closed itself. Sections go first
// because their pointers lie in the header block. Pointers are nulled on the way, so a second call
// does nothing.
void TKVZ::Close()
{
  if (m_pHeader)
  {
    SecInfo* pInfos = GetSectionInfoList();
    for (TINT32 i = 0; i < m_pHeader->m_i32SectionCount; i++)
    {
      // The deallocator gets the same user value that the allocator was given for this section.
      if (pInfos[i].m_pData) m_pfnDeallocator(MEMORY_SECTION, pInfos[i].m_pData.Get(), 0, pInfos[i].m_uiUserValue, m_pAllocatorUserData);
      pInfos[i].m_pData.SetRaw(0);
    }
    m_pfnDeallocator(MEMORY_HEADER, m_pHeader, 0, 0, m_pAllocatorUserData);
    m_pHeader = TNULL;
  }
  DeleteSymbolTable();
}

void TKVZ::DeleteSymbolTable()
{
  if (!m_pSymbolTable) return;
  m_pfnDeallocator(MEMORY_SYMBOLTABLE, m_pSymbolTable, 0, 0, m_pAllocatorUserData);
  m_pSymbolTable = TNULL;
}

// Multiplies by 31 and keeps the low 16 bits: "ab" gives 97 * 31 + 98 = 3105. Characters count as
// signed, so those from 0x80 on subtract. The result must equal the hash stored with a symbol, so
// any change here makes names in existing files unfindable.
TINT16 TKVZ::HashString(const char* a_szText)
{
  TUINT16 uiHash = 0;
  for (const char* p = a_szText; *p; p++) uiHash = TUINT16(uiHash * 31 + TINT8(*p));
  return TINT16(uiHash);
}

TINT32 TKVZ::GetSymbolIndex(const char* a_szName) const
{
  if (!m_pSymbolTable || !a_szName) return -1;
  const TINT16 iHash = HashString(a_szName);
  const TKVZSymbol* pSymbols = reinterpret_cast<const TKVZSymbol*>(m_pSymbolTable + 1);
  // The hash rules out most entries cheaply, and the text comparison settles collisions. Of two
  // symbols with the same name, the first is found.
  for (TUINT32 i = 0; i < m_pSymbolTable->m_uiCount; i++)
    if (pSymbols[i].m_iHash == iHash && T2String8::Compare(GetSymbolName(&pSymbols[i]), a_szName) == 0) return TINT32(i);
  return -1;
}

void* TKVZ::GetSymbolAddress(const char* a_szName) const
{
  const TKVZSymbol* pSymbol = GetSymbol(a_szName);
  return pSymbol ? GetSymbolAddress(*pSymbol) : TNULL;
}

void* TKVZ::GetSymbolAddress(const TKVZSymbol& a_rSymbol) const
{
  TUINT8* pSection = static_cast<TUINT8*>(GetSection(a_rSymbol.m_uiSection));
  // Tested before the offset is added, so a symbol in a section without memory gives null and not
  // a small invalid address.
  return pSection ? pSection + a_rSymbol.m_uiOffset : TNULL;
}

const TKVZ::TKVZSymbol* TKVZ::GetSymbol(TINT32 a_iIndex) const
{
  if (!m_pSymbolTable || a_iIndex < 0 || TUINT32(a_iIndex) >= m_pSymbolTable->m_uiCount) return TNULL;
  // The symbols start directly behind the count, and the pointer leads into the table itself, so
  // it is valid until the table is released.
  return reinterpret_cast<const TKVZSymbol*>(m_pSymbolTable + 1) + a_iIndex;
}

const TKVZ::TKVZSymbol* TKVZ::GetSymbol(const char* a_szName) const
{
  const TINT32 iIndex = GetSymbolIndex(a_szName);
  return iIndex < 0 ? TNULL : GetSymbol(iIndex);
}

const char* TKVZ::GetSymbolName(const TKVZSymbol* a_pSymbol) const
{
  if (!m_pSymbolTable || !a_pSymbol) return TNULL;
  // Name offsets count from the end of the symbol entries. The symbol must belong to this table,
  // since only its own offsets were checked by ReadSYMB.
  return reinterpret_cast<const char*>(m_pSymbolTable) + GetSymbolTableSize(m_pSymbolTable->m_uiCount) + a_pSymbol->m_uiNameOffset;
}

const char* TKVZ::GetSymbolName(TINT32 a_iIndex) const
{
  return GetSymbolName(GetSymbol(a_iIndex));
}

void* TKVZ::GetSection(TINT32 a_iIndex) const
{
  const SecInfo* pInfo = GetSectionInfo(a_iIndex);
  // Null means either an index out of range or a section without memory; GetSectionInfo tells them
  // apart.
  return pInfo ? pInfo->m_pData.Get() : TNULL;
}

TKVZ::SecInfo* TKVZ::GetSectionInfo(TINT32 a_iIndex) const
{
  if (!m_pHeader || a_iIndex < 0 || a_iIndex >= m_pHeader->m_i32SectionCount) return TNULL;
  // The entry lies in the header block, so the pointer is invalid after Close or another Load.
  return GetSectionInfoList() + a_iIndex;
}

}  // namespace Vorlen
