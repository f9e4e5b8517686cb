// Sound data: the wave-bank description with the sound categories, the
// containers of generated tones (one frequency per sound), the sound banks
// the game loads by name ("ui", "music") and the farm's bank that the main
// game's pack names, and the table of sound breakpoints of animations.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoVoiceMovies.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/MultiplexStreamWriter.h"
#include "Fixtures/SoundBankWriter.h"

namespace demoworld {

namespace {

struct DemoSoundCue
{
  int iId;
  const char* szCategory;
  int iFlags;
};

// The interface's cues: messages, pickups and their counting.
const DemoSoundCue s_aDemoUICues[] = {{161, "default", 0}, {165, "default", 0}, {170, "default", 0}};
// The farm's cues, 3D but the rain: the player's splash, impact and trick
// cries (male, female), the bike's roll, skid, bush and contacts, the thrown
// items, the car's crops, the rain, the player's footstep, the ambient
// loops and a milk bottle taken (each of its own tone).
const DemoSoundCue s_aDemoFarmCues[] = {{637, "Ingame", 4}, {678, "Ingame", 4}, {604, "Ingame", 4}, {642, "Ingame", 4}, {607, "Ingame", 4},
                                        {641, "Ingame", 4}, {247, "Ingame", 4}, {267, "Ingame", 4}, {272, "Ingame", 4}, {245, "Ingame", 4},
                                        {246, "Ingame", 4}, {259, "Ingame", 4}, {273, "Ingame", 4}, {233, "Ingame", 4}, {89, "Ingame", 4},
                                        {407, "Ingame", 4}, {188, "Ingame", 0}, {sounds::kFootstepCue, "Ingame", 4},
                                        {sounds::kBirdsCue, "Ingame", 4}, {sounds::kCricketsCue, "Ingame", 4},
                                        {sounds::kMilkBottleCue, "Ingame", 4}};

constexpr float kDemoToneSeconds = 0.3f;
constexpr float kDemoMusicSeconds = 2.0f;
// The streams loop: a second of each layer is enough.
constexpr float kDemoStreamSeconds = 1.0f;

// One tone per cue in the bank "sfx": the sounds of a list, from wave a_iFirst on.
std::vector<fixtures::SoundDef> DemoSounds(const DemoSoundCue* a_pCues, size_t a_uiCount, int a_iFirst)
{
  std::vector<fixtures::SoundDef> aSounds;
  for (size_t i = 0; i < a_uiCount; i++)
  {
    fixtures::SoundDef oSound = fixtures::SoundDef::Simple(a_pCues[i].iId, "sfx", a_iFirst + int(i), a_pCues[i].iFlags);
    oSound.oCategory = a_pCues[i].szCategory;
    oSound.fMinDistance = 4.0f;
    aSounds.push_back(oSound);
  }
  return aSounds;
}

// Noise for the rain layers: a fixed sequence, so that the same build
// writes the same bytes.
fixtures::FSBWriter::Entry DemoRainNoise(float a_fSeconds)
{
  fixtures::FSBWriter::Entry oNoise = fixtures::FSBWriter::Constant("rain", 0, 22050, uint32_t(22050 * a_fSeconds));
  uint32_t uiState = 12345;
  for (int16_t& rSample : oNoise.oData)
  {
    uiState = uiState * 1103515245u + 12345u;
    rSample = int16_t(int32_t(uiState >> 16 & 0x3FFF) - 0x2000);
  }
  return oNoise;
}

// The farm's ambient file and the three music streams with their sound
// files.
void WriteDemoAmbientAndStreams(DataSet& a_rData)
{
  using fixtures::FSBWriter;
  fixtures::AmbientSoundDesc oBirds;
  oBirds.afPosition[0] = 50.0f;
  oBirds.afPosition[2] = 30.0f;
  oBirds.iSoundId = sounds::kBirdsCue;
  oBirds.fVolume = 0.7f;
  oBirds.iFlags = 0x02 | 0x04;
  fixtures::AmbientSoundDesc oCrickets = oBirds;
  oCrickets.iSoundId = sounds::kCricketsCue;
  oCrickets.iFlags = 0x10;
  a_rData.Add(sounds::kAmbientFile, fixtures::WriteAmbientSounds({oBirds, oCrickets}));

  const struct
  {
    const char* szName;
    float fHz;
  } aStreams[] = {{"PZ_DAY", sounds::kDayStreamHz}, {"PZ_NIGHT", sounds::kNightStreamHz}, {"Bike", sounds::kBikeStreamHz},
                 {"Joyride", sounds::kJoyrideStreamHz}, {"BikeRace", sounds::kBikeRaceStreamHz}};
  std::vector<fixtures::MultiplexStreamDesc> aDescs;
  for (const auto& rStream : aStreams)
  {
    const std::string oPath = std::string("Data/Sound/FSB/stream_") + rStream.szName + ".fsb";
    const FSBWriter::Entry oMusic = FSBWriter::Tone("music", rStream.fHz, 22050, kDemoStreamSeconds, 0.3f);
    const FSBWriter::Entry oRain = DemoRainNoise(kDemoStreamSeconds);
    a_rData.Add(oPath, FSBWriter::Write({FSBWriter::Interleave(rStream.szName, {oMusic, oMusic, oRain, oRain})}));
    aDescs.push_back({rStream.szName, oPath, {"Music", "Music", "Ingame", "Ingame"}, {0, 255, 0, 255}, {}, true, {}});
  }
  // The night barn's music: the jukebox's, a layer for each floor (a
  // stereo pair each), and the radio's of one layer a floor.
  const FSBWriter::Entry oBasement = FSBWriter::Tone("basement", sounds::kBarnStreamHz, 22050, kDemoStreamSeconds, 0.3f);
  const FSBWriter::Entry oMainFloor = FSBWriter::Tone("mainfloor", sounds::kBarnStreamHz * 1.5f, 22050, kDemoStreamSeconds, 0.3f);
  a_rData.Add("Data/Sound/FSB/stream_NB_Wurlitzer.fsb", FSBWriter::Write({FSBWriter::Interleave("NB_Wurlitzer", {oBasement, oBasement, oMainFloor, oMainFloor})}));
  aDescs.push_back({"NB_Wurlitzer", "Data/Sound/FSB/stream_NB_Wurlitzer.fsb", {"Music", "Music", "Music", "Music"}, {0, 255, 0, 255}, {}, true, {}});
  a_rData.Add("Data/Sound/FSB/stream_NB_Radio.fsb", FSBWriter::Write({FSBWriter::Interleave("NB_Radio", {oBasement, oMainFloor})}));
  aDescs.push_back({"NB_Radio", "Data/Sound/FSB/stream_NB_Radio.fsb", {"Music", "Music"}, {128, 128}, {}, true, {}});
  a_rData.Add("Data/Sound/multiplexstreams.kvz", fixtures::WriteMultiplexStreams(aDescs));
}

}  // namespace

std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, int a_iId)
{
  return ToneSoundBank(a_rName, std::vector<int>{a_iId}, {});
}

std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, const std::vector<int>& a_rIds, const std::vector<int>& a_rLooped)
{
  const size_t uiNumUI = sizeof(s_aDemoUICues) / sizeof(s_aDemoUICues[0]);
  const size_t uiNumFarm = sizeof(s_aDemoFarmCues) / sizeof(s_aDemoFarmCues[0]);
  int iWave = 0;
  for (size_t i = 0; i < uiNumFarm; i++)
    if (s_aDemoFarmCues[i].iId == sounds::kCricketsCue) iWave = int(uiNumUI + i);
  std::vector<fixtures::SoundDef> aSounds;
  for (int iId : a_rIds)
  {
    fixtures::SoundDef oSound = fixtures::SoundDef::Simple(iId, "sfx", iWave, 4);
    oSound.oCategory = "Ingame";
    for (int iLooped : a_rLooped)
      if (iLooped == iId) oSound.aLoopStarts = {-1};
    aSounds.push_back(oSound);
  }
  return fixtures::SoundBankWriter::WriteSoundBank(a_rName, aSounds);
}

void WriteSoundFiles(DataSet& a_rData)
{
  using fixtures::FSBWriter;
  const size_t uiNumUI = sizeof(s_aDemoUICues) / sizeof(s_aDemoUICues[0]);
  const size_t uiNumFarm = sizeof(s_aDemoFarmCues) / sizeof(s_aDemoFarmCues[0]);
  std::vector<FSBWriter::Entry> aTones;
  fixtures::SoundWaveBank oSfx{"sfx", "File", "sfx", {}};
  for (size_t i = 0; i < uiNumUI + uiNumFarm; i++)
  {
    const int iId = i < uiNumUI ? s_aDemoUICues[i].iId : s_aDemoFarmCues[i - uiNumUI].iId;
    float fHz = 300.0f + 20.0f * float(i);
    if (iId == sounds::kFootstepCue) fHz = sounds::kFootstepHz;
    if (iId == sounds::kBirdsCue) fHz = sounds::kBirdsHz;
    if (iId == sounds::kCricketsCue) fHz = sounds::kCricketsHz;
    if (iId == sounds::kMilkBottleCue) fHz = sounds::kMilkBottleHz;
    aTones.push_back(FSBWriter::Tone("cue" + std::to_string(iId), fHz, 22050, kDemoToneSeconds));
    oSfx.aWaves.push_back({1, 22050, kDemoToneSeconds});
  }
  a_rData.Add("Data/Sound/FSB/sfx.fsb", FSBWriter::Write(aTones));
  // The quest results' music (complete, failed), streamed.
  a_rData.Add("Data/Sound/FSB/music.fsb", FSBWriter::Write({FSBWriter::Tone("complete", 262.0f, 22050, kDemoMusicSeconds),
                                                            FSBWriter::Tone("failed", 196.0f, 22050, kDemoMusicSeconds)}));
  fixtures::SoundWaveBank oMusic{"music", "Stream", "music", {{1, 22050, kDemoMusicSeconds}, {1, 22050, kDemoMusicSeconds}}};
  a_rData.Add("Data/Assets/lib_wavebank.kvz", fixtures::SoundBankWriter::WriteWaveBankInfo({oSfx, oMusic}, {"default", "Music", "VO", "Ingame"}));

  a_rData.Add("Data/Sound/soundbank_ui.kvz", fixtures::SoundBankWriter::WriteSoundBank("ui", DemoSounds(s_aDemoUICues, uiNumUI, 0)));
  // The ambient sounds loop until they are faded out.
  std::vector<fixtures::SoundDef> aFarm = DemoSounds(s_aDemoFarmCues, uiNumFarm, int(uiNumUI));
  for (fixtures::SoundDef& rSound : aFarm)
    if (rSound.iId == sounds::kBirdsCue || rSound.iId == sounds::kCricketsCue) rSound.aLoopStarts = {-1};
  a_rData.Add("Data/Sound/soundbank_farm.kvz", fixtures::SoundBankWriter::WriteSoundBank("farm", aFarm));
  std::vector<fixtures::SoundDef> aMusic;
  for (int iResult = 0; iResult < 2; iResult++)
  {
    fixtures::SoundDef oSound = fixtures::SoundDef::Simple(2 + iResult, "music", iResult, 0x10);
    oSound.oCategory = "Music";
    aMusic.push_back(oSound);
  }
  a_rData.Add("Data/Sound/soundbank_music.kvz", fixtures::SoundBankWriter::WriteSoundBank("music", aMusic));

  // A footstep at each half of the player's walk, run and sprint cycles, for
  // either body: the player runs as soon as it moves at full speed.
  std::vector<fixtures::SoundBreakpoint> aSteps;
  for (const char* szBody : {kPlayerMale, kPlayerFemale})
    for (const PersonGait& rGait : kPersonGaits)
      for (float fShare : {0.25f, 0.75f}) aSteps.push_back({szBody, rGait.szName, fShare * rGait.fCycle, sounds::kFootstepCue, 0, "", {}});
  // The player's voice as the walk begins: a line of the quest voice-over
  // bank, unless a line already plays.
  for (const char* szBody : {kPlayerMale, kPlayerFemale})
    aSteps.push_back({szBody, "walk", 0.05f, voicemovies::kWalkLine, fixtures::kSoundBreakpointVoiceOver, "", {}});
  fixtures::KVZWriter oBreakpoints;
  fixtures::KVZWriter::Section& rTable = oBreakpoints.AddSection();
  oBreakpoints.AddSymbol("Main", rTable, fixtures::AddSoundBreakpoints(rTable, aSteps).uiTable);
  a_rData.Add("Data/Sound/AnimSoundBP.kvz", oBreakpoints);

  WriteDemoAmbientAndStreams(a_rData);
}

const FamilyRegistration kSoundFamily{"sound", 50, WriteSoundFiles};

}  // namespace demoworld
