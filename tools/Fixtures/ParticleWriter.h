// Writes the effects' files: particle libraries ("<name>.kvz": "Header",
// "MaterialManager", "ModelManager"), particle-effect locator lists, milk
// particle data files and the time-of-day file, as the game reads them.
//
//   fixtures::ParticleLibraryDesc oLibrary;
//   oLibrary.aMaterials.push_back({"smoke", 1});
//   fixtures::ParticleTypeDesc oSmoke{"smoke", 0, 0};
//   oSmoke.aEmitters.push_back(fixtures::ParticleEmitterDesc{});   // 10 a second, for ever
//   oLibrary.aTypes.push_back(oSmoke);
//   std::vector<uint8_t> oBytes = fixtures::WriteParticleLibrary(oLibrary);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct ParticleMaterialDesc
{
  std::string oTexture;
  int32_t iBlend = 1;
};

struct ParticleEmitterDesc
{
  int32_t iKind = 0;
  int32_t iMotion = 0;
  float fRate = 10.0f;
  float fLife = 1.0f;
  float fSpeed = 1.0f;
  float fSpread = 0.0f;
  float fGravity = 0.0f;
  float fSizeStart = 0.5f;
  float fSizeEnd = 0.5f;
  uint32_t uiColour = 0xFFFFFFFFu;
  float fDuration = 0.0f;
  float afOffset[3] = {0.0f, 0.0f, 0.0f};
  float fJitter = 0.0f;
  int32_t iRepeat = 0;
};

struct ParticleTypeDesc
{
  std::string oName;
  // 0 emitters, 1 a flat quad.
  int32_t iKind = 0;
  int32_t iMaterial = 0;
  float fSize = 1.0f;
  std::vector<ParticleEmitterDesc> aEmitters;
  // Below 0: the type's own emitters; else this first emitter record and
  // count, as they stand.
  int32_t iFirstEmitter = -1;
  int32_t iNumEmitters = -1;
};

struct ParticleLibraryDesc
{
  uint8_t auiHeader[4] = {1, 0, 0, 3};
  std::vector<ParticleMaterialDesc> aMaterials;
  std::vector<ParticleTypeDesc> aTypes;
  // Below 0: the counts of the lists.
  int32_t iNumMaterials = -1;
  int32_t iNumTypes = -1;
};

std::vector<uint8_t> WriteParticleLibrary(const ParticleLibraryDesc& a_rDesc);

struct ParticleLocatorDesc
{
  std::string oEffect;
  float afPosition[3] = {0.0f, 0.0f, 0.0f};
  float afDirection[3] = {0.0f, -1.0f, 0.0f};
  float fScale = 1.0f;
  uint32_t uiFlags = 0x10;
};

// With a_iCount below 0 the count is the number of locators.
std::vector<uint8_t> WriteParticleLocators(const std::vector<ParticleLocatorDesc>& a_rLocators, int32_t a_iCount = -1);

struct MilkParticleDesc
{
  int32_t iMaxParticles = 64;
  float fEmissionRate = 60.0f;
  float fSpeedVariance = 0.1f;
  float fSideSpread = 0.3f;
  float fVerticalSpread = 0.2f;
  float fGravity = 9.8f;
  float fLife = 1.0f;
  float fSize = 0.1f;
  uint32_t uiColour = 0xFFFFFFFFu;
  std::string oTexture = "milkdrop";
};

std::vector<uint8_t> WriteMilkParticles(const MilkParticleDesc& a_rDesc);

// One look of the time-of-day effects.
struct GameTimeLookDesc
{
  float afSkyGradient[16] = {0.3f, 0.5f, 0.9f, 1.0f, 0.3f, 0.5f, 0.9f, 1.0f, 0.7f, 0.8f, 1.0f, 1.0f, 0.7f, 0.8f, 1.0f, 1.0f};
  float afSkyClouds[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  float afFogColour[4] = {0.56f, 0.65f, 0.75f, 0.0f};
  float afAmbientColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float afShadowColour[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  float afUnitAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float afLightColour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  float afSkyTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float fFogStart = 60.0f;
  float fFogEnd = 160.0f;
  float fSkyValue = 0.0f;
  float fStarsOpacity = 0.0f;
  float fBlendTime = 10.0f;
  float fRainIntensity = 1.0f;
  int32_t iSkyIndex = 0;
  int32_t iUnused = 0;
};

struct GameTimeNamedLookDesc
{
  std::string oName;
  GameTimeLookDesc oLook;
};

// a_rTable: the rows (weathers), each of a_iNumColumns looks (the phases).
// Counts below 0 are the lists' own.
std::vector<uint8_t> WriteGameTimeFX(const std::vector<std::vector<GameTimeLookDesc>>& a_rTable, const std::vector<GameTimeNamedLookDesc>& a_rNamed,
                                     int32_t a_iNumRows = -1, int32_t a_iNumColumns = -1, int32_t a_iNumNamed = -1);

}  // namespace fixtures
