// Seed inputs of the fuzz targets, built with the fixture writers: small
// valid files of every reader, and the joined form of inputs that hold
// several files.
//
//   for (const fuzzseeds::Seed& rSeed : fuzzseeds::MakeSeeds("kvz")) Use(rSeed.oName, rSeed.oBytes);
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzzseeds {

struct Seed
{
  std::string oName;
  std::vector<uint8_t> oBytes;
};

// The names of the targets that have seeds, in order.
const std::vector<std::string>& Targets();

// A target's seeds, registered beside the function that makes them:
//   const SeedRegistration kRegisterKVZSeeds{"kvz", KVZSeeds};
// A target registered twice stops the program.
struct SeedRegistration
{
  SeedRegistration(const char* a_szTarget, std::vector<Seed> (*a_fnMake)());
};

// The seeds of a target; empty for an unknown one.
std::vector<Seed> MakeSeeds(const std::string& a_rTarget);

// An input holding several files: the first file's bytes, then for each
// further file the marker, its name, a line end and its bytes. The first
// file's name is the target's own choice.
inline constexpr char kFileMarker[] = "\n@@@";
std::vector<uint8_t> JoinFiles(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& a_rFiles);

}  // namespace fuzzseeds
