// The effects' files: the particle library the main pack names (its
// textures and the types the game looks up: blob shadows, dust, splashes,
// the bike's lights, smoke...), the smoke locator list on the barn's loft, the milk
// particles of the play state and their drop's library, and the time-of-day looks.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/ParticleWriter.h"

namespace demoworld {

namespace effects_detail {

using namespace layout;

// The library's materials, by index.
enum EffectsMaterial : int32_t
{
  MATERIAL_SHADOW,
  MATERIAL_DUST,
  MATERIAL_WATER,
  MATERIAL_MILK,
  MATERIAL_SMOKE,
  MATERIAL_LIGHT,
  MATERIAL_LEAF,
};

std::vector<uint8_t> EffectsTextureLibrary(const std::vector<fixtures::LibraryTexture>& a_rTextures)
{
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, a_rTextures).uiTable);
  return oWriter.Write(false);
}

std::vector<uint8_t> EffectsParticleTextures()
{
  const std::vector<fixtures::LibraryTexture> aTextures = {
      {"fx_shadow.tga", SpotTexture(32, 0x000000)}, {"fx_dust.tga", SpotTexture(16, 0xC8B08A)}, {"fx_water.tga", SpotTexture(16, 0xD8ECFF)},
      {"fx_milk.tga", SpotTexture(16, 0xFFFFF8)},   {"fx_smoke.tga", SpotTexture(32, 0x5A5A5E)}, {"fx_light.tga", SpotTexture(16, 0xFFF2B0)},
      {"fx_leaf.tga", SpotTexture(8, 0x3C8C2C)}};
  return EffectsTextureLibrary(aTextures);
}

fixtures::ParticleEmitterDesc EffectsEmitter(int32_t a_iKind, int32_t a_iMotion, float a_fRate, float a_fLife, float a_fSpeed, float a_fSpread,
                                             float a_fGravity, float a_fSizeStart, float a_fSizeEnd)
{
  fixtures::ParticleEmitterDesc oEmitter;
  oEmitter.iKind = a_iKind;
  oEmitter.iMotion = a_iMotion;
  oEmitter.fRate = a_fRate;
  oEmitter.fLife = a_fLife;
  oEmitter.fSpeed = a_fSpeed;
  oEmitter.fSpread = a_fSpread;
  oEmitter.fGravity = a_fGravity;
  oEmitter.fSizeStart = a_fSizeStart;
  oEmitter.fSizeEnd = a_fSizeEnd;
  return oEmitter;
}

fixtures::ParticleTypeDesc EffectsType(const char* a_szName, int32_t a_iMaterial, std::vector<fixtures::ParticleEmitterDesc> a_aEmitters)
{
  fixtures::ParticleTypeDesc oType{a_szName, 0, a_iMaterial};
  oType.aEmitters = std::move(a_aEmitters);
  return oType;
}

// Motions: 0 falling, 1 slowing, 2 rising smoke, 3 fluttering.
std::vector<uint8_t> EffectsParticleLibrary()
{
  fixtures::ParticleLibraryDesc oLibrary;
  oLibrary.aMaterials = {{"fx_shadow.tga", 1}, {"fx_dust.tga", 1}, {"fx_water.tga", 1}, {"fx_milk.tga", 1},
                         {"fx_smoke.tga", 1},  {"fx_light.tga", 3}, {"fx_leaf.tga", 1}};
  const fixtures::ParticleEmitterDesc oPuff = EffectsEmitter(1, 1, 10.0f, 0.7f, 1.6f, 1.2f, -0.5f, 0.4f, 1.1f);
  const fixtures::ParticleEmitterDesc oSmallPuff = EffectsEmitter(1, 1, 5.0f, 0.5f, 1.0f, 1.2f, -0.3f, 0.25f, 0.6f);
  const fixtures::ParticleEmitterDesc oDrops = EffectsEmitter(1, 0, 14.0f, 0.8f, 4.0f, 0.5f, 9.8f, 0.25f, 0.15f);
  const fixtures::ParticleEmitterDesc oRing = EffectsEmitter(1, 1, 8.0f, 0.6f, 1.5f, 1.5f, 0.0f, 0.3f, 0.8f);
  fixtures::ParticleEmitterDesc oSmoke = EffectsEmitter(0, 2, 8.0f, 3.0f, 1.2f, 0.3f, -0.4f, 0.8f, 2.2f);
  oSmoke.fJitter = 0.3f;
  fixtures::ParticleEmitterDesc oDrip = EffectsEmitter(0, 0, 4.0f, 0.5f, 0.2f, 0.2f, 9.8f, 0.08f, 0.08f);
  fixtures::ParticleEmitterDesc oRun = EffectsEmitter(0, 0, 12.0f, 0.3f, 1.0f, 0.6f, 9.8f, 0.15f, 0.1f);
  oRun.fDuration = 0.2f;
  // A short cough of milk: big blobs thrown out and a cloud that lingers.
  fixtures::ParticleEmitterDesc oSputter = EffectsEmitter(1, 1, 30.0f, 1.0f, 2.0f, 1.2f, -0.6f, 0.4f, 1.4f);
  oSputter.fDuration = 0.3f;
  fixtures::ParticleEmitterDesc oSputterDrops = EffectsEmitter(1, 0, 12.0f, 0.7f, 2.5f, 0.8f, 9.8f, 0.2f, 0.1f);
  oSputterDrops.fDuration = 0.3f;
  // Slow rising puffs: a sleeper's snores, a rocket's trail.
  const fixtures::ParticleEmitterDesc oRise = EffectsEmitter(0, 1, 2.0f, 2.0f, 0.4f, 0.3f, -0.6f, 0.25f, 0.6f);
  const fixtures::ParticleEmitterDesc oTrail = EffectsEmitter(0, 1, 20.0f, 0.6f, 0.3f, 0.4f, 0.0f, 0.3f, 0.8f);
  oLibrary.aTypes = {
      fixtures::ParticleTypeDesc{"shadow", 1, MATERIAL_SHADOW, 1.0f},
      fixtures::ParticleTypeDesc{"shadow_car", 1, MATERIAL_SHADOW, 1.0f},
      EffectsType("dustpuff", MATERIAL_DUST, {oPuff}),
      EffectsType("dustpuffsmall", MATERIAL_DUST, {oSmallPuff}),
      // The treasure detector's rings: far, near a leak, near a treasure;
      // the kicked tree's leaves and the scripted egg drop's burst.
      EffectsType("pulsegreen", MATERIAL_LIGHT, {oRing}),
      EffectsType("pulseblue", MATERIAL_WATER, {oRing}),
      EffectsType("pulsered", MATERIAL_LIGHT, {oRing}),
      EffectsType("leavesfall", MATERIAL_LEAF, {EffectsEmitter(1, 3, 10.0f, 1.0f, 2.0f, 1.4f, 3.0f, 0.15f, 0.15f)}),
      EffectsType("OrmondFeth_explode", MATERIAL_SMOKE, {oPuff}),
      // Dry grass and dust thrown up by wheels.
      EffectsType("grasswalk", MATERIAL_DUST, {oSmallPuff}),
      EffectsType("bushhit", MATERIAL_LEAF, {EffectsEmitter(1, 3, 10.0f, 1.0f, 2.0f, 1.4f, 3.0f, 0.15f, 0.15f)}),
      EffectsType("watersplash2a", MATERIAL_WATER, {oDrops}),
      EffectsType("watersplash2b", MATERIAL_WATER, {oSmallPuff}),
      EffectsType("waterripple", MATERIAL_WATER, {oRing}),
      EffectsType("waterrun", MATERIAL_WATER, {oRun}),
      EffectsType("mudsplash", MATERIAL_DUST, {oDrops}),
      EffectsType("mudripples", MATERIAL_DUST, {oRing}),
      EffectsType("splash_water", MATERIAL_WATER, {oDrops, oRing}),
      EffectsType("splash_milk", MATERIAL_MILK, {oDrops}),
      EffectsType("milkdrip", MATERIAL_MILK, {oDrip}),
      // The empty squirt's sputter: a cough of drops and a milky cloud.
      EffectsType("outofmilksquirt", MATERIAL_MILK, {oSputter, oSputterDrops}),
      // The bought super squirt's burst of milk.
      EffectsType("supersquirt", MATERIAL_MILK, {oDrops, oPuff}),
      // A player or a cart in water, a leaking pipe.
      EffectsType("watersplash2a", MATERIAL_WATER, {oDrops}),
      EffectsType("watersplash2b", MATERIAL_WATER, {oRing}),
      EffectsType("pipeleak", MATERIAL_WATER, {oDrip, oRun}),
      // The sleeping cows' snores in the barn at night.
      EffectsType("cowzzzz", MATERIAL_LIGHT, {oRise}),
      // The statues' puffs: a character appearing, a statue's dust.
      EffectsType("statues_charpuff", MATERIAL_SMOKE, {oPuff}),
      EffectsType("statues_dustpuff", MATERIAL_DUST, {oSmallPuff}),
      // The chicken launch's rocket trail.
      EffectsType("OrmondFeth_flight", MATERIAL_SMOKE, {oTrail}),
      fixtures::ParticleTypeDesc{"bike_taillight", 1, MATERIAL_LIGHT, 0.3f},
      fixtures::ParticleTypeDesc{"bike_frontlight", 1, MATERIAL_LIGHT, 0.4f},
      EffectsType("smoke", MATERIAL_SMOKE, {oSmoke}),
      // The gate crash pit: drips off the gate's ends, a big splash where a
      // jumper lands in the mud.
      EffectsType("waterdrip", MATERIAL_WATER, {oDrip}),
      EffectsType("waterdripmud", MATERIAL_DUST, {oDrip}),
      EffectsType("mudsplashbig", MATERIAL_DUST, {oDrops, oPuff}),
      // The mallet's blows: a miss, a hit (puff and dust), a bad hit and the
      // egg's splat.
      EffectsType("whackmiss", MATERIAL_DUST, {oSmallPuff}),
      EffectsType("whackpuff", MATERIAL_SMOKE, {oPuff}),
      EffectsType("whackdust", MATERIAL_DUST, {oRing}),
      EffectsType("whackbad", MATERIAL_LIGHT, {oRing}),
      EffectsType("eggsplat", MATERIAL_MILK, {oDrops}),
      EffectsType("eggshell", MATERIAL_MILK, {oSmallPuff}),
      EffectsType("eggyolk", MATERIAL_LIGHT, {oDrops}),
      // The target units' (DemoTargetUnits.cpp): the milk's splash, splat
      // and muzzle flash; the car's lights, siren and sparks; the gopher's
      // trail of earth.
      EffectsType("milksplash", MATERIAL_MILK, {oDrops}),
      EffectsType("milksplat", MATERIAL_MILK, {oRing}),
      EffectsType("milkmussleflash", MATERIAL_MILK, {oSmallPuff}),
      fixtures::ParticleTypeDesc{"car_headlight", 1, MATERIAL_LIGHT, 0.4f},
      fixtures::ParticleTypeDesc{"car_taillight", 1, MATERIAL_LIGHT, 0.3f},
      fixtures::ParticleTypeDesc{"car_copsiren", 1, MATERIAL_LIGHT, 0.5f},
      EffectsType("carsparks", MATERIAL_LIGHT, {oRun}),
      EffectsType("gopher_move", MATERIAL_DUST, {oSmallPuff}),
      EffectsType("gopher_move_chunks", MATERIAL_DUST, {oDrops}),
      // The yard units': a thrown chick's trail, its pick-up and pocketing,
      // a knocked-out thief's stars, a tomato's splash.
      EffectsType("chickthrow", MATERIAL_DUST, {oSmallPuff}),
      EffectsType("chickpickup", MATERIAL_DUST, {oPuff}),
      EffectsType("chickpocket", MATERIAL_DUST, {oSmallPuff}),
      EffectsType("KO_stars", MATERIAL_LIGHT, {oRing}),
      EffectsType("tomatosplash", MATERIAL_MILK, {oDrops}),
      // Barn pool's aiming guide: the dots along the cue ball's path and the
      // arrow of the ball it meets (the game scales them by 0.2 and 0.3: a
      // dot two thirds of a ball across).
      fixtures::ParticleTypeDesc{"poolspot", 1, MATERIAL_LIGHT, 0.3f},
      fixtures::ParticleTypeDesc{"poolspot_arrow", 1, MATERIAL_LIGHT, 0.3f},
      // The tapper's beer: at the tap, behind a sliding mug, in a drinker's
      // hand, a broken mug; the bartender's dust on a lane change.
      EffectsType("tappersplash", MATERIAL_MILK, {oDrops}),
      EffectsType("tapperdrip", MATERIAL_MILK, {oDrip}),
      EffectsType("tappersplashdrink", MATERIAL_MILK, {oSmallPuff}),
      EffectsType("tappersplashfollow", MATERIAL_MILK, {oSmallPuff}),
      EffectsType("tappersplashbreak", MATERIAL_MILK, {oDrops}),
      EffectsType("tapperdustpuff", MATERIAL_DUST, {oSmallPuff}),
      // The hints' glows: sparkles over a hinted thing, rings round the
      // save, sleep and door spots.
      EffectsType("sparklegreen", MATERIAL_LIGHT, {oSmallPuff}),
      EffectsType("sparklewhite", MATERIAL_LIGHT, {oSmallPuff}),
      EffectsType("Savezone", MATERIAL_LIGHT, {oRing}),
      EffectsType("Sleepzone", MATERIAL_LIGHT, {oRing}),
      EffectsType("Doorzone", MATERIAL_LIGHT, {oRing}),
  };
  return fixtures::WriteParticleLibrary(oLibrary);
}

// The smoke from the middle of the barn's hay-loft roof (the world's up is
// -y), in sight of the start goal.
std::vector<uint8_t> EffectsBarnSmoke()
{
  fixtures::ParticleLocatorDesc oSmoke{"smoke"};
  oSmoke.afPosition[0] = (kLoftX0 + kLoftX1) * 0.5f;
  oSmoke.afPosition[1] = -(kLoftHeight + 0.2f);
  oSmoke.afPosition[2] = (kLoftZ0 + kLoftZ1) * 0.5f;
  return fixtures::WriteParticleLocators({oSmoke});
}

std::vector<uint8_t> EffectsMilkParticles()
{
  fixtures::MilkParticleDesc oMilk;
  oMilk.iMaxParticles = 512;
  oMilk.fEmissionRate = 60.0f;
  oMilk.fLife = 1.5f;
  oMilk.fSize = 0.12f;
  oMilk.oTexture = "milkdrop.tga";
  return fixtures::WriteMilkParticles(oMilk);
}

// A look: the sky's top and horizon, the fog, the world's ambient, the
// main light and the stars.
fixtures::GameTimeLookDesc EffectsLook(const float (&a_rTop)[3], const float (&a_rHorizon)[3], const float (&a_rFog)[3], float a_fAmbient,
                                       const float (&a_rLight)[3], float a_fStars, int32_t a_iSky)
{
  fixtures::GameTimeLookDesc oLook;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 3; c++) oLook.afSkyGradient[r * 4 + c] = r < 2 ? a_rTop[c] : a_rHorizon[c];
  for (int c = 0; c < 3; c++)
  {
    oLook.afFogColour[c] = a_rFog[c];
    oLook.afAmbientColour[c] = a_fAmbient;
    oLook.afShadowColour[c] = 0.3f * a_fAmbient;
    oLook.afLightColour[c] = a_rLight[c];
  }
  oLook.fStarsOpacity = a_fStars;
  oLook.iSkyIndex = a_iSky;
  oLook.fBlendTime = 5.0f;
  if (a_iSky == 1)
  {
    oLook.fFogStart = 30.0f;
    oLook.fFogEnd = 130.0f;
  }
  return oLook;
}

std::vector<uint8_t> EffectsTimeOfDay()
{
  const fixtures::GameTimeLookDesc aDay[5] = {
      EffectsLook({0.35f, 0.45f, 0.75f}, {0.98f, 0.72f, 0.52f}, {0.80f, 0.66f, 0.60f}, 0.85f, {1.0f, 0.86f, 0.72f}, 0.2f, 0),
      EffectsLook({0.24f, 0.45f, 0.86f}, {0.70f, 0.82f, 0.95f}, {0.56f, 0.65f, 0.75f}, 1.0f, {1.0f, 1.0f, 1.0f}, 0.0f, 0),
      EffectsLook({0.22f, 0.42f, 0.82f}, {0.76f, 0.83f, 0.93f}, {0.58f, 0.66f, 0.76f}, 1.0f, {1.0f, 0.98f, 0.94f}, 0.0f, 0),
      EffectsLook({0.30f, 0.30f, 0.60f}, {1.00f, 0.56f, 0.36f}, {0.70f, 0.50f, 0.45f}, 0.8f, {1.0f, 0.76f, 0.56f}, 0.3f, 0),
      EffectsLook({0.02f, 0.03f, 0.10f}, {0.08f, 0.10f, 0.22f}, {0.08f, 0.10f, 0.16f}, 0.4f, {0.36f, 0.42f, 0.62f}, 1.0f, 1),
  };
  // Rain greys the sky and the light; the other weathers keep the clear
  // look.
  std::vector<std::vector<fixtures::GameTimeLookDesc>> aTable;
  for (int iWeather = 0; iWeather < 6; iWeather++)
  {
    const bool bRain = iWeather == 2 || iWeather == 3 || iWeather == 5;
    std::vector<fixtures::GameTimeLookDesc> aRow(std::begin(aDay), std::end(aDay));
    for (fixtures::GameTimeLookDesc& rLook : aRow)
      for (float& rValue : rLook.afSkyGradient)
        if (bRain) rValue = rValue * 0.5f + 0.25f;
    aTable.push_back(aRow);
  }
  fixtures::GameTimeLookDesc oPool = aDay[2];
  oPool.afFogColour[0] = 0.3f;
  const fixtures::GameTimeLookDesc oNightmare = EffectsLook({0.2f, 0.0f, 0.05f}, {0.5f, 0.1f, 0.1f}, {0.3f, 0.05f, 0.05f}, 0.5f, {1.0f, 0.4f, 0.3f}, 0.5f, 1);
  // The mini-games' own looks: a bright noon over the mud pit and the
  // chicken range, a warm afternoon over the raccoons' holes.
  const fixtures::GameTimeLookDesc oGatecrasher = aDay[1];
  const fixtures::GameTimeLookDesc oWhack = EffectsLook({0.26f, 0.44f, 0.80f}, {0.92f, 0.80f, 0.62f}, {0.70f, 0.66f, 0.60f}, 0.95f, {1.0f, 0.92f, 0.80f}, 0.0f, 0);
  // Inside the barn: daylight through the boards, lamplight by night.
  const fixtures::GameTimeLookDesc oBarnDay = EffectsLook({0.40f, 0.34f, 0.26f}, {0.70f, 0.60f, 0.45f}, {0.45f, 0.38f, 0.30f}, 0.9f, {1.0f, 0.92f, 0.80f}, 0.0f, 0);
  const fixtures::GameTimeLookDesc oBarnNight = EffectsLook({0.10f, 0.06f, 0.04f}, {0.30f, 0.18f, 0.10f}, {0.20f, 0.12f, 0.08f}, 0.7f, {1.0f, 0.78f, 0.50f}, 0.0f, 1);
  // The cocktail bar: the barn's lamplight, brighter over the counter.
  const fixtures::GameTimeLookDesc oCocktail = EffectsLook({0.16f, 0.08f, 0.10f}, {0.50f, 0.34f, 0.30f}, {0.30f, 0.20f, 0.18f}, 0.85f, {1.0f, 0.84f, 0.70f}, 0.0f, 1);
  return fixtures::WriteGameTimeFX(aTable, {{"Pool", oPool},
                                            {"DARTS", aDay[2]},
                                            {"Nightmare", oNightmare},
                                            {"CARLIGHT", aDay[4]},
                                            {"Gatecrasher", oGatecrasher},
                                            {"Whack", oWhack},
                                            {"OrmondRange", aDay[1]},
                                            {"Tapper", oWhack},
                                            {"BarnDay", oBarnDay},
                                            {"BarnNight", oBarnNight},
                                            {"Cocktail", oCocktail}});
}

}  // namespace effects_detail

void WriteEffectsFiles(DataSet& a_rData)
{
  a_rData.Add(std::string(kParticleLibrary) + ".mlq", effects_detail::EffectsParticleTextures());
  // The milk particles' drop, in a library of its own: the main game's
  // and every squirting game's packs list it.
  a_rData.Add(std::string("Data/matlibs/") + kMilkDropLibrary + ".mlq",
              effects_detail::EffectsTextureLibrary({{"milkdrop.tga", SpotTexture(8, 0xFFFFFF)}}));
  a_rData.Add(std::string(kParticleLibrary) + ".kvz", effects_detail::EffectsParticleLibrary());
  a_rData.Add(std::string("Data/Particles/LocatorLists/") + kBarnSmokeLocators, effects_detail::EffectsBarnSmoke());
  a_rData.Add("Data/MilkParticles/SimMilk.kvz", effects_detail::EffectsMilkParticles());
  a_rData.Add("Data/Sky/gametimefx.kvz", effects_detail::EffectsTimeOfDay());
}

const FamilyRegistration kEffectsFamily{"effects", 290, WriteEffectsFiles};

}  // namespace demoworld
