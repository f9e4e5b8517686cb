/*
 * Turns plain descriptions of effects into the bytes of KVZ files. Each public writer opens its
 * sections, appends the fields one after another, marks the start of a section with a symbol and
 * returns what KVZWriter::Write makes of it. The records carry no tags or lengths, so the order of
 * the Put calls is the format itself. Counts go out ahead of their records, and a caller may
 * replace them without changing the records that follow.
 */
#include "Fixtures/ParticleWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

namespace {

// A name in a field of 32 bytes (cut to 31 characters).
void PutParticleName(ByteBuffer& a_rData, const std::string& a_rName)
{
  // The zero fill pads short names and supplies the terminator, which std::string::copy doesn't
  // add: "smoke" becomes 5 characters and 27 zeros.
  char acName[32] = {};
  a_rName.copy(acName, sizeof(acName) - 1);
  a_rData.PutBytes(acName, sizeof(acName));
}

// Sixteen values of 4 bytes, 64 bytes in all; a field added or moved here shifts what follows it.
void PutParticleEmitter(ByteBuffer& a_rData, const ParticleEmitterDesc& a_rEmitter)
{
  a_rData.Put(a_rEmitter.iKind);
  a_rData.Put(a_rEmitter.iMotion);
  for (float fValue : {a_rEmitter.fRate, a_rEmitter.fLife, a_rEmitter.fSpeed, a_rEmitter.fSpread, a_rEmitter.fGravity, a_rEmitter.fSizeStart,
                       a_rEmitter.fSizeEnd})
    a_rData.Put(fValue);
  a_rData.Put(a_rEmitter.uiColour);
  a_rData.Put(a_rEmitter.fDuration);
  for (float fValue : a_rEmitter.afOffset) a_rData.Put(fValue);
  a_rData.Put(a_rEmitter.fJitter);
  a_rData.Put(a_rEmitter.iRepeat);
}

// Two gradients of 16 floats, six vectors of 4, six single floats and two integers: 64 values, 256
// bytes.
void PutGameTimeLook(ByteBuffer& a_rData, const GameTimeLookDesc& a_rLook)
{
  for (float fValue : a_rLook.afSkyGradient) a_rData.Put(fValue);
  for (float fValue : a_rLook.afSkyClouds) a_rData.Put(fValue);
  // In the list the arrays decay to pointers and lose their length, so the 4 of the inner loop has
  // to match their declarations.
  for (const float* pVector : {a_rLook.afFogColour, a_rLook.afAmbientColour, a_rLook.afShadowColour, a_rLook.afUnitAmbient, a_rLook.afLightColour,
                               a_rLook.afSkyTint})
    for (int i = 0; i < 4; i++) a_rData.Put(pVector[i]);
  for (float fValue : {a_rLook.fFogStart, a_rLook.fFogEnd, a_rLook.fSkyValue, a_rLook.fStarsOpacity, a_rLook.fBlendTime, a_rLook.fRainIntensity})
    a_rData.Put(fValue);
  a_rData.Put(a_rLook.iSkyIndex);
  a_rData.Put(a_rLook.iUnused);
}

}  // namespace

std::vector<uint8_t> WriteParticleLibrary(const ParticleLibraryDesc& a_rDesc)
{
  KVZWriter oWriter;
  KVZWriter::Section& rHeader = oWriter.AddSection();
  rHeader.PutBytes(a_rDesc.auiHeader, sizeof(a_rDesc.auiHeader));
  oWriter.AddSymbol("Header", rHeader, 0);

  KVZWriter::Section& rMaterials = oWriter.AddSection();
  // A count given by the caller changes this number alone: 5 with one material in the list still
  // writes one record.
  rMaterials.Put<int32_t>(a_rDesc.iNumMaterials < 0 ? int32_t(a_rDesc.aMaterials.size()) : a_rDesc.iNumMaterials);
  for (const ParticleMaterialDesc& rMaterial : a_rDesc.aMaterials)
  {
    PutParticleName(rMaterials, rMaterial.oTexture);
    rMaterials.Put(rMaterial.iBlend);
  }
  oWriter.AddSymbol("MaterialManager", rMaterials, 0);

  KVZWriter::Section& rModels = oWriter.AddSection();
  // The emitters of all types share one table behind the type records, which refer to it by index.
  std::vector<ParticleEmitterDesc> aEmitters;
  rModels.Put<int32_t>(a_rDesc.iNumTypes < 0 ? int32_t(a_rDesc.aTypes.size()) : a_rDesc.iNumTypes);
  // Holds the place of the emitter total, which is known only after the loop; the offset is kept
  // for patching it.
  const uint32_t uiEmitterCount = rModels.Put<int32_t>(0);
  for (const ParticleTypeDesc& rType : a_rDesc.aTypes)
  {
    PutParticleName(rModels, rType.oName);
    rModels.Put(rType.iKind);
    rModels.Put(rType.iMaterial);
    // The length of the list before this type's emitters join it is the index of its first one:
    // types with 2 and 3 emitters get 0 and 2. The insert below must therefore stay after this
    // line.
    rModels.Put<int32_t>(rType.iFirstEmitter >= 0 ? rType.iFirstEmitter : int32_t(aEmitters.size()));
    rModels.Put<int32_t>(rType.iNumEmitters >= 0 ? rType.iNumEmitters : int32_t(rType.aEmitters.size()));
    rModels.Put(rType.fSize);
    rModels.Put<int32_t>(0);
    aEmitters.insert(aEmitters.end(), rType.aEmitters.begin(), rType.aEmitters.end());
  }
  rModels.Set<int32_t>(uiEmitterCount, int32_t(aEmitters.size()));
  for (const ParticleEmitterDesc& rEmitter : aEmitters) PutParticleEmitter(rModels, rEmitter);
  oWriter.AddSymbol("ModelManager", rModels, 0);
  return oWriter.Write(false);
}

std::vector<uint8_t> WriteParticleLocators(const std::vector<ParticleLocatorDesc>& a_rLocators, int32_t a_iCount)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  rMain.Put<int32_t>(a_iCount < 0 ? int32_t(a_rLocators.size()) : a_iCount);
  for (const ParticleLocatorDesc& rLocator : a_rLocators)
  {
    PutParticleName(rMain, rLocator.oEffect);
    for (float fValue : rLocator.afPosition) rMain.Put(fValue);
    for (float fValue : rLocator.afDirection) rMain.Put(fValue);
    rMain.Put(rLocator.fScale);
    rMain.Put(rLocator.uiFlags);
  }
  oWriter.AddSymbol("Main", rMain, 0);
  return oWriter.Write(false);
}

std::vector<uint8_t> WriteMilkParticles(const MilkParticleDesc& a_rDesc)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  rMain.Put(a_rDesc.iMaxParticles);
  for (float fValue : {a_rDesc.fEmissionRate, a_rDesc.fSpeedVariance, a_rDesc.fSideSpread, a_rDesc.fVerticalSpread, a_rDesc.fGravity, a_rDesc.fLife,
                       a_rDesc.fSize})
    rMain.Put(fValue);
  rMain.Put(a_rDesc.uiColour);
  PutParticleName(rMain, a_rDesc.oTexture);
  oWriter.AddSymbol("Main", rMain, 0);
  return oWriter.Write(false);
}

std::vector<uint8_t> WriteGameTimeFX(const std::vector<std::vector<GameTimeLookDesc>>& a_rTable, const std::vector<GameTimeNamedLookDesc>& a_rNamed,
                                     int32_t a_iNumRows, int32_t a_iNumColumns, int32_t a_iNumNamed)
{
  KVZWriter oWriter;
  KVZWriter::Section& rMain = oWriter.AddSection();
  rMain.Put<int32_t>(a_iNumRows < 0 ? int32_t(a_rTable.size()) : a_iNumRows);
  // The width comes from the first row alone, and an empty table gives 0.
  rMain.Put<int32_t>(a_iNumColumns < 0 ? (a_rTable.empty() ? 0 : int32_t(a_rTable[0].size())) : a_iNumColumns);
  rMain.Put<int32_t>(a_iNumNamed < 0 ? int32_t(a_rNamed.size()) : a_iNumNamed);
  rMain.Put<int32_t>(0);
  // Looks follow each other without row marks, so look c of row r is number r * columns + c only
  // while the rows are equally long.
  for (const std::vector<GameTimeLookDesc>& rRow : a_rTable)
    for (const GameTimeLookDesc& rLook : rRow) PutGameTimeLook(rMain, rLook);
  for (const GameTimeNamedLookDesc& rNamed : a_rNamed)
  {
    PutParticleName(rMain, rNamed.oName);
    PutGameTimeLook(rMain, rNamed.oLook);
  }
  oWriter.AddSymbol("Main", rMain, 0);
  return oWriter.Write(false);
}

}  // namespace fixtures
