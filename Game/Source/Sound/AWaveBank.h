// A wave bank: one sound container and the description of its waves (flags,
// frequency, length). Sample banks load as one FMOD module, stream banks as
// one FMOD stream; loads are counted and the last unload frees the handle.
// Every bank registers itself by name in ASoundManager::ms_WaveBanks.
#pragma once

#include "Vorlen/TString8.h"

class PBProperties;
struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

class AWaveBank
{
public:
  struct Wave
  {
    Vorlen::TINT32 iFlags = 0;  // 1: 2D, 2: 3D, 12: the samples are loaded
    Vorlen::TINT32 iFrequency = 22050;
    Vorlen::TFLOAT fLength = 0.0f;
    void* pHandle = TNULL;  // FSOUND_SAMPLE (sample bank) or FSOUND_STREAM
    Vorlen::TINT32 iSubIndex = -1;
  };

  AWaveBank(const Vorlen::TString8& a_rName, const Vorlen::TString8& a_rPath, Vorlen::TBOOL a_bStream);
  virtual ~AWaveBank();
  AWaveBank(const AWaveBank&) = delete;
  AWaveBank& operator=(const AWaveBank&) = delete;

  virtual Vorlen::TBOOL IsReady() = 0;
  // 0 on success, -1 when the file is missing or does not open.
  virtual Vorlen::TINT32 Load(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iBufferSize) = 0;
  virtual Vorlen::TINT32 Unload() = 0;
  virtual void* LoadWave(Vorlen::TINT32 a_iWaveIndex, Vorlen::TINT32 a_iArg);
  virtual void UnloadWave(Vorlen::TINT32 a_iWaveIndex) {}

  // Builds the wave array from the bank's description (its W... blocks).
  void ParseWaves(const PBProperties* a_pBankProperties, Vorlen::TUINT32 a_uiFlags);

  // Accessors; an index outside the waves is asserted and answers the empty
  // value (null, 0, -1).
  Wave* GetWave(Vorlen::TINT32 a_iWaveIndex);
  void* GetWaveHandle(Vorlen::TINT32 a_iWaveIndex);
  Vorlen::TFLOAT GetWaveLength(Vorlen::TINT32 a_iWaveIndex);
  Vorlen::TINT32 GetWaveSubIndex(Vorlen::TINT32 a_iWaveIndex);
  Vorlen::TINT32 GetWaveFrequency(Vorlen::TINT32 a_iWaveIndex);
  void* AcquireWaveHandle(Vorlen::TINT32 a_iWaveIndex, Vorlen::TINT32 a_iArg);
  // The handle as the kind of bank holds it: a sample of a sample bank, the
  // stream of a stream bank; null asked of the other kind, whatever the
  // sound data claims.
  FSOUND_SAMPLE* GetWaveSample(Vorlen::TINT32 a_iWaveIndex) { return m_bStream ? TNULL : static_cast<FSOUND_SAMPLE*>(GetWaveHandle(a_iWaveIndex)); }
  FSOUND_STREAM* GetWaveStream(Vorlen::TINT32 a_iWaveIndex) { return m_bStream ? static_cast<FSOUND_STREAM*>(GetWaveHandle(a_iWaveIndex)) : TNULL; }
  FSOUND_STREAM* AcquireWaveStream(Vorlen::TINT32 a_iWaveIndex)
  {
    return m_bStream ? static_cast<FSOUND_STREAM*>(AcquireWaveHandle(a_iWaveIndex, 0)) : TNULL;
  }
  void SetWave2D(Vorlen::TINT32 a_iWaveIndex);
  void SetWave3D(Vorlen::TINT32 a_iWaveIndex);

  Vorlen::TINT32 GetNumWaves() const { return m_iNumWaves; }
  Vorlen::TINT32 GetRefCount() const { return m_iRefCount; }
  const Vorlen::TString8& GetName() const { return m_strName; }
  const Vorlen::TString8& GetPath() const { return m_strPath; }
  Vorlen::TBOOL IsStream() const { return m_bStream; }
  void* GetHandle() const { return m_pHandle; }

protected:
  // The native file of "Data/Sound/FSB/" + folder + path + ".fsb"; false
  // (asserted) when it is missing.
  Vorlen::TBOOL FindFile(const char* a_szFolder, Vorlen::TString8& a_rNative, Vorlen::TINT32& a_rOffset, Vorlen::TINT32& a_rLength) const;
  // Clears the loaded marks of every wave.
  void ResetWaves();
  // The reference guard of Load: a loaded bank only counts.
  Vorlen::TBOOL CountLoad();

  Vorlen::TINT32 m_iNumWaves;
  Vorlen::TINT32 m_iRefCount;
  Vorlen::TString8 m_strName;
  Vorlen::TString8 m_strPath;
  Vorlen::TBOOL m_bStream;
  Wave* m_pWaves;
  void* m_pHandle;
};

class AWaveBankFMODFSB : public AWaveBank
{
public:
  AWaveBankFMODFSB(const Vorlen::TString8& a_rName, const Vorlen::TString8& a_rPath) : AWaveBank(a_rName, a_rPath, TFALSE) {}

  Vorlen::TBOOL IsReady() override;
  // Bit 0 of the flags: the voice folder of the current language.
  Vorlen::TINT32 Load(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iBufferSize) override;
  Vorlen::TINT32 Unload() override;
};

class AWaveBankFMODFSBStream : public AWaveBank
{
public:
  AWaveBankFMODFSBStream(const Vorlen::TString8& a_rName, const Vorlen::TString8& a_rPath) : AWaveBank(a_rName, a_rPath, TTRUE) {}

  Vorlen::TBOOL IsReady() override;
  Vorlen::TINT32 Load(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iBufferSize) override;
  Vorlen::TINT32 Unload() override;
};
