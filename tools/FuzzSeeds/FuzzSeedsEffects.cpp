// Seeds of the effects' readers: particle libraries, locator lists, milk
// particle data and the time-of-day file.
#include "FuzzSeeds/FuzzSeeds.h"

#include "Fixtures/ParticleWriter.h"

namespace fuzzseeds {

// Each function here fills in fixture descriptions, has a fixtures::Write function turn them into
// bytes and returns the results as named seeds. The constant that follows each function passes it
// on under a target name when it is constructed. Well-formed data sits beside variants whose
// header values or counts disagree with the content.
std::vector<Seed> ParticleLibrarySeeds()
{
  fixtures::ParticleLibraryDesc oLibrary;
  oLibrary.aMaterials = {{"dust", 1}, {"spark", 3}};
  fixtures::ParticleTypeDesc oDust{"dustpuff"};
  oDust.aEmitters.push_back(fixtures::ParticleEmitterDesc{1, 1, 8.0f, 0.6f, 1.5f, 0.8f, 2.0f});
  fixtures::ParticleTypeDesc oSmoke{"smoke"};
  oSmoke.aEmitters.push_back(fixtures::ParticleEmitterDesc{0, 2, 6.0f, 2.0f, 0.5f, 0.3f, -1.0f, 0.4f, 1.2f});
  oSmoke.aEmitters.push_back(fixtures::ParticleEmitterDesc{1, 4, 3.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.2f, 0.2f, 0xFF808080u, 0.5f, {0, -1, 0}, 0.2f, 1});
  fixtures::ParticleTypeDesc oShadow{"shadow", 1, 0, 0.8f};
  oLibrary.aTypes = {oDust, oSmoke, oShadow};
  // The variants start as full copies, so changing them leaves oLibrary as it was for the
  // "three_types" seed.
  fixtures::ParticleLibraryDesc oOld = oLibrary;
  oOld.auiHeader[3] = 2;
  fixtures::ParticleLibraryDesc oPast = oLibrary;
  // Claims 7 types while aTypes holds 3, so the count runs four past the real entries.
  oPast.iNumTypes = 7;
  return {{"three_types", fixtures::WriteParticleLibrary(oLibrary)},
          {"version_1002", fixtures::WriteParticleLibrary(oOld)},
          {"types_past_the_file", fixtures::WriteParticleLibrary(oPast)}};
}
const SeedRegistration kRegisterParticleLibrarySeeds{"particle_library", ParticleLibrarySeeds};

std::vector<Seed> ParticleLocatorSeeds()
{
  // "smoke" and "shadow" are types of the library seeds above; "nosuch" is not, which gives a
  // locator without a matching type.
  const std::vector<fixtures::ParticleLocatorDesc> aLocators = {
      {"smoke", {4.0f, -6.0f, 2.0f}}, {"shadow", {1.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, 0}, {"nosuch"}};
  // The second seed passes a count of 40 for the same three locators.
  return {{"three_locators", fixtures::WriteParticleLocators(aLocators)}, {"count_past_locators", fixtures::WriteParticleLocators(aLocators, 40)}};
}
const SeedRegistration kRegisterParticleLocatorSeeds{"particle_locators", ParticleLocatorSeeds};

std::vector<Seed> MilkParticleSeeds()
{
  fixtures::MilkParticleDesc oSmall;
  oSmall.iMaxParticles = 16;
  return {{"default", fixtures::WriteMilkParticles(fixtures::MilkParticleDesc{})}, {"small_pool", fixtures::WriteMilkParticles(oSmall)}};
}
const SeedRegistration kRegisterMilkParticleSeeds{"milk_particles", MilkParticleSeeds};

std::vector<Seed> GameTimeFXSeeds()
{
  std::vector<fixtures::GameTimeLookDesc> aRow(5);
  // Gives the five looks different values: 0, 20, 40, 60 and 80.
  for (size_t i = 0; i < aRow.size(); i++) aRow[i].fFogStart = 20.0f * float(i);
  aRow[4].iSkyIndex = 1;
  fixtures::GameTimeLookDesc oPool;
  oPool.afFogColour[0] = 0.9f;
  return {{"one_row_and_pool", fixtures::WriteGameTimeFX({aRow}, {{"Pool", oPool}})},
          {"two_rows", fixtures::WriteGameTimeFX({aRow, aRow}, {})},
          {"named_past_the_file", fixtures::WriteGameTimeFX({aRow}, {}, 1, 5, 4)}};
}
const SeedRegistration kRegisterGameTimeFXSeeds{"game_time_fx", GameTimeFXSeeds};

}  // namespace fuzzseeds
