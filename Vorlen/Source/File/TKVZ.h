// Relocatable resource files (".kvz" plain, ".kvc" compressed): a hunked
// container of form type "KVZF" holding memory sections, relocations that
// turn stored offsets into addresses, and named symbols.
//
// Load allocates every section, reads or decompresses its bytes, adds the
// address of a section's memory to each relocated 32-bit field and keeps the
// symbol table; readers then take their data in place:
//
//   TKVZ oFile;
//   if (oFile.Load("Data/Models/barn.kvz", 0) != TKVZ::LOAD_OK) return TFALSE;
//   const ModelHeader* pModel = oFile.CastSymbol<ModelHeader>("Main");
//
// The memory stays valid until Close or destruction. Relocated fields hold
// 32-bit addresses: section memory must lie below 4 GiB (the default
// callbacks take it from the engine heap, which lies below 2 GiB); read such
// fields through TPtr32.
#pragma once

#include "Core/TPtr32.h"
#include "File/TJWFI.h"

namespace Vorlen {

class TKVZ : public TJWFI
{
public:
  enum LoadResult : TUINT8
  {
    LOAD_OK = 0,
    // The file is missing or not a hunked container.
    LOAD_OPENFAILED = 1,
    // The top-level form is not "KVZF".
    LOAD_NOTKVZ = 2,
    // The form could not be read or is inconsistent.
    LOAD_FAILED = 3,
  };

  // What an allocation is for.
  enum MemoryKind : TUINT8
  {
    MEMORY_HEADER = 0,
    MEMORY_SECTION = 1,
    MEMORY_SYMBOLTABLE = 2,
  };

  typedef void* (*t_MemAllocator)(TUINT8 a_uiKind, TUINT32 a_uiSize, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUserData);
  typedef void (*t_MemDeallocator)(TUINT8 a_uiKind, void* a_pBlock, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUserData);

  struct SecInfo
  {
    TUINT16 m_uiUnused;
    // 0 in the file means 16.
    TINT16 m_iAlignment;
    TUINT32 m_uiSize;
    // Filled by the loader.
    TPtr32<TUINT8> m_pData;
    TUINT32 m_uiUserValue;
  };

  // As kept in memory and stored whole in an "HDRX" hunk; m_i32SectionCount
  // SecInfo entries follow.
  struct Header
  {
    TUINT32 m_uiVersion;
    TINT32 m_i32SectionCount;
  };

  struct TKVZSymbol
  {
    TUINT16 m_uiSection;
    // From the first byte behind the entries.
    TUINT16 m_uiNameOffset;
    TUINT16 m_uiUnused;
    TINT16 m_iHash;
    TUINT32 m_uiOffset;
  };

  // The symbol table: m_uiCount TKVZSymbol entries follow, then the names.
  struct SYMB
  {
    TUINT32 m_uiCount;
  };

  struct Relocation
  {
    // The section holding the 32-bit field.
    TINT16 m_iSection;
    // The section it points into (header version 0x10000 and up).
    TINT16 m_iTarget;
    TUINT32 m_uiOffset;
  };

  // Headers of this version and up relocate against the target section.
  static constexpr TUINT32 VERSION_TARGETED = 0x10000;
  static constexpr TUINT32 RELOCATION_BATCH = 512;

  static void* s_pDefAllocatorUserData;

  TKVZ();
  ~TKVZ() { Close(); }

  void SetMemoryFunctions(t_MemAllocator a_pfnAllocator, t_MemDeallocator a_pfnDeallocator, void* a_pUserData);

  // Loads the file (a file still held is closed first). The container file
  // is closed again before returning. After a failure (3) part of the memory
  // may remain until Close; the symbol table never does.
  TUINT8 Load(const TString8& a_rFileName, TUINT32 a_uiFlags);
  void Close();
  void DeleteSymbolTable();

  TINT32 GetSymbolIndex(const char* a_szName) const;
  void* GetSymbolAddress(const char* a_szName) const;
  void* GetSymbolAddress(const TKVZSymbol& a_rSymbol) const;
  const TKVZSymbol* GetSymbol(TINT32 a_iIndex) const;
  const TKVZSymbol* GetSymbol(const char* a_szName) const;
  const char* GetSymbolName(const TKVZSymbol* a_pSymbol) const;
  const char* GetSymbolName(TINT32 a_iIndex) const;
  TUINT32 GetNumSymbols() const { return m_pSymbolTable ? m_pSymbolTable->m_uiCount : 0; }
  SYMB* GetSymbolTable() const { return m_pSymbolTable; }

  template <typename T>
  T* CastSymbol(const char* a_szName) const
  {
    return static_cast<T*>(GetSymbolAddress(a_szName));
  }

  // Null outside the loaded sections.
  void* GetSection(TINT32 a_iIndex) const;
  SecInfo* GetSectionInfo(TINT32 a_iIndex) const;
  SecInfo* GetSectionInfoList() const { return m_pHeader ? reinterpret_cast<SecInfo*>(m_pHeader + 1) : TNULL; }
  TINT32 GetNumSections() const { return m_pHeader ? m_pHeader->m_i32SectionCount : 0; }
  Header* GetHeader() const { return m_pHeader; }
  TUINT32 GetLoadFlags() const { return m_uiLoadFlags; }

  static TUINT32 GetHeaderSize(TUINT32 a_uiCount) { return 8 + 16 * a_uiCount; }
  static TUINT32 GetSymbolTableSize(TUINT32 a_uiCount) { return 4 + 12 * a_uiCount; }
  // h = h * 31 + c over the signed bytes, kept to 16 bits.
  static TINT16 HashString(const char* a_szText);

private:
  TBOOL ProcessForm(const char* a_szFileName);
  TBOOL ReadHEAD(const char* a_szFileName);
  TBOOL ReadHDRX(const char* a_szFileName);
  TBOOL ReadSECT(const char* a_szFileName);
  TBOOL ReadSECC(const char* a_szFileName);
  TBOOL ReadRELC(const char* a_szFileName);
  TBOOL ReadSYMB(const char* a_szFileName);
  TBOOL CheckSymbols(const char* a_szFileName);
  // Allocates section a_iIndex's memory; false when it cannot hold an address
  // of 32 bits or is missing.
  TBOOL AllocateSection(TINT32 a_iIndex, TINT16 a_iAlignment, TUINT32 a_uiUserValue, const char* a_szFileName);
  TBOOL Fail(const char* a_szFileName, const char* a_szReason);

  TUINT32 m_uiLoadFlags;
  Header* m_pHeader;
  SYMB* m_pSymbolTable;
  t_MemAllocator m_pfnAllocator;
  t_MemDeallocator m_pfnDeallocator;
  void* m_pAllocatorUserData;
  // Set once a section-data hunk has filled the sections.
  TBOOL m_bSectionsFilled = TFALSE;
};

static_assert(sizeof(TKVZ::SecInfo) == 16 && offsetof(TKVZ::SecInfo, m_uiSize) == 4 && offsetof(TKVZ::SecInfo, m_pData) == 8 &&
              offsetof(TKVZ::SecInfo, m_uiUserValue) == 12);
static_assert(sizeof(TKVZ::Header) == 8);
static_assert(sizeof(TKVZ::TKVZSymbol) == 12 && offsetof(TKVZ::TKVZSymbol, m_iHash) == 6 && offsetof(TKVZ::TKVZSymbol, m_uiOffset) == 8);
static_assert(sizeof(TKVZ::SYMB) == 4);
static_assert(sizeof(TKVZ::Relocation) == 8 && offsetof(TKVZ::Relocation, m_uiOffset) == 4);

}  // namespace Vorlen
