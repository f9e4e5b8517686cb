// A job that reads a material library's resource file on the loader thread,
// then, on the main thread, builds the library in the given memory block and
// registers its textures with the material-library manager.
#pragma once

#include "Assets/AKVZLoaderJob.h"
#include "Core/TMemory.h"
#include "Core/TPtr32.h"
#include "Vorlen/TString8.h"

class AMaterialLibrary;

class AMatLibLoaderJob : public AKVZLoaderJob
{
public:
  AMatLibLoaderJob() : m_pKVZ(TNULL), m_pLibrary(TNULL), m_ppOutLibrary(TNULL), m_pOutSlot(TNULL), m_pMemBlock(TNULL) {}

  // a_ppOutLibrary (may be null) receives the library when it is built.
  void Init(const char* a_szFileName, Vorlen::TKVZ* a_pKVZ, AMaterialLibrary** a_ppOutLibrary, Vorlen::TMemory::MemBlock* a_pMemBlock);
  // The same with a 32-bit slot of data read in place.
  void Init(const char* a_szFileName, Vorlen::TKVZ* a_pKVZ, Vorlen::TPtr32<AMaterialLibrary>* a_pOutSlot, Vorlen::TMemory::MemBlock* a_pMemBlock);

  void BeginJob() override;
  // Once read: the library is made from the file (null when the file or its
  // table is missing) and its textures are registered.
  Vorlen::TBOOL RunJob() override;
  Vorlen::TBOOL CancelJob() override { return TTRUE; }

  AMaterialLibrary* GetLibrary() const { return m_pLibrary; }

private:
  Vorlen::TString8 m_oFileName;
  Vorlen::TKVZ* m_pKVZ;
  AMaterialLibrary* m_pLibrary;
  AMaterialLibrary** m_ppOutLibrary;
  Vorlen::TPtr32<AMaterialLibrary>* m_pOutSlot;
  Vorlen::TMemory::MemBlock* m_pMemBlock;
};
